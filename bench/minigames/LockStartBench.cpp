// The lock's start with three parts: for each part its entity by Guid, a
// synchronous load of its model from "wmdl:", a texture request to the UI
// renderer and an element on the play screen's "buttons" window; against
// reading the three model files with raw reads (open, read, close) in the
// same run. Reports us_per_start, its share of one 16.7 ms frame (goal: the
// start within the frame, under 100 %), the raw reads' time and the ratio.

#include "io/AssignRegistry.h"
#include "minigames/Lock.h"
#include "minigames/TempLevelWorld.h"
#include "platform/SystemFolders.h"
#include "support/NumberedGuids.h"
#include "support/ThreadCpuClock.h"
#include "support/UIBenchScope.h"
#include "ui/Canvas.h"
#include "ui/Element.h"
#include "ui/Window.h"
#include "views/BasePlayScreenView.h"
#include "wmdl/ModelList.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace LockStartBench {

using Clock = Bench::ThreadCpuClock;

// Sets the number of entities, model files and saved rotations, and the number of elements a start
// must produce.
constexpr int kParts = 3;
// One frame at 60 Hz in microseconds, about 16,666.7.
constexpr double kFrameGoalUs = 1e6 / 60.0;

double Seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The name includes a subfolder: part 0 is "gate/ring_0", stored as models/gate/ring_0.wmdl. The
// level's entities carry the same string, so file and entity must both take it from here.
std::string PartModel(int part) {
    return "gate/ring_" + std::to_string(part);
}

// The gate's three rings with their models; the lock with saved rotations 1, 2 and 3.
struct World : MiniGamesBench::TempLevelWorld {
    // Rings() and LockGame() are static because they run before the base and the members of this
    // object are constructed.
    World() : TempLevelWorld("lockbench", Rings(), LockGame()) {
        // An ofstream does not create missing folders, so this has to come before the models are
        // written.
        std::filesystem::create_directories(Folder() + "/models/gate");
        for (int part = 0; part < kParts; part++) {
            Wmdl::ModelSource model;
            model.name = PartModel(part);
            model.texture = "gate_rings";
            // The sides are 120, 80 and 40; a fourth part would get a side of 0. Dividing by 128
            // keeps the texture coordinates below 1, at most 120 / 128 = 0.9375.
            const float side = 120.0f - 40.0f * static_cast<float>(part);
            const float corners[4][2] = {{0, 0}, {side, 0}, {side, side}, {0, side}};
            for (int i = 0; i < 4; i++) {
                model.points[i][0] = corners[i][0];
                model.points[i][1] = corners[i][1];
                model.uvs[i][0] = corners[i][0] / 128.0f;
                model.uvs[i][1] = corners[i][1] / 128.0f;
            }
            // The same x as the part's entity in Rings(): 352, 464 and 576. Change both together.
            model.position[0] = 352.0f + 112.0f * static_cast<float>(part);
            model.position[1] = 288.0f;
            files.push_back(Folder() + "/models/" + model.name + ".wmdl");
            // The temporary stream is closed at the end of the statement, so the file is complete
            // before anything reads it.
            std::ofstream(files.back(), std::ios::binary) << Wmdl::WriteModel(model);
        }
        IO::AssignRegistry::Instance()->SetAssign(IO::Assign("wmdl", ("file:///" + Folder() + "/models").c_str()));
    }

    static std::vector<Entity> Rings() {
        std::vector<Entity> rings;
        for (int part = 0; part < kParts; part++) {
            rings.push_back({10 + part, "ring_" + std::to_string(part), 352.0f + 112.0f * part, 288.0f, 96.0f, 96.0f,
                             PartModel(part)});
        }
        return rings;
    }
    static Game LockGame() {
        std::string items;
        std::string state;
        for (int part = 0; part < kParts; part++) {
            const std::string guid = TestSupport::NumberedGuidText(10 + part);
            items += (items.empty() ? "" : ";") + guid;
            // The state is one flat list of Guid and rotation in turn, "G10;1;G11;2;G12;3", while
            // the items list holds the Guids alone. The numbers 10 to 12 must match those of
            // Rings().
            state += (state.empty() ? "" : ";") + guid + ";" + std::to_string(part + 1);
        }
        return {"garden_lock", "lock", "notstarted", items, state};
    }

    std::vector<std::string> files;
};

// The play screen with a "buttons" window holding the bar's buttons.
struct PlayScreen {
    // The window needs its root canvas before the buttons can be attached to it, and its title is
    // the lock's own constant rather than a repeated literal.
    PlayScreen() {
        buttons->SetTitle(Lock::kButtonsWindow);
        buttons->SetRootCanvas(Canvas::Create());
        for (const char* name : {"inventory", "parts", "task"}) {
            Ptr<Element> element = Element::Create();
            element->SetName(name);
            buttons->GetRootCanvas()->AttachChild(element);
        }
        screen->AttachWindow(buttons);
    }
    ~PlayScreen() {
        buttons->SetDispatcher(Ptr<Messaging::Dispatcher>());
        const Ptr<Element> root = buttons->GetRootCanvas().Cast<Element>();
        // Empties the canvas from the back, including whatever was added after the constructor.
        // The Ptr copy holds the child while RemoveChild takes it out of the array that Back()
        // refers to.
        while (!root->GetChildren().IsEmpty()) {
            root->RemoveChild(Ptr<Element>(root->GetChildren().Back()));
        }
    }

    Ptr<BasePlayScreenView> screen = BasePlayScreenView::Create();
    Ptr<Window> buttons = Window::Create();
};

// The locals are destroyed in reverse order: the lock first, then the play screen, the world and
// last the UI scope.
void BM_LockStart(benchmark::State& state) {
    Bench::UIScope ui(Platform::SystemFolders::TempFolder());
    World world;
    PlayScreen playScreen;
    Ptr<Lock> lock = Lock::Create();
    world.SetupFromRow(lock.Cast<MiniGame>());
    std::vector<char> buffer(1 << 16);
    double subject = 0.0;
    double baseline = 0.0;
    long starts = 0;
    long bytes = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        lock->Start();
        subject += Seconds(start);
        // A start that built too few parts would look fast, so it fails the benchmark instead.
        // SkipWithError does not leave the loop by itself, hence the break.
        if (lock->GetPartElements().Size() != kParts) {
            state.SkipWithError("the lock did not build its parts");
            break;
        }
        // Undoes the start outside both timed spans, so that the next pass can start the lock
        // again.
        lock->OnLeave();
        start = Clock::now();
        for (const std::string& file : world.files) {
            const int fd = open(file.c_str(), O_RDONLY);
            // Reads until 0 at the end of the file or a negative result on an error; a file larger
            // than the 64 KiB buffer takes several reads.
            for (ssize_t n; (n = read(fd, buffer.data(), buffer.size())) > 0;) {
                bytes += n;
            }
            close(fd);
        }
        baseline += Seconds(start);
        benchmark::DoNotOptimize(bytes);
        starts++;
    }
    // Seconds summed over all passes become microseconds per start: 0.5 s over 1,000 starts is 500
    // us, or 3 % of a frame.
    const double usPerStart = subject * 1e6 / static_cast<double>(starts);
    state.counters["us_per_start"] = usPerStart;
    state.counters["share_of_frame_percent"] = usPerStart * 100.0 / kFrameGoalUs;
    state.counters["raw_reads_us"] = baseline * 1e6 / static_cast<double>(starts);
    state.counters["ratio"] = subject / baseline;
}
// The library's own time column covers the whole loop body, with OnLeave and the raw reads; only
// the counters separate the start from them.
BENCHMARK(BM_LockStart)->Unit(benchmark::kMicrosecond);

} // namespace LockStartBench
