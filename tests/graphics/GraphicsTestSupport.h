#pragma once

#include "graphics/DisplayEventHandler.h"
#include "platform/gfx/DisplayFacts.h"

#include <vector>

namespace GraphicsTest {

// Keeps every display event it is given.
class RecordingEventHandler : public CoreGraphics::DisplayEventHandler {
public:
    std::vector<CoreGraphics::DisplayEvent> events;

    bool PutEvent(const CoreGraphics::DisplayEvent& event) override {
        events.push_back(event);
        return false;
    }
    std::vector<uint32_t> Codes() const {
        std::vector<uint32_t> codes;
        for (const auto& e : events) {
            codes.push_back(e.GetCode());
        }
        return codes;
    }
};

// A machine with one monitor of the given size, offering 1024 x 768 and its
// own size, with a caption window frame of 3 pixels and a 20-pixel caption.
inline Platform::Gfx::DisplayFacts Monitor(int32_t width, int32_t height, bool offerWindowMode = true) {
    using namespace Platform::Gfx;
    DisplayFacts facts;
    facts.desktop = {static_cast<uint32_t>(width), static_cast<uint32_t>(height), 60, Format::X8R8G8B8};
    facts.modes = {{static_cast<uint32_t>(width), static_cast<uint32_t>(height), 60, Format::X8R8G8B8}};
    if (offerWindowMode) {
        facts.modes.push_back({1024, 768, 60, Format::X8R8G8B8});
        facts.modes.push_back({1024, 768, 75, Format::X8R8G8B8});
    }
    facts.monitors = {{0, 0, width, height}};
    facts.frameWidth = 3;
    facts.frameHeight = 3;
    facts.captionHeight = 20;
    return facts;
}

} // namespace GraphicsTest
