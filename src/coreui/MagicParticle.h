#pragma once

#include "coreui/MagicLibrary.h"
#include "foundation/math/matrix44.h"
#include "foundation/util/Array.h"
#include "foundation/util/Blob.h"
#include "foundation/util/FixedArray.h"
#include "render/RenderBatch.h"
#include "render/Resource.h"

#include <cstdint>

namespace IO {
class BinaryReader;
}
namespace CoreGraphics {
class VertexBuffer;
}
namespace Resources {
class ManagedTexture;
}

// One emitter of the particle library as a resource, with the textures of its
// particle types: the particle server keeps a loaded template per effect and
// hands out copies, which the draw list owns per particle record and unloads
// with the record. Main thread only.
class MagicParticle : public Resources::Resource {
    CORVANE_DECLARE_CLASS(MagicParticle);

public:
    using TextureTable = Util::FixedArray<Util::FixedArray<Ptr<Resources::ManagedTexture>>>;
    using FrameTable = Util::FixedArray<Util::FixedArray<const MagicTextureFrame*>>;

    // Block tags of a particle file, as 32-bit little-endian values.
    static constexpr uint32_t kTagStart = 0x3E4D5054;         // "TPM>"
    static constexpr uint32_t kTagEnd = 0x3C4D5054;           // "TPM<"
    static constexpr uint32_t kTagTextureTable = 0x4D544354;  // "TCTM"
    static constexpr uint32_t kTagTextureFrame = 0x50545452;  // "RTTP"
    static constexpr uint32_t kTagEmitterData = 0x50544252;   // "RBTP"
    // The engine's own caps; a file that asks for more is refused.
    static constexpr uint32_t kMaxTypes = 8;
    static constexpr uint32_t kMaxFrames = 256;

    MagicParticle();

    // Takes over the library's emitter handle (0 for none).
    void SetEmitter(MagicEmitter emitter) { _emitter = emitter; }
    MagicEmitter GetEmitter() const { return _emitter; }
    void SetLoop(bool loop) { _loop = loop; }
    bool GetLoop() const { return _loop; }
    bool GetPositionMode() const { return _positionMode; }
    const TextureTable& GetTextures() const { return _textures; }
    const FrameTable& GetTextureFrames() const { return _textureFrames; }

    // Normalised 0..1 screen units.
    void SetPosition(float x, float y);
    void SetPixelPosition(float x, float y);
    // The library hears of a change only.
    void SetPositionMode(bool positionMode);
    void ApplyModes();
    // False once the effect has ended.
    bool Update(uint32_t unused, double elapsedSec);
    // Appends one batch per run of particles that share a texture, types from
    // the last to the first, and writes their quads (six vertices of nine
    // floats each) at vertices. Writes at most maxVertices and stops at the
    // first quad that does not fit. Returns the vertices written; nothing
    // until every texture is loaded.
    int Draw(Util::Array<CoreUI::RenderBatch>& batches, int firstVertex, CoreGraphics::VertexBuffer* unused,
             float* vertices, float z, int maxVertices, const Math::matrix44& transform);
    // An independent copy with its own emitter sharing the textures; null
    // without an emitter.
    Ptr<MagicParticle> Duplicate() const;
    // The birth-place image of every particle type: width, height and a
    // pointer-sized pixel address read during the call only; the count is not used.
    void ChangeImage(int32_t width, int32_t height, intptr_t pixels, int32_t count);
    // Fills the frame table from the library, within the texture table's bounds.
    void CollectTextureFrames();
    // True when every texture the file named is loaded; frames without a
    // texture wait for nothing.
    bool AreTexturesLoaded() const;
    // Lets the textures and the emitter go; a second call does nothing more.
    void Unload() override;

    // One block of a particle file other than its start and end. False when
    // the block breaks the file: a short read, counts beyond the caps, a frame
    // outside the texture table, emitter data before the table. An unknown
    // tag is fatal, naming the tag and the file.
    bool ParseDataTag(uint32_t tag, IO::BinaryReader& reader);
    // Loads the first emitter of the data; the engine gets a NUL-terminated
    // copy whatever the blob holds. Prints "Can't load particle" when there is none.
    void LoadEmitterFromMemory(const Util::Blob& blob);
    // True when the texture table lists every type and frame of the emitter
    // (always without an emitter).
    bool TableCoversEmitter() const;

protected:
    ~MagicParticle() override;

private:
    void DiscardTextures();

    MagicEmitter _emitter = 0;
    TextureTable _textures;
    FrameTable _textureFrames;
    bool _positionMode = false;
    bool _loop = true;
    bool _hasTable = false;
};

CORVANE_REGISTER_CLASS(MagicParticle);
