/*
 * Runs textures and their loaders against a fake graphics device, with files placed in a temporary
 * "tex:" folder. Most tests put pictures there, load a texture through a stream loader either at
 * once or through the IO thread, then lock level 0 and compare single texels, since size, alpha
 * and gray values all show there. Textures loaded by the fixture's helpers are kept in a list,
 * because they have to be unloaded while the devices are still open. Failures come in two kinds: a
 * cube map leaves the texture in the failed state and the program running, while missing, cut or
 * undecodable files end the process, which the death tests watch from outside a child process.
 */
#include "render/Texture.h"

#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "graphics/GraphicsTestSupport.h"
#include "graphics/display/DisplayDevice.h"
#include "io/MemoryStream.h"
#include "io/ReadStream.h"
#include "platform/gfx/fake/FakeBackend.h"
#include "platform/gfx/fake/FakeDevice.h"
#include "render/GrayScaleTexture.h"
#include "render/RenderDevice.h"
#include "render/SharedAlphaMask.h"
#include "render/StreamTextureLoader.h"
#include "render/VideoTexture.h"
#include "support/ClassRegistration.h"
#include "support/DataFiles.h"
#include "support/ReportRecorder.h"
#include "io/ZipTestFiles.h"

namespace {

namespace Gfx = Platform::Gfx;
using CoreGraphics::PixelFormat;
using Resources::Resource;

// The display and render devices open on the fake, over the IO environment.
class TextureTest : public RenderTest::IoEnvironment {
protected:
    void SetUp() override {
        IoEnvironment::SetUp();
        // The fake backend goes into scope before the devices are created and opened, so that both
        // of them open on it.
        _scope = std::make_unique<Gfx::ScopedBackend>(_backend);
        _renderDevice = CoreGraphics::RenderDevice::Create();
        _display = CoreGraphics::DisplayDevice::Create();
        ASSERT_TRUE(_display->Open());
        ASSERT_TRUE(_renderDevice->Open());
        // Anything reported while the devices opened is dropped here, so a test that expects an
        // empty report sees only what its own loads printed.
        _reports.Clear();
    }
    // Undoes SetUp from the inside out: textures first, then the render device, the display, the
    // backend's scope and last the IO environment.
    void TearDown() override {
        for (const auto& texture : _loaded) {
            // Unloading gives up the device texture while its device is still open. Taking the
            // loader away afterwards ends the tie between texture and loader.
            texture->Unload();
            texture->SetLoader(nullptr);
        }
        _loaded.clear();
        _renderDevice->Close();
        _display->Close();
        _renderDevice = nullptr;
        _display = nullptr;
        _scope.reset();
        IoEnvironment::TearDown();
    }
    Gfx::Device* Device() const { return _renderDevice->GetDirect3DDevice(); }

    // A fixture drawn by the texture tool, put under "tex:" as name.
    void PutTexture(const std::string& fixture, const std::string& name) {
        // The "tex:" ids in the tests resolve to this folder, so a picture stored here as
        // "photo.jpg" is loaded as "tex:photo.jpg".
        Put("export_win32/textures/" + name, Fixture(fixture));
    }
    static std::string Fixture(const std::string& name) {
        // The folder is a string macro set by the build. The bytes come back as a std::string,
        // which lets the death tests cut a fixture short with substr.
        return TestSupport::ReadBytes(std::string(CORVANE_RENDER_FIXTURES) + "/" + name);
    }
    // A texture set to load through the IO thread with loader; not loaded yet.
    Ptr<CoreGraphics::Texture> LoadingThroughTheIoThread(const char* id,
                                                         const Ptr<CoreGraphics::StreamTextureLoader>& loader) {
        Ptr<CoreGraphics::Texture> texture = CoreGraphics::Texture::Create();
        texture->SetResourceId(id);
        texture->SetLoader(loader);
        texture->SetAsyncEnabled(true);
        // Listed before any load has begun, so TearDown unloads the texture even when a failed
        // ASSERT leaves the test early.
        _loaded.push_back(texture.Cast<Direct3D9::D3D9Texture>());
        return texture;
    }
    // Makes the texture, gives it a new loader and drives the load to its end, so the caller gets
    // a finished texture whether or not the IO thread was used. The class parameter lets the gray
    // texture class take the same path.
    template <class TEXTURE = CoreGraphics::Texture>
    Ptr<TEXTURE> Load(const char* id, bool async = false) {
        Ptr<TEXTURE> texture = TEXTURE::Create();
        texture->SetResourceId(id);
        texture->SetLoader(CoreGraphics::StreamTextureLoader::Create());
        texture->SetAsyncEnabled(async);
        // An EXPECT, because an ASSERT may not be used in a function that returns a value. A
        // failed load therefore still returns its texture.
        EXPECT_EQ(LoadUntilDone(texture.template Cast<Resource>()), Resource::Loaded);
        _loaded.push_back(texture.template Cast<Direct3D9::D3D9Texture>());
        return texture;
    }
    // B, G, R, A of texel (x, y) of level 0.
    static std::vector<int> Texel(const Ptr<Direct3D9::D3D9Texture>& texture, int x, int y) {
        Gfx::LockedRect locked;
        EXPECT_EQ(texture->GetD3D9Texture()->LockRect(0, locked, nullptr, Gfx::LockFlags::ReadOnly), Gfx::Results::Ok);
        // Rows are pitch bytes apart, which may be more than the width times four, while texels
        // within a row are four bytes apart. Texel (60, 40) thus starts at 40 * pitch + 240. This
        // holds for 32-bit formats only.
        const uint8_t* p = static_cast<const uint8_t*>(locked.bits) + y * locked.pitch + x * 4;
        // The values are copied out here because the pointer is good only until the unlock.
        std::vector<int> texel = {p[0], p[1], p[2], p[3]};
        texture->GetD3D9Texture()->UnlockRect(0);
        return texel;
    }
    static int Alpha(const Ptr<Direct3D9::D3D9Texture>& texture, int x, int y) { return Texel(texture, x, y)[3]; }

    TestSupport::ReportRecorder _reports;
    // Declared ahead of the scope that refers to it, so it is destroyed after that scope.
    Gfx::FakeBackend _backend{GraphicsTest::Monitor(1920, 1080)};
    std::unique_ptr<Gfx::ScopedBackend> _scope;
    Ptr<CoreGraphics::RenderDevice> _renderDevice;
    Ptr<CoreGraphics::DisplayDevice> _display;
    // Holds a reference to each texture made by the two loading helpers until TearDown has
    // unloaded it. Tests that create a texture directly clean up themselves.
    std::vector<Ptr<Direct3D9::D3D9Texture>> _loaded;
};

TEST(TextureClassesTest, RegisteredUnderTheirNamesCodesAndParents) {
    // Each row gives a class name, its code and its parent. The loader rows form a chain from
    // CoreGraphics::StreamTextureLoader through the gray loader and the plain D3D9 loader up to
    // the stream resource loader, so the engine's loader brings the behaviour of both D3D9 loaders
    // with it.
    const TestSupport::RegisteredClass cases[] = {
        {"Base::TextureBase", "TXRB", "Base::ResourceBase"},
        {"Direct3D9::D3D9Texture", "D9TX", "Base::TextureBase"},
        {"CoreGraphics::Texture", "TEXR", "Direct3D9::D3D9Texture"},
        {"CoreGraphics::GrayScaleTexture", "GSTR", "Direct3D9::D3D9Texture"},
        {"CoreGraphics::VideoTexture", "VTXR", "Direct3D9::D3D9Texture"},
        {"Direct3D9::D3D9StreamTextureLoader", "D9TL", "Resources::StreamResourceLoader"},
        {"Direct3D9::D3D9StreamGrayTextureLoader", "D9GT", "Direct3D9::D3D9StreamTextureLoader"},
        {"CoreGraphics::StreamTextureLoader", "STXL", "Direct3D9::D3D9StreamGrayTextureLoader"},
    };
    for (const TestSupport::RegisteredClass& c : cases) {
        TestSupport::ExpectRegistered(c);
    }
    // This test runs without the fixture, so no device is open: creating a texture must not need
    // one, and the new object starts with no device texture and an invalid format.
    Ptr<CoreGraphics::Texture> texture = CoreGraphics::Texture::Create();
    EXPECT_EQ(texture->GetPixelFormat(), static_cast<uint32_t>(PixelFormat::InvalidPixelFormat));
    EXPECT_EQ(texture->GetD3D9Texture(), nullptr);
}

TEST_F(TextureTest, SetUpFromADeviceTextureAndUnload) {
    struct Case { Gfx::Format format; uint32_t pixelFormat; };
    const Case cases[] = {{Gfx::Format::A8R8G8B8, PixelFormat::A8R8G8B8}, {Gfx::Format::A8B8G8R8, 53}};
    for (const Case& c : cases) {
        Gfx::Texture* made = nullptr;
        // Zero levels asks for the full mip chain. From 256x128 down to 1x1 the widths are 256,
        // 128, 64, 32, 16, 8, 4, 2 and 1, which gives the nine levels expected below.
        ASSERT_EQ(Device()->CreateTexture(256, 128, 0, 0, c.format, Gfx::Pool::Managed, &made), Gfx::Results::Ok);
        Ptr<CoreGraphics::Texture> texture = CoreGraphics::Texture::Create();
        texture->SetupFromD3D9Texture(made);
        EXPECT_EQ(texture->GetState(), Resource::Loaded);
        EXPECT_EQ(texture->GetType(), Base::TextureBase::Texture2D);
        EXPECT_EQ(texture->GetWidth(), 256u);
        EXPECT_EQ(texture->GetHeight(), 128u);
        EXPECT_EQ(texture->GetDepth(), 1u);
        EXPECT_EQ(texture->GetNumMipLevels(), 9u);
        EXPECT_EQ(texture->GetPixelFormat(), c.pixelFormat);
        EXPECT_EQ(static_cast<Gfx::BaseTexture*>(texture->GetD3D9Texture()), texture->GetD3D9BaseTexture());
        // Adds a reference of the test's own, which keeps the device texture alive for the count
        // after Unload. With it there are three, so SetupFromD3D9Texture took over the reference
        // from CreateTexture and added one for the base pointer. That is why the test never
        // releases made itself.
        Gfx::Ref<Gfx::Texture> watch(made);
        EXPECT_EQ(made->GetReferenceCount(), 3u);  // texture, base texture, ours
        texture->Unload();
        EXPECT_EQ(made->GetReferenceCount(), 1u);
        EXPECT_EQ(texture->GetD3D9Texture(), nullptr);
        EXPECT_EQ(texture->GetState(), Resource::Initial);
        // Unload drops the device objects and returns the state to Initial, but the size stays
        // readable from the last setup.
        EXPECT_EQ(texture->GetWidth(), 256u);
    }
}

TEST_F(TextureTest, CopyOfTheBackBufferReplacesTheOldCopy) {
    Gfx::Ref<Gfx::Surface> backBuffer;
    ASSERT_EQ(Device()->GetBackBuffer(0, 0, Gfx::BackBufferType::Mono, backBuffer.Out()), Gfx::Results::Ok);
    Gfx::SurfaceDesc desc;
    backBuffer->GetDesc(desc);
    Ptr<CoreGraphics::Texture> texture = CoreGraphics::Texture::Create();
    // Makes a one-level texture of the surface's size and fills it on the device with StretchRect,
    // so no loader takes part and the texture is Loaded at once.
    texture->CreateTexture(backBuffer.Get());
    // Holding the first copy keeps its address from being used again, so the comparison after the
    // second CreateTexture really tells two objects apart.
    Gfx::Ref<Gfx::Texture> first(texture->GetD3D9Texture());
    ASSERT_TRUE(first);
    EXPECT_EQ(texture->GetWidth(), desc.width);
    EXPECT_EQ(texture->GetHeight(), desc.height);
    EXPECT_EQ(texture->GetNumMipLevels(), 1u);
    EXPECT_EQ(texture->GetPixelFormat(), static_cast<uint32_t>(PixelFormat::X8R8G8B8));
    EXPECT_EQ(texture->GetState(), Resource::Loaded);
    EXPECT_EQ(_backend.GetLog().Count("Device::StretchRect"), 1u);
    texture->CreateTexture(backBuffer.Get());
    EXPECT_NE(texture->GetD3D9Texture(), first.Get());
    EXPECT_EQ(first->GetReferenceCount(), 1u);  // both of the texture's references given up
    // This texture is not in the fixture's list, so it has to give up its device texture here,
    // before TearDown closes the device.
    texture->Unload();
}

// The image sits top left in a power-of-two texture, transparent black
// around it; the mask beside the JPEG gives the alpha, loose or archived.
TEST_F(TextureTest, JpegTakesItsAlphaFromTheMaskBesideIt) {
    // Four situations are laid out: photo has a mask that fits, bare has none, small has one of
    // another width, and zipped has its mask only inside an archive.
    PutTexture("photo.jpg", "photo.jpg");
    PutTexture("photo.png", "photo.png");
    PutTexture("photo.jpg", "bare.jpg");
    PutTexture("small.jpg", "small.jpg");
    PutTexture("small.png", "small.png");
    PutTexture("photo.jpg", "zipped.jpg");
    // Only the mask goes into the archive while zipped.jpg stays a loose file, so the loader has
    // to find the two in different places.
    ASSERT_TRUE(IoTest::WriteZip(_sandbox / "export_win32.zip", {{"export_win32/textures/zipped.png", Fixture("photo.png")}}));
    ASSERT_TRUE(_server->MountArchive(IO::URI("root:export_win32")));

    for (bool async : {false, true}) {
        SCOPED_TRACE(async);
        Ptr<CoreGraphics::Texture> photo = Load("tex:photo.jpg", async);
        // The picture is padded up to the next powers of two. Texel (400, 10) lies to the right of
        // the image and (10, 220) below it, so both must read as four zeros.
        EXPECT_EQ(photo->GetWidth(), 512u);
        EXPECT_EQ(photo->GetHeight(), 256u);
        EXPECT_EQ(photo->GetNumMipLevels(), 1u);
        EXPECT_EQ(photo->GetPixelFormat(), static_cast<uint32_t>(PixelFormat::A8R8G8B8));
        std::vector<int> red = Texel(photo.Cast<Direct3D9::D3D9Texture>(), 60, 40);
        // Colours get a tolerance of 8 because JPEG is lossy. Alpha comes from the lossless PNG
        // mask and is compared exactly.
        EXPECT_NEAR(red[2], 255, 8);
        EXPECT_NEAR(red[1], 0, 8);
        EXPECT_EQ(red[3], 255);
        EXPECT_EQ(Alpha(photo.Cast<Direct3D9::D3D9Texture>(), 20, 20), 0);     // the hole
        EXPECT_EQ(Alpha(photo.Cast<Direct3D9::D3D9Texture>(), 60, 150), 0x80);  // the lower half
        EXPECT_EQ(Texel(photo.Cast<Direct3D9::D3D9Texture>(), 400, 10), (std::vector<int>{0, 0, 0, 0}));
        EXPECT_EQ(Texel(photo.Cast<Direct3D9::D3D9Texture>(), 10, 220), (std::vector<int>{0, 0, 0, 0}));
    }
    // With no mask beside it the picture is opaque, even at the spot where photo has its hole.
    EXPECT_EQ(Alpha(Load("tex:bare.jpg").Cast<Direct3D9::D3D9Texture>(), 20, 20), 255);
    EXPECT_EQ(Alpha(Load("tex:small.jpg").Cast<Direct3D9::D3D9Texture>(), 0, 0), 255);  // a 65-wide mask is not applied
    Ptr<CoreGraphics::Texture> zipped = Load("tex:zipped.jpg");
    EXPECT_EQ(Alpha(zipped.Cast<Direct3D9::D3D9Texture>(), 20, 20), 0);
    EXPECT_EQ(Alpha(zipped.Cast<Direct3D9::D3D9Texture>(), 60, 150), 0x80);
    // Neither a missing mask nor one of the wrong width is worth a message, and both pictures
    // still load. A mask that is there but cannot be decoded is a different matter and ends the
    // process.
    EXPECT_EQ(_reports.Printed(), "");
}

// The load shares its mask's decode as decoded, the alpha the texture got;
// the render device's frames end the hold on it, so a program without a
// mask manager keeps no texture's mask beyond the frame after its load.
TEST_F(TextureTest, TheSharedMaskIsTheDecodeAndTheFramesLetItGo) {
    PutTexture("photo.jpg", "photo.jpg");
    PutTexture("photo.png", "photo.png");
    // The decode is looked up by the mask's path, derived from the picture's id just as the loader
    // names it. The path is copied into a std::string because the temporary behind AsCharPtr is
    // gone after this statement.
    const std::string maskPath = CoreGraphics::StreamTextureLoader::GetAlphaFileName("tex:photo.jpg").AsCharPtr();
    for (bool async : {false, true}) {
        SCOPED_TRACE(async);
        Ptr<CoreGraphics::Texture> photo = Load("tex:photo.jpg", async);
        const std::shared_ptr<Direct3D9::SharedAlphaMask> decode = Direct3D9::SharedAlphaMask::Find(maskPath);
        ASSERT_NE(decode, nullptr);
        {
            // A zero wait is enough because the load has finished. The enclosing block drops
            // samples before the frames run, so the test itself does not hold the picture it wants
            // to see released.
            const std::shared_ptr<const Gfx::GrayImage> samples = decode->Await(std::chrono::milliseconds(0));
            ASSERT_NE(samples, nullptr);
            // One byte per sample, in rows of samples->width, so (60, 150) is at 150 * width + 60.
            EXPECT_EQ(samples->samples[150 * samples->width + 60], 0x80);  // the lower half
            EXPECT_EQ(samples->samples[20 * samples->width + 20], 0);      // the hole
        }
        // Two whole frames are needed. After the first the samples are still there, so that
        // whoever wants the mask can take it in the frame after the load; the second lets them go.
        ASSERT_TRUE(_renderDevice->BeginFrame());
        _renderDevice->EndFrame();
        EXPECT_NE(decode->Await(std::chrono::milliseconds(0)), nullptr) << "kept for the frame after the load";
        ASSERT_TRUE(_renderDevice->BeginFrame());
        _renderDevice->EndFrame();
        // The test still holds decode, yet Await gives null: holding the shared object does not by
        // itself keep the samples in memory.
        EXPECT_EQ(decode->Await(std::chrono::milliseconds(0)), nullptr);
    }
}

// A load through the IO thread has that thread decode the picture and apply
// its mask: once the read is handled, the main thread only hands the texture
// over and never decodes the bytes itself.
TEST_F(TextureTest, LoadThroughTheIoThreadIsDecodedThere) {
    PutTexture("photo.jpg", "photo.jpg");
    PutTexture("photo.png", "photo.png");
    Ptr<CoreGraphics::StreamTextureLoader> loader = CoreGraphics::StreamTextureLoader::Create();
    Ptr<CoreGraphics::Texture> texture = LoadingThroughTheIoThread("tex:photo.jpg", loader);
    // The first Load only starts the read and returns Pending. Picture and mask are handled on the
    // IO thread while the test waits below.
    ASSERT_EQ(texture->Load(), Resource::Pending);
    const Ptr<IO::ReadStream> read = loader->GetPendingRead();
    ASSERT_TRUE(read.IsValid());
    ASSERT_TRUE(TestSupport::WaitFor([&] { return read->Handled(); }));
    // What the main thread could no longer decode, had it to.
    auto* bytes = static_cast<IO::MemoryStream*>(read->GetStream().Get());
    // All the bytes that were read are overwritten once the read is handled. A decode from them
    // after this point could not give the red, the hole and the half alpha checked below, so the
    // second Load must be using a picture decoded earlier.
    std::memset(bytes->GetRawPointer(), 0x5A, static_cast<size_t>(bytes->GetSize()));

    EXPECT_EQ(texture->Load(), Resource::Loaded);
    EXPECT_EQ(texture->GetWidth(), 512u);
    EXPECT_NEAR(Texel(texture.Cast<Direct3D9::D3D9Texture>(), 60, 40)[2], 255, 8);
    EXPECT_EQ(Alpha(texture.Cast<Direct3D9::D3D9Texture>(), 20, 20), 0);
    EXPECT_EQ(Alpha(texture.Cast<Direct3D9::D3D9Texture>(), 60, 150), 0x80);
}

// A load cancelled after the IO thread decoded its picture (a level left
// while loading) lets those megabytes go at once, not when the loader next
// loads; the loader still loads afterwards.
TEST_F(TextureTest, CancelledLoadThroughTheIoThreadLetsItsPictureGo) {
    PutTexture("photo.jpg", "photo.jpg");
    Ptr<CoreGraphics::StreamTextureLoader> loader = CoreGraphics::StreamTextureLoader::Create();
    Ptr<CoreGraphics::Texture> texture = LoadingThroughTheIoThread("tex:photo.jpg", loader);
    ASSERT_EQ(texture->Load(), Resource::Pending);
    {
        // The block lets go of the test's reference to the read before the load is cancelled, so
        // the test does not prolong the read's life.
        const Ptr<IO::ReadStream> read = loader->GetPendingRead();
        ASSERT_TRUE(TestSupport::WaitFor([&] { return read->Handled(); }));
    }
    EXPECT_TRUE(loader->IsPreparationHeld());
    // Unloading while the load is still pending cancels it through the loader, which is seen in
    // the loader's state.
    texture->Unload();
    EXPECT_EQ(loader->GetState(), Resource::Cancelled);
    // The IO thread lets go of the read a moment after it marks it handled.
    EXPECT_TRUE(TestSupport::WaitFor([&] { return !loader->IsPreparationHeld(); }, std::chrono::seconds(10)));
    // The same texture and loader go round again, which shows that a cancelled loader can be
    // reused and that the second load takes its decoded picture over completely.
    EXPECT_EQ(LoadUntilDone(texture.Cast<Resource>()), Resource::Loaded);
    EXPECT_FALSE(loader->IsPreparationHeld());
    EXPECT_EQ(texture->GetWidth(), 512u);
}

// A PNG texture is its own alpha file: only a gray one is applied, and it
// keeps its own values; colour PNGs keep their decoded alpha.
TEST_F(TextureTest, PngTexturesKeepTheirOwnAlpha) {
    struct Case { const char* file; int alpha00, alpha10; };
    // The first two files carry alpha of their own, 0x80 and 0x40 in the first two texels. The
    // gray files have 0xC8 and 0x40 there: with a gray picture acting as its own mask, its gray
    // values become the alpha.
    const Case cases[] = {
        {"rgba.png", 0x80, 0x40},
        {"palette.png", 0x80, 0x40},
        {"gray.png", 0xC8, 0x40},
        {"gray16.png", 0xC8, 0x40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        PutTexture(c.file, c.file);
        // The joined string is a temporary that lives until Load returns, so the pointer is good
        // for the whole load.
        Ptr<CoreGraphics::Texture> texture = Load(("tex:" + std::string(c.file)).c_str());
        EXPECT_EQ(texture->GetWidth(), 4u);
        EXPECT_EQ(Alpha(texture.Cast<Direct3D9::D3D9Texture>(), 0, 0), c.alpha00);
        EXPECT_EQ(Alpha(texture.Cast<Direct3D9::D3D9Texture>(), 1, 0), c.alpha10);
    }
}

// Gray is 0.3 R + 0.59 G + 0.11 B, truncated, over the whole level, alpha kept.
TEST_F(TextureTest, GrayConversionCoversTheWholeLevelAndKeepsAlpha) {
    Gfx::Texture* made = nullptr;
    ASSERT_EQ(Device()->CreateTexture(4, 2, 1, 0, Gfx::Format::A8R8G8B8, Gfx::Pool::Managed, &made), Gfx::Results::Ok);
    Gfx::LockedRect locked;
    ASSERT_EQ(made->LockRect(0, locked, nullptr, 0), Gfx::Results::Ok);
    // Texels are in B, G, R, A order. Every alpha differs, from 1 to 8, so an alpha that is
    // overwritten or moved to another texel shows up.
    const uint8_t texels[8][4] = {{0, 0, 255, 1}, {0, 255, 0, 2}, {255, 0, 0, 3}, {255, 255, 255, 4},
                                  {0, 0, 0, 5},   {10, 20, 30, 6}, {0, 0, 1, 7},   {100, 100, 100, 8}};
    for (int i = 0; i < 8; ++i) {
        // The eight texels fill two rows of four, each row starting at a multiple of the pitch.
        std::memcpy(static_cast<uint8_t*>(locked.bits) + (i / 4) * locked.pitch + (i % 4) * 4, texels[i], 4);
    }
    made->UnlockRect(0);
    Ptr<CoreGraphics::GrayScaleTexture> texture = CoreGraphics::GrayScaleTexture::Create();
    texture->SetResourceId("tex:made_grayscale.jpg");
    Ptr<CoreGraphics::StreamTextureLoader> loader = CoreGraphics::StreamTextureLoader::Create();
    texture->SetLoader(loader);
    texture->SetupFromD3D9Texture(made);
    // Called directly, without a load: the loader works on the texture it was attached to, so
    // SetLoader and the setup from made both have to come first.
    loader->ConvertToGrayScale();
    // Pure red gives 0.3 * 255 = 76.5, so 76. The sixth texel, with B 10, G 20 and R 30, gives 9 +
    // 11.8 + 1.1 = 21.9, so 21; rounding would give 22. R of 1 gives 0.3, so 0. The weights add up
    // to one, which leaves white at 255 and 100 at 100.
    const int expected[8] = {76, 150, 28, 255, 0, 21, 0, 100};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        std::vector<int> texel = Texel(texture.Cast<Direct3D9::D3D9Texture>(), i % 4, i / 4);
        EXPECT_EQ(texel, (std::vector<int>{expected[i], expected[i], expected[i], texels[i][3]}));
    }
    texture->Unload();
    texture->SetLoader(nullptr);
}

// A "_grayscale" id reads the stem's JPEG and takes the stem's mask; a plain
// id is never turned gray, whatever the class.
TEST_F(TextureTest, GrayscaleIdsReadTheStemsFiles) {
    PutTexture("photo.jpg", "photo.jpg");
    PutTexture("photo.png", "photo.png");
    // No file named photo_grayscale exists in the folder, so the load can succeed only by going to
    // photo.jpg and photo.png.
    Ptr<CoreGraphics::GrayScaleTexture> gray = Load<CoreGraphics::GrayScaleTexture>("tex:photo_grayscale.jpg", true);
    EXPECT_EQ(gray->GetLoader().Cast<CoreGraphics::StreamTextureLoader>()->IsGrayScale(), true);
    std::vector<int> red = Texel(gray.Cast<Direct3D9::D3D9Texture>(), 60, 40);
    EXPECT_EQ(red[0], red[1]);
    EXPECT_EQ(red[1], red[2]);
    // The red corner turns into 0.3 * 255, about 76, and the tolerance covers the JPEG's error in
    // the colours that went in.
    EXPECT_NEAR(red[2], 76, 4);
    EXPECT_EQ(Alpha(gray.Cast<Direct3D9::D3D9Texture>(), 20, 20), 0);
    // The gray class alone changes nothing. Without "_grayscale" in the id the red stays red.
    Ptr<CoreGraphics::GrayScaleTexture> colour = Load<CoreGraphics::GrayScaleTexture>("tex:photo.jpg");
    EXPECT_NEAR(Texel(colour.Cast<Direct3D9::D3D9Texture>(), 60, 40)[2], 255, 8);
}

TEST_F(TextureTest, CubeMapFailsTheLoadNamingTheFile) {
    Put("export_win32/textures/cube.dds", TestSupport::ReadFixture("platform_gfx/cube.dds"));
    Ptr<CoreGraphics::Texture> texture = CoreGraphics::Texture::Create();
    texture->SetResourceId("tex:cube.dds");
    texture->SetLoader(CoreGraphics::StreamTextureLoader::Create());
    // The load comes back as Failed and the process goes on, with one report from the loader that
    // gives the reason and one that names the resource.
    EXPECT_EQ(texture->Load(), Resource::Failed);
    EXPECT_EQ(texture->GetD3D9Texture(), nullptr);
    EXPECT_NE(_reports.Printed().find("'tex:cube.dds' is a cube or volume texture"), std::string::npos);
    EXPECT_NE(_reports.Printed().find("Failed to load resource 'tex:cube.dds'!"), std::string::npos);
    texture->SetLoader(nullptr);
}

// A texture load that stops the program, for each case of a table.
class TextureDeathTest : public TextureTest {
protected:
    struct Case {
        const char* id;
        bool async;
        const char* message;
    };
    // The array's length is deduced, so a table can grow without a count to keep in step.
    template <size_t N> void ExpectEachLoadEnds(const Case (&cases)[N]) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.id) + (c.async ? " async" : ""));
            // Each load runs in a child process that must exit with code 3 and print text matching
            // the message, a regular expression. The test process goes on unchanged to the next
            // case. LoadUntilDone is used because an async load is not finished by its first Load
            // call.
            EXPECT_EXIT(
                {
                    Ptr<Resource> texture = CoreGraphics::Texture::Create();
                    texture->SetResourceId(c.id);
                    texture->SetLoader(CoreGraphics::StreamTextureLoader::Create());
                    texture->SetAsyncEnabled(c.async);
                    LoadUntilDone(texture);
                },
                testing::ExitedWithCode(3), c.message);
        }
    }
};

TEST_F(TextureDeathTest, UndecodableImagesAreFatalNamingTheFile) {
    struct Case { const char* file; const char* message; };
    const Case cases[] = {
        {"damaged.jpg", "D3D9StreamTextureLoader: .*'tex:damaged.jpg'!"},
        {"rgba.png", "D3D9StreamGrayTextureLoader: failed to obtain image info from file 'tex:junk.jpg'!"},
    };
    PutTexture("damaged.jpg", "damaged.jpg");
    Put("export_win32/textures/junk.jpg", "not an image");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The second case asks for a "_grayscale" id, and the gray loader reads the stem's file,
        // so the message names tex:junk.jpg and not the id that was set.
        std::string id = std::string(c.file) == "damaged.jpg" ? "tex:damaged.jpg" : "tex:junk_grayscale.jpg";
        EXPECT_EXIT(
            {
                Ptr<Resource> texture = CoreGraphics::Texture::Create();
                texture->SetResourceId(id.c_str());
                texture->SetLoader(Ptr<Direct3D9::D3D9StreamTextureLoader>(
                    std::string(c.file) == "damaged.jpg"
                        ? Direct3D9::D3D9StreamTextureLoader::Create()
                        : static_cast<Direct3D9::D3D9StreamTextureLoader*>(Direct3D9::D3D9StreamGrayTextureLoader::Create())));
                texture->Load();
            },
            testing::ExitedWithCode(3), c.message);
    }
}

// Every texture is named by the shipped data: a file that is missing or cut
// short stops the game naming it and the reason, loaded at once or through
// the IO thread, where a grey picture or the last frame would show before.
TEST_F(TextureDeathTest, MissingOrCutFilesAreFatalNamingTheFileAndReason) {
    // The messages are patterns: \\( and \\) match real brackets, and .* stands for the folder in
    // front of the file, which belongs to the test's sandbox. The id in quotes is the file that
    // was read, so the gray case names absent.jpg without its suffix.
    const Case cases[] = {
        {"tex:absent.jpg", false, "can't open file 'tex:absent.jpg' \\(.*textures/absent.jpg: no such file\\)!"},
        {"tex:absent.jpg", true, "can't open file 'tex:absent.jpg' \\(.*textures/absent.jpg: no such file\\)!"},
        {"tex:absent_grayscale.jpg", true, "Gray.*can't open file 'tex:absent.jpg' \\(.*: no such file\\)!"},
        {"tex:cut.jpg", false, "failed for file 'tex:cut.jpg'! \\(.*textures/cut.jpg: Premature end of JPEG file\\)"},
        {"tex:cut.jpg", true, "failed for file 'tex:cut.jpg'! \\(.*textures/cut.jpg: Premature end of JPEG file\\)"},
    };
    const std::string photo = Fixture("photo.jpg");
    // A third of the file still opens as a JPEG, so the failure comes from the decoder running out
    // of data and not from opening the file.
    Put("export_win32/textures/cut.jpg", photo.substr(0, photo.size() / 3));
    ExpectEachLoadEnds(cases);
}

// A mask beside its picture is part of the shipped data: one that is there
// but cannot be decoded stops the game naming it and why, loaded at once or
// through the IO thread, where the picture would show without its shape.
TEST_F(TextureDeathTest, AMaskThatCannotBeDecodedIsFatalNamingIt) {
    const Case cases[] = {
        {"tex:noise.jpg", false, "D3D9StreamGrayTextureLoader: can't read the alpha mask of 'tex:noise.jpg' "
                                 "\\(.*textures/noise.png: not a PNG file\\)!"},
        {"tex:noise.jpg", true, "can't read the alpha mask of 'tex:noise.jpg' \\(.*textures/noise.png: not a PNG file\\)!"},
        {"tex:noise_grayscale.jpg", true, "D3D9StreamGrayTextureLoader: can't read the alpha mask of 'tex:noise.jpg' "
                                          "\\(.*textures/noise.png: not a PNG file\\)!"},
        {"tex:empty.jpg", false, "can't read the alpha mask of 'tex:empty.jpg' \\(.*textures/empty.png: the file is empty\\)!"},
        {"tex:cut.jpg", false, "can't read the alpha mask of 'tex:cut.jpg' \\(.*textures/cut.png: .+\\)!"},
    };
    std::string noise(300, '\0');
    for (size_t i = 0; i < noise.size(); ++i) {
        // A fixed pattern, the same on every run. The cast keeps the low eight bits, so the bytes
        // begin 7, 158, 53 (from 309), which is not how a PNG starts.
        noise[i] = static_cast<char>(i * 151 + 7);
    }
    const std::string mask = Fixture("photo.png");
    for (const char* stem : {"noise", "empty", "cut"}) {
        // The picture beside each bad mask is a good one, so the mask alone can be what ends the
        // load.
        PutTexture("photo.jpg", std::string(stem) + ".jpg");
    }
    Put("export_win32/textures/noise.png", noise);
    // An empty mask file counts as present and is fatal, unlike having no mask at all, which
    // leaves the picture opaque.
    Put("export_win32/textures/empty.png", "");
    Put("export_win32/textures/cut.png", mask.substr(0, mask.size() / 2));
    ExpectEachLoadEnds(cases);
}

} // namespace
