#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Platform {

// One named emitter as the emitter data describes it. Definitions are immutable
// once parsed and shared by every emitter loaded or duplicated from them, so an
// emitter outlives the file it came from.
struct EmitterDefinition {
    enum class Shape { Point, Rectangle, Circle };
    enum class FrameMode { Fixed, Random, Cycle };

    struct Range {
        float min = 0.0f;
        float max = 0.0f;
    };

    // What the caller gets back from the texture call and hands to the
    // rectangle call: the frame's index and its quad's width and height as
    // fractions of the particle size.
    struct TextureFrame {
        std::int32_t index = 0;
        float width = 1.0f;
        float height = 1.0f;
    };

    struct Type {
        bool intensive = false;
        int frameCount = 1;
        FrameMode frameMode = FrameMode::Fixed;
        float framePeriodSec = 0.1f;
        float aspect = 1.0f;
        int burst = 0;
        float ratePerSec = 0.0f;
        Range lifeSec{1.0f, 1.0f};
        Range speed{0.0f, 0.0f};
        Range directionDeg{0.0f, 360.0f};
        float gravityX = 0.0f;
        float gravityY = 0.0f;
        float sizeStart = 16.0f;
        float sizeEnd = 16.0f;
        Range spinDegPerSec{0.0f, 0.0f};
        Range angleDeg{0.0f, 0.0f};
        std::uint32_t colourStart = 0xFFFFFFFFu;
        std::uint32_t colourEnd = 0xFFFFFFFFu;
        std::vector<TextureFrame> frames;  // frameCount entries
    };

    std::string name;
    float durationSec = 1.0f;
    Shape shape = Shape::Point;
    float shapeWidth = 0.0f;   // rectangle width, circle radius
    float shapeHeight = 0.0f;  // rectangle height
    std::uint64_t seed = 0;
    std::vector<Type> types;
};

} // namespace Platform
