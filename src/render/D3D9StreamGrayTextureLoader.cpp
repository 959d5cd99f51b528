/*
 * Loads a texture and, when the resource id carries the "_grayscale" marker, turns its pixels gray
 * afterwards. OnLoadRequested picks the file to read and starts the load; if that already leaves
 * the resource loaded, it converts at once. Otherwise OnPending converts when the pending load
 * completes. The conversion edits the finished texture in place, so it has to come after set-up.
 */
#include "render/D3D9StreamGrayTextureLoader.h"

#include "foundation/core/Debug.h"
#include "render/D3D9Texture.h"

namespace Direct3D9 {

CORVANE_IMPLEMENT_CLASS(Direct3D9::D3D9StreamGrayTextureLoader, "D9GT", Direct3D9::D3D9StreamTextureLoader);

namespace Gfx = Platform::Gfx;

D3D9StreamGrayTextureLoader::D3D9StreamGrayTextureLoader() = default;

D3D9StreamGrayTextureLoader::~D3D9StreamGrayTextureLoader() = default;

bool D3D9StreamGrayTextureLoader::OnLoadRequested() {
    _fileName = GetResource()->GetResourceId();
    int marker = _fileName.FindStringIndex("_grayscale", 0);
    // Everything from the marker on is cut, an extension included: "sky_grayscale.png" becomes
    // "sky.jpg".
    if (marker != -1) {
        _fileName.TerminateAtIndex(marker);
        _fileName.Append(".jpg");
        _grayScale = true;
    }
    bool ok = RequestLoadOf(_fileName, PrepareOnReadThread(_fileName));
    if (GetState() == Resources::Resource::Loaded && _grayScale) {
        ConvertToGrayScale();
    }
    return ok;
}

bool D3D9StreamGrayTextureLoader::OnPending() {
    // False means the read is not yet answered, so the load is advanced only once its result has
    // been checked.
    if (!RefuseFailedRead(_fileName, "D3D9StreamGrayTextureLoader")) {
        return false;
    }
    bool loaded = AdvancePendingLoad();
    if (loaded && _grayScale) {
        ConvertToGrayScale();
    }
    return loaded;
}

bool D3D9StreamGrayTextureLoader::SetupResourceFromStream(const Ptr<IO::Stream>& stream) {
    // Without a name from OnLoadRequested, the resource id names the file in messages.
    const Util::String& fileName = _fileName.IsEmpty() ? GetResource()->GetResourceId() : _fileName;
    return SetupTextureFromStream(stream, fileName, "D3D9StreamGrayTextureLoader");
}

void D3D9StreamGrayTextureLoader::ConvertToGrayScale() {
    Ptr<D3D9Texture> texture = GetResource().Cast<D3D9Texture>();
    const char* id = texture->GetResourceId().AsCharPtr();
    Gfx::Texture* d3dTexture = texture->GetD3D9Texture();
    const uint32_t width = texture->GetWidth();
    const uint32_t height = texture->GetHeight();
    Gfx::Rect rect{0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height)};
    Gfx::LockedRect locked;
    if (!d3dTexture || Gfx::Failed(d3dTexture->LockRect(0, locked, &rect, 0))) {
        Core::Printf("Can't lock texture for resource %s\n", id);
        return;
    }
    for (uint32_t y = 0; y < height; ++y) {
        // Rows are pitch bytes apart, which can be more than width * 4.
        uint8_t* pixel = static_cast<uint8_t*>(locked.bits) + static_cast<size_t>(y) * locked.pitch;
        for (uint32_t x = 0; x < width; ++x, pixel += 4) {
            // Bytes lie in the order blue, green, red, alpha. Red 200, green 100, blue 10 gives 60
            // + 59 + 1.1 = 120.1, stored as 120.
            float value = 0.3f * pixel[2] + 0.59f * pixel[1] + 0.11f * pixel[0];
            uint8_t gray = static_cast<uint8_t>(value);
            pixel[0] = gray;
            pixel[1] = gray;
            pixel[2] = gray;
        }
    }
    if (Gfx::Failed(d3dTexture->UnlockRect(0))) {
        Core::Printf("Can't unlock texture for resource %s\n", id);
    }
}

} // namespace Direct3D9
