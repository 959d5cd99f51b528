#pragma once

#include <cstdint>
#include <string>

// Values and records of the drawing calls. Numbers are those of Direct3D 9,
// so that the engine's conversions and the codes it prints keep their meaning.
namespace Platform::Gfx {

constexpr uint32_t MakeFourCC(char a, char b, char c, char d) {
    return static_cast<uint32_t>(static_cast<uint8_t>(a)) |
           (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8) |
           (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24);
}

enum class Format : uint32_t {
    Unknown = 0,
    R8G8B8 = 20,
    A8R8G8B8 = 21,
    X8R8G8B8 = 22,
    R5G6B5 = 23,
    X1R5G5B5 = 24,
    A1R5G5B5 = 25,
    A4R4G4B4 = 26,
    A8 = 28,
    X4R4G4B4 = 30,
    A8B8G8R8 = 32,
    X8B8G8R8 = 33,
    G16R16 = 34,
    A2R10G10B10 = 35,
    L8 = 50,
    A8L8 = 51,
    D16 = 80,
    D24X8 = 77,
    D24S8 = 75,
    R16F = 111,
    G16R16F = 112,
    A16B16G16R16F = 113,
    R32F = 114,
    G32R32F = 115,
    A32B32G32R32F = 116,
    Dxt1 = MakeFourCC('D', 'X', 'T', '1'),
    Dxt3 = MakeFourCC('D', 'X', 'T', '3'),
    Dxt5 = MakeFourCC('D', 'X', 'T', '5'),
};

enum class DeviceType : uint32_t { Hal = 1, Reference = 2, Software = 3 };
enum class Pool : uint32_t { Default = 0, Managed = 1, SystemMemory = 2, Scratch = 3 };
enum class ResourceType : uint32_t { Surface = 1, Volume = 2, Texture = 3, VolumeTexture = 4, CubeTexture = 5, VertexBuffer = 6 };
enum class PrimitiveType : uint32_t { PointList = 1, LineList = 2, LineStrip = 3, TriangleList = 4, TriangleStrip = 5, TriangleFan = 6 };
enum class MultiSampleType : uint32_t { None = 0 };
enum class QueryType : uint32_t { Event = 8 };
enum class BackBufferType : uint32_t { Mono = 0 };
enum class TextureFilter : uint32_t { None = 0, Point = 1, Linear = 2 };
enum class ImageFileFormat : uint32_t { Bmp = 0, Jpg = 1, Tga = 2, Png = 3, Dds = 4 };

namespace Usage {
constexpr uint32_t RenderTarget = 0x1;
constexpr uint32_t DepthStencil = 0x2;
constexpr uint32_t WriteOnly = 0x8;
constexpr uint32_t Dynamic = 0x200;
} // namespace Usage

namespace LockFlags {
constexpr uint32_t ReadOnly = 0x10;
constexpr uint32_t NoSysLock = 0x800;
constexpr uint32_t NoOverwrite = 0x1000;
constexpr uint32_t Discard = 0x2000;
} // namespace LockFlags

namespace ClearFlags {
constexpr uint32_t Target = 0x1;
constexpr uint32_t ZBuffer = 0x2;
constexpr uint32_t Stencil = 0x4;
} // namespace ClearFlags

namespace CreateFlags {
constexpr uint32_t Multithreaded = 0x4;
constexpr uint32_t SoftwareVertexProcessing = 0x20;
constexpr uint32_t HardwareVertexProcessing = 0x40;
} // namespace CreateFlags

namespace PresentInterval {
constexpr uint32_t Default = 0;
constexpr uint32_t One = 1;
constexpr uint32_t Immediate = 0x80000000u;
} // namespace PresentInterval

enum class SwapEffect : uint32_t { Discard = 1, Flip = 2, Copy = 3 };

// The render states the layer acts on; the others are kept and ignored.
namespace RenderState {
constexpr uint32_t ZEnable = 7;
constexpr uint32_t ZWriteEnable = 14;
constexpr uint32_t SrcBlend = 19;
constexpr uint32_t DestBlend = 20;
constexpr uint32_t CullMode = 22;
constexpr uint32_t DitherEnable = 26;
constexpr uint32_t AlphaBlendEnable = 27;
constexpr uint32_t Lighting = 137;
constexpr uint32_t Count = 256;
} // namespace RenderState

namespace Blend {
constexpr uint32_t Zero = 1;
constexpr uint32_t One = 2;
constexpr uint32_t SrcAlpha = 5;
constexpr uint32_t InvSrcAlpha = 6;
} // namespace Blend

namespace Cull {
constexpr uint32_t None = 1;
constexpr uint32_t Clockwise = 2;
constexpr uint32_t CounterClockwise = 3;
} // namespace Cull

namespace SamplerState {
constexpr uint32_t AddressU = 1;
constexpr uint32_t AddressV = 2;
constexpr uint32_t MagFilter = 5;
constexpr uint32_t MinFilter = 6;
constexpr uint32_t Count = 14;
} // namespace SamplerState

namespace TextureAddress {
constexpr uint32_t Wrap = 1;
constexpr uint32_t Mirror = 2;
constexpr uint32_t Clamp = 3;
} // namespace TextureAddress

// Vertex declaration element types and usages.
namespace DeclType {
constexpr uint8_t Float1 = 0;
constexpr uint8_t Float2 = 1;
constexpr uint8_t Float3 = 2;
constexpr uint8_t Float4 = 3;
constexpr uint8_t Color = 4;
constexpr uint8_t UByte4 = 5;
constexpr uint8_t Short2 = 6;
constexpr uint8_t Short4 = 7;
constexpr uint8_t UByte4N = 8;
constexpr uint8_t Short2N = 9;
constexpr uint8_t Short4N = 10;
constexpr uint8_t Float16x2 = 15;
constexpr uint8_t Float16x4 = 16;
constexpr uint8_t Unused = 17;
} // namespace DeclType

namespace DeclUsage {
constexpr uint8_t Position = 0;
constexpr uint8_t BlendWeight = 1;
constexpr uint8_t BlendIndices = 2;
constexpr uint8_t Normal = 3;
constexpr uint8_t TexCoord = 5;
constexpr uint8_t Tangent = 6;
constexpr uint8_t Binormal = 7;
constexpr uint8_t Color = 10;
} // namespace DeclUsage

struct VertexElement {
    uint16_t stream = 0;
    uint16_t offset = 0;
    uint8_t type = DeclType::Float1;
    uint8_t method = 0;
    uint8_t usage = DeclUsage::Position;
    uint8_t usageIndex = 0;
};

// The element that closes a declaration list.
constexpr VertexElement kDeclEnd = {0xFF, 0, DeclType::Unused, 0, 0, 0};
inline bool IsDeclEnd(const VertexElement& e) { return e.stream == 0xFF && e.type == DeclType::Unused; }
// Bytes of one element of the given type; 0 for a type the layer cannot draw.
int DeclTypeSize(uint8_t type);

struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool operator==(const Rect&) const = default;
};

struct DisplayMode {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t refreshRate = 0;
    Format format = Format::Unknown;
    bool operator==(const DisplayMode&) const = default;
};

struct PresentParameters {
    uint32_t backBufferWidth = 0;
    uint32_t backBufferHeight = 0;
    Format backBufferFormat = Format::Unknown;
    uint32_t backBufferCount = 0;
    MultiSampleType multiSampleType = MultiSampleType::None;
    uint32_t multiSampleQuality = 0;
    SwapEffect swapEffect = SwapEffect::Discard;
    void* deviceWindow = nullptr;  // a WindowHandle
    bool windowed = true;
    bool enableAutoDepthStencil = false;
    Format autoDepthStencilFormat = Format::Unknown;
    uint32_t flags = 0;
    uint32_t fullScreenRefreshRate = 0;
    uint32_t presentationInterval = PresentInterval::Default;
};

struct Caps {
    DeviceType deviceType = DeviceType::Hal;
    uint32_t adapterOrdinal = 0;
    uint32_t maxTextureWidth = 0;
    uint32_t maxTextureHeight = 0;
    uint32_t maxStreams = 0;
    uint32_t maxPrimitiveCount = 0;
    uint32_t maxVertexIndex = 0;
    uint32_t maxSimultaneousTextures = 0;
    uint32_t vertexShaderVersion = 0;
    uint32_t pixelShaderVersion = 0;
};

struct SurfaceDesc {
    Format format = Format::Unknown;
    ResourceType type = ResourceType::Surface;
    uint32_t usage = 0;
    Pool pool = Pool::Default;
    MultiSampleType multiSampleType = MultiSampleType::None;
    uint32_t multiSampleQuality = 0;
    uint32_t width = 0;
    uint32_t height = 0;
};

struct VertexBufferDesc {
    uint32_t usage = 0;
    Pool pool = Pool::Default;
    uint32_t sizeBytes = 0;
    uint32_t fvf = 0;
};

struct LockedRect {
    int32_t pitch = 0;
    void* bits = nullptr;
};

struct Viewport {
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    float minZ = 0.0f;
    float maxZ = 1.0f;
    bool operator==(const Viewport&) const = default;
};

struct ImageInfo {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t depth = 0;
    uint32_t mipLevels = 0;
    Format format = Format::Unknown;
    ResourceType resourceType = ResourceType::Texture;
    ImageFileFormat imageFileFormat = ImageFileFormat::Bmp;
};

// Sizes the image helpers read as "take it from the file".
constexpr uint32_t kDefaultSize = 0xFFFFFFFFu;
constexpr uint32_t kDefaultNonPow2 = 0xFFFFFFFEu;

// Bytes per pixel of the formats the layer keeps in memory; 0 for others.
int BytesPerPixel(Format format);

// The smallest power of two at or above the value (1 for 0).
uint32_t NextPowerOfTwo(uint32_t value);

// A level count of 0 means a full chain down to 1 x 1.
uint32_t FullMipChainLength(uint32_t width, uint32_t height);

const char* FormatName(Format format);

// A 0xAARRGGBB colour from channels 0 to 1, each times 255 truncated toward
// zero, as Direct3D's colour-value conversion does (0.5 gives 127, not 128).
uint32_t ColorValue(float red, float green, float blue, float alpha);

} // namespace Platform::Gfx
