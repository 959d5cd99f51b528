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

// The game-side proxy of the UI renderer: elements and scene entities hand it
// a complete render record whenever something about them changed, and ask it
// to forget an id when it leaves the screen. A thread-local singleton of the
// main thread.
//
// TODO: the CoreUI messages to the graphics side come with the rest of the
// proxy; until then records wait in its dictionaries and texture requests are
// kept in order, so their callers can be checked.
class UIRenderer : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(UIRenderer);
    CORVANE_DECLARE_SINGLETON(UIRenderer);

public:
    // A texture request, in call order, until the CoreUI messages carry them.
    struct TextureRequest {
        enum class Kind { Load, Preload, Unload, Release };
        Kind kind;
        Util::String name;
        bool retain = false;
    };

    UIRenderer();

    // Kind 0 (UI element) or 1 (2D scene model): the first record of an id
    // makes it known, every later one is a pending update.
    void UpdateElement(uint32_t elementId, const Math::float2 (&uvs)[4], const Math::float4 (&points)[4],
                       int32_t layer, const Math::float4& color, const Util::String& textureName, int32_t kind,
                       float angle);
    // A plain kind-0 record of a rectangle (debug aid).
    void SubmitElement(uint32_t elementId, const Math::rectangle& rect, int32_t layer, const Math::float4& color);
    // Takes one element off the screen; nothing for an id that is not known.
    void FlushElement(uint32_t elementId);

    void LoadTexture(const Util::String& name, bool retain);
    void PreloadTexture(const Util::String& name);
    void UnloadTexture(const Util::String& name);
    void ReleaseTexture(const Util::String& name);
    // Sends what the frame changed.
    void Flush();

    const Util::Dictionary<int32_t, UIElementRenderData>& GetKnown() const { return _known; }
    const Util::Dictionary<int32_t, UIElementRenderData>& GetUpdates() const { return _updates; }
    const Util::Array<UIElementRenderData>& GetSubmitted() const { return _submitted; }
    const Util::Array<TextureRequest>& GetTextureRequests() const { return _textureRequests; }
    bool IsKnownChanged() const { return _knownChanged; }
    bool IsUpdatesChanged() const { return _updatesChanged; }

protected:
    ~UIRenderer() override;

private:
    void Store(const UIElementRenderData& record);

    Util::Array<UIElementRenderData> _submitted;
    Util::Dictionary<int32_t, UIElementRenderData> _known;
    Util::Array<UIElementRenderData> _knownList;
    Util::Dictionary<int32_t, UIElementRenderData> _updates;
    Util::Array<UIElementRenderData> _updateList;
    bool _knownChanged = false;
    bool _updatesChanged = false;
    Util::Array<TextureRequest> _textureRequests;
};

CORVANE_REGISTER_CLASS(UIRenderer);
