// The UI core's frame and load costs.
// BM_UIWindowFrame: one frame (Update, then Render) of an open window of 500
// elements when nothing changed (us_per_frame, allocs_per_frame and
// records_per_frame, goals 0 and 0) against the same frame after every
// element's colour changed, in one run (ratio_to_changed, goal under 0.1).
// BM_UILayoutLoad: parsing a 500-element layout into its window (tree built,
// ids taken, aligned) against walking the same document with IO::XmlReader
// reading every attribute as text (ratio_to_walk, goal at most 2); with the
// parser's "Create UI Element" prints written to stdout (console:1) and
// dropped by a report sink (console:0), which shows what the prints cost.

#include "foundation/core/CoreServer.h"
#include "foundation/core/Debug.h"
#include "graphics/GraphicsInterface.h"
#include "graphics/UIRendererSeams.h"
#include "io/AssignRegistry.h"
#include "io/IoServer.h"
#include "io/XmlReader.h"
#include "platform/gfx/fake/FakeBackend.h"
#include "ui/Canvas.h"
#include "ui/Element.h"
#include "ui/UIElementFactory.h"
#include "ui/UIManager.h"
#include "ui/UIRenderer.h"
#include "ui/UIXmlParser.h"
#include "ui/Window.h"

#include <benchmark/benchmark.h>

#include "support/MallocCount.h"
#include "support/UIBenchScope.h"

#include <chrono>
#include <cstdarg>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using UIWindowBenchClock = std::chrono::steady_clock;
// Has to stay a multiple of 10, since the layout divides it into groups of one parent and nine
// children: 500 / 10 = 50 groups.
constexpr int kUIWindowBenchElements = 500;

// 50 groups of a parent and 9 children: 500 elements in one window.
std::string UIWindowBenchLayout() {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Layout>\n"
                      "  <Window xAlign=\"CenterX\" yAlign=\"CenterY\" title=\"Bench\" texture=\"ui/bench\">\n"
                      "    <Canvas id=\"root\" position=\"0, 0\" size=\"1024, 768\">\n";
    for (int group = 0; group < kUIWindowBenchElements / 10; ++group) {
        // Ten groups to a row, 100 apart across and 120 down, so the 90 x 110 parents do not
        // overlap. Group 23 is in column 3 of row 2: x = -450 + 300 = -150, y = -300 + 240 = -60.
        const int x = -450 + (group % 10) * 100;
        const int y = -300 + (group / 10) * 120;
        xml += "      <Element id=\"g" + std::to_string(group) + "\" position=\"" + std::to_string(x) + ", " +
               std::to_string(y) + "\" size=\"90, 110\" defaultColor=\"255, 255, 255, 255\" defaultUV=\"0, 0, 0.5, 0.5\">\n";
        for (int child = 0; child < 9; ++child) {
            // The nine children form a 3 x 3 grid around the parent, 30 apart across and 36 down.
            // Child 7 of group 2 gets the id e25 (2 * 9 + 7) and the position 0, 36. The factor 9
            // keeps the ids unique across groups: e0 to e449.
            xml += "        <Element id=\"e" + std::to_string(group * 9 + child) + "\" position=\"" +
                   std::to_string(-30 + (child % 3) * 30) + ", " + std::to_string(-36 + (child / 3) * 36) +
                   "\" size=\"24, 30\" defaultColor=\"1, 0.5, 0.25, 1\" defaultUV=\"0.5, 0, 1, 0.125\"/>\n";
        }
        xml += "      </Element>\n";
    }
    xml += "    </Canvas>\n  </Window>\n</Layout>\n";
    return xml;
}

// The UI over a temp "export:" folder holding the layout.
struct UIWindowBenchScope : Bench::UIScope {
    // The base is constructed before the folder member exists, so its argument comes from the
    // static Folder(). The process id is the same at both calls, so both give the same path. The
    // directory and the layout are made after the base has opened the UI, and before the first
    // Parse.
    UIWindowBenchScope() : Bench::UIScope(Folder().string()) {
        folder = Folder();
        std::filesystem::create_directories(folder / "ui");
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before anything parses it.
        std::ofstream(folder / "ui" / "bench.xml") << UIWindowBenchLayout();
    }
    ~UIWindowBenchScope() {
        // This body runs before the base destructor, so the files go while the UI is still open.
        // The error code overload reports a failed removal through its argument instead of
        // throwing out of a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    static std::filesystem::path Folder() {
        // The process id keeps two benchmark processes running at once from sharing, and then
        // deleting, one folder.
        return std::filesystem::temp_directory_path() / ("corvane-uibench-" + std::to_string(getpid()));
    }
    // Parses the layout afresh at each call and returns the first window of the result, so the
    // file must hold at least one; the benchmark's layout has a single Window.
    Ptr<Window> Parse() {
        manager->GetParser()->SetFileName("bench.xml");
        return manager->GetParser()->Parse()[0];
    }

    std::filesystem::path folder;
};

// Appends everything below the element, depth first and each parent ahead of its children. The
// starting element itself is left out, so from the root canvas the layout gives 50 parents and 450
// children.
void UIWindowBenchCollect(const Ptr<Element>& element, Util::Array<Ptr<Element>>& all) {
    for (const Ptr<Element>& child : element->GetChildren()) {
        all.Append(child);
        UIWindowBenchCollect(child, all);
    }
}

// Returns the frame's seconds. It does not flush, so the records the frame produced stay in the
// renderer's updates for the caller to count.
double UIWindowBenchFrame(Window& window) {
    const UIWindowBenchClock::time_point start = UIWindowBenchClock::now();
    window.Update();
    window.Render();
    return std::chrono::duration<double>(UIWindowBenchClock::now() - start).count();
}

void BM_UIWindowFrame(benchmark::State& state) {
    UIWindowBenchScope scope;
    Ptr<Window> window = scope.Parse();
    window->Open();
    Util::Array<Ptr<Element>> elements;
    UIWindowBenchCollect(window->GetRootCanvas(), elements);
    // An untimed frame and a flush come first, so that the records of the window's first drawing
    // are not counted against the first unchanged frame.
    UIWindowBenchFrame(*window);
    scope.renderer->Flush();

    double unchangedSeconds = 0.0;
    double changedSeconds = 0.0;
    long unchangedMallocs = 0;
    double unchangedRecords = 0.0;
    double changedRecords = 0.0;
    float red = 0.0f;
    for (auto _ : state) {
        // The allocation count is read right around the unchanged frame, so neither the colour
        // changes nor the flush add to allocs_per_frame.
        const long mallocsBefore = Bench::MallocCalls();
        const double unchanged = UIWindowBenchFrame(*window);
        unchangedMallocs += Bench::MallocCalls() - mallocsBefore;
        unchangedRecords += scope.renderer->GetUpdates().Size();
        unchangedSeconds += unchanged;
        // Manual time: the benchmark's own time column shows the unchanged frame alone, while the
        // changed frame is reported through the counters.
        state.SetIterationTime(unchanged);

        state.PauseTiming();
        // The colour must differ from the previous round's, or the changed frame would have
        // nothing new to draw. Red climbs by 0.001 a round and drops back to 0 once past 0.5,
        // which happens about every 500 rounds.
        red = red > 0.5f ? 0.0f : red + 0.001f;
        for (const Ptr<Element>& element : elements) {
            element->SetColor(Math::float4(red, 1.0f, 1.0f, 1.0f));
        }
        state.ResumeTiming();
        changedSeconds += UIWindowBenchFrame(*window);
        changedRecords += scope.renderer->GetUpdates().Size();
        state.PauseTiming();
        scope.renderer->Flush();  // the next unchanged frame starts with no updates pending
        state.ResumeTiming();
    }
    const double rounds = static_cast<double>(state.iterations());
    state.counters["elements"] = elements.Size();
    state.counters["us_per_frame"] = unchangedSeconds / rounds * 1e6;
    state.counters["allocs_per_frame"] = static_cast<double>(unchangedMallocs) / rounds;
    state.counters["records_per_frame"] = unchangedRecords / rounds;
    state.counters["changed_us"] = changedSeconds / rounds * 1e6;
    state.counters["changed_records"] = changedRecords / rounds;
    // Both sums cover the same number of rounds, so their quotient equals the ratio of the average
    // frames.
    state.counters["ratio_to_changed"] = unchangedSeconds / changedSeconds;
    window->Close();
}
BENCHMARK(BM_UIWindowFrame)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);

// Visits the node and everything below it, reading every attribute.
size_t UIWindowBenchWalk(IO::XmlReader& reader) {
    // The lengths are summed and returned so that the caller can hand the total to DoNotOptimize,
    // which keeps the attribute reads from being optimised away.
    size_t read = 0;
    for (const Util::String& name : reader.GetAttrs()) {
        read += reader.GetString(name).Length();
    }
    if (reader.SetToFirstChild()) {
        do {
            read += UIWindowBenchWalk(reader);
        } while (reader.SetToNextChild());
        reader.SetToParent();
    }
    return read;
}

void UIWindowBenchDropReport(Core::ReportKind, const char*, va_list) {}

void BM_UILayoutLoad(benchmark::State& state) {
    UIWindowBenchScope scope;
    // The argument is the console value: 0 installs the sink that drops the prints, 1 leaves the
    // reporting as it was. The sink is set after the scope is built, so it covers the parsing loop
    // and not the setup.
    if (state.range(0) == 0) {
        Core::SetReportSink(UIWindowBenchDropReport);
    }
    double parseSeconds = 0.0;
    double walkSeconds = 0.0;
    for (auto _ : state) {
        UIWindowBenchClock::time_point start = UIWindowBenchClock::now();
        Ptr<Window> window = scope.Parse();
        const double parse = std::chrono::duration<double>(UIWindowBenchClock::now() - start).count();
        parseSeconds += parse;
        state.SetIterationTime(parse);
        // Closing and releasing the window falls outside both measured spans, and no window is
        // carried over into the next round.
        state.PauseTiming();
        window->Close();
        window = nullptr;
        state.ResumeTiming();

        // The walk's span includes creating the reader, opening the stream and closing it, so it
        // covers reading the file from start to end and not just visiting a loaded tree.
        start = UIWindowBenchClock::now();
        Ptr<IO::XmlReader> reader = IO::XmlReader::Create();
        reader->SetStream(IO::IoServer::Instance()->CreateStream(IO::URI("export:ui/bench.xml")));
        reader->Open();
        benchmark::DoNotOptimize(UIWindowBenchWalk(*reader));
        reader->Close();
        walkSeconds += std::chrono::duration<double>(UIWindowBenchClock::now() - start).count();
    }
    const double rounds = static_cast<double>(state.iterations());
    state.counters["parse_us"] = parseSeconds / rounds * 1e6;
    state.counters["walk_us"] = walkSeconds / rounds * 1e6;
    state.counters["ratio_to_walk"] = parseSeconds / walkSeconds;
    // The sink is set through a global function and outlives the scope, so it is reset here for
    // whatever runs next in the process.
    Core::SetReportSink(nullptr);
}
BENCHMARK(BM_UILayoutLoad)->ArgName("console")->Arg(1)->Arg(0)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);

} // namespace
