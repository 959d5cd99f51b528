#pragma once

#include "foundation/math/float2.h"
#include "foundation/math/float4.h"
#include "foundation/math/rectangle.h"
#include "foundation/timing/Time.h"
#include "foundation/util/String.h"
#include "ui/UIParticleImage.h"

#include <cstdint>

// The render record of one drawn thing (UI element or 2D scene entity),
// handed from the game side to the UI renderer. A plain value, copied whole
// at every hand-over; it owns its strings and shares its particle image.
//
// What `points` hold depends on `kind`:
//   0, 1, 4, 5, 8: the four corners in clip space (top-left, bottom-left,
//                  bottom-right, top-right, the order of `uvs`);
//   2: the text box's top-left and its width and height, in pixels;
//   3: the emitter position in normalised screen units.
class UIElementRenderData {
public:
    // A point of the record. A copy is a point whatever the source held: its
    // w is 1.
    class Point : public Math::float4 {
    public:
        Point() : Math::float4(0.0f, 0.0f, 0.0f, 1.0f) {}
        Point(const Math::float4& value) : Math::float4(value) {}
        Point(const Point& other) : Math::float4(other.x(), other.y(), other.z(), 1.0f) {}
        Point& operator=(const Point& other) {
            set(other.x(), other.y(), other.z(), 1.0f);
            return *this;
        }
        Point& operator=(const Math::float4& value) {
            Math::float4::operator=(value);
            return *this;
        }
    };

    // All defaults; `kind` is left for the assignment that follows.
    UIElementRenderData() = default;
    // A record whose blinking is switched as given (see SetBlinking).
    explicit UIElementRenderData(bool blinking);
    // The submission record: kind 0 with a rectangle and its clip-space copy.
    UIElementRenderData(uint32_t elementId, const Math::float4& color, const Math::rectangle& rect,
                        const Math::float4& uvRect, int32_t layer, uint32_t ownerThreadId,
                        const Util::String& textureName);
    // A quad of kind 0 (UI element) or 1 (2D scene model).
    UIElementRenderData(uint32_t elementId, const Math::float4& color, int32_t layer, const Math::float2 (&uvs)[4],
                        const Math::float4 (&points)[4], uint32_t ownerThreadId, const Util::String& textureName,
                        int32_t kind);

    virtual ~UIElementRenderData() = default;
    UIElementRenderData(const UIElementRenderData&) = default;
    UIElementRenderData& operator=(const UIElementRenderData&) = default;
    // Records move through the proxy's sorted stores every frame: a move
    // takes the strings' buffers instead of copying them.
    UIElementRenderData(UIElementRenderData&&) noexcept = default;
    UIElementRenderData& operator=(UIElementRenderData&&) noexcept = default;

    // Makes a record that holds the defaults (a fresh one, or a free slot of a
    // store) the quad the constructor above builds, where it stands.
    void SetQuad(uint32_t elementId, const Math::float4& color, int32_t layer, const Math::float2 (&uvs)[4],
                 const Math::float4 (&points)[4], uint32_t ownerThreadId, const Util::String& textureName,
                 int32_t kind);

    // Stores the flag and restarts the blink at the calling thread's current
    // frame time; that thread must own a frame clock (FrameSync::FrameSyncTimer).
    void SetBlinking(bool on);

    // Clip space of a normalised rectangle (y points up).
    static Math::rectangle ToClipRect(const Math::rectangle& rect);

    // Records built by the particle, text, video, plain-quad and effect
    // builders; named so that their long argument lists cannot be mistaken
    // for one another.
    static UIElementRenderData Text(uint32_t elementId, int32_t layer, const Math::float4& boxPosition,
                                    const Math::float4& boxSize, uint32_t ownerThreadId,
                                    const Util::String& fontName, const Math::float4& color,
                                    const Util::String& text, uint32_t textAlign, float angle);
    static UIElementRenderData Particle(uint32_t elementId, const Math::float4& color, int32_t layer,
                                        const Math::float4& emitterPosition, uint32_t ownerThreadId,
                                        const Util::String& particleName, bool loop, bool positionMode,
                                        const UIParticleImage& particleImage);
    static UIElementRenderData Video(uint32_t elementId, int32_t layer, const Math::float4 (&points)[4],
                                     uint32_t ownerThreadId, const Util::String& videoName,
                                     const Util::String& videoType, bool shown, const Math::float4& color,
                                     bool paused, bool loop);
    static UIElementRenderData PlainQuad(uint32_t elementId, int32_t layer, const Math::float4 (&points)[4],
                                         const Math::float4& color, uint32_t ownerThreadId);
    static UIElementRenderData Effect(uint32_t elementId, int32_t layer, const Math::float4 (&points)[4],
                                      const Util::String& effectClassName, uint32_t ownerThreadId);

    uint32_t elementId = 0;
    uint32_t ownerThreadId = 0xFFFFFFFFu;
    Math::float4 color{1.0f, 1.0f, 1.0f, 1.0f};
    Math::float4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};
    Math::rectangle rect{10.0f, 10.0f, 20.0f, 20.0f};
    Math::rectangle clipRect{10.0f, 10.0f, 20.0f, 20.0f};
    int32_t layer = 0;
    Util::String textureName;
    Timing::Time blinkTime = 0.0;
    Timing::Time blinkStartTime = 0.0;
    Math::float4 blinkColor{1.0f, 1.0f, 0.0f, 1.0f};
    Math::float4 baseColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool blinking = false;
    Timing::Time fadeInTime = 0.0;
    Timing::Time fadeOutTime = 0.0;
    Timing::Time fadeInElapsed = 0.0;
    Timing::Time fadeOutRemaining = 0.0;
    bool fadingIn = false;
    bool fadingOut = false;
    bool stopRequested = false;
    int32_t kind = 0;
    Math::float2 uvs[4];
    Point points[4];
    Util::String particleName;
    Util::String videoName;
    Util::String videoType;
    Util::String text;
    Util::String fontName;
    Util::String effectClassName;
    bool videoFlag1 = false;
    uint32_t textAlign = 0;
    bool loop = false;
    float angle = 0.0f;
    bool positionMode = false;
    bool videoFlag2 = false;
    UIParticleImage particleImage;

private:
    // elementId, layer, owner and kind: what every builder sets.
    UIElementRenderData(uint32_t elementId, int32_t layer, uint32_t ownerThreadId, int32_t kind);
    void SetPoints(const Math::float4 (&corners)[4]);
};
