/*
 * Fills the records that describe one drawn thing to the UI renderer. The submission constructor
 * and the named builders start from a private constructor that sets element id, layer, owner
 * thread and kind, then add what they were given; all other fields keep the defaults from the
 * header. The quad constructor goes through SetQuad instead, which can also fill a record in
 * place. A new record starts with color and baseColor equal. Only SetBlinking needs a frame clock
 * on the calling thread.
 */
#include "ui/UIElementRenderData.h"

#include "foundation/core/Debug.h"
#include "foundation/timing/FrameSyncTimer.h"

UIElementRenderData::UIElementRenderData(bool blinking) {
    // Goes through SetBlinking even for false, so the start time is stamped and the calling thread
    // needs a frame clock here too.
    SetBlinking(blinking);
}

UIElementRenderData::UIElementRenderData(uint32_t elementId, int32_t layer, uint32_t ownerThreadId, int32_t kind)
    : elementId(elementId), ownerThreadId(ownerThreadId), layer(layer), kind(kind) {}

// A delegating constructor can have no further member initialisers, so the remaining fields are
// assigned in the body. The corner points stay at their defaults; the place is given by rect and
// clipRect.
UIElementRenderData::UIElementRenderData(uint32_t elementId, const Math::float4& color, const Math::rectangle& rect,
                                         const Math::float4& uvRect, int32_t layer, uint32_t ownerThreadId,
                                         const Util::String& textureName)
    : UIElementRenderData(elementId, layer, ownerThreadId, 0) {
    // The parameters hide the members of the same name, so this-> is needed for the value to reach
    // the record.
    this->color = color;
    baseColor = color;
    this->rect = rect;
    clipRect = ToClipRect(rect);
    this->uvRect = uvRect;
    this->textureName = textureName;
}

UIElementRenderData::UIElementRenderData(uint32_t elementId, const Math::float4& color, int32_t layer,
                                         const Math::float2 (&uvs)[4], const Math::float4 (&points)[4],
                                         uint32_t ownerThreadId, const Util::String& textureName, int32_t kind) {
    SetQuad(elementId, color, layer, uvs, points, ownerThreadId, textureName, kind);
}

// Writes only the quad's own fields. Fades, blinking, text and the other names are not reset, so
// values from an earlier use would survive in a record that does not hold the defaults.
void UIElementRenderData::SetQuad(uint32_t elementId, const Math::float4& color, int32_t layer,
                                  const Math::float2 (&uvs)[4], const Math::float4 (&points)[4],
                                  uint32_t ownerThreadId, const Util::String& textureName, int32_t kind) {
    this->elementId = elementId;
    this->ownerThreadId = ownerThreadId;
    this->layer = layer;
    this->kind = kind;
    this->color = color;
    baseColor = color;
    for (int i = 0; i < 4; ++i) {
        this->uvs[i] = uvs[i];
    }
    SetPoints(points);
    this->textureName = textureName;
}

UIElementRenderData UIElementRenderData::Text(uint32_t elementId, int32_t layer, const Math::float4& boxPosition,
                                              const Math::float4& boxSize, uint32_t ownerThreadId,
                                              const Util::String& fontName, const Math::float4& color,
                                              const Util::String& text, uint32_t textAlign, float angle) {
    UIElementRenderData record(elementId, layer, ownerThreadId, 2);
    // Two of the four points are used: the first is a position, the second an extent. The given w
    // is replaced by 1, and points 2 and 3 stay at (0, 0, 0, 1).
    record.points[0] = Math::float4(boxPosition.x(), boxPosition.y(), boxPosition.z(), 1.0f);
    record.points[1] = Math::float4(boxSize.x(), boxSize.y(), boxSize.z(), 1.0f);
    record.fontName = fontName;
    record.color = color;
    record.baseColor = color;
    record.text = text;
    record.textAlign = textAlign;
    record.angle = angle;
    return record;
}

UIElementRenderData UIElementRenderData::Particle(uint32_t elementId, const Math::float4& color, int32_t layer,
                                                  const Math::float4& emitterPosition, uint32_t ownerThreadId,
                                                  const Util::String& particleName, bool loop, bool positionMode,
                                                  const UIParticleImage& particleImage) {
    UIElementRenderData record(elementId, layer, ownerThreadId, 3);
    record.color = color;
    record.baseColor = color;
    // Assigning a float4 keeps its w. Point sets w to 1 only when one Point is copied from
    // another, as happens when a whole record is copied.
    record.points[0] = emitterPosition;
    record.particleName = particleName;
    record.loop = loop;
    record.positionMode = positionMode;
    record.particleImage = particleImage;
    return record;
}

UIElementRenderData UIElementRenderData::Video(uint32_t elementId, int32_t layer, const Math::float4 (&points)[4],
                                               uint32_t ownerThreadId, const Util::String& videoName,
                                               const Util::String& videoType, bool shown, const Math::float4& color,
                                               bool paused, bool loop) {
    UIElementRenderData record(elementId, layer, ownerThreadId, 4);
    record.SetPoints(points);
    record.videoName = videoName;
    record.videoType = videoType;
    // The shown state travels in videoFlag1 and the paused state in videoFlag2; Effect uses
    // videoFlag1 as well.
    record.videoFlag1 = shown;
    record.color = color;
    record.baseColor = color;
    record.videoFlag2 = paused;
    record.loop = loop;
    return record;
}

UIElementRenderData UIElementRenderData::PlainQuad(uint32_t elementId, int32_t layer,
                                                   const Math::float4 (&points)[4], const Math::float4& color,
                                                   uint32_t ownerThreadId) {
    UIElementRenderData record(elementId, layer, ownerThreadId, 5);
    record.SetPoints(points);
    record.color = color;
    record.baseColor = color;
    return record;
}

UIElementRenderData UIElementRenderData::Effect(uint32_t elementId, int32_t layer, const Math::float4 (&points)[4],
                                                const Util::String& effectClassName, uint32_t ownerThreadId) {
    UIElementRenderData record(elementId, layer, ownerThreadId, 8);
    record.SetPoints(points);
    record.effectClassName = effectClassName;
    // Effect takes no shown argument, so the flag that Video fills from its own is set here; its
    // default is false.
    record.videoFlag1 = true;
    // No colour is passed in, so both fields hold the default white.
    record.baseColor = record.color;
    return record;
}

void UIElementRenderData::SetBlinking(bool on) {
    FrameSync::FrameSyncTimer* timer = FrameSync::FrameSyncTimer::Instance();
    CORVANE_ASSERT_MSG(timer != nullptr, "UIElementRenderData: no frame clock on this thread");
    blinking = on;
    // Stamped on every call, also when the flag does not change or is switched off, so repeating
    // the call restarts the blink.
    blinkStartTime = timer->GetTime();
}

Math::rectangle UIElementRenderData::ToClipRect(const Math::rectangle& rect) {
    // Maps 0..1 to -1..1 and flips the vertical axis. Left 0.25, top 0.25, right 0.75, bottom 0.5
    // becomes left -0.5, top 0.5, right 0.5, bottom 0, so top is the larger number afterwards.
    return Math::rectangle(2.0f * rect.left - 1.0f, -(2.0f * rect.top - 1.0f), 2.0f * rect.right - 1.0f,
                           -(2.0f * rect.bottom - 1.0f));
}

void UIElementRenderData::SetPoints(const Math::float4 (&corners)[4]) {
    for (int i = 0; i < 4; ++i) {
        points[i] = corners[i];
    }
}
