#include "render/D3D9StreamTextureLoader.h"

#include "foundation/core/Debug.h"
#include "io/AssignRegistry.h"
#include "io/IoServer.h"
#include "io/MissingFile.h"
#include "io/ReadStream.h"
#include "io/Stream.h"
#include "platform/gfx/Extensions.h"
#include "platform/gfx/ImageCodec.h"
#include "platform/gfx/PreparedTexture.h"
#include "platform/gfx/Ref.h"
#include "render/D3D9RenderDevice.h"
#include "render/D3D9Texture.h"
#include "render/SharedAlphaMask.h"

#include <string>
#include <utility>

namespace Direct3D9 {

CORVANE_IMPLEMENT_CLASS(Direct3D9::D3D9StreamTextureLoader, "D9TL", Resources::StreamResourceLoader);

namespace Gfx = Platform::Gfx;

namespace {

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

// " (where: why)" for a fatal message about a file the decoder refused, with
// the reason its one decode gave.
Util::String D3D9StreamTextureLoaderWhy(const Util::String& fileName, const std::string& reason) {
    Util::String why(" (");
    why.Append(IO::DescribeFilePlace(IO::URI(fileName)));
    if (!reason.empty()) {
        why.Append(": ");
        why.Append(reason.c_str());
    }
    why.Append(")");
    return why;
}

// The mask's samples into the alpha bytes of rows pitch bytes apart; the
// colour bytes stay.
void D3D9StreamTextureLoaderWriteAlpha(const Gfx::GrayImage& mask, uint8_t* bits, size_t pitch) {
    for (uint32_t y = 0; y < mask.height; ++y) {
        uint8_t* row = bits + static_cast<size_t>(y) * pitch;
        const uint8_t* samples = &mask.samples[static_cast<size_t>(y) * mask.width];
        for (uint32_t x = 0; x < mask.width; ++x) {
            row[x * 4 + 3] = samples[x];
        }
    }
}

} // namespace

// What a load decodes before the texture is made. The inputs are set on the
// main thread before the read; Prepare fills the rest, on the IO thread for a
// load through it, and the main thread reads it once the read is handled.
struct D3D9StreamTextureLoader::Preparation {
    ~Preparation() {
        if (sharedAlpha) {
            sharedAlpha->Withdraw();
        }
    }

    std::string alphaFileName;
    // The mask it decodes, shared; the loader keeps it once its texture is
    // set up.
    std::shared_ptr<SharedAlphaMask> sharedAlpha;
    uint32_t maxWidth = 0;
    uint32_t maxHeight = 0;
    bool prepared = false;
    std::string alphaDamage;  // why a mask that is there could not be used
    Gfx::Result infoResult = Gfx::Results::InvalidCall;
    // Why the decoder refused the file, for the fatal message.
    std::string reason;
    Gfx::Result textureResult = Gfx::Results::InvalidCall;
    Gfx::PreparedTexture texture;
};

D3D9StreamTextureLoader::D3D9StreamTextureLoader() = default;

D3D9StreamTextureLoader::~D3D9StreamTextureLoader() {
    ForgetAlphaMask();
}

void D3D9StreamTextureLoader::OnRemoveFromResource() {
    ForgetAlphaMask();
    StreamResourceLoader::OnRemoveFromResource();
}

void D3D9StreamTextureLoader::ForgetAlphaMask() {
    if (_alphaMask) {
        _alphaMask->Withdraw();
        _alphaMask.reset();
    }
}

bool D3D9StreamTextureLoader::SetupResourceFromStream(const Ptr<IO::Stream>& stream) {
    return SetupTextureFromStream(stream, GetResource()->GetResourceId(), "D3D9StreamTextureLoader");
}

bool D3D9StreamTextureLoader::OnPending() {
    if (!RefuseFailedRead(GetResource()->GetResourceId(), "D3D9StreamTextureLoader")) {
        return false;
    }
    return StreamResourceLoader::OnPending();
}

bool D3D9StreamTextureLoader::RefuseFailedRead(const Util::String& fileName, const char* origin) const {
    // The IO thread may answer at any moment: the caller goes on only with
    // the answer seen here, so a failed read cannot slip past unnamed.
    const Ptr<IO::ReadStream>& read = GetPendingRead();
    if (!read.IsValid() || !read->Handled()) {
        return false;
    }
    if (!read->GetResult()) {
        RefuseUnopenedFile(fileName, origin);
    }
    return true;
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
    std::shared_ptr<Preparation> preparation = _preparation.lock();
    _preparation.reset();
    stream->SetAccessMode(IO::Stream::ReadAccess);
    if (!stream->Open()) {
        // Every texture is named by the shipped data: one that is not there
        // is a broken install, not a picture to leave out.
        RefuseUnopenedFile(fileName, origin);
    }
    D3D9StreamTextureLoaderMapping mapping(stream);
    if (!preparation || !preparation->prepared) {
        // Not decoded ahead: here and now, the same way.
        preparation = NewPreparation(fileName);
        Prepare(mapping.Data(), mapping.Size(), *preparation, *IO::IoServer::Instance());
    }
    if (Gfx::Failed(preparation->infoResult)) {
        Core::Error("%s: failed to obtain image info from file '%s'!%s", origin, fileName.AsCharPtr(),
                    D3D9StreamTextureLoaderWhy(fileName, preparation->reason).AsCharPtr());
    }
    if (!preparation->alphaDamage.empty()) {
        // A mask the data ships beside its picture is part of it: a damaged
        // one is a broken install, not a picture to show without its shape.
        Core::Error("%s: can't read the alpha mask of '%s' (%s: %s)!", origin, fileName.AsCharPtr(),
                    IO::DescribeFilePlace(IO::URI(preparation->alphaFileName.c_str())).AsCharPtr(),
                    preparation->alphaDamage.c_str());
    }
    if (preparation->texture.info.resourceType != Gfx::ResourceType::Texture) {
        Core::Printf("%s: '%s' is a cube or volume texture, which cannot be loaded!\n", origin, fileName.AsCharPtr());
        return false;
    }
    Gfx::Texture* texture = nullptr;
    if (Gfx::Failed(preparation->textureResult) ||
        Gfx::Failed(Gfx::Extensions::CreateTextureFromPrepared(device, preparation->texture, 1, 0, Gfx::Pool::Managed, &texture))) {
        Core::Error("%s: D3DXCreateTextureFromFileInMemory() failed for file '%s'!%s", origin, fileName.AsCharPtr(),
                    D3D9StreamTextureLoaderWhy(fileName, preparation->reason).AsCharPtr());
    }
    GetResource().Cast<D3D9Texture>()->SetupFromD3D9Texture(texture);
    // A click mask asked for after the load still finds the decode's samples.
    ForgetAlphaMask();
    _alphaMask = std::move(preparation->sharedAlpha);
    return true;
}

std::shared_ptr<D3D9StreamTextureLoader::Preparation> D3D9StreamTextureLoader::NewPreparation(const Util::String& fileName) const {
    auto preparation = std::make_shared<Preparation>();
    preparation->alphaFileName = GetAlphaFileName(fileName).AsCharPtr();
    preparation->sharedAlpha = SharedAlphaMask::Announce(preparation->alphaFileName);
    Gfx::Caps caps;
    Gfx::Device* device = D3D9RenderDevice::Instance()->GetDirect3DDevice();
    if (device && Gfx::Succeeded(device->GetDeviceCaps(caps))) {
        preparation->maxWidth = caps.maxTextureWidth;
        preparation->maxHeight = caps.maxTextureHeight;
    }
    return preparation;
}

std::function<void(IO::Stream&)> D3D9StreamTextureLoader::PrepareOnReadThread(const Util::String& fileName) {
    _preparation.reset();
    ForgetAlphaMask();  // the mask of a texture no longer loaded
    if (!GetResource()->IsAsyncEnabled()) {
        return nullptr;  // read and decoded here, at once
    }
    std::shared_ptr<Preparation> preparation = NewPreparation(fileName);
    _preparation = preparation;
    // The read owns it: a cancelled read takes the decoded picture with it.
    return [preparation](IO::Stream& stream) {
        // On the IO thread, whose own IO server reads the mask.
        stream.SetAccessMode(IO::Stream::ReadAccess);
        if (!stream.Open()) {
            return;
        }
        const void* data = stream.Map();
        const int32_t size = stream.GetSize();
        Prepare(data, size > 0 ? static_cast<uint32_t>(size) : 0, *preparation, *IO::IoServer::Instance());
        stream.Unmap();
        stream.Close();
    };
}

// The steps of a set-up that need no device: the file's facts, whether its
// mask exists, the picture decoded into the texture's level 0, the mask's
// samples written into that level's alpha bytes.
void D3D9StreamTextureLoader::Prepare(const void* data, uint32_t sizeBytes, Preparation& preparation, IO::IoServer& io) {
    preparation.prepared = true;
    // Whoever waits for the mask learns the outcome on every way out.
    struct ShareOnReturn {
        Preparation& preparation;
        std::shared_ptr<Gfx::GrayImage> samples;
        ~ShareOnReturn() {
            if (preparation.sharedAlpha) {
                preparation.sharedAlpha->Finish(std::move(samples));
            }
        }
    } share{preparation, nullptr};
    if (data == nullptr || sizeBytes == 0) {
        preparation.reason = "the file is empty";
        return;
    }
    Gfx::ImageInfo info;
    preparation.infoResult = Gfx::Extensions::GetImageInfoFromFileInMemory(data, sizeBytes, info, &preparation.reason);
    preparation.texture.info = info;
    if (Gfx::Failed(preparation.infoResult)) {
        if (preparation.reason.empty()) {
            preparation.reason = "damaged image data";
        }
        return;
    }
    if (info.resourceType != Gfx::ResourceType::Texture) {
        return;
    }
    const IO::URI alphaUri(preparation.alphaFileName.c_str());
    const bool hasAlphaFile = io.FileExists(alphaUri);
    Gfx::PreparedTexture& texture = preparation.texture;
    preparation.textureResult =
        Gfx::Extensions::PrepareTextureFromFileInMemory(data, sizeBytes, Gfx::kDefaultSize, Gfx::kDefaultSize, Gfx::Format::A8R8G8B8,
                                                        0, preparation.maxWidth, preparation.maxHeight, texture,
                                                        &preparation.reason);
    texture.info = info;
    if (Gfx::Failed(preparation.textureResult) && preparation.reason.empty()) {
        preparation.reason = "damaged image data";
    }
    auto mask = std::make_shared<Gfx::GrayImage>();
    if (Gfx::Succeeded(preparation.textureResult) && hasAlphaFile &&
        Gfx::Succeeded(ReadGrayMask(io, alphaUri, texture.width, texture.height, *mask, preparation.alphaDamage))) {
        D3D9StreamTextureLoaderWriteAlpha(*mask, texture.level->GetBits(), texture.level->GetPitch());
        share.samples = std::move(mask);
    }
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

Gfx::Result D3D9StreamTextureLoader::ReadGrayMask(IO::IoServer& io, const IO::URI& uri, uint32_t maxWidth,
                                                  uint32_t maxHeight, Gfx::GrayImage& mask, std::string& damage) {
    Ptr<IO::Stream> stream = io.CreateStream(uri);
    stream->SetAccessMode(IO::Stream::ReadAccess);
    if (!stream->Open()) {
        damage = "the file cannot be read";
        return Gfx::Results::InvalidData;
    }
    D3D9StreamTextureLoaderMapping mapping(stream);
    if (!mapping.Data() || mapping.Size() == 0) {
        damage = "the file is empty";
        return Gfx::Results::InvalidData;
    }
    const Gfx::Result result =
        Gfx::ImageCodec::DecodeGrayPng(mapping.Data(), mapping.Size(), maxWidth, maxHeight, mask, &damage);
    if (result != Gfx::Results::InvalidData) {
        damage.clear();  // a mask turned away is left out, not damaged
    } else if (damage.empty()) {
        damage = "damaged image data";
    }
    return result;
}

bool D3D9StreamTextureLoader::LoadAlphaFromPng(Gfx::Texture* texture, const Util::String& alphaFileName) {
    Gfx::SurfaceDesc level;
    Gfx::GrayImage mask;
    std::string damage;
    if (Gfx::Failed(texture->GetLevelDesc(0, level)) ||
        Gfx::Failed(ReadGrayMask(*IO::IoServer::Instance(), IO::URI(alphaFileName), level.width, level.height, mask,
                                 damage))) {
        return false;
    }
    Gfx::Rect rect{0, 0, static_cast<int32_t>(mask.width), static_cast<int32_t>(mask.height)};
    Gfx::LockedRect locked;
    if (Gfx::Failed(texture->LockRect(0, locked, &rect, 0))) {
        return false;
    }
    D3D9StreamTextureLoaderWriteAlpha(mask, static_cast<uint8_t*>(locked.bits), static_cast<size_t>(locked.pitch));
    return Gfx::Succeeded(texture->UnlockRect(0));
}

} // namespace Direct3D9
