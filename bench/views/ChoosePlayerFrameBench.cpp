// A frame of the player chooser while a name is typed (the caret measures the
// name through the font manager every frame), against one direct font-manager
// measurement of the same text in the same font. Named ..._Util and ..._Std so
// the ratio table of this binary lists the chooser's frame over the plain
// measurement; the goal is within 20 %.

#include "game/GameTimeSource.h"
#include "game/GlobalAttrsManager.h"
#include "game/LoaderServer.h"
#include "game/UserProfile.h"
#include "graphics/input/InputServer.h"
#include "io/AssignRegistry.h"
#include "managers/ChangePlayerManager.h"
#include "managers/FontManager.h"
#include "views/ChoosePlayerView.h"

#include <benchmark/benchmark.h>

#include "support/TempFolder.h"
#include "support/UIBenchScope.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr const char* kChooserBenchName = "Annabell";

// A user folder of the bench's own, set before the IO server reads where the
// user's folder is, and the nickname font's glyph table of printable ASCII
// (measuring needs no glyph picture).
struct ChooserBenchEnvironment {
    ChooserBenchEnvironment() {
        const fs::path user = BenchSupport::MakeTempFolder("corvane-chooser-bench");
        fs::create_directories(user / "fnt");
        setenv("XDG_DATA_HOME", user.c_str(), 1);
        std::ofstream font(user / "fnt" / (std::string(ChoosePlayerView::kNicknameFont) + ".fnt"));
        font << "Bitmap=bench.dds\nwidth=256\nheight=256\n";
        for (int c = 32; c < 127; c++) {
            if (c != '"') {
                font << "Char=\"" << static_cast<char>(c) << "\";" << (c % 16) * 16 << "," << (c / 16) * 16
                     << ",10,16,1,1\n";
            }
        }
        fonts = (user / "fnt").string();
    }
    std::string fonts;
};

struct ChooserBenchScope : ChooserBenchEnvironment, Bench::UIScope {
    ChooserBenchScope() : Bench::UIScope(CORVANE_DEMO_DATA) {
        IO::AssignRegistry::Instance()->SetAssign(IO::Assign("fnt", ("file:///" + fonts).c_str()));
        fontManager->OnActivate();
        Ptr<UserProfile> profile = UserProfile::Create();
        profile->SetName("player_1");
        loader->SetUserProfile(profile);
        players->OnActivate();
        input->Open();
    }
    ~ChooserBenchScope() {
        input->Close();
        players->OnDeactivate();
        fontManager->OnDeactivate();
    }

    Ptr<GameTimeSource> time = GameTimeSource::Create();
    Ptr<GlobalAttrsManager> globals = GlobalAttrsManager::Create();
    Ptr<LoaderServer> loader = LoaderServer::Create();
    Ptr<ChangePlayerManager> players = ChangePlayerManager::Create();
    Ptr<FontManager> fontManager = FontManager::Create();
    Ptr<Input::InputServer> input = Input::InputServer::Create();
};

void BM_ChooserEditingFrame_Util(benchmark::State& state) {
    ChooserBenchScope scope;
    Ptr<ChoosePlayerView> view = ChoosePlayerView::Create();
    view->SetLayoutFile("choose_player.xml");
    view->OnActivate();
    view->Show();
    // A typed name: the first character replaces the default one.
    for (const char* c = kChooserBenchName; *c != 0; c++) {
        scope.input->BeginFrame();
        Input::InputEvent event(Input::InputEvent::Character);
        event.SetCharacter(static_cast<unsigned char>(*c));
        scope.input->PutEvent(event);
        view->OnFrame();
        scope.input->EndFrame();
    }
    if (view->GetTypedName() != kChooserBenchName) {
        state.SkipWithError("the name was not typed");
    }
    // The keyboard's frame with nothing typed; the clock stands (no blink).
    for (auto _ : state) {
        scope.input->BeginFrame();
        view->OnFrame();
        scope.input->EndFrame();
    }
    state.SetItemsProcessed(state.iterations());
    view->OnDeactivate();
}

void BM_ChooserEditingFrame_Std(benchmark::State& state) {
    ChooserBenchScope scope;
    const Util::String name = kChooserBenchName;
    const Util::String font = ChoosePlayerView::kNicknameFont;
    for (auto _ : state) {
        benchmark::DoNotOptimize(scope.fontManager->GetTextExtent(312.0f, 164.0f, 400.0f, 40.0f, 10, name, font));
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_ChooserEditingFrame_Util);
BENCHMARK(BM_ChooserEditingFrame_Std);

} // namespace
