#include "render/D3D9StreamTextureLoader.h"

#include "foundation/core/Debug.h"
#include "io/AssignRegistry.h"
#include "io/IoServer.h"
#include "io/MissingFile.h"
#include "io/ReadStream.h"
#include "io/Stream.h"
#include "platform/gfx/Extensions.h"
#include "platform/gfx/ImageCodec.h"
#include "platform/gfx/Ref.h"
#include "render/D3D9RenderDevice.h"
#include "render/D3D9Texture.h"

namespace Direct3D9 {

CORVANE_IMPLEMENT_CLASS(Direct3D9::D3D9StreamTextureLoader, "D9TL", Resources::StreamResourceLoader);

namespace Gfx = Platform::Gfx;

namespace {

constexpr uint32_t kD3D9StreamTextureLoaderFilterNone = 1;

// Maps the whole stream for the time of a scope.
class D3D9StreamTextureLoaderMapping {
public:
    explicit D3D9StreamTextureLoaderMapping(const Ptr<IO::Stream>& stream)
        : _stream(stream), _data(stream->Map()), _size(stream->GetSize()) {}
    ~D3D9StreamTextureLoaderMapping() {
        _stream->Unmap();
        _stream->Close();
    }
    const void* Data() const { return _data; }
    uint32_t Size() const { return _size > 0 ? static_cast<uint32_t>(_size) : 0; }

private:
    const Ptr<IO::Stream>& _stream;
    const void* _data;
    int32_t _size;
};

// " (where: why)" for a fatal message about a file the decoder refuses; the
// decoder is asked again for its reason, which only happens on the way out.
Util::String D3D9StreamTextureLoaderWhy(const Util::String& fileName, const void* data, uint32_t size) {
    Gfx::DecodedImage image;
    std::string reason;
    if (data == nullptr || size == 0) {
        reason = "the file is empty";
    } else if (Gfx::Failed(Gfx::ImageCodec::Decode(data, size, image, &reason)) && reason.empty()) {
        reason = "damaged image data";
    }
    Util::String why(" (");
    why.Append(IO::DescribeFilePlace(IO::URI(fileName)));
    if (!reason.empty()) {
        why.Append(": ");
        why.Append(reason.c_str());
    }
    why.Append(")");
    return why;
}

} // namespace

D3D9StreamTextureLoader::D3D9StreamTextureLoader() = default;

D3D9StreamTextureLoader::~D3D9StreamTextureLoader() = default;

bool D3D9StreamTextureLoader::SetupResourceFromStream(const Ptr<IO::Stream>& stream) {
    return SetupTextureFromStream(stream, GetResource()->GetResourceId(), "D3D9StreamTextureLoader");
}

bool D3D9StreamTextureLoader::OnPending() {
    RefuseFailedRead(GetResource()->GetResourceId(), "D3D9StreamTextureLoader");
    return StreamResourceLoader::OnPending();
}

void D3D9StreamTextureLoader::RefuseFailedRead(const Util::String& fileName, const char* origin) const {
    const Ptr<IO::ReadStream>& read = GetPendingRead();
    if (read.IsValid() && read->Handled() && !read->GetResult()) {
        RefuseUnopenedFile(fileName, origin);
    }
}

void D3D9StreamTextureLoader::RefuseUnopenedFile(const Util::String& fileName, const char* origin) {
    const IO::URI uri(fileName);
    Core::Error("%s: can't open file '%s' (%s: %s)!", origin, fileName.AsCharPtr(),
                IO::DescribeFilePlace(uri).AsCharPtr(), IO::DescribeUnopenedFile(uri).AsCharPtr());
}

bool D3D9StreamTextureLoader::SetupTextureFromStream(const Ptr<IO::Stream>& stream, const Util::String& fileName,
                                                     const char* origin) {
    CORVANE_ASSERT_MSG(GetResource()->IsA(D3D9Texture::RTTI), "a texture loader fills a texture");
    Gfx::Device* device = D3D9RenderDevice::Instance()->GetDirect3DDevice();
    stream->SetAccessMode(IO::Stream::ReadAccess);
    if (!stream->Open()) {
        // Every texture is named by the shipped data: one that is not there
        // is a broken install, not a picture to leave out.
        RefuseUnopenedFile(fileName, origin);
    }
    D3D9StreamTextureLoaderMapping mapping(stream);
    Gfx::ImageInfo info;
    if (!mapping.Data() || Gfx::Failed(Gfx::Extensions::GetImageInfoFromFileInMemory(mapping.Data(), mapping.Size(), info))) {
        Core::Error("%s: failed to obtain image info from file '%s'!%s", origin, fileName.AsCharPtr(),
                    D3D9StreamTextureLoaderWhy(fileName, mapping.Data(), mapping.Size()).AsCharPtr());
    }
    if (info.resourceType != Gfx::ResourceType::Texture) {
        Core::Printf("%s: '%s' is a cube or volume texture, which cannot be loaded!\n", origin, fileName.AsCharPtr());
        return false;
    }
    Util::String alphaFileName = GetAlphaFileName(fileName);
    bool hasAlphaFile = IO::IoServer::Instance()->FileExists(IO::URI(alphaFileName));
    Gfx::Texture* texture = nullptr;
    if (Gfx::Failed(Gfx::Extensions::CreateTextureFromFileInMemoryEx(
            device, mapping.Data(), mapping.Size(), Gfx::kDefaultSize, Gfx::kDefaultSize, 1, 0, Gfx::Format::A8R8G8B8,
            Gfx::Pool::Managed, kD3D9StreamTextureLoaderFilterNone, Gfx::kDefaultSize, 0, nullptr, nullptr, &texture))) {
        Core::Error("%s: D3DXCreateTextureFromFileInMemory() failed for file '%s'!%s", origin, fileName.AsCharPtr(),
                    D3D9StreamTextureLoaderWhy(fileName, mapping.Data(), mapping.Size()).AsCharPtr());
    }
    if (hasAlphaFile) {
        LoadAlphaFromPng(texture, alphaFileName);
    }
    GetResource().Cast<D3D9Texture>()->SetupFromD3D9Texture(texture);
    return true;
}

Util::String D3D9StreamTextureLoader::GetAlphaFileName(const Util::String& fileName) {
    Util::String alpha = fileName;
    int dot = -1;
    for (int i = alpha.Length() - 1; i >= 0; --i) {
        if (alpha[i] == '.') {
            dot = i;
            break;
        }
    }
    if (dot != -1) {
        alpha.TerminateAtIndex(dot);
    }
    alpha.Append(".png");
    return IO::AssignRegistry::Instance()->ResolveAssignsInString(alpha);
}

bool D3D9StreamTextureLoader::LoadAlphaFromPng(Gfx::Texture* texture, const Util::String& alphaFileName) {
    // Through an engine stream, so that a mask inside an archive is read too.
    Ptr<IO::Stream> stream = IO::IoServer::Instance()->CreateStream(IO::URI(alphaFileName));
    stream->SetAccessMode(IO::Stream::ReadAccess);
    if (!stream->Open()) {
        return false;
    }
    Gfx::GrayImage mask;
    {
        D3D9StreamTextureLoaderMapping mapping(stream);
        Gfx::SurfaceDesc level;
        if (!mapping.Data() || Gfx::Failed(texture->GetLevelDesc(0, level)) ||
            Gfx::Failed(Gfx::ImageCodec::DecodeGrayPng(mapping.Data(), mapping.Size(), level.width, level.height, mask))) {
            return false;
        }
    }
    Gfx::Rect rect{0, 0, static_cast<int32_t>(mask.width), static_cast<int32_t>(mask.height)};
    Gfx::LockedRect locked;
    if (Gfx::Failed(texture->LockRect(0, locked, &rect, 0))) {
        return false;
    }
    for (uint32_t y = 0; y < mask.height; ++y) {
        uint8_t* row = static_cast<uint8_t*>(locked.bits) + static_cast<size_t>(y) * locked.pitch;
        const uint8_t* samples = &mask.samples[static_cast<size_t>(y) * mask.width];
        for (uint32_t x = 0; x < mask.width; ++x) {
            row[x * 4 + 3] = samples[x];
        }
    }
    return Gfx::Succeeded(texture->UnlockRect(0));
}

} // namespace Direct3D9
