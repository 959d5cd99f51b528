#pragma once

#include "coreui/UIElementDrawRecord.h"
#include "foundation/core/Ptr.h"
#include "foundation/core/RefCounted.h"
#include "foundation/core/Singleton.h"
#include "foundation/math/float2.h"
#include "foundation/math/float4.h"
#include "foundation/timing/Timer.h"
#include "foundation/util/Array.h"
#include "foundation/util/Dictionary.h"
#include "foundation/util/String.h"
#include "foundation/util/StringAtom.h"

#include <cstdint>

class CoreUIEffectBase;
class MagicParticle;
class Video;
namespace CoreUI {
class EffectFinished;
class LoadFinished;
class ParticleFinished;
class VideoFinished;
}
namespace Graphics {
class LinkElementToCursor;
class UnLinkElementFromCursor;
}
namespace Resources {
class ManagedTexture;
}

// The UI draw list: one draw record per element (or 2D scene entity) that the
// game side flushed, kept by layer, and a copy of them in draw order; the
// textures the records name; the emitters, videos and effects that records
// of kinds 3, 4 and 8 own; the completion messages their owners registered;
// the two level textures (copies of the back buffer); and the elements that
// follow the mouse. The CoreUI graphics handler calls one operation per
// message, at once, on the main thread. Base of the renderer that draws it.
class CoreUIRendererBase : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(CoreUIRendererBase);
    CORVANE_DECLARE_SINGLETON(CoreUIRendererBase)

public:
    // The picture the window shows (the display device's GetShownFit): its
    // size in pixels (the display's in full screen, else 1024 x 768, while
    // the window shows the size asked for), its margins, and the last mouse
    // position. fullscreen: the virtual screen is fitted into the picture.
    struct DisplayFacts {
        float width = 1024.0f;
        float height = 768.0f;
        float marginX = 0.0f;
        float marginY = 0.0f;
        Math::float2 mouse{0.0f, 0.0f};
        bool fullscreen = false;
    };

    using TextureDictionary = Util::Dictionary<Util::StringAtom, Ptr<Resources::ManagedTexture>>;

    CoreUIRendererBase();

    // The managed texture of the file "textures:" + name + ".jpg"; null while
    // the resource manager is not open.
    static Ptr<Resources::ManagedTexture> CreateManagedTexture(const Core::Rtti& textureClass, const Util::String& name);

    // Loads the transparent texture under "" and starts the timer.
    virtual void Open();
    // Empties the records, emitters, videos, textures and particle messages.
    virtual void Close();
    virtual bool IsOpen() const { return _isOpen; }
    // Removes every record the thread built, as a removal of each would.
    virtual void RemoveElementsByOwner(uint32_t ownerThreadId);
    // Loads "textures:" + name + ".jpg" once; keep true protects it from the
    // renderer's sweep until ReleaseTexture.
    virtual void LoadTexture(const Util::String& name, bool keep);
    virtual void UnloadTexture(const Util::String& name);
    // The per-frame update; nothing here.
    virtual void Render(int32_t unused, double timeSec);
    static DisplayFacts ReadDisplayFacts();
    // Loads the gray copy of a texture under name + "_grayscale".
    virtual void LoadGrayTexture(const Util::String& name);

    // Adds the records whose element is not known yet, then rebuilds the draw order.
    void UpdateElements(const Util::Array<UIElementRenderData>& records);
    void AddElement(const UIElementRenderData& record);
    // Changes known records; the next UpdateElements publishes the change.
    void ApplyElementUpdates(const Util::Array<UIElementRenderData>& records);
    void ApplyElementUpdate(const UIElementRenderData& record);
    // Nothing for an element the list does not hold.
    void RemoveElement(const UIElementRenderData& record, bool fade);
    // Live and fading records.
    int GetNumElements() const { return _elements.Size() + _fadingElements.Size(); }

    // Clears the keep flag only.
    void ReleaseTexture(const Util::String& name);
    bool HasTexture(const Util::String& name) const;

    // The first registration of an id stays.
    void AddParticleFinished(const Ptr<CoreUI::ParticleFinished>& message);
    void AddVideoFinished(const Ptr<CoreUI::VideoFinished>& message);
    void AddEffectFinished(const Ptr<CoreUI::EffectFinished>& message);
    // Keeps the level-load message and copies the back buffer into the last
    // level texture; a second message while one is kept is ignored.
    void CaptureLastLevelTexture(const Ptr<CoreUI::LoadFinished>& message);
    void LinkElementToCursor(const Ptr<Graphics::LinkElementToCursor>& message);
    void UnLinkElementFromCursor(const Ptr<Graphics::UnLinkElementFromCursor>& message);
    // The four corners, in clip space, of a record whose element follows the
    // mouse; empty for any other record.
    Util::Array<Math::float4> GetCursorLinkedPoints(const UIElementRenderData& record) const;
    // The third value carries a pixel pointer and is pointer-sized.
    void ChangeParticleImage(uint32_t elementId, int32_t value1, int32_t value2, intptr_t value3, int32_t value4);

    // A fresh copy of the back buffer in a new managed texture holding the
    // shared resource of that id (a texture that holds a resource already is
    // left alone). Without the shared resource server the texture stays empty;
    // without a device the resource stays unloaded. The transition effects
    // capture through it as well.
    static void CaptureBackBuffer(Ptr<Resources::ManagedTexture>& texture, const char* resourceId);
    // Handled 0, finished, handled 1; the owner polls both flags.
    template <class MESSAGE>
    static void SignalFinished(MESSAGE& message) {
        message.SetHandled(false);
        message.SetFinished(true);
        message.SetHandled(true);
    }

    const Util::Dictionary<int32_t, UIElementDrawRecord>& GetElements() const { return _elements; }
    const Util::Array<UIElementDrawRecord>& GetDrawOrder() const { return _drawOrder; }
    // Ascending, so that the per-frame check of every flushed record is a halving search.
    const Util::Array<int32_t>& GetElementIds() const { return _elementIds; }
    const TextureDictionary& GetTextures() const { return _textures; }
    const Util::Dictionary<int32_t, UIElementDrawRecord>& GetFadingElements() const { return _fadingElements; }
    const Util::Dictionary<int32_t, Ptr<MagicParticle>>& GetEmitters() const { return _emitters; }
    const Util::Dictionary<int32_t, Ptr<Video>>& GetVideos() const { return _videos; }
    const Util::Dictionary<int32_t, Ptr<CoreUIEffectBase>>& GetEffects() const { return _effects; }
    const Util::Dictionary<int32_t, Ptr<CoreUI::ParticleFinished>>& GetParticleFinished() const { return _particleFinished; }
    const Util::Dictionary<int32_t, Ptr<CoreUI::VideoFinished>>& GetVideoFinished() const { return _videoFinished; }
    const Util::Dictionary<int32_t, Ptr<CoreUI::EffectFinished>>& GetEffectFinished() const { return _effectFinished; }
    const Ptr<CoreUI::LoadFinished>& GetPendingLoadFinished() const { return _pendingLoadFinished; }
    void ClearPendingLoadFinished();
    const Util::Dictionary<int32_t, Ptr<Graphics::LinkElementToCursor>>& GetCursorLinks() const { return _cursorLinks; }
    const Ptr<Resources::ManagedTexture>& GetLastLevelTexture() const { return _lastLevelTexture; }
    const Ptr<Resources::ManagedTexture>& GetCurrentLevelTexture() const { return _currentLevelTexture; }
    const Ptr<Resources::ManagedTexture>& GetBorderTexture() const { return _borderTexture; }
    // The display's margins in pixels, written by the drawing pass every frame.
    void SetScreenMargin(const Math::float2& margin) { _screenMargin = margin; }
    const Math::float2& GetScreenMargin() const { return _screenMargin; }

protected:
    ~CoreUIRendererBase() override;

    // For the renderer's texture sweep.
    TextureDictionary& TexturesRef() { return _textures; }

    Ptr<Resources::ManagedTexture> _lastLevelTexture;
    Ptr<Resources::ManagedTexture> _currentLevelTexture;
    Ptr<Resources::ManagedTexture> _borderTexture;

private:
    // Index in `_elements` of the first record of the element, -1 when none.
    int FindElement(uint32_t elementId) const;
    void RebuildDrawOrder();
    // Releases what the record at the index owns and erases it; the caller
    // rebuilds the draw order.
    void RemoveElementAt(int index, bool fade);
    // The emitter's place when its element follows the mouse.
    Math::float2 GetCursorEmitterPosition(const Graphics::LinkElementToCursor& link) const;

    Util::Dictionary<int32_t, UIElementDrawRecord> _elements;
    Util::Array<UIElementDrawRecord> _drawOrder;
    Util::Array<int32_t> _elementIds;
    TextureDictionary _textures;
    Util::Dictionary<int32_t, UIElementDrawRecord> _fadingElements;
    Util::Dictionary<int32_t, Ptr<MagicParticle>> _emitters;
    Util::Dictionary<int32_t, Ptr<Video>> _videos;
    Util::Dictionary<int32_t, Ptr<CoreUIEffectBase>> _effects;
    Util::Dictionary<int32_t, Ptr<CoreUI::ParticleFinished>> _particleFinished;
    Util::Dictionary<int32_t, Ptr<CoreUI::VideoFinished>> _videoFinished;
    Util::Dictionary<int32_t, Ptr<CoreUI::EffectFinished>> _effectFinished;
    Ptr<CoreUI::LoadFinished> _pendingLoadFinished;
    bool _isOpen = false;
    Timing::Timer _timer;
    Math::float2 _screenMargin{0.0f, 0.0f};
    Util::Dictionary<int32_t, Ptr<Graphics::LinkElementToCursor>> _cursorLinks;
};

CORVANE_REGISTER_CLASS(CoreUIRendererBase);
