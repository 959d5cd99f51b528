// A 1024 x 1024 JPEG with its gray PNG mask: loaded through the stream
// texture loader synchronously, against the same bytes through the image
// calls, the gray decoding and a plain alpha copy (goal: within 10 %); and the
// main thread's set-up time inside Prepare for a load through the IO thread,
// against the synchronous load's time.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/core/CoreServer.h"
#include "graphics/display/DisplayDevice.h"
#include "io/IoInterface.h"
#include "io/IoServer.h"
#include "platform/gfx/Extensions.h"
#include "platform/gfx/ImageCodec.h"
#include "platform/gfx/Ref.h"
#include "platform/SystemFolders.h"
#include "platform/gfx/fake/FakeBackend.h"
#include "io/ReadStream.h"
#include "render/ManagedResource.h"
#include "render/ManagedTexture.h"
#include "render/RenderDevice.h"
#include "render/ResourceManager.h"
#include "render/SharedResourceServer.h"
#include "render/SimpleResourceMapper.h"
#include "render/StreamTextureLoader.h"
#include "render/Texture.h"
#include "support/TempFolder.h"

namespace {

namespace Gfx = Platform::Gfx;

std::string Folder() {
    // The folder is made on the first call only; later calls return the same path.
    static const std::string folder = BenchSupport::MakeTempFolder("corvane-texbench");
    return folder;
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    // The stream is a temporary, so the file is flushed and closed when this statement ends and
    // can be read straight afterwards.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that can't be opened gives an empty vector, not an error.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The engine's side: servers, IO thread and devices on the fake, and the files
// in a temporary folder that is "root:".
struct TextureBenchWorld {
    // Members are initialised in the order they are declared. The flag exists so that setenv runs
    // at this point, before any server below is created; moving it down would let them start
    // without the override.
    bool home = setenv(Platform::SystemFolders::kHomeOverride, Folder().c_str(), 1) == 0;
    Gfx::FakeBackend backend;
    // Declared ahead of the servers and devices, so it is in place before they are created and, as
    // members are destroyed in reverse, outlasts their pointers.
    Gfx::ScopedBackend scope{backend};
    Ptr<Core::CoreServer> core = Core::CoreServer::Create();
    Ptr<IO::IoServer> io = IO::IoServer::Create();
    Ptr<IO::IoInterface> ioInterface = IO::IoInterface::Create();
    Ptr<CoreGraphics::RenderDevice> renderDevice = CoreGraphics::RenderDevice::Create();
    Ptr<CoreGraphics::DisplayDevice> display = CoreGraphics::DisplayDevice::Create();
    std::string jpeg = Folder() + "/big.jpg";
    std::string mask = Folder() + "/big.png";

    TextureBenchWorld() {
        ioInterface->Open();
        display->Open();
        renderDevice->Open();
        std::vector<uint8_t> pixels(1024 * 1024 * 4);
        Gfx::PngSamples gray;
        gray.width = gray.height = 1024;
        gray.rowBytes = 1024;
        // Fills both images with a cheap pattern that varies along rows and columns. For i = 4097
        // the colour bytes are 7 (28679 mod 256), 4 and 1, and the gray sample is 1 ^ 4097 = 4096,
        // cut to 0. The fourth byte of each pixel keeps the vector's initial zero.
        for (size_t i = 0; i < 1024 * 1024; ++i) {
            pixels[i * 4] = static_cast<uint8_t>(i * 7);
            pixels[i * 4 + 1] = static_cast<uint8_t>(i >> 10);
            pixels[i * 4 + 2] = static_cast<uint8_t>(i);
            gray.rows.push_back(static_cast<uint8_t>((i >> 12) ^ i));
        }
        std::vector<uint8_t> bytes;
        Gfx::ImageCodec::EncodeJpeg(pixels.data(), 1024, 1024, 90, bytes);
        // The JPEG has to reach the disk here, because the same vector is handed to the PNG
        // encoder next.
        WriteBytes(jpeg, bytes);
        Gfx::ImageCodec::EncodePng(gray, bytes);
        WriteBytes(mask, bytes);
    }
    ~TextureBenchWorld() {
        // Closes in the reverse order of the constructor's Open calls.
        renderDevice->Close();
        display->Close();
        ioInterface->Close();
    }
    // Names only the JPEG; the mask lies beside it under the same base name.
    std::string Uri() const { return "root:big.jpg"; }
};

TextureBenchWorld& World() {
    // Built on first use and shared by the benchmarks, so the images are encoded once. Folder's
    // static is completed inside this constructor and is therefore destroyed after the world.
    static TextureBenchWorld world;
    return world;
}

void BM_StreamTextureLoaderSync(benchmark::State& state) {
    TextureBenchWorld& world = World();
    for (auto _ : state) {
        // A new texture and loader per iteration, so no loaded state carries over. Creation,
        // Unload and the release of the loader are inside the timed region too.
        Ptr<CoreGraphics::Texture> texture = CoreGraphics::Texture::Create();
        texture->SetResourceId(world.Uri().c_str());
        texture->SetLoader(CoreGraphics::StreamTextureLoader::Create());
        bool loaded = texture->Load() == Resources::Resource::Loaded;
        texture->Unload();
        texture->SetLoader(nullptr);
        // Checked after the clean-up, so a failed load leaves the loop with its texture already
        // unloaded.
        if (!loaded) {
            state.SkipWithError("not loaded");
            break;
        }
    }
}
BENCHMARK(BM_StreamTextureLoaderSync)->Unit(benchmark::kMillisecond);

// The baseline: the same files read whole, decoded and the mask copied plainly.
void BM_BaselineImageCallsAndAlphaCopy(benchmark::State& state) {
    TextureBenchWorld& world = World();
    Gfx::Device* device = world.renderDevice->GetDirect3DDevice();
    for (auto _ : state) {
        // Both files are read inside the timed loop, since the loader being compared also has to
        // fetch its bytes.
        std::vector<uint8_t> jpeg = ReadBytes(world.jpeg);
        std::vector<uint8_t> png = ReadBytes(world.mask);
        Gfx::Ref<Gfx::Texture> texture;
        // A8R8G8B8 gives four bytes per pixel, which leaves room for the mask in the alpha byte.
        Gfx::Extensions::CreateTextureFromFileInMemoryEx(device, jpeg.data(), static_cast<uint32_t>(jpeg.size()), Gfx::kDefaultSize,
                                                         Gfx::kDefaultSize, 1, 0, Gfx::Format::A8R8G8B8, Gfx::Pool::Managed, 1,
                                                         Gfx::kDefaultSize, 0, nullptr, nullptr, texture.Out());
        Gfx::GrayImage gray;
        Gfx::ImageCodec::DecodeGrayPng(png.data(), png.size(), 1024, 1024, gray);
        Gfx::LockedRect locked;
        texture->LockRect(0, locked, nullptr, 0);
        uint8_t* bits = static_cast<uint8_t*>(locked.bits);
        // Treats the level as one unbroken run of pixels, which holds while a row takes exactly
        // 1024 * 4 = 4096 bytes. Offset 3 is the alpha byte in little-endian memory, so sample 5
        // goes to byte 23. The pointer is used only between LockRect and UnlockRect.
        for (size_t i = 0; i < gray.samples.size(); ++i) {
            bits[i * 4 + 3] = gray.samples[i];
        }
        texture->UnlockRect(0);
    }
}
BENCHMARK(BM_BaselineImageCallsAndAlphaCopy)->Unit(benchmark::kMillisecond);

// Only Prepare is timed: the IO thread's read is waited for outside the clock.
void BM_AsyncSetUpInsidePrepare(benchmark::State& state) {
    TextureBenchWorld& world = World();
    Ptr<Resources::SharedResourceServer> shared = Resources::SharedResourceServer::Create();
    Ptr<Resources::ResourceManager> manager = Resources::ResourceManager::Create();
    Ptr<Resources::SimpleResourceMapper> mapper = Resources::SimpleResourceMapper::Create();
    // The mapper ties the texture class to its stream loader and managed wrapper; it is filled in
    // completely before the manager receives it.
    mapper->SetResourceClass(CoreGraphics::Texture::RTTI);
    mapper->SetResourceLoaderClass(CoreGraphics::StreamTextureLoader::RTTI);
    mapper->SetManagedResourceClass(Resources::ManagedTexture::RTTI);
    manager->Open();
    manager->AttachMapper(mapper);
    for (auto _ : state) {
        state.PauseTiming();
        Ptr<Resources::ManagedResource> handle = manager->CreateManagedResource(CoreGraphics::Texture::RTTI, world.Uri().c_str());
        // Uses the same id and class as the managed resource above, which is how the loop gets at
        // the loader and its pending read. Each such call is paired with one
        // UnregisterSharedResource below.
        Ptr<Resources::Resource> resource = shared->CreateSharedResource(world.Uri().c_str(), CoreGraphics::Texture::RTTI);
        auto* loader = static_cast<Resources::StreamResourceLoader*>(resource->GetLoader().Get());
        // Spins until the read has been handled. The validity test comes first because there may
        // be no pending read to ask.
        while (loader->GetPendingRead().IsValid() && !loader->GetPendingRead()->Handled()) {
        }
        shared->UnregisterSharedResource(resource);
        state.ResumeTiming();
        manager->Prepare();
        state.PauseTiming();
        // The state is taken after a single Prepare, so a load that needs a second one is reported
        // as an error.
        bool loaded = handle->GetState() == Resources::Resource::Loaded;
        // Discarded in every iteration, before the check, so the next pass starts with a new
        // handle and a new read.
        manager->DiscardManagedResource(handle);
        if (!loaded) {
            state.SkipWithError("not loaded");
            break;
        }
        state.ResumeTiming();
    }
    manager->Close();
}
BENCHMARK(BM_AsyncSetUpInsidePrepare)->Unit(benchmark::kMillisecond);

} // namespace
