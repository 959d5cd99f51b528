/*
 * Keeps the UI's draw records and what hangs on them: textures, particle emitters, videos,
 * effects, cursor links and messages waiting for something to finish. UpdateElements adds records,
 * ApplyElementUpdates overwrites them, and the Remove methods release what a record owns; adding
 * and removing end in RebuildDrawOrder, which copies the record table into _drawOrder. The element
 * id ties the side tables to a record, while the record table itself is keyed by layer. Textures
 * are shared by name with a client count, and two reserved names stand for copies of the back
 * buffer instead of image files.
 */
#include "coreui/CoreUIRendererBase.h"

#include "coreui/CoreUIEffectBase.h"
#include "coreui/FontServer.h"
#include "coreui/MagicParticle.h"
#include "coreui/MagicServer.h"
#include "foundation/core/Debug.h"
#include "foundation/core/Factory.h"
#include "graphics/LinkElementToCursor.h"
#include "graphics/UnLinkElementFromCursor.h"
#include "graphics/display/DisplayDevice.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Ref.h"
#include "platform/gfx/Surface.h"
#include "render/D3D9RenderDevice.h"
#include "render/GrayScaleTexture.h"
#include "render/ManagedTexture.h"
#include "render/ResourceLoader.h"
#include "render/ResourceManager.h"
#include "render/SharedResourceServer.h"
#include "render/Texture.h"
#include "ui/EffectFinished.h"
#include "ui/LoadFinished.h"
#include "ui/ParticleFinished.h"
#include "ui/VideoFinished.h"
#include "video/Video.h"
#include "video/VideoServer.h"

CORVANE_IMPLEMENT_CLASS(CoreUIRendererBase, "UIRB", Core::RefCounted);

namespace {

// These two names serve twice: as texture names in a record they select a captured picture, and as
// resource ids they identify that picture in the shared resource server.
constexpr const char* kCoreUIRendererBaseLastLevel = "last_level_texture";
constexpr const char* kCoreUIRendererBaseCurrentLevel = "current_level_texture";

// What the draw list reads of the display: the picture's size (1024 x 768 in
// a window), its margins and the mouse, all in pixels.
using CoreUIRendererBaseDisplay = CoreUIRendererBase::DisplayFacts;

CoreUIRendererBaseDisplay CoreUIRendererBaseReadDisplay() {
    CoreUIRendererBaseDisplay display;
    const CoreGraphics::DisplayDevice* device = CoreGraphics::DisplayDevice::Instance();
    // Without a display device the caller gets the struct's default values.
    if (device == nullptr) {
        return display;
    }
    // The frame is laid out for the picture the window shows now, which
    // lags a size asked for by frames: the pointer maps with the same fit.
    const Base::DisplayDeviceBase::PictureFit fit = device->GetShownFit();
    display.width = fit.width;
    display.height = fit.height;
    display.marginX = fit.borderX;
    display.marginY = fit.borderY;
    // A window whose picture is not exactly 1024 x 768 counts as fullscreen too: 1280 x 720 in a
    // window sets the flag.
    display.fullscreen = device->IsFullscreen() || fit.width != 1024.0f || fit.height != 768.0f;
    display.mouse = device->GetLastMousePosition();
    return display;
}

// Removes the entry under the key and returns what it held, or null.
template <class VALUE>
Ptr<VALUE> CoreUIRendererBaseTake(Util::Dictionary<int32_t, Ptr<VALUE>>& dictionary, int32_t key) {
    int index = dictionary.FindIndex(key);
    if (index == -1) {
        return nullptr;
    }
    // The pointer is copied out before the entry is erased, so the object outlives its place in
    // the table and the caller can still shut it down.
    Ptr<VALUE> value = dictionary.ValueAtIndex(index);
    dictionary.EraseAtIndex(index);
    return value;
}

// The first message for an element wins; a later one with the same id is dropped until the first
// has been taken out.
template <class VALUE>
void CoreUIRendererBaseAddOnce(Util::Dictionary<int32_t, Ptr<VALUE>>& dictionary, const Ptr<VALUE>& message) {
    if (!dictionary.Contains(message->GetElementId())) {
        dictionary.Add(message->GetElementId(), message);
    }
}

void CoreUIRendererBaseUnregister(Resources::ManagedTexture& texture) {
    if (texture.GetResource().IsValid() && Resources::SharedResourceServer::HasInstance()) {
        Resources::SharedResourceServer::Instance()->UnregisterSharedResource(texture.GetResource());
    }
}

} // namespace

// Builds the resource id from the bare name: "system/transparent_15blue" becomes
// "textures:system/transparent_15blue.jpg". Returns null when the resource manager is absent or
// not open, so callers test the result before storing it.
Ptr<Resources::ManagedTexture> CoreUIRendererBase::CreateManagedTexture(const Core::Rtti& textureClass,
                                                                        const Util::String& name) {
    Resources::ResourceManager* manager = Resources::ResourceManager::Instance();
    if (manager == nullptr || !manager->IsOpen()) {
        return nullptr;
    }
    Util::String id("textures:");
    id.Append(name);
    id.Append(".jpg");
    return manager->CreateManagedResource(textureClass, id).Cast<Resources::ManagedTexture>();
}

CoreUIRendererBase::CoreUIRendererBase() {
    CORVANE_CONSTRUCT_SINGLETON;
}

CoreUIRendererBase::~CoreUIRendererBase() {
    CORVANE_DESTRUCT_SINGLETON;
}

void CoreUIRendererBase::Open() {
    _isOpen = true;
    // The transparent texture stands under the empty name.
    Ptr<Resources::ManagedTexture> transparent =
        CreateManagedTexture(CoreGraphics::Texture::RTTI, "system/transparent_15blue");
    // The entry is made only if the resource manager is already open at this point; nothing here
    // tries again later.
    if (transparent.IsValid()) {
        _textures.Add(Util::StringAtom(""), transparent);
    }
    _timer.Start();
}

void CoreUIRendererBase::Close() {
    _isOpen = false;
    _elements.Clear();
    _timer.Stop();
    for (int i = 0; i < _emitters.Size(); ++i) {
        // Emitters are unloaded while the table still holds them; once it is cleared they can no
        // longer be reached from here.
        _emitters.ValueAtIndex(i)->Unload();
    }
    _emitters.Clear();
    _videos.Clear();
    _textures.Clear();
    _particleFinished.Clear();
}

void CoreUIRendererBase::Render(int32_t, double) {}

CoreUIRendererBase::DisplayFacts CoreUIRendererBase::ReadDisplayFacts() {
    return CoreUIRendererBaseReadDisplay();
}

void CoreUIRendererBase::UpdateElements(const Util::Array<UIElementRenderData>& records) {
    for (int i = 0; i < records.Size(); ++i) {
        // A record whose id is already known is skipped, not refreshed; changes to it go through
        // ApplyElementUpdates. AddElement enters the id at once, so a second record with the same
        // id in this array is skipped too.
        if (_elementIds.BinarySearchIndex(static_cast<int32_t>(records[i].elementId)) == -1) {
            AddElement(records[i]);
        }
    }
    // One rebuild after the loop serves the whole array.
    RebuildDrawOrder();
}

// Stores a record, resolves its texture and creates the emitter, effect or video its kind calls
// for. The caller must have checked that the id is new, because nothing here looks for a
// duplicate.
void CoreUIRendererBase::AddElement(const UIElementRenderData& record) {
    UIElementDrawRecord draw;
    draw.renderData = record;
    const int32_t id = static_cast<int32_t>(record.elementId);
    // The ids stay sorted because UpdateElements and RemoveElementAt find them by binary search.
    _elementIds.InsertSorted(id);

    const Util::String& name = record.textureName;
    if (name == kCoreUIRendererBaseLastLevel) {
        draw.texture = _lastLevelTexture;
        if (draw.texture.IsValid()) {
            // Each count taken in this method is given back in RemoveElementAt, which looks the
            // texture up by the record's name again.
            draw.texture->IncrClientCount();
        }
    } else if (name == kCoreUIRendererBaseCurrentLevel) {
        // Every record that names it takes a fresh copy of the back buffer;
        // records added before keep the texture they were given.
        if (_currentLevelTexture.IsValid()) {
            // The old capture's use of the shared resource is given back before a new one is
            // created under the same id.
            CoreUIRendererBaseUnregister(*_currentLevelTexture);
        }
        _currentLevelTexture = Resources::ManagedTexture::Create();
        CaptureBackBuffer(_currentLevelTexture, kCoreUIRendererBaseCurrentLevel);
        _currentLevelTexture->IncrClientCount();
        draw.texture = _currentLevelTexture;
    } else if (!name.IsEmpty()) {
        // Passing false does not weaken a texture that is already kept: LoadTexture only ever sets
        // the flag on an existing entry.
        LoadTexture(name, false);
        int index = _textures.FindIndex(Util::StringAtom(name));
        if (index != -1) {
            draw.texture = _textures.ValueAtIndex(index);
            draw.texture->IncrClientCount();
        }
    }
    // The record is stored before its emitter, effect or video is created, so it is in the table
    // even when no server exists to supply one.
    _elements.Add(record.layer, draw);

    switch (record.kind) {
    case 3:
        if (Magic::MagicServer* server = Magic::MagicServer::Instance()) {
            Ptr<MagicParticle> emitter =
                server->CreateParticle(record.particleName, record.loop, record.positionMode, record.particleImage);
            if (emitter.IsValid()) {
                _emitters.Add(id, emitter);
                // The first of the record's points serves as the emitter's position.
                emitter->SetPosition(record.points[0].x(), record.points[0].y());
            }
        }
        break;
    case 8: {
        // The name comes from game data: only an effect may be created and called as one.
        const Core::Rtti* rtti = Core::Factory::Instance()->GetClassRtti(record.effectClassName);
        Ptr<Core::RefCounted> object;
        // Checked before anything is built: another registered class's
        // constructor must not run at all.
        if (rtti != nullptr && rtti->GetCreator() != nullptr && CoreUIEffectBase::IsEffectClass(*rtti)) {
            object = rtti->Create();
        }
        Ptr<CoreUIEffectBase> effect(dynamic_cast<CoreUIEffectBase*>(object.Get()));
        if (!effect.IsValid()) {
            Core::Error("Effect class: [%s] not exist!", record.effectClassName.AsCharPtr());
        }
        effect->Setup();
        _effects.Add(id, effect);
        break;
    }
    case 4:
        if (WonderVideo::VideoServer* server = WonderVideo::VideoServer::Instance()) {
            _videos.Add(id, server->LoadVideo(record.videoName, record.videoType));
        }
        break;
    default:
        break;
    }
}

void CoreUIRendererBase::ApplyElementUpdates(const Util::Array<UIElementRenderData>& records) {
    for (int i = 0; i < records.Size(); ++i) {
        ApplyElementUpdate(records[i]);
    }
}

// Overwrites the stored record and passes the new position and mode on to its emitter. Only the
// stored records are touched; the draw order is not rebuilt here.
void CoreUIRendererBase::ApplyElementUpdate(const UIElementRenderData& record) {
    int index = FindElement(record.elementId);
    if (index == -1) {
        // The proxy can still send an update for an element flushed this frame.
        return;
    }
    // The texture stays as it was resolved when the record was added, even
    // when the update names another one.
    if (_elements.KeyAtIndex(index) == record.layer) {
        _elements.ValueAtIndex(index).renderData = record;
    } else {
        // The copy carries the resolved texture across the erase, which ends the life of the
        // original entry.
        UIElementDrawRecord moved = _elements.ValueAtIndex(index);
        moved.renderData = record;
        _elements.EraseAtIndex(index);
        _elements.Add(record.layer, moved);
    }

    const int32_t id = static_cast<int32_t>(record.elementId);
    if (record.kind != 3) {
        return;
    }
    int emitterIndex = _emitters.FindIndex(id);
    if (emitterIndex == -1) {
        return;
    }
    MagicParticle& emitter = *_emitters.ValueAtIndex(emitterIndex);
    // A link to the cursor takes precedence over the position in the record, so an update does not
    // pull a linked emitter away from the mouse.
    int linkIndex = _cursorLinks.FindIndex(id);
    if (linkIndex != -1) {
        Math::float2 position = GetCursorEmitterPosition(*_cursorLinks.ValueAtIndex(linkIndex));
        emitter.SetPosition(position.x(), position.y());
    } else {
        emitter.SetPosition(record.points[0].x(), record.points[0].y());
    }
    emitter.SetPositionMode(record.positionMode);
    int finishedIndex = _particleFinished.FindIndex(id);
    // This only marks the waiting message as finished. It stays in the table and is not signalled
    // here.
    if (finishedIndex != -1 && record.stopRequested) {
        _particleFinished.ValueAtIndex(finishedIndex)->SetFinished(true);
    }
}

void CoreUIRendererBase::RemoveElement(const UIElementRenderData& record, bool fade) {
    int index = FindElement(record.elementId);
    if (index == -1) {
        return;
    }
    RemoveElementAt(index, fade);
    RebuildDrawOrder();
}

// Drops every record of one owner thread, with a fade for those that have a fade-out time. The
// draw order is rebuilt once at the end, and only if something was removed.
void CoreUIRendererBase::RemoveElementsByOwner(uint32_t ownerThreadId) {
    // Each record goes as RemoveElement takes it, so its id can be used again
    // and what it owns is released.
    bool removed = false;
    int index = 0;
    while (index < _elements.Size()) {
        if (_elements.ValueAtIndex(index).renderData.ownerThreadId == ownerThreadId) {
            // The index stays where it is after a removal, because the next record slides into the
            // free slot: with index 2 gone, the old index 3 is now at 2. Stepping on would skip
            // it.
            RemoveElementAt(index, true);
            removed = true;
        } else {
            ++index;
        }
    }
    if (removed) {
        RebuildDrawOrder();
    }
}

// Releases what a record owns, then erases the record and its id. The index must be valid, and the
// draw order is left to the caller so that several removals share one rebuild.
void CoreUIRendererBase::RemoveElementAt(int index, bool fade) {
    // Both references point into the table, so the erase has to come after the last use of them.
    UIElementDrawRecord& draw = _elements.ValueAtIndex(index);
    UIElementRenderData& record = draw.renderData;
    const int32_t id = static_cast<int32_t>(record.elementId);

    // A time that is not a number is not greater than 0.
    if (fade && record.fadeOutTime > 0.0) {
        // The flag is set before the record is copied, so the copy among the fading elements
        // carries it.
        record.fadingOut = true;
        _fadingElements.Add(record.layer, draw);
    } else if (record.kind == 3) {
        // This runs only without a fade. A fading particle element keeps its emitter and its
        // waiting message in their tables.
        if (Ptr<MagicParticle> emitter = CoreUIRendererBaseTake(_emitters, id)) {
            emitter->Unload();
            if (Ptr<CoreUI::ParticleFinished> finished = CoreUIRendererBaseTake(_particleFinished, id)) {
                SignalFinished(*finished);
            }
        }
    }

    // This second chain runs whether or not the record fades, so a video, text layout or effect is
    // released right away.
    if (record.kind == 4) {
        if (Ptr<Video> video = CoreUIRendererBaseTake(_videos, id)) {
            if (WonderVideo::VideoServer* server = WonderVideo::VideoServer::Instance()) {
                // The server stops a video by its name, not by the element id.
                server->StopVideo(record.videoName);
            }
            if (Ptr<CoreUI::VideoFinished> finished = CoreUIRendererBaseTake(_videoFinished, id)) {
                SignalFinished(*finished);
            }
        }
    } else if (record.kind == 2) {
        if (WonderText::FontServer* fonts = WonderText::FontServer::Instance()) {
            fonts->RemoveTextLayout(id);
        }
    } else if (record.kind == 8) {
        // The local pointer keeps the effect alive after it has left the table, through the signal
        // and the Discard that follows.
        if (Ptr<CoreUIEffectBase> effect = CoreUIRendererBaseTake(_effects, id)) {
            if (Ptr<CoreUI::EffectFinished> finished = CoreUIRendererBaseTake(_effectFinished, id)) {
                SignalFinished(*finished);
            }
            effect->Discard();
        }
    }

    const Util::String& name = record.textureName;
    if (name == kCoreUIRendererBaseLastLevel) {
        // The test for a count above 0 keeps it from dropping below zero, since the texture may
        // have been replaced by a newer capture after this record took its count.
        if (_lastLevelTexture.IsValid() && _lastLevelTexture->GetClientCount() > 0) {
            _lastLevelTexture->DecrClientCount();
        }
    } else if (name == kCoreUIRendererBaseCurrentLevel) {
        if (_currentLevelTexture.IsValid() && _currentLevelTexture->GetClientCount() > 0) {
            _currentLevelTexture->DecrClientCount();
            // The last user gives the shared resource back. Clearing the texture's resource also
            // keeps AddElement from unregistering it a second time when it makes the next capture.
            if (_currentLevelTexture->GetClientCount() == 0 && _currentLevelTexture->GetResource().IsValid()) {
                CoreUIRendererBaseUnregister(*_currentLevelTexture);
                _currentLevelTexture->SetResource(nullptr);
            }
        }
    }
    if (!name.IsEmpty()) {
        int textureIndex = _textures.FindIndex(Util::StringAtom(name));
        // A texture that UnloadTexture has taken out in the meantime has no entry, and then there
        // is nothing to count down.
        if (textureIndex != -1) {
            _textures.ValueAtIndex(textureIndex)->DecrClientCount();
        }
    }
    int linkIndex = _cursorLinks.FindIndex(id);
    if (linkIndex != -1) {
        _cursorLinks.EraseAtIndex(linkIndex);
    }
    _elements.EraseAtIndex(index);
    int idIndex = _elementIds.BinarySearchIndex(id);
    if (idIndex != -1) {
        // With the id gone, UpdateElements accepts a new record under the same number.
        _elementIds.EraseIndex(idIndex);
    }
}

// Searches one by one because the table is keyed by layer, not by id. The result is a position
// that any add or erase can make stale.
int CoreUIRendererBase::FindElement(uint32_t elementId) const {
    for (int i = 0; i < _elements.Size(); ++i) {
        if (_elements.ValueAtIndex(i).renderData.elementId == elementId) {
            return i;
        }
    }
    return -1;
}

void CoreUIRendererBase::RebuildDrawOrder() {
    // Assigning over the slots of the last order reuses their memory.
    const int count = _elements.Size();
    int i = 0;
    // With 5 old slots and 3 records, slots 0 to 2 are overwritten and the last loop trims two;
    // with 7 records, 5 are overwritten and 2 appended.
    for (; i < count && i < _drawOrder.Size(); ++i) {
        _drawOrder[i] = _elements.ValueAtIndex(i);
    }
    for (; i < count; ++i) {
        _drawOrder.Append(_elements.ValueAtIndex(i));
    }
    while (_drawOrder.Size() > count) {
        _drawOrder.EraseIndex(_drawOrder.Size() - 1);
    }
}

// Makes sure a texture of that name is in the table. On an existing entry keep can only be
// switched on; ReleaseTexture switches it off.
void CoreUIRendererBase::LoadTexture(const Util::String& name, bool keep) {
    if (name.IsEmpty()) {
        return;
    }
    const Util::StringAtom key(name);
    int index = _textures.FindIndex(key);
    if (index != -1) {
        if (keep) {
            _textures.ValueAtIndex(index)->SetKeep(true);
        }
        return;
    }
    Ptr<Resources::ManagedTexture> texture = CreateManagedTexture(CoreGraphics::Texture::RTTI, name);
    // A failed creation stores nothing, so a later call with the same name tries again.
    if (texture.IsValid()) {
        texture->SetKeep(keep);
        _textures.Add(key, texture);
    }
}

// Takes the texture out whatever its client count or keep flag says. Records that already resolved
// it still hold their own pointer to it.
void CoreUIRendererBase::UnloadTexture(const Util::String& name) {
    int index = _textures.FindIndex(Util::StringAtom(name));
    if (index == -1) {
        return;
    }
    Ptr<Resources::ManagedTexture> texture = _textures.ValueAtIndex(index);
    // The entry goes first, and the local pointer keeps the texture alive for the discard below.
    _textures.EraseAtIndex(index);
    if (Resources::ResourceManager* manager = Resources::ResourceManager::Instance()) {
        manager->DiscardManagedResource(texture.Cast<Resources::ManagedResource>());
    }
}

void CoreUIRendererBase::ReleaseTexture(const Util::String& name) {
    int index = _textures.FindIndex(Util::StringAtom(name));
    if (index != -1) {
        _textures.ValueAtIndex(index)->SetKeep(false);
    }
}

bool CoreUIRendererBase::HasTexture(const Util::String& name) const {
    return _textures.Contains(Util::StringAtom(name));
}

// The grey version has an entry of its own beside the coloured one: "menu" is stored as
// "menu_grayscale" with the id "textures:menu_grayscale.jpg". A record shows it by giving that
// longer name.
void CoreUIRendererBase::LoadGrayTexture(const Util::String& name) {
    if (name.IsEmpty()) {
        return;
    }
    Util::String grayName(name);
    grayName.Append("_grayscale");
    const Util::StringAtom key(grayName);
    if (_textures.Contains(key)) {
        return;
    }
    Ptr<Resources::ManagedTexture> texture = CreateManagedTexture(CoreGraphics::GrayScaleTexture::RTTI, grayName);
    if (texture.IsValid()) {
        _textures.Add(key, texture);
    }
}

void CoreUIRendererBase::AddParticleFinished(const Ptr<CoreUI::ParticleFinished>& message) {
    CoreUIRendererBaseAddOnce(_particleFinished, message);
}

void CoreUIRendererBase::AddVideoFinished(const Ptr<CoreUI::VideoFinished>& message) {
    CoreUIRendererBaseAddOnce(_videoFinished, message);
}

void CoreUIRendererBase::AddEffectFinished(const Ptr<CoreUI::EffectFinished>& message) {
    CoreUIRendererBaseAddOnce(_effectFinished, message);
}

// Remembers one finished load at a time and renews the last-level picture if there is one. Further
// messages are ignored until ClearPendingLoadFinished, so they cannot replace the picture in
// between.
void CoreUIRendererBase::CaptureLastLevelTexture(const Ptr<CoreUI::LoadFinished>& message) {
    if (_pendingLoadFinished.IsValid()) {
        return;
    }
    _pendingLoadFinished = message;
    if (!_lastLevelTexture.IsValid()) {
        return;
    }
    CoreUIRendererBaseUnregister(*_lastLevelTexture);
    // A fresh texture is needed because CaptureBackBuffer returns at once for one that already has
    // a resource.
    _lastLevelTexture = Resources::ManagedTexture::Create();
    _lastLevelTexture->SetResourceId(kCoreUIRendererBaseLastLevel);
    CaptureBackBuffer(_lastLevelTexture, kCoreUIRendererBaseLastLevel);
}

void CoreUIRendererBase::ClearPendingLoadFinished() {
    _pendingLoadFinished = nullptr;
}

// Gives the texture a shared resource and copies the back buffer into it. The texture pointer must
// not be null. Failure is not reported: without the shared server the texture has no resource, and
// after a later failure it has one that this call did not fill.
void CoreUIRendererBase::CaptureBackBuffer(Ptr<Resources::ManagedTexture>& texture, const char* resourceId) {
    Resources::SharedResourceServer* shared = Resources::SharedResourceServer::Instance();
    if (shared == nullptr || texture->GetResource().IsValid()) {
        return;
    }
    Ptr<Resources::Resource> resource =
        shared->CreateSharedResource(resourceId, CoreGraphics::Texture::RTTI, Ptr<Resources::ResourceLoader>());
    texture->SetResource(resource);
    Direct3D9::D3D9RenderDevice* renderDevice = Direct3D9::D3D9RenderDevice::Instance();
    // The type test also covers the static_cast below, which is valid only for a Direct3D 9
    // texture.
    if (renderDevice == nullptr || renderDevice->GetDirect3DDevice() == nullptr ||
        !resource->IsA(Direct3D9::D3D9Texture::RTTI)) {
        return;
    }
    Platform::Gfx::Ref<Platform::Gfx::Surface> backBuffer;
    // The two zeros select the first swap chain and its first back buffer.
    if (Platform::Gfx::Failed(renderDevice->GetDirect3DDevice()->GetBackBuffer(
            0, 0, Platform::Gfx::BackBufferType::Mono, backBuffer.Out()))) {
        return;
    }
    static_cast<Direct3D9::D3D9Texture*>(resource.Get())->CreateTexture(backBuffer.Get());
}

void CoreUIRendererBase::LinkElementToCursor(const Ptr<Graphics::LinkElementToCursor>& message) {
    const int32_t id = static_cast<int32_t>(message->GetElementId());
    int index = _cursorLinks.FindIndex(id);
    if (index != -1) {
        // A second link for the same element replaces the first, so the newest offset applies.
        _cursorLinks.ValueAtIndex(index) = message;
    } else {
        _cursorLinks.Add(id, message);
    }
}

void CoreUIRendererBase::UnLinkElementFromCursor(const Ptr<Graphics::UnLinkElementFromCursor>& message) {
    int index = _cursorLinks.FindIndex(static_cast<int32_t>(message->GetElementId()));
    if (index != -1) {
        _cursorLinks.EraseAtIndex(index);
    }
}

// Gives the mouse position, less the link's offset, as a fraction of the picture inside its
// margins. In a display 1280 wide with margins of 128, a mouse x of 640 and no offset give (640 -
// 128) / 1024 = 0.5.
Math::float2 CoreUIRendererBase::GetCursorEmitterPosition(const Graphics::LinkElementToCursor& link) const {
    const CoreUIRendererBaseDisplay display = CoreUIRendererBaseReadDisplay();
    const float width = display.width - 2.0f * display.marginX;
    const float height = display.height - 2.0f * display.marginY;
    return Math::float2((display.mouse.x() - display.marginX - link.GetOffsetX()) / width,
                        (display.mouse.y() - display.marginY - link.GetOffsetY()) / height);
}

// Moves the record's four corners so that the quad is centred on the mouse, in clip space. An
// empty array means that the element is not linked and the caller has to use the record's own
// points.
Util::Array<Math::float4> CoreUIRendererBase::GetCursorLinkedPoints(const UIElementRenderData& record) const {
    Util::Array<Math::float4> result;
    int index = _cursorLinks.FindIndex(static_cast<int32_t>(record.elementId));
    if (index == -1) {
        return result;
    }
    const Graphics::LinkElementToCursor& link = *_cursorLinks.ValueAtIndex(index);
    const CoreUIRendererBaseDisplay display = CoreUIRendererBaseReadDisplay();
    const float w = display.width;
    const float h = display.height;
    const float mx = _screenMargin.x();
    const float my = _screenMargin.y();
    // With the link flag set, the quad keeps its size in pixels: at a width of 2048 the factor is
    // 0.5, so it covers as many pixels as at 1024. The offset is then taken as plain pixels.
    float sx = 1024.0f / w;
    float sy = 768.0f / h;
    float ox = link.GetOffsetX();
    float oy = link.GetOffsetY();
    // Without the flag the quad and the offset grow with the picture: at a width of 2048 and no
    // margin, an offset of 10 becomes 20 pixels and the factor is 1.
    if (!link.GetLinkFlag()) {
        ox = ox * (w - 2.0f * mx) / 1024.0f;
        oy = oy * (h - 2.0f * my) / 768.0f;
        sx = 1.0f - 2.0f * mx / w;
        sy = 1.0f - 2.0f * my / h;
    }
    // Pixels become clip coordinates from -1 to 1: at a width of 1024 a mouse x of 512 gives 0 and
    // 768 gives 0.5. The y value is negated because clip space points up while pixels count down.
    const float cx = (display.mouse.x() - ox) / (w / 2.0f) - 1.0f;
    const float cy = -((display.mouse.y() - oy) / (h / 2.0f) - 1.0f);
    Math::float4 scaled[4];
    for (int k = 0; k < 4; ++k) {
        scaled[k].set(record.points[k].x() * sx, record.points[k].y() * sy, 0.0f, 1.0f);
    }
    // Corners 0 and 2 are taken as opposite ones, so their mean is the centre of the quad.
    const float centreX = (scaled[0].x() + scaled[2].x()) / 2.0f;
    const float centreY = (scaled[0].y() + scaled[2].y()) / 2.0f;
    // Clip space is 2 wide over w pixels, so 1 / w is half a pixel; the shift goes left and up.
    const float dx = cx - centreX - 1.0f / w;
    const float dy = cy - centreY + 1.0f / h;
    for (int k = 0; k < 4; ++k) {
        result.Append(Math::float4(scaled[k].x() + dx, scaled[k].y() + dy, 0.0f, 1.0f));
    }
    return result;
}

// Passes the four values to the element's emitter unchanged. Without an emitter under that id it
// only prints a message, so the call must come after the element was added.
void CoreUIRendererBase::ChangeParticleImage(uint32_t elementId, int32_t value1, int32_t value2, intptr_t value3,
                                             int32_t value4) {
    int index = _emitters.FindIndex(static_cast<int32_t>(elementId));
    if (index == -1) {
        Core::Printf("%s", "\nEmitter change FAILED! Can't find particle or it's not created yet!\n");
        return;
    }
    _emitters.ValueAtIndex(index)->ChangeImage(value1, value2, value3, value4);
}
