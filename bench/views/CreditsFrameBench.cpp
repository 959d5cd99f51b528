// The credits' frame with 40 rising lines for the whole 200 s of their move
// (12,000 frames of 1/60 s): each frame the UI advances every line's animator
// and places the line, and the screen recomputes every line's alpha at the
// band's edges. Against it, in the same run, a raw loop computing the same
// positions and alphas into plain records. Counters: microseconds per frame
// of each, their ratio (goal: within 3x) and the credits' frame as a share of
// the 2 ms frame goal in percent (goal: under 2 %).

#include "ui/Canvas.h"
#include "ui/Element.h"
#include "ui/UISeams.h"
#include "ui/Window.h"
#include "views/BaseCreditsView.h"

#include <benchmark/benchmark.h>

#include "support/TempFolder.h"
#include "support/UIBenchScope.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kLines = 40;
constexpr double kFrameSec = 1.0 / 60.0;
constexpr int kFrames = 12000;
constexpr float kFirstLineY = 700.0f;
constexpr float kLineSpacing = 30.0f;
// The band of the layout: centre y 364, 560 high.
constexpr float kBandTop = 84.0f;
constexpr float kBandBottom = 644.0f;
constexpr double kFrameGoalUs = 2000.0;

// A credits layout of the bench's own: the band, the prompt and 40 lines.
std::string CreditsBenchLayoutFolder() {
    const fs::path folder = BenchSupport::MakeTempFolder("corvane-credits-bench");
    fs::create_directories(folder / "ui");
    std::ofstream xml(folder / "ui" / "credits_bench.xml");
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Layout>\n<Window xAlign=\"CenterX\" yAlign=\"CenterY\" title=\"credits\" texture=\"ui/credits\">\n"
        << "<Canvas id=\"root\" position=\"0, 0\" size=\"1024, 768\">\n"
        << "<Element id=\"rect\" position=\"0, -20\" size=\"1024, 560\" defaultColor=\"255, 255, 255, 0\"/>\n"
        << "<Text id=\"pressanykey\" guid=\"\" position=\"0, 336\" size=\"600, 32\" align=\"10\"/>\n";
    for (int i = 0; i < kLines; i++) {
        xml << "<Text id=\"line_" << i << "\" guid=\"\" position=\"0, "
            << (kFirstLineY + kLineSpacing * static_cast<float>(i) - 384.0f) << "\" size=\"800, 30\" align=\"10\"/>\n";
    }
    xml << "</Canvas>\n</Window>\n</Layout>\n";
    return folder.string();
}

struct CreditsBenchScope : Bench::UIScope {
    CreditsBenchScope() : Bench::UIScope(CreditsBenchLayoutFolder()) {
        UI::Seams().frameTime = [] { return kFrameSec; };
    }
    ~CreditsBenchScope() { UI::Seams().frameTime = nullptr; }
};

// What the raw loop keeps of a line.
struct PlainLine {
    float startY;
    float y;
    float alpha;
    bool visible;
};

void BM_CreditsFrame(benchmark::State& state) {
    CreditsBenchScope scope;
    Ptr<BaseCreditsView> view = BaseCreditsView::Create();
    view->SetLayoutFile("credits_bench.xml");
    view->OnActivate();
    view->Show();
    const Ptr<Window> window = view->GetOwnWindows()[0];
    std::vector<PlainLine> plain(kLines);
    for (int i = 0; i < kLines; i++) {
        plain[i].startY = kFirstLineY + kLineSpacing * static_cast<float>(i);
    }

    double creditsSeconds = 0.0;
    double plainSeconds = 0.0;
    int visibleLines = 0;
    for (auto _ : state) {
        view->OnLoad();
        Clock::time_point start = Clock::now();
        for (int frame = 0; frame < kFrames; frame++) {
            window->Update();
            view->OnFrame();
        }
        creditsSeconds += std::chrono::duration<double>(Clock::now() - start).count();

        start = Clock::now();
        float moveTime = 0.0f;
        for (int frame = 0; frame < kFrames; frame++) {
            moveTime = std::min(moveTime + static_cast<float>(kFrameSec), BaseCreditsView::kRiseSec);
            const float rise = BaseCreditsView::kRisePx * (moveTime / BaseCreditsView::kRiseSec);
            for (PlainLine& line : plain) {
                line.y = line.startY - rise;
                line.alpha = BaseCreditsView::BandAlpha(line.y, kBandTop, kBandBottom);
                line.visible = line.alpha != 0.0f;
            }
            benchmark::DoNotOptimize(plain.data());
        }
        plainSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        for (const BaseCreditsView::Line& line : view->GetLines()) {
            visibleLines += line.element->GetOwnVisible() ? 1 : 0;
        }
    }
    view->OnDeactivate();
    if (visibleLines != 0) {
        state.SkipWithError("a line is still on screen after 200 s");
    }
    const double frames = static_cast<double>(state.iterations()) * kFrames;
    const double creditsUs = creditsSeconds / frames * 1e6;
    state.counters["us_per_frame"] = creditsUs;
    state.counters["us_per_raw_frame"] = plainSeconds / frames * 1e6;
    state.counters["ratio"] = creditsSeconds / plainSeconds;
    state.counters["pct_of_2ms"] = creditsUs / kFrameGoalUs * 100.0;
}

} // namespace

BENCHMARK(BM_CreditsFrame)->Unit(benchmark::kMillisecond);
