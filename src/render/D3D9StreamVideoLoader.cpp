/*
 * Creates the empty texture that a video's pictures go into, sized from a small text file instead
 * of from image data. OnPending checks the answer of an asynchronous read before the base class
 * continues the load. SetupResourceFromStream then reads the two numbers, rounds them, checks them
 * against the device's limits and creates the texture. A bad size file is fatal, while a size or
 * texture the device refuses only makes the load return false.
 */
#include "render/D3D9StreamVideoLoader.h"

#include "foundation/core/Debug.h"
#include "io/MissingFile.h"
#include "io/ReadStream.h"
#include "io/Stream.h"
#include "io/TextReader.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Extensions.h"
#include "render/D3D9RenderDevice.h"
#include "render/D3D9Texture.h"

namespace Direct3D9 {

CORVANE_IMPLEMENT_CLASS(Direct3D9::D3D9StreamVideoLoader, "DSVL", Resources::StreamResourceLoader);

namespace Gfx = Platform::Gfx;

D3D9StreamVideoLoader::D3D9StreamVideoLoader() = default;

D3D9StreamVideoLoader::~D3D9StreamVideoLoader() = default;

// Tries 1, 2, 4 and so on: 640 gives 1024, 480 gives 512 and 2048 stays 2048. Past the last power,
// 3000 comes back as 3000. Zero or less would give 1, so the caller rejects such sizes first.
int D3D9StreamVideoLoader::RoundTextureSize(int size) {
    for (int power = 1; power <= 2048; power *= 2) {
        if (power >= size) {
            return power;
        }
    }
    return size;
}

bool D3D9StreamVideoLoader::OnPending() {
    // A size file the IO thread could not read would leave the video in the
    // placeholder, its pictures never shown: named before the load fails.
    const Ptr<IO::ReadStream>& read = GetPendingRead();
    // A read that is not handled yet has no result to judge and goes straight to the base class.
    if (read.IsValid() && read->Handled() && !read->GetResult()) {
        RefuseSizeFile(GetResource()->GetResourceId(), false);
    }
    return StreamResourceLoader::OnPending();
}

void D3D9StreamVideoLoader::RefuseSizeFile(const Util::String& fileName, bool opened) {
    const IO::URI uri(fileName);
    // The flag selects the message: an unopened file also gets the reason it could not be opened,
    // an opened one is reported for its content.
    if (!opened) {
        Core::Error("D3D9StreamVideoLoader: can't open the video size file '%s' (%s: %s)!", fileName.AsCharPtr(),
                    IO::DescribeFilePlace(uri).AsCharPtr(), IO::DescribeUnopenedFile(uri).AsCharPtr());
    }
    Core::Error("D3D9StreamVideoLoader: the video size file '%s' (%s) holds no width and height!", fileName.AsCharPtr(),
                IO::DescribeFilePlace(uri).AsCharPtr());
}

bool D3D9StreamVideoLoader::SetupResourceFromStream(const Ptr<IO::Stream>& stream) {
    Gfx::Device* device = D3D9RenderDevice::Instance()->GetDirect3DDevice();
    stream->SetAccessMode(IO::Stream::ReadAccess);
    Ptr<IO::TextReader> reader = IO::TextReader::Create();
    reader->SetStream(stream);
    const Util::String& fileName = GetResource()->GetResourceId();
    if (!reader->Open()) {
        RefuseSizeFile(fileName, false);
    }
    // The lines are read in sequence, width first, so these two statements cannot be swapped.
    const int width = reader->ReadLine().AsInt();
    const int height = reader->ReadLine().AsInt();
    reader->Close();
    if (width <= 0 || height <= 0) {
        RefuseSizeFile(fileName, true);
    }
    // The getters report these rounded sides, not the video's own: a 640 x 480 file gives 1024 x
    // 512.
    _textureWidth = RoundTextureSize(width);
    _textureHeight = RoundTextureSize(height);
    // The device refuses what it cannot hold; asked first, so a hostile size
    // never reaches an allocation.
    Gfx::Caps caps;
    // The rounded sides are compared, as they are what gets allocated. Both are positive by now,
    // so the casts to unsigned keep their values.
    if (!device || Gfx::Failed(device->GetDeviceCaps(caps)) ||
        static_cast<uint32_t>(_textureWidth) > caps.maxTextureWidth ||
        static_cast<uint32_t>(_textureHeight) > caps.maxTextureHeight) {
        return false;
    }
    Gfx::Texture* texture = nullptr;
    if (Gfx::Failed(Gfx::Extensions::CreateTexture(device, static_cast<uint32_t>(_textureWidth),
                                                   static_cast<uint32_t>(_textureHeight), 0, 0, Gfx::Format::A8R8G8B8,
                                                   Gfx::Pool::Managed, &texture))) {
        return false;
    }
    GetResource().Cast<D3D9Texture>()->SetupFromD3D9Texture(texture);
    return true;
}

} // namespace Direct3D9
