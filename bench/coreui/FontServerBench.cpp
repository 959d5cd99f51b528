// Text drawing through the font server on SDL's offscreen driver, in a font
// our font tool makes.
//
// TextsSteadyState: 50 text records of 40 characters drawn each frame once
// their layouts are cached, against writing the same vertices from a
// prepared array in the same run. Reports us_per_frame, ratio_to_copy (goal:
// at most 3) and layouts_per_frame (goal: 0).
//
// FirstLayout: the first draw of one such text (layout and vertices).
// Reports us_first_layout.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "coreui/FontServer.h"
#include "graphics/GraphicsWorld.h"
#include "io/AssignRegistry.h"
#include "io/IoServer.h"
#include "make-font/FontMaker.h"
#include "support/TempFolder.h"

namespace {

using FontServerBenchClock = std::chrono::steady_clock;

constexpr int kFontServerBenchTexts = 50;
// Counted in vertices of nine floats, so the array holds 147,456 floats. At six vertices a
// character, 50 texts of 40 characters would need 12,000 of the 16,384.
constexpr uint32_t kFontServerBenchRoom = 16384;
// Far above the ids 1 to 50 of the drawn texts, so removing their layouts does not touch this one.
constexpr uint32_t kFontServerBenchKeeper = 100000;

double FontServerBenchSeconds(FontServerBenchClock::time_point start) {
    return std::chrono::duration<double>(FontServerBenchClock::now() - start).count();
}

// The font server of the graphics world with the bench font's texture loaded.
WonderText::FontServer* FontServerBenchServer() {
    // The lambda runs once, on the first call, and its result is kept even when it is null: after
    // a failed setup both benchmarks skip instead of trying again.
    static WonderText::FontServer* server = [] () -> WonderText::FontServer* {
        GraphicsBench::GraphicsWorld& world = GraphicsBench::World();
        WonderText::FontServer* fonts = WonderText::FontServer::Instance();
        if (!world.ready || fonts == nullptr) {
            return nullptr;
        }
        const std::string folder = BenchSupport::MakeTempFolder("corvane-bench-fonts");
        FontTool::FontMaker::Font font;
        std::string error;
        // Write runs only if Make succeeded, and a failure of either gives up the setup.
        if (!FontTool::FontMaker::Make(CORVANE_DEJAVU_SANS, "bench", 20, font, error) ||
            !FontTool::FontMaker::Write(font, folder, error)) {
            return nullptr;
        }
        // Points the assign at the folder just written. It has to be in place before the font is
        // requested by name on the next line.
        IO::AssignRegistry::Instance()->SetAssign(IO::Assign("fnt", ("file:///" + folder).c_str()));
        Ptr<Font> loaded = fonts->GetFont("bench");
        // A text that never goes keeps the font loaded between the runs.
        Util::Array<CoreUI::RenderBatch> batches;
        // Six vertices of nine floats, matching the limit of 6 passed as the last argument of the
        // call.
        float vertices[6 * 9];
        fonts->DrawText(batches, 0, vertices,
                        UIElementRenderData::Text(kFontServerBenchKeeper, 1, Math::float4(0, 0, 0, 1),
                                                  Math::float4(100, 20, 0, 1), 1, "bench", Math::float4(1, 1, 1, 1),
                                                  "", 0, 0.0f),
                        1.0f, Math::matrix44::identity(), 6);
        // Waits for at most 2,000 turns of at least 1 ms each, and stops early once the texture is
        // loaded or if there is none. Each turn drives the graphics work itself.
        for (int wait = 0; wait < 2000 && loaded->GetTexture().IsValid() &&
                           loaded->GetTexture()->GetState() != Resources::Resource::Loaded;
             ++wait) {
            world.graphics->DoWork();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The wait can also end by running out of turns, so the state is checked again before the
        // server is handed out.
        return loaded->GetTexture().IsValid() && loaded->GetTexture()->GetState() == Resources::Resource::Loaded
                   ? fonts
                   : nullptr;
    }();
    return server;
}

UIElementRenderData FontServerBenchRecord(int index) {
    std::string text = "Text number " + std::to_string(index) + " of the benchmark, laid out";
    // Brings every text to exactly 40 characters. With a one-digit index the sentence is 40 long
    // already; with two digits it is 41 and loses its last letter.
    text.resize(40, '.');
    // Two columns of 25 rows, 28 apart: index 24 lands at y = 10 + 24 * 28 = 682, and index 25
    // starts the second column at y = 10.
    const float y = static_cast<float>(10 + (index % 25) * 28);
    const float x = index < 25 ? 20.0f : 520.0f;
    // The id is the index plus one. Both benchmarks repeat that sum when they remove layouts, so
    // the three places must change together.
    return UIElementRenderData::Text(static_cast<uint32_t>(index + 1), 5, Math::float4(x, y, 0, 1),
                                     Math::float4(480, 28, 0, 1), 1, "bench", Math::float4(1, 1, 1, 1), text.c_str(),
                                     0, 0.0f);
}

void TextsSteadyState(benchmark::State& state) {
    WonderText::FontServer* fonts = FontServerBenchServer();
    if (fonts == nullptr) {
        state.SkipWithError(GraphicsBench::World().SkipReason("no graphics world or font").c_str());
        return;
    }
    std::vector<UIElementRenderData> records;
    for (int i = 0; i < kFontServerBenchTexts; ++i) {
        records.push_back(FontServerBenchRecord(i));
    }
    std::vector<float> vertices(static_cast<size_t>(kFontServerBenchRoom) * 9);
    Util::Array<CoreUI::RenderBatch> batches;
    const Math::matrix44 transform = Math::matrix44::identity();
    // Draws all records into one array, end to end. The running count serves as start vertex, as
    // float offset times nine, and as what is taken off the room. If the first text writes 240
    // vertices, the second starts at float 2,160 with room for 16,144.
    auto frame = [&] {
        batches.Clear();
        uint32_t written = 0;
        for (const UIElementRenderData& record : records) {
            written += fonts->DrawText(batches, written, vertices.data() + written * 9, record, 100.0f, transform,
                                       kFontServerBenchRoom - written);
        }
        return written;
    };
    const uint32_t perFrame = frame();  // lays every text out once
    // Copied out now, because the timed frames and the copy loop both write over the vertices
    // array.
    const std::vector<float> prepared(vertices.begin(), vertices.begin() + perFrame * 9);
    // Read after the warm-up frame, so the layouts built there are not counted and a fully cached
    // loop gives 0 per frame.
    const uint64_t layoutsBefore = fonts->GetNumLayoutsBuilt();
    const FontServerBenchClock::time_point start = FontServerBenchClock::now();
    for (auto _ : state) {
        benchmark::DoNotOptimize(frame());
        benchmark::ClobberMemory();
    }
    const double frameSec = FontServerBenchSeconds(start) / static_cast<double>(state.iterations());
    const double layoutsPerFrame =
        static_cast<double>(fonts->GetNumLayoutsBuilt() - layoutsBefore) / static_cast<double>(state.iterations());

    // The same vertices written from the prepared array, one vertex at a time.
    const long copies = static_cast<long>(state.iterations());
    const FontServerBenchClock::time_point copyStart = FontServerBenchClock::now();
    for (long i = 0; i < copies; ++i) {
        float* out = vertices.data();
        for (uint32_t v = 0; v < perFrame; ++v) {
            // Nine floats are 36 bytes; the same offset is used on both sides, so the array ends
            // up with the prepared frame.
            std::memcpy(out + v * 9, prepared.data() + v * 9, 9 * sizeof(float));
        }
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
    const double copySec = FontServerBenchSeconds(copyStart) / static_cast<double>(copies);
    state.counters["vertices_per_frame"] = perFrame;
    state.counters["us_per_frame"] = frameSec * 1e6;
    state.counters["us_copy"] = copySec * 1e6;
    state.counters["ratio_to_copy"] = frameSec / copySec;
    state.counters["layouts_per_frame"] = layoutsPerFrame;
    // Drops the cached layouts of ids 1 to 50. FirstLayout draws id 8 and relies on finding no
    // layout for it.
    for (int i = 0; i < kFontServerBenchTexts; ++i) {
        fonts->RemoveTextLayout(i + 1);
    }
}
BENCHMARK(TextsSteadyState)->Unit(benchmark::kMicrosecond);

void FirstLayout(benchmark::State& state) {
    WonderText::FontServer* fonts = FontServerBenchServer();
    if (fonts == nullptr) {
        state.SkipWithError(GraphicsBench::World().SkipReason("no graphics world or font").c_str());
        return;
    }
    std::vector<float> vertices(static_cast<size_t>(kFontServerBenchRoom) * 9);
    Util::Array<CoreUI::RenderBatch> batches;
    const Math::matrix44 transform = Math::matrix44::identity();
    const UIElementRenderData record = FontServerBenchRecord(7);
    double total = 0.0;
    for (auto _ : state) {
        batches.Clear();
        // A clock of its own encloses just the draw, so the counter leaves out both the removal
        // below and the cost of pausing the library's timer.
        const FontServerBenchClock::time_point start = FontServerBenchClock::now();
        benchmark::DoNotOptimize(
            fonts->DrawText(batches, 0, vertices.data(), record, 100.0f, transform, kFontServerBenchRoom));
        total += FontServerBenchSeconds(start);
        state.PauseTiming();
        // 8 is the id of the record with index 7. Without the removal only the first iteration
        // would build a layout and the others would draw from the cache.
        fonts->RemoveTextLayout(8);
        state.ResumeTiming();
    }
    // The mean over all iterations, in microseconds.
    state.counters["us_first_layout"] = total / static_cast<double>(state.iterations()) * 1e6;
}
BENCHMARK(FirstLayout)->Unit(benchmark::kMicrosecond);

} // namespace
