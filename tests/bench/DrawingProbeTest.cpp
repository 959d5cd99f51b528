#include "support/DrawingProbe.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/gfx/fake/FakeBackend.h"
#include "platform/gfx/sdl/SdlBackend.h"

namespace {

// A benchmark that draws asks first whether it can: where nothing can be
// drawn it skips, saying why, instead of ending its program in a fatal error
// that names no benchmark and leaves a crash report beside the program.
TEST(DrawingProbeTest, SaysWhyNothingCanBeDrawn) {
    struct Case {
        const char* driver;
        const char* says;  // how both probes' reason begins; empty: they pass
    };
    // A driver that failed to start leaves nothing started, so it goes first.
    const Case cases[] = {
        {"no-such-driver", "the display cannot start: SDL video could not start (SDL_VIDEODRIVER=no-such-driver)"},
        {"offscreen", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.driver);
        setenv("SDL_VIDEODRIVER", c.driver, 1);
        Platform::Gfx::SdlBackend backend;
        Platform::Gfx::ScopedBackend installed(backend);
        for (const std::string& why : {BenchSupport::ProbeDisplay(), BenchSupport::ProbeDrawing()}) {
            EXPECT_EQ(why.rfind(c.says, 0), 0u) << why;
            if (*c.says == 0) {
                EXPECT_EQ(why, "");
            }
        }
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
}

} // namespace
