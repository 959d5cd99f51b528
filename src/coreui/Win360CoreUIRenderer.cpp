/*
 * Turns the UI draw list into vertices in one shared buffer and draws them in batches, each with
 * its texture and shader. Render comes first in a frame: it advances emitters, effects and videos
 * and sweeps idle textures. Draw then maps the buffer, lets each record add its vertices, adds the
 * bars and border tiles, unmaps and flushes the batches. The writers share _numVertices, which is
 * both the next free vertex and the fill level. Batches beneath a quad that covers the screen are
 * not drawn, but their textures are uploaded meanwhile, and a new level is reported ready only
 * after that.
 */
#include "coreui/Win360CoreUIRenderer.h"

#include "coreui/CoreUIEffectBase.h"
#include "coreui/FontServer.h"
#include "coreui/MagicParticle.h"
#include "coreui/MagicServer.h"
#include "coreui/Startup.h"
#include "foundation/core/Debug.h"
#include "graphics/LinkElementToCursor.h"
#include "render/ManagedTexture.h"
#include "render/MemoryVertexBufferLoader.h"
#include "render/PixelFormat.h"
#include "render/RenderDevice.h"
#include "render/ResourceManager.h"
#include "render/ShaderInstance.h"
#include "render/ShaderServer.h"
#include "render/ShaderVariable.h"
#include "render/SharedResourceServer.h"
#include "render/Texture.h"
#include "render/VertexBuffer.h"
#include "render/VertexComponent.h"
#include "ui/EffectFinished.h"
#include "ui/LoadFinished.h"
#include "ui/ParticleFinished.h"
#include "ui/VideoFinished.h"
#include "video/Video.h"

#include <algorithm>

CORVANE_IMPLEMENT_CLASS(Win360CoreUIRenderer, "WUIR", CoreUIRendererBase);

namespace {

// Two triangles make a quad, four quads make the bars, and a row of border tiles is two quads, one
// on each side of the picture.
constexpr uint32_t kWin360CoreUIRendererQuadVertices = 6;
constexpr uint32_t kWin360CoreUIRendererBarVertices = 24;
constexpr uint32_t kWin360CoreUIRendererTileRowVertices = 12;

// The resource is unregistered while the wrapper still leads to it; once the pointer is null there
// is no way left to name it to the shared server.
void Win360CoreUIRendererDropLevelTexture(Ptr<Resources::ManagedTexture>& texture) {
    if (!texture.IsValid()) {
        return;
    }
    if (texture->GetResource().IsValid() && Resources::SharedResourceServer::HasInstance()) {
        Resources::SharedResourceServer::Instance()->UnregisterSharedResource(texture->GetResource());
    }
    texture = nullptr;
}

// Writes the nine floats in the order CreateVertexBuffer declares them and moves the pointer on.
// The depth comes from z alone; the z and w of p are ignored.
void Win360CoreUIRendererWriteVertex(float*& out, const Math::float4& p, float z, const Math::float4& color,
                                     const Math::float2& uv) {
    out[0] = p.x();
    out[1] = p.y();
    out[2] = z;
    out[3] = color.x();
    out[4] = color.y();
    out[5] = color.z();
    out[6] = color.w();
    out[7] = uv.x();
    out[8] = uv.y();
    out += Win360CoreUIRenderer::kFloatsPerVertex;
}

// The six vertices of a quad: corners 0, 3, 1, then 3, 2, 1.
void Win360CoreUIRendererWriteCorners(float* out, const Math::float4 (&corners)[4], const Math::float2 (&uvs)[4],
                                      float z, const Math::float4& color) {
    static constexpr int kOrder[6] = {0, 3, 1, 3, 2, 1};
    for (int corner : kOrder) {
        Win360CoreUIRendererWriteVertex(out, corners[corner], z, color, uvs[corner]);
    }
}

// Signals a completion message when one is registered for the element.
template <class MESSAGE>
void Win360CoreUIRendererSignal(const Util::Dictionary<int32_t, Ptr<MESSAGE>>& messages, int32_t elementId) {
    // An element without a registered message is normal and signals nothing.
    const int index = messages.FindIndex(elementId);
    if (index != -1) {
        CoreUIRendererBase::SignalFinished(*messages.ValueAtIndex(index));
    }
}

} // namespace

Win360CoreUIRenderer::Win360CoreUIRenderer() {
    CORVANE_CONSTRUCT_SINGLETON;
}

Win360CoreUIRenderer::~Win360CoreUIRenderer() {
    _guiShader = nullptr;
    _quadShader = nullptr;
    _fullscreenShader = nullptr;
    _vertexBuffer = nullptr;
    _batches.Clear();
    _startup = nullptr;
    _skippedKinds.Clear();
    CORVANE_DESTRUCT_SINGLETON;
}

void Win360CoreUIRenderer::Open() {
    _startup = Startup::Create();
    // The list file matters only when the branding folder cannot be used.
    _startup->LoadBrandingList("startup.cfg");
    CreateVertexBuffer();
    _primitiveGroup.SetBaseVertex(0);
    _primitiveGroup.SetNumVertices(kMaxVertices);
    _primitiveGroup.SetBaseIndex(0);
    _primitiveGroup.SetNumIndices(0);
    _primitiveGroup.SetPrimitiveTopology(4);
    // Looked up once here, since Flush needs this name for each batch it draws.
    _diffuseMapSemantic = Util::StringAtom("DiffMap0");
    if (CoreGraphics::ShaderServer* shaders = CoreGraphics::ShaderServer::Instance()) {
        _guiShader = shaders->CreateShaderInstance("shd:gui");
        _quadShader = shaders->CreateShaderInstance("shd:quad");
        _fullscreenShader = shaders->CreateShaderInstance("shd:fullscreen");
    }
    Resources::ResourceManager* manager = Resources::ResourceManager::Instance();
    // Without an open manager the border texture stays null, and DrawScreenFitting then draws the
    // black bars alone.
    if (manager != nullptr && manager->IsOpen()) {
        _borderTexture = manager->CreateManagedResource(CoreGraphics::Texture::RTTI, "textures:system/border.jpg")
                             .Cast<Resources::ManagedTexture>();
    }
    _lastLevelTexture = Resources::ManagedTexture::Create();
    _currentLevelTexture = Resources::ManagedTexture::Create();
    CoreUIRendererBase::Open();
}

void Win360CoreUIRenderer::CreateVertexBuffer() {
    Util::Array<CoreGraphics::VertexComponent> components;
    // Position, colour and texture coordinates take 3 + 4 + 2 = 9 floats. Changing this layout
    // means changing the vertex writers here and in Startup, and kFloatsPerVertex with them.
    components.Append(CoreGraphics::VertexComponent(CoreGraphics::VertexComponent::Position, 0,
                                                    CoreGraphics::VertexComponent::Float3));
    components.Append(
        CoreGraphics::VertexComponent(CoreGraphics::VertexComponent::Color, 0, CoreGraphics::VertexComponent::Float4));
    components.Append(CoreGraphics::VertexComponent(CoreGraphics::VertexComponent::TexCoord, 0,
                                                    CoreGraphics::VertexComponent::Float2));
    Ptr<CoreGraphics::MemoryVertexBufferLoader> loader = CoreGraphics::MemoryVertexBufferLoader::Create();
    // No initial data is given: the buffer gets its content when a frame maps it.
    loader->Setup(components, static_cast<int32_t>(kMaxVertices), nullptr, static_cast<int32_t>(kMaxVertices * kVertexBytes),
                  1, 1);
    _vertexBuffer = CoreGraphics::VertexBuffer::Create();
    _vertexBuffer->SetLoader(loader.Cast<Resources::ResourceLoader>());
    // Loading has to be finished when Load returns, because the loader is let go right after it
    // and the buffer may be mapped in the next frame.
    _vertexBuffer->SetAsyncEnabled(false);
    _vertexBuffer->Load();
    _vertexBuffer->SetLoader(nullptr);
}

void Win360CoreUIRenderer::Close() {
    if (_vertexBuffer.IsValid()) {
        _vertexBuffer->Unload();
        _vertexBuffer = nullptr;
    }
    // The loop holds the addresses of the members, so setting a pointer to null here clears the
    // member itself and not a copy.
    for (Ptr<CoreGraphics::ShaderInstance>* shader : {&_guiShader, &_fullscreenShader, &_quadShader}) {
        if (shader->IsValid()) {
            if ((*shader)->IsValid()) {
                (*shader)->Discard();
            }
            *shader = nullptr;
        }
    }
    Win360CoreUIRendererDropLevelTexture(_lastLevelTexture);
    Win360CoreUIRendererDropLevelTexture(_currentLevelTexture);
    if (_borderTexture.IsValid()) {
        if (Resources::ResourceManager* manager = Resources::ResourceManager::Instance()) {
            manager->DiscardManagedResource(_borderTexture.Cast<Resources::ManagedResource>());
        }
        _borderTexture = nullptr;
    }
    _batches.Clear();
    CoreUIRendererBase::Close();
}

// Null for a name other than these three, and for a shader that Open has not created, so callers
// must test the result.
Ptr<CoreGraphics::ShaderInstance> Win360CoreUIRenderer::GetShaderInstance(const char* name) const {
    const Util::String id(name);
    if (id == "shd:gui") {
        return _guiShader;
    }
    if (id == "shd:quad") {
        return _quadShader;
    }
    if (id == "shd:fullscreen") {
        return _fullscreenShader;
    }
    return nullptr;
}

void Win360CoreUIRenderer::Render(int32_t unused, double timeSec) {
    // Comes before the test for an empty list, because the branding has to advance just when there
    // are no records yet.
    if (_startup.IsValid() && _startup->IsActive()) {
        _startup->Update(timeSec);
    }
    if (GetNumElements() == 0) {
        // Kept current, so the first frame after an empty stretch (the
        // branding) does not advance everything by the whole stretch.
        _lastRenderTime = timeSec;
        return;
    }
    CoreUIRendererBase::Render(unused, timeSec);
    double dt = timeSec - _lastRenderTime;
    // A second call with the same time has nothing to advance.
    if (dt == 0.0) {
        return;
    }
    // A clock that jumped back still gives a small step forward of 1 ms, and the next step is
    // measured from the new time.
    if (dt < 0.0) {
        dt = static_cast<double>(0.001f);
    }
    _frameTime = timeSec;
    _lastRenderTime = timeSec;
    // The times above move on even while paused. After a pause from 5 s to 65 s the first step is
    // one frame long, not 60 s.
    if (_paused) {
        return;
    }
    const auto& emitters = GetEmitters();
    for (int i = 0; i < emitters.Size(); ++i) {
        const Ptr<MagicParticle>& emitter = emitters.ValueAtIndex(i);
        // An Update that returns false means the emitter has finished; the effects below follow
        // the same rule.
        if (emitter.IsValid() && !emitter->Update(0, dt)) {
            Win360CoreUIRendererSignal(GetParticleFinished(), emitters.KeyAtIndex(i));
        }
    }
    const auto& effects = GetEffects();
    for (int i = 0; i < effects.Size(); ++i) {
        const Ptr<CoreUIEffectBase>& effect = effects.ValueAtIndex(i);
        if (effect.IsValid() && !effect->Update(dt)) {
            Win360CoreUIRendererSignal(GetEffectFinished(), effects.KeyAtIndex(i));
        }
    }
    const auto& elements = GetElements();
    for (int i = 0; i < elements.Size(); ++i) {
        const UIElementRenderData& record = elements.ValueAtIndex(i).renderData;
        // Only kind 4 records carry a video, found by the element's own id.
        if (record.kind != 4) {
            continue;
        }
        const int videoIndex = GetVideos().FindIndex(static_cast<int32_t>(record.elementId));
        if (videoIndex == -1 || !GetVideos().ValueAtIndex(videoIndex).IsValid()) {
            continue;
        }
        Video& video = *GetVideos().ValueAtIndex(videoIndex);
        if (record.videoFlag1) {
            video.Play();
        } else {
            video.Stop();
        }
        // The video moves on only when videoFlag1 is set, videoFlag2 is clear and it has not
        // ended. With both flags set it is told to play but its time stands still.
        if (!record.videoFlag2 && record.videoFlag1 && !video.IsFinished()) {
            video.SetPlaybackTime(video.GetPlaybackTime() + dt);
            video.Update(dt);
            video.SetupDecoders();
        }
        // Tested after the update, so a video that ends in this step is signalled in the same
        // frame.
        if (video.IsFinished()) {
            Win360CoreUIRendererSignal(GetVideoFinished(), static_cast<int32_t>(record.elementId));
        }
    }
    if (_frameTime - _lastSweepTime > kSweepIntervalSec) {
        SweepTextures();
        _lastSweepTime = _frameTime;
    }
}

// Gives back textures that have not been drawn for longer than the sweep interval. Flush renews
// the last use time of each texture it meets, hidden ones included.
void Win360CoreUIRenderer::SweepTextures() {
    Resources::ResourceManager* manager = Resources::ResourceManager::Instance();
    TextureDictionary& textures = TexturesRef();
    // No increment here: erasing an entry moves the next one into its place, so the index must
    // stay.
    for (int i = 0; i < textures.Size();) {
        const Ptr<Resources::ManagedTexture>& texture = textures.ValueAtIndex(i);
        if (texture.IsValid() && texture->GetLastUseTime() == 0.0) {
            // Never drawn yet: its time starts now, not at the clock's zero,
            // or a texture loaded late would go before its first frame.
            texture->SetLastUseTime(_frameTime);
        }
        // A texture goes only if it is not marked to be kept, has a client count of one and holds
        // a resource; a higher count means something else still uses it.
        if (manager != nullptr && texture.IsValid() && !texture->GetKeep() && texture->GetClientCount() == 1 &&
            _frameTime - texture->GetLastUseTime() > kSweepIntervalSec && texture->GetResource().IsValid()) {
            // Has to come before the erase, because the texture is a reference into the entry that
            // is about to go.
            manager->DiscardManagedResource(texture.Cast<Resources::ManagedResource>());
            textures.EraseAtIndex(i);
            continue;
        }
        ++i;
    }
}

void Win360CoreUIRenderer::Draw() {
    _droppedVertices = 0;
    // With -1 no batch counts as hidden: Flush draws them all and UploadHiddenTextures finds
    // nothing to do.
    _coverBatch = -1;
    const bool branding = _startup.IsValid() && _startup->IsActive();
    // With no records the picture is drawn alone. With records, ElementPass builds them beneath
    // the picture.
    if (branding && (GetNumElements() == 0 || GetDrawOrder().IsEmpty())) {
        DrawBranding();
    } else {
        ElementPass(branding);
    }
    // Both paths have unmapped the buffer by now, which has to happen before the device draws from
    // it.
    Flush();
    // The batches hold texture pointers; dropping them keeps those textures from being held into
    // the next frame.
    _batches.Clear();
}

bool Win360CoreUIRenderer::IsKindSkipped(int32_t kind) const {
    for (int32_t skipped : _skippedKinds) {
        if (skipped == kind) {
            return true;
        }
    }
    return false;
}

void Win360CoreUIRenderer::ElementPass(bool underBranding) {
    if (GetNumElements() == 0 || GetDrawOrder().IsEmpty() || !_vertexBuffer.IsValid()) {
        return;
    }
    // Scales depth by the layer of the last record: if that is 50, layer 10 gets 10 / 50 = 0.2.
    // The small addend keeps a last layer of 0 from dividing by zero.
    const float depthDivisor = static_cast<float>(GetDrawOrder().Back().renderData.layer) + 1e-7f;
    // Mapping with discard gives up the old content, so the frame is written anew from vertex 0.
    _vertices = static_cast<float*>(_vertexBuffer->Map(CoreGraphics::VertexBuffer::MapWriteDiscard));
    _numVertices = 0;
    _levelRecords = 0;
    if (_vertices == nullptr) {
        return;
    }

    const Screen screen = ReadScreen();
    // The bars and border tiles are written last but their room is kept
    // first: a crowded screen loses records, never its frame.
    const uint32_t reserved =
        std::min(ScreenFittingVertices(screen) + (underBranding ? kWin360CoreUIRendererQuadVertices : 0u), kMaxVertices);
    // The limit on the reserve keeps this unsigned subtraction from wrapping. If the bars and
    // tiles would need the whole buffer, the capacity is 0 and the records are dropped.
    const uint32_t capacity = kMaxVertices - reserved;
    const Util::Array<UIElementDrawRecord>& drawOrder = GetDrawOrder();
    for (int i = 0; i < drawOrder.Size(); ++i) {
        const uint32_t room = capacity > _numVertices ? capacity - _numVertices : 0;
        // DrawRecord returns the last record it used up. If records 3, 4 and 5 went into one batch
        // it returns 5, and the loop goes on with 6.
        i = DrawRecord(i, screen, depthDivisor, room);
    }
    bool fitted = screen.fitted;
    if (underBranding) {
        // The game's first screen is built beneath the start-up picture,
        // which alone is drawn, in the bars: its textures go up while the
        // picture hides them, as a level's do under the loading picture, and
        // its first frame in view uploads nothing. Without a picture yet
        // nothing is drawn, as before any record.
        _coverBatch = _batches.Size();
        _coverFirstVertex = _numVertices;
        // WriteBranding stands first so that it runs on a screen without margins too. If it writes
        // nothing, the bars must be left out as well: their batch would take the cover's index and
        // be drawn.
        fitted = WriteBranding(screen) && fitted;
    }
    if (fitted) {
        DrawScreenFitting(screen);
    }
    // Must run before SignalLevelReady, which reads the pending flag set here.
    UploadHiddenTextures();
    // Not in view until the picture goes.
    if (!underBranding) {
        SignalLevelReady();
    }
    _vertexBuffer->Unmap();
    _vertices = nullptr;
    // One warning a frame with the sum, however many records were dropped.
    if (_droppedVertices > 0) {
        Core::Warning("Win360CoreUIRenderer::Draw: the vertex buffer holds %u vertices; %u vertices of this frame "
                      "were not drawn\n",
                      kMaxVertices, _droppedVertices);
    }
}

void Win360CoreUIRenderer::AddDrawn(uint32_t written, uint32_t room) {
    // Limits the count to the room offered, so a writer that reports more cannot push the fill
    // level into the part reserved for the bars.
    _numVertices += std::min(written, room);
}

// Sends a record to the writer for its kind and returns the index of the last record used. Only
// DrawQuads can use more than one; the others return the index they were given.
int Win360CoreUIRenderer::DrawRecord(int index, const Screen& screen, float depthDivisor, uint32_t room) {
    const UIElementDrawRecord& draw = GetDrawOrder()[index];
    const UIElementRenderData& record = draw.renderData;
    if (IsKindSkipped(record.kind)) {
        return index;
    }
    const int32_t id = static_cast<int32_t>(record.elementId);
    // The same depth formula as in WriteRecordQuad, so particles, videos and effects sort with the
    // quads of their layer.
    const float z = static_cast<float>(record.layer) / depthDivisor;
    switch (record.kind) {
    case 0:
    case 1:
    case 5:
        return DrawQuads(index, screen, depthDivisor, room);
    case 2:
        if (WonderText::FontServer* fonts = WonderText::FontServer::Instance()) {
            AddDrawn(fonts->DrawText(_batches, _numVertices, WritePosition(), record, depthDivisor, screen.matrix, room),
                     room);
        }
        return index;
    case 3: {
        const int finished = GetParticleFinished().FindIndex(id);
        // An emitter whose message is already marked finished is no longer drawn, even while its
        // record stays in the list.
        if (finished != -1 && GetParticleFinished().ValueAtIndex(finished)->GetFinished()) {
            return index;
        }
        const int emitterIndex = GetEmitters().FindIndex(id);
        if (emitterIndex != -1 && GetEmitters().ValueAtIndex(emitterIndex).IsValid()) {
            const int written = GetEmitters().ValueAtIndex(emitterIndex)->Draw(
                _batches, static_cast<int>(_numVertices), _vertexBuffer.Get(), WritePosition(), z,
                static_cast<int>(room), screen.matrix);
            AddDrawn(static_cast<uint32_t>(written), room);
        }
        return index;
    }
    case 4: {
        if (!record.videoFlag1) {
            return index;
        }
        const int videoIndex = GetVideos().FindIndex(id);
        if (videoIndex == -1 || !GetVideos().ValueAtIndex(videoIndex).IsValid()) {
            return index;
        }
        Video& video = *GetVideos().ValueAtIndex(videoIndex);
        const Ptr<Resources::ManagedResource>& frame = video.GetManagedTexture();
        // A frame texture with a single client is held back until the video has a frame ready; one
        // with more clients is drawn regardless.
        if (frame.IsValid() && frame->GetClientCount() == 1 && !video.IsFrameReady()) {
            return index;
        }
        Math::float4 topLeft = record.points[0];
        // The depth is set in the first point only; the other three are passed on as the record
        // has them.
        topLeft.z() = z;
        AddDrawn(video.Draw(_batches, _numVertices, WritePosition(), room, topLeft, record.points[1], record.points[2],
                            record.points[3], record.color, screen.matrix, record.loop),
                 room);
        return index;
    }
    case 8: {
        if (!record.videoFlag1) {
            return index;
        }
        const int effectIndex = GetEffects().FindIndex(id);
        if (effectIndex != -1 && GetEffects().ValueAtIndex(effectIndex).IsValid()) {
            AddDrawn(GetEffects().ValueAtIndex(effectIndex)->Render(_batches, _numVertices, _vertexBuffer, WritePosition(),
                                                                    z, room, &screen.matrix),
                     room);
        }
        return index;
    }
    default:
        return index;
    }
}

// Joins neighbouring records that use the same texture into one batch, which saves a pass for each
// of them. Only neighbours are joined, so the draw order is kept.
int Win360CoreUIRenderer::DrawQuads(int index, const Screen& screen, float depthDivisor, uint32_t room) {
    const Util::Array<UIElementDrawRecord>& drawOrder = GetDrawOrder();
    const UIElementDrawRecord& first = drawOrder[index];
    CoreUI::RenderBatch batch;
    batch.firstVertex = _numVertices;
    batch.texture = first.texture;
    if (first.renderData.kind == 5) {
        batch.shader = _quadShader;
    }
    // A texture still loading: nothing is drawn and the previous frame shows there.
    if (batch.texture.IsValid() && batch.texture->GetState() != Resources::Resource::Loaded) {
        return index;
    }
    const uint32_t start = _numVertices;
    int i = index;
    for (;;) {
        // The room was measured at the start of the run, so what this run has already written
        // comes off it.
        const uint32_t used = _numVertices - start;
        if (!WriteRecordQuad(drawOrder[i], screen, depthDivisor, room > used ? room - used : 0)) {
            // False means only a lack of room. A quad left out because it lies off the screen
            // returns true and is not counted here.
            _droppedVertices += kWin360CoreUIRendererQuadVertices;
        }
        if (i + 1 >= drawOrder.Size()) {
            break;
        }
        const UIElementDrawRecord& next = drawOrder[i + 1];
        const int32_t kind = next.renderData.kind;
        if ((kind != 0 && kind != 1 && kind != 5) || IsKindSkipped(kind) || next.texture != batch.texture) {
            break;
        }
        ++i;
    }
    // If the quads of the run were all off the screen or dropped, no empty batch is added.
    if (_numVertices != batch.firstVertex) {
        batch.vertexCount = _numVertices - batch.firstVertex;
        _batches.Append(batch);
    }
    return i;
}

// Builds the quad of one record: takes its corners, moves them with the cursor or clips them at
// the screen's sides, fits them to the margins, notes whether they cover the screen, and writes
// them. The order matters, since each step works on the corners the one before it left.
bool Win360CoreUIRenderer::WriteRecordQuad(const UIElementDrawRecord& draw, const Screen& screen, float depthDivisor,
                                           uint32_t room) {
    const UIElementRenderData& record = draw.renderData;
    Math::float4 corners[4];
    Math::float2 uvs[4];
    for (int k = 0; k < 4; ++k) {
        const UIElementRenderData::Point& point = record.points[k];
        corners[k] = Math::float4(point.x(), point.y(), point.z(), 1.0f);
    }
    if (record.kind == 0) {
        for (int k = 0; k < 4; ++k) {
            uvs[k] = record.uvs[k];
        }
        // While paused, linked elements stay at the points in their records.
        if (!_paused && GetCursorLinks().Size() > 0) {
            const Util::Array<Math::float4> linked = GetCursorLinkedPoints(record);
            for (int k = 0; k < 4 && k < linked.Size(); ++k) {
                corners[k] = Math::float4(linked[k].x(), linked[k].y(), linked[k].z(), 1.0f);
            }
        }
    } else if (record.kind == 1) {
        // Counted before clipping, so a level tile off the screen still shows that the level has
        // sent records, which SignalLevelReady asks for.
        ++_levelRecords;
        for (int k = 0; k < 4; ++k) {
            uvs[k] = record.uvs[k];
        }
        // Clipping applies only when the edge from corner 0 to corner 1 is level; a turned quad is
        // written whole.
        if (corners[1].y() == corners[0].y()) {
            const float x0 = corners[0].x();
            const float x1 = corners[1].x();
            // Nothing of it is in view, or it has no width. The second case also keeps dx below
            // from being zero.
            if (screen.left >= x1 || screen.right <= x0 || x0 == x1) {
                return true;
            }
            // Taken before either side is cut, so both cuts use the full width. A quad from -2 to
            // 2 cut at -1 and 1 loses a quarter on each side, and u runs from 0.25 to 0.75.
            const float du = uvs[1].x() - uvs[0].x();
            const float dx = x1 - x0;
            if (x0 < screen.left) {
                const float t = (screen.left - x0) / dx;
                uvs[0].x() = uvs[0].x() + du * t;
                uvs[3].x() = uvs[0].x();
                corners[0].x() = screen.left;
                corners[3].x() = screen.left;
            }
            if (screen.right < x1) {
                const float t = (x1 - screen.right) / dx;
                uvs[1].x() = uvs[1].x() - du * t;
                uvs[2].x() = uvs[1].x();
                corners[1].x() = screen.right;
                corners[2].x() = screen.right;
            }
        }
    } else {
        // Kind 5 has no texture coordinates of its own: its batch carries no texture.
        ++_levelRecords;
    }
    // Tested only after clipping, so a quad out of view never counts as dropped.
    if (room < kWin360CoreUIRendererQuadVertices) {
        return false;
    }
    // An element linked to the cursor is not fitted to the margins here.
    if (screen.display.fullscreen && !GetCursorLinks().Contains(static_cast<int32_t>(record.elementId))) {
        for (Math::float4& corner : corners) {
            FitToScreen(corner, screen);
        }
    }
    // Needs the final corners, hence after the fitting. A later covering quad replaces an earlier
    // one, so the last one in draw order decides what is hidden.
    if (record.kind == 0 && CoversScreen(corners, record.color, draw.texture, screen)) {
        // DrawQuads appends this quad's batch next.
        _coverBatch = _batches.Size();
        _coverFirstVertex = _numVertices;
    }
    const float z = static_cast<float>(record.layer) / depthDivisor;
    Win360CoreUIRendererWriteCorners(WritePosition(), corners, uvs, z, record.color);
    _numVertices += kWin360CoreUIRendererQuadVertices;
    return true;
}

// True only when nothing beneath the quad can show through. When in doubt it answers false, which
// costs some drawing but never hides a record that should be seen.
bool Win360CoreUIRenderer::CoversScreen(const Math::float4 (&corners)[4], const Math::float4& color,
                                        const Ptr<Resources::ManagedTexture>& texture, const Screen& screen) const {
    if (color.w() < 1.0f || !texture.IsValid() || texture->GetState() != Resources::Resource::Loaded) {
        return false;
    }
    float minX = corners[0].x();
    float maxX = minX;
    float minY = corners[0].y();
    float maxY = minY;
    for (const Math::float4& corner : corners) {
        minX = std::min(minX, corner.x());
        maxX = std::max(maxX, corner.x());
        minY = std::min(minY, corner.y());
        maxY = std::max(maxY, corner.y());
    }
    // The device moves every vertex by half a pixel of the screen (pixelX in
    // clip space); each pixel's centre must lie inside, with a 32nd of a
    // pixel to spare for the rasteriser's rounding (it snaps to a 16th or
    // finer). Most quads of a frame end here, before their texture is looked
    // at. On a screen of another shape the bars, drawn over everything, hide
    // what lies beyond the game's picture: the quad need only cover that.
    const float pixelX = 1.0f / screen.display.width;
    const float pixelY = 1.0f / screen.display.height;
    const float spareX = pixelX / 16.0f;
    const float spareY = pixelY / 16.0f;
    const float left = -1.0f + (screen.fitted ? screen.ax : 0.0f);
    const float right = 1.0f - (screen.fitted ? screen.ax : 0.0f);
    const float bottom = -1.0f + (screen.fitted ? screen.ay : 0.0f);
    const float top = 1.0f - (screen.fitted ? screen.ay : 0.0f);
    // On a screen 1024 wide pixelX is 1/1024. A quad from -1 - 1/1024 to 1 - 1/1024 is moved to -1
    // and 1, and the outermost pixel centres, at -1 + 1/1024 and 1 - 1/1024, lie inside it. Top
    // and bottom work the same way with the sign turned.
    if (minX + pixelX > left + pixelX - spareX || maxX + pixelX < right - pixelX + spareX ||
        minY - pixelY > bottom + pixelY - spareY || maxY - pixelY < top - pixelY + spareY) {
        return false;
    }
    // An upright rectangle whose two triangles (0, 3, 1 and 3, 2, 1) share
    // the diagonal from corner 1 to corner 3.
    for (const Math::float4& corner : corners) {
        // An exact comparison is right here, because the limits are copies of the corners' own
        // values. A turned quad fails even if it is large enough.
        if ((corner.x() != minX && corner.x() != maxX) || (corner.y() != minY && corner.y() != maxY)) {
            return false;
        }
    }
    if (corners[0].x() == corners[2].x() || corners[0].y() == corners[2].y() || corners[1].x() == corners[3].x() ||
        corners[1].y() == corners[3].y()) {
        return false;
    }
    // Formats without alpha sample as opaque wherever the quad reads them.
    const Ptr<Direct3D9::D3D9Texture> resource = texture->GetResourcePointer();
    if (!resource.IsValid()) {
        return false;
    }
    const uint32_t format = resource->GetPixelFormat();
    // A texture in another format is taken as possibly see-through, so its quad hides nothing.
    return format == CoreGraphics::PixelFormat::X8R8G8B8 || format == CoreGraphics::PixelFormat::R5G6B5;
}

void Win360CoreUIRenderer::WriteQuad(float* out, Math::float2 uv0, Math::float2 uv1, Math::float2 uv2, Math::float2 uv3,
                                     Math::float2 p0, Math::float2 p1, Math::float2 p2, Math::float2 p3, float z,
                                     const Math::float4& color) const {
    // Takes off the half pixel here, so callers pass plain clip coordinates; records already carry
    // that shift.
    const Math::float4 corners[4] = {
        Math::float4(p0.x() - _halfPixelX, p0.y() - _halfPixelY, z, 1.0f),
        Math::float4(p1.x() - _halfPixelX, p1.y() - _halfPixelY, z, 1.0f),
        Math::float4(p2.x() - _halfPixelX, p2.y() - _halfPixelY, z, 1.0f),
        Math::float4(p3.x() - _halfPixelX, p3.y() - _halfPixelY, z, 1.0f),
    };
    const Math::float2 uvs[4] = {uv0, uv1, uv2, uv3};
    Win360CoreUIRendererWriteCorners(out, corners, uvs, z, color);
}

// Collects the facts about the screen once a frame, so that records, bars and tiles all use the
// same margins.
Win360CoreUIRenderer::Screen Win360CoreUIRenderer::ReadScreen() {
    Screen screen;
    screen.display = ReadDisplayFacts();
    const float w = screen.display.width;
    const float h = screen.display.height;
    SetScreenMargin(Math::float2(screen.display.marginX, screen.display.marginY));
    // Clip space is 2 wide, hence the factor. On a screen 1280 wide with a margin of 128 pixels,
    // ax is 2 * 128 / 1280 = 0.2 and sx is 0.8.
    screen.ax = 2.0f * screen.display.marginX / w;
    screen.ay = 2.0f * screen.display.marginY / h;
    screen.sx = 1.0f - screen.ax;
    screen.sy = 1.0f - screen.ay;
    // Scales about the centre of the screen. It goes to text, particles, videos and effects, while
    // plain quads are fitted by FitToScreen.
    screen.matrix = Math::matrix44(Math::float4(screen.sx, 0.0f, 0.0f, 0.0f), Math::float4(0.0f, screen.sy, 0.0f, 0.0f),
                                   Math::float4(0.0f, 0.0f, 1.0f, 0.0f), Math::float4(0.0f, 0.0f, 0.0f, 1.0f));
    // Both limits are shifted left by half a pixel of the screen, which is 1 / w in clip units.
    screen.left = -1.0f - 1.0f / w;
    screen.right = 1.0f - 1.0f / w;
    screen.fitted = screen.ax != 0.0f || screen.ay != 0.0f;
    return screen;
}

void Win360CoreUIRenderer::FitToScreen(Math::float4& corner, const Screen& screen) const {
    const float w = screen.display.width;
    const float h = screen.display.height;
    // Screen pixels for one pixel of the 1024 x 768 picture. With sx = 0.8 and w = 1280 this is
    // 0.8 * 1280 / 1024 = 1, so the picture keeps its size and is only moved inwards.
    const float kx = screen.sx * w / 1024.0f;
    const float ky = screen.sy * h / 768.0f;
    // Adds the half pixel back and goes to picture pixels, with y growing downwards. The left edge
    // becomes x = 0, then px = 128 with a margin of 128, and 2 * 128 / 1280 - 1 = -0.8 before the
    // half pixel is taken off again.
    const float x = 512.0f * (corner.x() + _halfPixelX) + 512.0f;
    const float y = -384.0f * (corner.y() + _halfPixelY) + 384.0f;
    const float px = x * kx + screen.display.marginX;
    const float py = y * ky + screen.display.marginY;
    corner.x() = 2.0f * px / w - 1.0f - _halfPixelX;
    corner.y() = -(2.0f * py / h - 1.0f) - _halfPixelY;
    corner.w() = 1.0f;
}

// Used when there are no records to build, so the picture starts at vertex 0 and no batch is
// marked as a cover.
void Win360CoreUIRenderer::DrawBranding() {
    _batches.Clear();
    _numVertices = 0;
    if (!_vertexBuffer.IsValid()) {
        return;
    }
    _vertices = static_cast<float*>(_vertexBuffer->Map(CoreGraphics::VertexBuffer::MapWriteDiscard));
    if (_vertices != nullptr) {
        const Screen screen = ReadScreen();
        // Nothing clears the screen: the bars go with the picture, or the
        // margins would keep whatever was last there.
        if (WriteBranding(screen) && screen.fitted) {
            DrawScreenFitting(screen);
        }
    }
    _vertexBuffer->Unmap();
    _vertices = nullptr;
}

// False when no picture can be shown yet or there is no room. The buffer must be mapped and
// _startup set.
bool Win360CoreUIRenderer::WriteBranding(const Screen& screen) {
    // The picture is the whole virtual screen, shifted by the half pixel as
    // every record is, and fitted as they are.
    Math::float4 topLeft(-1.0f - _halfPixelX, 1.0f - _halfPixelY, 0.0f, 1.0f);
    Math::float4 bottomRight(1.0f - _halfPixelX, -1.0f - _halfPixelY, 0.0f, 1.0f);
    if (screen.display.fullscreen) {
        // Two opposite corners are enough, as the picture is an upright rectangle.
        FitToScreen(topLeft, screen);
        FitToScreen(bottomRight, screen);
    }
    // Passes the full buffer size, not the capacity left for records, because the picture's six
    // vertices are part of the reserve.
    return _startup->Write(_vertices, _batches, _numVertices, kMaxVertices,
                           Math::float4(topLeft.x(), topLeft.y(), bottomRight.x(), bottomRight.y()));
}

// Tells how much room DrawScreenFitting will need. Both count the rows in the same way, so a
// change to one has to be made in the other.
uint32_t Win360CoreUIRenderer::ScreenFittingVertices(const Screen& screen) const {
    if (!screen.fitted) {
        return 0;
    }
    uint32_t count = kWin360CoreUIRendererBarVertices;
    const Ptr<Direct3D9::D3D9Texture> border = _borderTexture.IsValid() ? _borderTexture->GetResourcePointer() : nullptr;
    if (border.IsValid() && border->GetHeight() > 0) {
        const float th = static_cast<float>(border->GetHeight());
        const float height = screen.display.height - 2.0f * screen.display.marginY;
        const int rows = height > 0.0f ? static_cast<int>(height / th) : 0;
        // A height of 768 with tiles 100 high gives 7 full rows and a rest of 68, so 8 rows: 24 +
        // 8 * 12 = 120 vertices.
        const bool partial = height - static_cast<float>(rows) * th > 0.0f;
        count += static_cast<uint32_t>(rows + (partial ? 1 : 0)) * kWin360CoreUIRendererTileRowVertices;
    }
    return count;
}

// Draws black bars over the margins and then, if the border texture is there, a column of tiles on
// each side of the picture. It has to follow the records, since it covers what reaches beyond the
// picture.
void Win360CoreUIRenderer::DrawScreenFitting(const Screen& screen) {
    const Math::float4 black(0.0f, 0.0f, 0.0f, 1.0f);
    const Math::float4 white(1.0f, 1.0f, 1.0f, 1.0f);
    const Math::float2 uv0(0.0f, 0.0f);
    const Math::float2 uv1(1.0f, 0.0f);
    const Math::float2 uv2(1.0f, 1.0f);
    const Math::float2 uv3(0.0f, 1.0f);
    const float ax = screen.ax;
    const float ay = screen.ay;
    if (_numVertices + kWin360CoreUIRendererBarVertices > kMaxVertices) {
        _droppedVertices += kWin360CoreUIRendererBarVertices;
        return;
    }
    const uint32_t barsFirst = _numVertices;
    float* out = WritePosition();
    const uint32_t quadFloats = kWin360CoreUIRendererQuadVertices * kFloatsPerVertex;
    // Left, right, top and bottom, in that order. With ax = 0.2 the left bar runs from -1 to -0.8;
    // where a margin is 0 its bars have no area and show nothing.
    WriteQuad(out, uv0, uv1, uv2, uv3, {-1.0f, 1.0f}, {-1.0f + ax, 1.0f}, {-1.0f + ax, -1.0f}, {-1.0f, -1.0f}, 1.0f, black);
    WriteQuad(out + quadFloats, uv0, uv1, uv2, uv3, {1.0f - ax, 1.0f}, {1.0f, 1.0f}, {1.0f, -1.0f}, {1.0f - ax, -1.0f}, 1.0f,
              black);
    WriteQuad(out + 2 * quadFloats, uv0, uv1, uv2, uv3, {-1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f - ay},
              {-1.0f, 1.0f - ay}, 1.0f, black);
    WriteQuad(out + 3 * quadFloats, uv0, uv1, uv2, uv3, {-1.0f, -1.0f + ay}, {1.0f, -1.0f + ay}, {1.0f, -1.0f},
              {-1.0f, -1.0f}, 1.0f, black);
    CoreUI::RenderBatch bars;
    bars.firstVertex = barsFirst;
    bars.vertexCount = kWin360CoreUIRendererBarVertices;
    bars.shader = _quadShader;
    _batches.Append(bars);
    _numVertices += kWin360CoreUIRendererBarVertices;

    const Ptr<Direct3D9::D3D9Texture> border = _borderTexture.IsValid() ? _borderTexture->GetResourcePointer() : nullptr;
    // Also keeps the row count below from dividing by a height of zero.
    if (!border.IsValid() || border->GetWidth() == 0 || border->GetHeight() == 0) {
        return;
    }
    const float w = screen.display.width;
    const float h = screen.display.height;
    const float tw = static_cast<float>(border->GetWidth());
    const float th = static_cast<float>(border->GetHeight());
    const float height = h - 2.0f * screen.display.marginY;
    const int rows = height > 0.0f ? static_cast<int>(height / th) : 0;
    const float rest = height - static_cast<float>(rows) * th;
    const int allRows = rows + (rest > 0.0f ? 1 : 0);
    const uint32_t tilesFirst = _numVertices;
    for (int k = 0; k < allRows; ++k) {
        if (_numVertices + kWin360CoreUIRendererTileRowVertices > kMaxVertices) {
            // Counts this row and those after it as dropped, since the loop ends here.
            _droppedVertices += static_cast<uint32_t>(allRows - k) * kWin360CoreUIRendererTileRowVertices;
            break;
        }
        // The last row shows only the upper part of the tile instead of squeezing it: with a rest
        // of 68 out of 100, f is 0.68 for both the height and the v coordinate.
        const float f = k < rows ? 1.0f : rest / th;
        // Rows go down from the top of the picture, each 2 * th / h high in clip units.
        const float top = (1.0f - ay) - 2.0f * static_cast<float>(k) * th / h;
        const float bottom = top - 2.0f * f * th / h;
        const Math::float2 bottomUv2(1.0f, f);
        const Math::float2 bottomUv3(0.0f, f);
        const float leftX = -1.0f + ax;
        const float rightX = 1.0f - ax;
        out = WritePosition();
        // The tiles lie outside the picture with their inner edge on its border. One wider than
        // the margin runs off the screen.
        WriteQuad(out, uv0, uv1, bottomUv2, bottomUv3, {leftX - 2.0f * tw / w, top}, {leftX, top}, {leftX, bottom},
                  {leftX - 2.0f * tw / w, bottom}, 1.0f, white);
        WriteQuad(out + quadFloats, uv0, uv1, bottomUv2, bottomUv3, {rightX, top}, {rightX + 2.0f * tw / w, top},
                  {rightX + 2.0f * tw / w, bottom}, {rightX, bottom}, 1.0f, white);
        _numVertices += kWin360CoreUIRendererTileRowVertices;
    }
    // The tile rows follow one another in the buffer, so a single batch draws both columns.
    if (_numVertices != tilesFirst) {
        CoreUI::RenderBatch tiles;
        tiles.firstVertex = tilesFirst;
        tiles.vertexCount = _numVertices - tilesFirst;
        tiles.texture = _borderTexture;
        tiles.shader = _guiShader;
        _batches.Append(tiles);
    }
}

// True when no record waits for a texture that is still loading; records without a texture do not
// count.
bool Win360CoreUIRenderer::TexturesReady() const {
    const auto& elements = GetElements();
    for (int i = 0; i < elements.Size(); ++i) {
        const Ptr<Resources::ManagedTexture>& texture = elements.ValueAtIndex(i).texture;
        if (!texture.IsValid()) {
            continue;
        }
        const Resources::Resource::State state = texture->GetState();
        // A failed texture counts as ready, or one missing picture would hold the level back for
        // good.
        if (state == Resources::Resource::Loaded || state == Resources::Resource::Failed) {
            continue;
        }
        const Util::String& id = texture->GetResourceId();
        if (id.IsEmpty() || id == "last_level_texture") {
            continue;
        }
        return false;
    }
    return true;
}

void Win360CoreUIRenderer::UploadHiddenTextures() {
    // A level built under the loading picture would otherwise send all its
    // textures to the device in its first frame in view (tens of
    // milliseconds for a software device): they go up while the picture still
    // hides them, a few a frame, and the level is reported ready only then.
    _hiddenUploadsPending = false;
    uint64_t bytes = 0;
    // The batches before the cover are the hidden ones. With no cover the index is -1, the loop
    // does not run and nothing is left pending.
    for (int i = 0; i < _coverBatch; ++i) {
        const Ptr<Resources::ManagedTexture>& texture = _batches[i].texture;
        if (!texture.IsValid() || texture->GetState() != Resources::Resource::Loaded) {
            continue;
        }
        const Ptr<Direct3D9::D3D9Texture> resource = texture->GetResourcePointer();
        if (!resource.IsValid()) {
            continue;
        }
        // Tested before an upload and not after, so a texture larger than what is left of the
        // budget still goes up whole, and the ones after it wait for the next frame.
        if (bytes >= _uploadBytesPerFrame) {
            _hiddenUploadsPending = true;
            return;
        }
        // One whose room the device is still making is asked again next
        // frame; the others go on meanwhile.
        switch (resource->PreLoad()) {
        case Platform::Gfx::BaseTexture::PreLoadResult::Uploaded:
            // Counts four bytes a pixel whatever the format: 1024 x 1024 adds 4194304. The first
            // factor is widened so that the product is worked out in 64 bits.
            bytes += uint64_t{resource->GetWidth()} * resource->GetHeight() * 4;
            break;
        case Platform::Gfx::BaseTexture::PreLoadResult::Pending:
            _hiddenUploadsPending = true;
            break;
        case Platform::Gfx::BaseTexture::PreLoadResult::Done:
            break;
        }
    }
}

void Win360CoreUIRenderer::SignalLevelReady() {
    // Loaded is not enough: the level waits for its hidden uploads too, or
    // it would come into view with them all still to go up in that frame.
    const Ptr<CoreUI::LoadFinished>& pending = GetPendingLoadFinished();
    // At least one level record is required, because a frame without any would pass the texture
    // test with nothing of the level in it.
    if (!pending.IsValid() || !pending->GetReady() || _levelRecords == 0 || _hiddenUploadsPending || !TexturesReady()) {
        return;
    }
    SignalFinished(*pending);
    // Cleared so that the message is sent once only.
    ClearPendingLoadFinished();
}

// Draws the batches in the order they were added, one pass each. Without a render device nothing
// is drawn.
void Win360CoreUIRenderer::Flush() {
    CoreGraphics::RenderDevice* device = CoreGraphics::RenderDevice::Instance();
    if (device == nullptr) {
        return;
    }
    for (int i = 0; i < _batches.Size(); ++i) {
        const CoreUI::RenderBatch& batch = _batches[i];
        if (batch.vertexCount == 0) {
            continue;
        }
        // In use even when hidden, or the sweep would take it.
        if (batch.texture.IsValid()) {
            batch.texture->SetLastUseTime(_frameTime);
        }
        if (i < _coverBatch) {
            // Hidden under a quad that covers the screen: a software device
            // would spend most of a loading frame on it.
            continue;
        }
        uint32_t firstVertex = batch.firstVertex;
        uint32_t vertexCount = batch.vertexCount;
        // The cover may lie in the middle of its batch. If the batch has 18 vertices from 600 on
        // and the cover starts at 606, the first 6 are left out and 12 are drawn from 606.
        if (i == _coverBatch) {
            vertexCount -= _coverFirstVertex - firstVertex;
            firstVertex = _coverFirstVertex;
        }
        // Batches that name no shader, such as those of plain quads and the branding picture, use
        // the gui shader.
        const Ptr<CoreGraphics::ShaderInstance>& shader = batch.shader.IsValid() ? batch.shader : _guiShader;
        device->BeginPass(device->GetDefaultRenderTarget(), shader);
        if (shader.IsValid()) {
            Ptr<CoreGraphics::ShaderVariable> variable = shader->GetVariableBySemantic(_diffuseMapSemantic);
            if (variable.IsValid()) {
                // Null is set on purpose for a batch without a texture; the shader instance is
                // shared and would otherwise keep the texture of an earlier batch.
                variable->SetTexture(batch.texture.IsValid() ? batch.texture->GetResourcePointer()
                                                             : Ptr<Direct3D9::D3D9Texture>());
            }
            // Follows the texture change, so that the draw below uses it.
            shader->Commit();
        }
        _primitiveGroup.SetBaseVertex(firstVertex);
        _primitiveGroup.SetNumVertices(vertexCount);
        device->SetStreamSource(0, _vertexBuffer, 0);
        device->SetVertexLayout(_vertexBuffer.IsValid() ? _vertexBuffer->GetVertexLayout() : nullptr);
        device->SetPrimitiveGroup(_primitiveGroup);
        device->Draw();
        device->EndPass();
    }
}

// Lets go of what cannot outlive the device and passes the news on to shaders, particles and
// effects. OnResetDevice makes the buffer and level textures again.
void Win360CoreUIRenderer::OnLostDevice() {
    Core::Printf("%s", "\nWin360CoreUIRenderer::OnLostDevice");
    _batches.Clear();
    for (Ptr<CoreGraphics::ShaderInstance>* shader : {&_guiShader, &_quadShader, &_fullscreenShader}) {
        if (shader->IsValid()) {
            (*shader)->OnLostDevice();
        }
    }
    if (Magic::MagicServer* particles = Magic::MagicServer::Instance()) {
        particles->OnLostDevice();
    }
    for (int i = 0; i < GetEffects().Size(); ++i) {
        GetEffects().ValueAtIndex(i)->OnLostDevice();
    }
    // Until the reset the pointer is null, and both ElementPass and DrawBranding then return
    // before mapping anything.
    if (_vertexBuffer.IsValid()) {
        _vertexBuffer->Unload();
        _vertexBuffer = nullptr;
    }
    // The level textures' copies live in the device's default pool.
    Win360CoreUIRendererDropLevelTexture(_lastLevelTexture);
    Win360CoreUIRendererDropLevelTexture(_currentLevelTexture);
}

// Shaders come back before the effects and particles are told, and the vertex buffer is then made
// anew, as the old one was dropped.
void Win360CoreUIRenderer::OnResetDevice() {
    for (Ptr<CoreGraphics::ShaderInstance>* shader : {&_guiShader, &_quadShader, &_fullscreenShader}) {
        if (shader->IsValid()) {
            (*shader)->OnResetDevice();
        }
    }
    for (int i = 0; i < GetEffects().Size(); ++i) {
        GetEffects().ValueAtIndex(i)->OnResetDevice();
    }
    if (Magic::MagicServer* particles = Magic::MagicServer::Instance()) {
        particles->OnResetDevice();
    }
    CreateVertexBuffer();
    // Fresh wrappers, because dropping the level textures set both pointers to null.
    _lastLevelTexture = Resources::ManagedTexture::Create();
    _currentLevelTexture = Resources::ManagedTexture::Create();
}
