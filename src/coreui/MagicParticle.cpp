/*
 * Wraps one emitter of the particle library as a resource: parses its data, owns the handle, and
 * draws its live particles as textured quads. The data tags must come in order: the table fixes
 * how many types and frames there are, frame tags fill its texture slots, and the emitter block is
 * then checked against it. _textures and _textureFrames share that type and frame indexing, one
 * holding the textures to bind and the other the library's frame records. Duplicate gives a copy
 * its own emitter but shares the textures, each counted as one more client.
 */
#include "coreui/MagicParticle.h"

#include "coreui/CoreUIRendererBase.h"
#include "coreui/MagicServer.h"
#include "foundation/core/Debug.h"
#include "foundation/util/FourCC.h"
#include "io/BinaryReader.h"
#include "io/Stream.h"
#include "render/ManagedTexture.h"
#include "render/ResourceManager.h"
#include "render/Texture.h"

#include <cctype>
#include <cstring>
#include <vector>

CORVANE_IMPLEMENT_CLASS(MagicParticle, "MPRC", Resources::Resource);

namespace {

// Corner order of the two triangles and each corner's texture coordinates.
constexpr int kMagicParticleQuadCorners[6] = {1, 2, 0, 2, 3, 0};
// Entry i belongs to corner kMagicParticleQuadCorners[i], so the two tables must change together:
// entry 4 is corner 3, at (1, 1).
constexpr float kMagicParticleQuadUVs[6][2] = {{0, 0}, {0, 1}, {1, 0}, {0, 1}, {1, 1}, {1, 0}};

// The tag's four characters for a message; bytes a hostile file may hold
// that would garble the console become '?'.
Util::String MagicParticleTagText(uint32_t tag) {
    // Four characters and the terminator.
    char chars[5];
    Util::FourCC(tag).AsChars(chars);
    for (int i = 0; i < 4; ++i) {
        // The cast matters: isprint is undefined for a negative char, which a byte above 127 can
        // be.
        if (!std::isprint(static_cast<unsigned char>(chars[i]))) {
            chars[i] = '?';
        }
    }
    return Util::String(chars);
}

} // namespace

MagicParticle::MagicParticle() = default;

MagicParticle::~MagicParticle() {
    // An owner that forgot Unload must not leak the library's emitter.
    if (_emitter != 0) {
        Magic_UnloadEmitter(_emitter);
    }
}

// Takes fractions of the screen: (0.5, 0.5) becomes pixel (512, 384).
void MagicParticle::SetPosition(float x, float y) {
    SetPixelPosition(x * 1024.0f, y * 768.0f);
}

void MagicParticle::SetPixelPosition(float x, float y) {
    Magic_SetEmitterPosition(_emitter, x, y);
}

void MagicParticle::SetPositionMode(bool positionMode) {
    if (positionMode == _positionMode) {
        return;
    }
    _positionMode = positionMode;
    Magic_SetEmitterPositionMode(_emitter, positionMode ? 1 : 0);
}

// Sends the stored modes to a new emitter handle. SetPositionMode returns early on an unchanged
// value, so without this a freshly loaded or copied emitter could run in a mode that differs from
// the fields.
void MagicParticle::ApplyModes() {
    Magic_SetInterpolationMode(_emitter, 1);
    Magic_SetEmitterPositionMode(_emitter, _positionMode ? 1 : 0);
    Magic_SetLoopMode(_emitter, _loop ? 1 : 0);
}

// The library counts in milliseconds, so 0.016 s is passed as 16. The result turns false once the
// effect has ended.
bool MagicParticle::Update(uint32_t, double elapsedSec) {
    return Magic_Update(_emitter, elapsedSec * 1000.0);
}

// Returns null when there is no emitter to copy or the library gives none; nothing has been
// counted or created by then.
Ptr<MagicParticle> MagicParticle::Duplicate() const {
    if (_emitter == 0) {
        return nullptr;
    }
    MagicEmitter copyEmitter = 0;
    if (!Magic_DuplicateEmitter(_emitter, &copyEmitter) || copyEmitter == 0) {
        return nullptr;
    }
    Ptr<MagicParticle> copy = MagicParticle::Create();
    copy->SetResourceId(GetResourceId());
    copy->_emitter = copyEmitter;
    copy->_loop = _loop;
    copy->_positionMode = _positionMode;
    copy->_textures = _textures;
    copy->_hasTable = _hasTable;
    copy->ApplyModes();
    // The assignment gives the table its shape; CollectTextureFrames then replaces the pointers,
    // which belong to this emitter, with those of the copy's emitter.
    copy->_textureFrames = _textureFrames;
    copy->CollectTextureFrames();
    // Every copy discards its own share of the textures when it is unloaded.
    for (int type = 0; type < _textures.Size(); ++type) {
        for (int frame = 0; frame < _textures[type].Size(); ++frame) {
            if (_textures[type][frame].IsValid()) {
                _textures[type][frame]->IncrClientCount();
            }
        }
    }
    // The copy is filled in by hand and not parsed from data, so its state is set directly.
    copy->SetState(Resources::Resource::Loaded);
    return copy;
}

void MagicParticle::ChangeImage(int32_t width, int32_t height, intptr_t pixels, int32_t) {
    const int types = Magic_GetParticlesTypeCount(_emitter);
    for (int type = 0; type < types; ++type) {
        Magic_ChangeImage(_emitter, -1, width, height, reinterpret_cast<const uint8_t*>(pixels), 1);
    }
}

// Fills _textureFrames from the current emitter, so it must run again whenever _emitter changes.
// Both loops stop at the smaller of the table and the emitter; table entries beyond the emitter's
// frames are left as they were.
void MagicParticle::CollectTextureFrames() {
    const int types = Magic_GetParticlesTypeCount(_emitter);
    for (int type = 0; type < types && type < _textureFrames.Size(); ++type) {
        // The texture calls below carry no emitter or type and refer to the locked one.
        Magic_LockParticlesType(_emitter, type);
        const int frames = Magic_GetTextureCount();
        for (int frame = 0; frame < frames && frame < _textureFrames[type].Size(); ++frame) {
            _textureFrames[type][frame] = Magic_GetTexture(frame);
        }
        Magic_UnlockParticlesType();
    }
}

// Empty slots are passed over, so a frame that was never named does not hold back drawing, and an
// empty table counts as loaded.
bool MagicParticle::AreTexturesLoaded() const {
    for (int type = 0; type < _textures.Size(); ++type) {
        for (int frame = 0; frame < _textures[type].Size(); ++frame) {
            const Ptr<Resources::ManagedTexture>& texture = _textures[type][frame];
            if (texture.IsValid() && texture->GetState() != Resources::Resource::Loaded) {
                return false;
            }
        }
    }
    return true;
}

// Tells whether each type and frame of the emitter has a place in the table. Without an emitter
// there is nothing to cover, so a failed emitter load still passes and the resource simply draws
// nothing.
bool MagicParticle::TableCoversEmitter() const {
    if (_emitter == 0) {
        return true;
    }
    const int types = Magic_GetParticlesTypeCount(_emitter);
    if (types > _textures.Size()) {
        return false;
    }
    bool covered = true;
    // Once a type is not covered the loop ends through its condition, not a break, so the unlock
    // still runs.
    for (int type = 0; type < types && covered; ++type) {
        Magic_LockParticlesType(_emitter, type);
        covered = Magic_GetTextureCount() <= _textures[type].Size();
        Magic_UnlockParticlesType();
    }
    return covered;
}

// Writes six vertices per live particle and appends a batch for each run of particles sharing a
// texture frame. Returns the number of vertices written, which stays at or below maxVertices; 0
// while any texture is still loading.
int MagicParticle::Draw(Util::Array<CoreUI::RenderBatch>& batches, int firstVertex,
                        CoreGraphics::VertexBuffer*, float* vertices, float z, int maxVertices,
                        const Math::matrix44& transform) {
    if (_emitter == 0 || vertices == nullptr || !AreTexturesLoaded()) {
        return 0;
    }
    Ptr<CoreGraphics::ShaderInstance> normalShader;
    Ptr<CoreGraphics::ShaderInstance> intenseShader;
    if (Magic::MagicServer* server = Magic::MagicServer::Instance()) {
        normalShader = server->GetNormalShader();
        intenseShader = server->GetIntenseShader();
    }
    int current = firstVertex;
    int total = 0;
    // Types are drawn from the last to the first, so type 0 lands on top where they overlap.
    for (int type = Magic_GetParticlesTypeCount(_emitter) - 1; type >= 0; --type) {
        if (type >= _textures.Size()) {
            continue;
        }
        Magic_LockParticlesType(_emitter, type);
        CoreUI::RenderBatch batch;
        batch.firstVertex = static_cast<uint32_t>(current);
        batch.shader = Magic_IsIntensive() ? intenseShader : normalShader;
        int lastFrame = -1;
        const int frames = _textures[type].Size();
        for (const MagicParticleRecord* particle = Magic_GetNextParticle(); particle != nullptr;
             particle = Magic_GetNextParticle()) {
            const int frame = particle->frame;
            if (frame < 0 || frame >= frames) {
                continue;
            }
            // Only whole quads are written: with maxVertices 10, the second particle would need 12
            // and is left out.
            if (total + 6 > maxVertices) {
                break;
            }
            // A change of frame means another texture, so the open batch is closed. From
            // firstVertex 0, frames 0, 0, 1 give a batch of 12 vertices at 0 and one of 6 at 12.
            if (lastFrame != -1 && frame != lastFrame && current > static_cast<int>(batch.firstVertex)) {
                batch.vertexCount = static_cast<uint32_t>(current) - batch.firstVertex;
                batches.Append(batch);
                batch.firstVertex = static_cast<uint32_t>(current);
            }
            batch.texture = _textures[type][frame];
            lastFrame = frame;

            const MagicRectangle* rectangle = Magic_GetParticleRectangle(particle, _textureFrames[type][frame]);
            const uint32_t colour = particle->colour;
            // The colour is ARGB: 0xFF8000FF gives a = 1, r = 128 / 255 (about 0.5), g = 0 and b =
            // 1.
            const float r = static_cast<float>((colour >> 16) & 255) / 255.0f;
            const float g = static_cast<float>((colour >> 8) & 255) / 255.0f;
            const float b = static_cast<float>(colour & 255) / 255.0f;
            const float a = static_cast<float>(colour >> 24) / 255.0f;
            // Indexed by total, not current: vertices already points at this draw's first vertex,
            // while firstVertex only numbers the batches.
            float* out = vertices + static_cast<size_t>(total) * CoreUI::RenderBatch::kFloatsPerVertex;
            for (int v = 0; v < 6; ++v) {
                const auto& corner = rectangle->corners[kMagicParticleQuadCorners[v]];
                // Pixels to clip space, y turned upwards, then moved half a pixel left and down. A
                // pixel is 2 / 1024 wide in clip space, so half is 1 / 1024; x = 512 gives -1 /
                // 1024.
                const float x = 2.0f * corner.x / 1024.0f - 1.0f - 0.0009765625f;
                const float y = -(2.0f * corner.y / 768.0f - 1.0f) - 0.0013020834f;
                *out++ = x * transform.at(0, 0) + y * transform.at(1, 0) + transform.at(3, 0);
                *out++ = x * transform.at(0, 1) + y * transform.at(1, 1) + transform.at(3, 1);
                *out++ = z;
                *out++ = r;
                *out++ = g;
                *out++ = b;
                *out++ = a;
                *out++ = kMagicParticleQuadUVs[v][0];
                *out++ = kMagicParticleQuadUVs[v][1];
            }
            current += 6;
            total += 6;
        }
        Magic_UnlockParticlesType();
        // Closes the type's last run. A type that wrote no quad appends no batch.
        if (current > static_cast<int>(batch.firstVertex)) {
            batch.vertexCount = static_cast<uint32_t>(current) - batch.firstVertex;
            batches.Append(batch);
        }
        if (total + 6 > maxVertices) {
            break;
        }
    }
    return total;
}

// Handles one tagged block and returns false when it is cut short, exceeds a limit or does not fit
// the table.
bool MagicParticle::ParseDataTag(uint32_t tag, IO::BinaryReader& reader) {
    switch (tag) {
    case kTagTextureTable: {
        const uint32_t typeCount = reader.ReadUInt();
        // The limit is checked before any array is sized, so a damaged count cannot ask for a huge
        // allocation.
        if (reader.Failed() || typeCount > kMaxTypes) {
            return false;
        }
        // A repeated table starts afresh. This also clears _hasTable, so if a frame count below is
        // refused, the half-built table is not accepted by later tags.
        DiscardTextures();
        _textures.SetSize(static_cast<int>(typeCount));
        _textureFrames.SetSize(static_cast<int>(typeCount));
        for (uint32_t type = 0; type < typeCount; ++type) {
            const uint32_t frameCount = reader.ReadUInt();
            if (reader.Failed() || frameCount > kMaxFrames) {
                return false;
            }
            _textures[static_cast<int>(type)].SetSize(static_cast<int>(frameCount));
            // The pointers stay null until an emitter is loaded and CollectTextureFrames runs.
            _textureFrames[static_cast<int>(type)] =
                Util::FixedArray<const MagicTextureFrame*>(static_cast<int>(frameCount), nullptr);
        }
        _hasTable = true;
        return true;
    }
    case kTagTextureFrame: {
        const uint32_t type = reader.ReadUInt();
        const uint32_t frame = reader.ReadUInt();
        const Util::String name = reader.ReadString();
        // Failed comes first because the values mean nothing after a short read, and the type is
        // checked before it indexes _textures for the frame check.
        if (reader.Failed() || !_hasTable || type >= static_cast<uint32_t>(_textures.Size()) ||
            frame >= static_cast<uint32_t>(_textures[static_cast<int>(type)].Size())) {
            return false;
        }
        Ptr<Resources::ManagedTexture>& slot = _textures[static_cast<int>(type)][static_cast<int>(frame)];
        Ptr<Resources::ManagedTexture> texture = CoreUIRendererBase::CreateManagedTexture(CoreGraphics::Texture::RTTI, name);
        // A frame named twice keeps one client, not two.
        if (slot.IsValid()) {
            Resources::ResourceManager::Instance()->DiscardManagedResource(slot.Cast<Resources::ManagedResource>());
        }
        slot = texture;
        return true;
    }
    case kTagEmitterData: {
        const Util::Blob blob = reader.ReadBlob();
        if (reader.Failed() || !_hasTable) {
            return false;
        }
        // Needs the table in place, since loading fills frame pointers only where the table has
        // room.
        LoadEmitterFromMemory(blob);
        return TableCoversEmitter();
    }
    default:
        Core::Error("MagicParticle::ParseDataTag: unknown data tag '%s' in '%s'!", MagicParticleTagText(tag).AsCharPtr(),
                    reader.GetStream().IsValid() ? reader.GetStream()->GetURI().AsString().AsCharPtr() : "");
    }
}

void MagicParticle::LoadEmitterFromMemory(const Util::Blob& blob) {
    // The engine reads up to the first NUL: hand it a copy that has one.
    std::vector<char> text(static_cast<size_t>(blob.Size()) + 1, '\0');
    if (blob.Size() > 0) {
        std::memcpy(text.data(), blob.GetPtr(), static_cast<size_t>(blob.Size()));
    }
    // A second emitter block replaces the first instead of leaking it.
    if (_emitter != 0) {
        Magic_UnloadEmitter(_emitter);
        _emitter = 0;
    }
    MagicFile file = 0;
    Magic_OpenFileInMemory(text.data(), &file);
    MagicFindRecord find;
    // Mode 3 lists entries of every kind, so the flags pick out emitters. The first one is taken
    // and later ones are ignored.
    for (const char* name = Magic_FindFirst(file, &find, 3); name != nullptr; name = Magic_FindNext(file, &find)) {
        uint32_t flags = 0;
        std::memcpy(&flags, &find, sizeof flags);
        if ((flags & kMagicFindEmitter) != 0) {
            Magic_LoadEmitter(file, name, &_emitter);
            break;
        }
    }
    if (_emitter == 0) {
        Core::Printf("Can't load particle: %s", GetResourceId().AsCharPtr());
    }
    // The name points into the open file, so the close waits until the emitter is loaded.
    Magic_CloseFile(file);
    ApplyModes();
    // A starting place until a caller sets one. Positions are not kept in this object, so one set
    // on a replaced emitter is lost.
    SetPixelPosition(512.0f, 512.0f);
    CollectTextureFrames();
}

// Gives up this object's share of each texture and empties both tables. Without a resource manager
// the references are just dropped.
void MagicParticle::DiscardTextures() {
    Resources::ResourceManager* manager = Resources::ResourceManager::Instance();
    for (int type = 0; type < _textures.Size(); ++type) {
        for (int frame = 0; frame < _textures[type].Size(); ++frame) {
            if (_textures[type][frame].IsValid() && manager != nullptr) {
                manager->DiscardManagedResource(_textures[type][frame].Cast<Resources::ManagedResource>());
            }
        }
    }
    _textures = TextureTable();
    _textureFrames = FrameTable();
    _hasTable = false;
}

// Clearing _emitter keeps the destructor from unloading the same handle again.
void MagicParticle::Unload() {
    DiscardTextures();
    if (_emitter != 0) {
        Magic_UnloadEmitter(_emitter);
        _emitter = 0;
    }
    Resources::Resource::Unload();
}
