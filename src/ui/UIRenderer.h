#pragma once

#include "foundation/core/RefCounted.h"
#include "foundation/core/Singleton.h"
#include "foundation/math/float2.h"
#include "foundation/math/float4.h"
#include "foundation/math/rectangle.h"
#include "foundation/util/Array.h"
#include "foundation/util/Dictionary.h"
#include "foundation/util/String.h"
#include "ui/UIElementRenderData.h"

#include <cstdint>

namespace Messaging {
class Message;
}

// The game-side proxy of the UI renderer: elements and scene entities hand it
// a complete render record whenever something about them changed, and ask it
// to forget an id when it leaves the screen. Once per frame Flush sends the
// changed records and the list of every known record to the graphics side as
// CoreUI messages; texture and pause requests go at once. Every message runs
// on the graphics side before the call returns. A thread-local singleton of
// the main thread.
class UIRenderer : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(UIRenderer);
    CORVANE_DECLARE_SINGLETON(UIRenderer);

public:
    UIRenderer();

    // Kind 0 (UI element) or 1 (2D scene model). For every kind the first
    // record of an id makes it known, every later one is a pending update.
    void UpdateElement(uint32_t elementId, const Math::float2 (&uvs)[4], const Math::float4 (&points)[4],
                       int32_t layer, const Math::float4& color, const Util::String& textureName, int32_t kind,
                       float angle);
    // Kind 2: a text in its box (pixels).
    void UpdateElement(uint32_t elementId, int32_t layer, const Math::float4& boxPosition,
                       const Math::float4& boxSize, const Util::String& fontName, const Math::float4& color,
                       const Util::String& text, uint32_t textAlign, float angle);
    // Kind 3: a particle emitter (normalised position).
    void UpdateElement(uint32_t elementId, int32_t layer, const Math::float4& emitterPosition,
                       const Math::float4& color, const Util::String& particleName, bool loop, bool positionMode,
                       const UIParticleImage& particleImage);
    // Kind 4: a video; shown and paused travel as the record's two video flags.
    void UpdateElement(uint32_t elementId, int32_t layer, const Math::float4 (&points)[4],
                       const Util::String& videoName, const Util::String& videoType, bool shown,
                       const Math::float4& color, bool paused, bool loop);
    // Kind 5: a plain coloured quad.
    void UpdateElement(uint32_t elementId, int32_t layer, const Math::float4 (&points)[4], const Math::float4& color,
                       float angle);
    // Kind 8: a transition effect.
    void UpdateElement(uint32_t elementId, int32_t layer, const Math::float4 (&points)[4],
                       const Util::String& effectClassName);
    // A plain kind-0 record of a rectangle (debug aid), sent with the next flush.
    void SubmitElement(uint32_t elementId, const Math::rectangle& rect, int32_t layer, const Math::float4& color);
    // Takes one element off the screen; nothing for an id that is not known.
    void FlushElement(uint32_t elementId);
    // Takes every record of the calling thread off the screen and forgets them.
    void FlushAllElements();

    // Retain travels unchanged; the graphics side does not read it.
    void LoadTexture(const Util::String& name, bool retain);
    // Loaded with the keep flag (the screen-preloading script action).
    void PreloadTexture(const Util::String& name);
    void LoadGrayTexture(const Util::String& name);
    void UnloadTexture(const Util::String& name);
    // Only clears the texture's keep flag on the graphics side.
    void ReleaseTexture(const Util::String& name);
    void SetPause(bool pause);
    // Sends what the frame changed: the updates, then every known record.
    void Flush();

    const Util::Dictionary<int32_t, UIElementRenderData>& GetKnown() const { return _known; }
    const Util::Dictionary<int32_t, UIElementRenderData>& GetUpdates() const { return _updates; }
    const Util::Array<UIElementRenderData>& GetSubmitted() const { return _submitted; }
    bool IsKnownChanged() const { return _knownChanged; }
    bool IsUpdatesChanged() const { return _updatesChanged; }

protected:
    ~UIRenderer() override;

private:
    void Store(UIElementRenderData&& record);
    // Whether the id has a record on screen; keeps where it was found.
    bool IsKnown(int32_t key);
    // Into the pending updates when the id is known, else among the known.
    void StoreAs(bool known, UIElementRenderData&& record);
    // Blink and fade fields cleared, the blink restarted at the frame time.
    static void ClearBlinkAndFade(UIElementRenderData& record);
    // To the graphics handler; nothing without a graphics interface.
    static void Send(const Ptr<Messaging::Message>& message);
    static void CopyValues(const Util::Dictionary<int32_t, UIElementRenderData>& from,
                           Util::Array<UIElementRenderData>& to);

    Util::Array<UIElementRenderData> _submitted;
    Util::Dictionary<int32_t, UIElementRenderData> _known;
    // The known store's ids, in its order: look-ups per record read these
    // rather than a cache line of each ~600-byte record they pass.
    Util::Array<int32_t> _knownIds;
    Util::Array<UIElementRenderData> _knownList;
    Util::Dictionary<int32_t, UIElementRenderData> _updates;
    bool _knownChanged = false;
    bool _updatesChanged = false;
    // A receiver kept the last full list's message, and the list with it.
    bool _knownListKept = false;
    // Where the last stored id stood among the known ones; only a guess.
    int _knownHint = -1;
};

CORVANE_REGISTER_CLASS(UIRenderer);
