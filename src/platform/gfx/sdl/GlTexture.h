#pragma once

#include <epoxy/gl.h>

#include <memory>
#include <vector>

#include "platform/gfx/Texture.h"
#include "platform/gfx/TextureLevel.h"
#include "platform/gfx/sdl/GlContextToken.h"

namespace Platform::Gfx {

class GlDevice;

// A texture in GL memory, RGBA8, top row first. Lockable textures (managed,
// system memory, dynamic) lock a memory copy of the level, made at the first
// lock; what was written under locks reaches GL when the device first draws
// from the texture or copies it (Flush), in one upload however many locks came
// before, as a managed texture's dirty rows do. A texture that is locked again
// after that upload is read back once and keeps its memory copy from then on;
// any other lets it go at the upload, so a picture is held once, by GL.
// X8R8G8B8 textures sample alpha as 1. Only level 0 is drawn from. GL's
// storage may come from a texture of the same size the device kept when it
// was released (its contents do not carry over), and goes back to the device
// when this one is released; a big picture's new storage, when it is brought
// up ahead of its first draw, is made on the device's storage thread.
class GlTexture : public Texture {
public:
    // The internal format of every texture the device makes, the back buffer
    // included. Unsized on purpose: the driver then keeps the BGRA rows we
    // upload as they are, where RGBA8 has it swizzle every pixel of every
    // upload; and one format for all keeps one set of compiled shader
    // variants.
    static constexpr GLint kInternalFormat = GL_RGBA;

    // storage: a GL texture with level 0 of this size already made, or 0.
    GlTexture(GlContextTokenPtr token, GlDevice* device, uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
              Format format, Pool pool, GLuint storage);
    ~GlTexture() override;

    uint32_t GetLevelCount() override { return static_cast<uint32_t>(_sizes.size()); }
    Result GetLevelDesc(uint32_t level, SurfaceDesc& desc) override;
    Result GetSurfaceLevel(uint32_t level, Surface** surface) override;
    Result LockRect(uint32_t level, LockedRect& locked, const Rect* rect, uint32_t flags) override;
    Result UnlockRect(uint32_t level) override;
    // The level becomes the memory copy, to be uploaded at the next Flush.
    Result AdoptLevel(uint32_t level, std::unique_ptr<TextureLevel>& contents) override;

    GLuint GetName() {
        AwaitStorage();
        return _name;
    }
    bool IsLockable() const { return _lockable; }
    bool IsRenderTarget() const { return (_usage & Usage::RenderTarget) != 0; }
    Format GetFormat() const { return _format; }
    // Brings GL's level 0 up to date; the device calls it before it draws
    // from the texture or copies from it. Main thread, context current.
    void Flush();
    // Flush ahead of the first draw; a big picture's new storage is first
    // made on the device's storage thread (Pending until it is).
    PreLoadResult PreLoad() override;
    // Rows of level 0 from bits (null: storage only) into the bound texture;
    // define makes the storage, as a first upload does.
    static void UploadRows(bool define, uint32_t width, int32_t top, int32_t rows, const uint8_t* bits);
    // How often level 0 went to GL, and whether a memory copy of it is held.
    uint32_t GetUploadCount() const { return _uploads; }
    bool HasMemoryCopy() const { return !_copies.empty() && _copies[0] != nullptr; }

private:
    bool IsDrawable() const { return _name != 0 && _token->alive; }
    // Level 0 into a memory copy; false when GL cannot give it.
    bool ReadBack(TextureLevel& level);
    void AwaitStorage();

    GlContextTokenPtr _token;
    GLuint _name = 0;
    std::vector<std::pair<uint32_t, uint32_t>> _sizes;
    // One per level, null until the level is locked.
    std::vector<std::unique_ptr<TextureLevel>> _copies;
    uint32_t _usage;
    Format _format;
    Pool _pool;
    bool _lockable;
    // GL holds level 0's storage, and its contents.
    bool _storage = false;
    // Level 0's storage is being made on the device's storage thread: it is
    // awaited before GL's level 0 is touched here.
    bool _storageAsked = false;
    bool _defined = false;
    // The memory copy of level 0 stays after an upload.
    bool _keepsCopy;
    // Rows of level 0 written under locks since the last upload.
    int32_t _dirtyTop = 0;
    int32_t _dirtyBottom = 0;
    uint32_t _uploads = 0;
    GlDevice* _device = nullptr;
};

} // namespace Platform::Gfx
