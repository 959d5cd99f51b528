#pragma once

#include <SDL.h>
#include <epoxy/gl.h>

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/gfx/Device.h"
#include "platform/gfx/EffectDescription.h"
#include "platform/gfx/Ref.h"
#include "platform/gfx/VertexDeclaration.h"
#include "platform/gfx/sdl/GlContextToken.h"
#include "platform/gfx/sdl/GlStorageMaker.h"

namespace Platform::Gfx {

class GlSurface;
class GlTexture;
class GlVertexBuffer;

// The device over OpenGL 3.3 core on an SDL window. The back buffer is an
// RGBA8 framebuffer of the back-buffer size, stored top row first like
// Direct3D's; Present copies it (flipped) to the window and it keeps the last
// frame. Geometry is drawn as Direct3D 9 would: the vertex stage adds back the
// half pixel by which Direct3D's pixel centres differ from GL's, so texels
// map one to one. There is no depth test. Main thread only.
class GlDevice : public Device {
public:
    // The context is made current on the window; false with a reason in error.
    static Result Create(SDL_Window* window, const PresentParameters& parameters, GlDevice** device, std::string& error);
    ~GlDevice() override;
    // True when a live device draws into the window: the window is then only
    // hidden, and destroyed with the device, whose context needs it to release
    // its objects (a window closed by the player goes before the device).
    static bool DeferWindowDestroy(SDL_Window* window);

    Result TestCooperativeLevel() override { return Results::Ok; }
    Result Reset(PresentParameters& parameters) override;
    Result Present() override;
    Result GetDeviceCaps(Caps& caps) override;
    Result GetBackBuffer(uint32_t swapChain, uint32_t index, BackBufferType type, Surface** surface) override;
    Result BeginScene() override;
    Result EndScene() override;
    Result Clear(uint32_t count, const Rect* rects, uint32_t flags, uint32_t color, float z, uint32_t stencil) override;
    Result SetViewport(const Viewport& viewport) override;
    Result GetViewport(Viewport& viewport) override;
    Result SetRenderState(uint32_t state, uint32_t value) override;
    Result GetRenderState(uint32_t state, uint32_t& value) override;
    Result SetSamplerState(uint32_t sampler, uint32_t state, uint32_t value) override;
    Result SetRenderTarget(uint32_t index, Surface* surface) override;
    Result SetDepthStencilSurface(Surface* surface) override { return Results::Ok; }
    Result StretchRect(Surface* source, const Rect* sourceRect, Surface* dest, const Rect* destRect, TextureFilter filter) override;
    Result CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format, Pool pool,
                         Texture** texture) override;
    Result CreateVertexBuffer(uint32_t lengthBytes, uint32_t usage, uint32_t fvf, Pool pool, VertexBuffer** buffer) override;
    Result CreateVertexDeclaration(const VertexElement* elements, VertexDeclaration** declaration) override;
    Result CreateQuery(QueryType type, Query** query) override;
    Result SetStreamSource(uint32_t stream, VertexBuffer* buffer, uint32_t offsetBytes, uint32_t strideBytes) override;
    Result SetVertexDeclaration(VertexDeclaration* declaration) override;
    Result SetIndices(IndexBuffer* indices) override { return indices ? Results::InvalidCall : Results::Ok; }
    Result SetTexture(uint32_t stage, BaseTexture* texture) override;
    Result SetVertexShader(const void* shader) override;
    Result SetPixelShader(const void* shader) override;
    Result DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount) override;
    Result DrawIndexedPrimitive(PrimitiveType type, int32_t baseVertex, uint32_t minIndex, uint32_t numVertices, uint32_t startIndex,
                                uint32_t primitiveCount) override;
    Result CreateEffect(std::shared_ptr<const EffectDescription> description, EffectPool* pool, Effect** effect) override;
    Result CreateFont(const FontDesc& desc, Font** font) override;
    Result CreateSprite(Sprite** sprite) override;
    std::string GetNotice() override { return _notice; }

    // For the effects: the built-in program a pass names.
    void SelectProgram(const std::string& name);
    // For surfaces: reads a rectangle of a render target, top row first.
    Result ReadPixels(GlSurface* surface, const Rect& rect, uint8_t* out, uint32_t pitch);
    // For textures: the GL texture of a released one, whose storage of level
    // 0 the next texture of that size takes (making storage anew costs the
    // driver clearing and faulting it in); the oldest go when the kept ones
    // pass kKeptStorageBytes.
    void KeepTextureStorage(GLuint name, uint32_t width, uint32_t height);
    static constexpr uint64_t kKeptStorageBytes = 64ull << 20;
    // For textures brought to GL ahead of their first draw: new storage of a
    // picture at least this big is made on a thread of its own, while the
    // main thread goes on with its frames. False when it is not (smaller, or
    // no such thread): the first upload then makes it.
    bool AskTextureStorage(GLuint name, uint32_t width, uint32_t height);
    static constexpr uint64_t kStorageElsewhereBytes = 1ull << 20;
    // Whether storage asked for that name is no longer being made.
    bool TextureStorageDone(GLuint name);
    // Returns once storage asked for that name is made; false when it was not.
    bool AwaitTextureStorage(GLuint name);

private:
    enum Program { Textured = 0, Colour = 1, ProgramCount = 2 };
    struct Stream {
        Ref<GlVertexBuffer> buffer;
        uint32_t offset = 0;
        uint32_t stride = 0;
        // The buffer's base offset the attributes were last set up with.
        uint32_t base = 0;
    };

    static Program ProgramOf(const std::string& name);
    GlDevice(SDL_Window* window, SDL_GLContext context, const PresentParameters& parameters);
    bool Initialise(std::string& error);
    void MakeBackBuffer();
    void ResetState();
    // Has GL take the window's size now, as the frame begins, and notes the
    // size it took as the one the window shows.
    void TakeWindowSize();
    static constexpr int kSizeRounds = 4;
    // Clears nothing on the window (every channel masked): a use of it all
    // the same, the first since the swap, at which a software GL takes the
    // window's size from the server.
    void ClearNothingOnWindow();
    // Has GL take the window's size from the server again, even without a
    // swap since it last took one.
    void FollowWindowSize();
    void BindFramebufferOf(GlSurface* surface, GLenum target, GLuint scratch);
    void PrepareDraw(uint32_t startVertex, uint32_t vertexCount);
    // A kept texture of that size, or 0.
    GLuint TakeTextureStorage(uint32_t width, uint32_t height);
    GLuint SamplerFor(uint32_t stage);
    GLuint SamplerWith(uint32_t minFilter, uint32_t magFilter, uint32_t addressU, uint32_t addressV);
    void ApplyBlend(bool enabled, uint32_t source, uint32_t destination);
    // What of a pass the software driver builds a fragment's code for.
    struct PassState {
        Program program = Textured;
        EffectBlend blend = EffectBlend::None;
        bool sampled = false;
        uint32_t filter = 0;
        uint32_t address = 0;
        uint32_t Key() const {
            return program | static_cast<uint32_t>(blend) << 4 | (filter & 0xFF) << 8 | (address & 0xFF) << 16 |
                   uint32_t{sampled} << 24;
        }
    };
    // A driver builds the code of a fragment for each state and texture
    // shape at its first draw, tens of milliseconds on the main thread in the
    // middle of a frame with a software one. An effect's passes name their
    // states when it is made, so their code is built then, by draws that fill
    // scratch pixels; and again for copies of the screen when a reset gives
    // the back buffer another shape. One draw for each state and shape, but
    // kFillsAhead from kPlaces places under Mesa's llvmpipe (measured with
    // Mesa 22.3), which builds more of a state's code once a few draws have
    // filled pixels from vertices at different places of a buffer, as the UI
    // renderer's do, moving through the copies of its store: the start-up
    // picture's fifth frame spent 17-29 ms on it. Other drivers were not
    // measured, and for them the extra draws would be guesswork.
    void PrepareEffect(const EffectDescription& description);
    void PreparePasses(const std::vector<PassState>& passes);
    static constexpr uint32_t kFillsAhead = 6;
    static constexpr uint32_t kPlaces = 3;
    static constexpr uint32_t kPlaceBytes = 64u << 10;
    static constexpr GLsizei kScratchSide = 4;

    SDL_Window* _window;
    bool _destroyWindow = false;
    // Under a driver that shows nothing no one sees the window: the frame
    // stays in the back buffer, where screenshots read it.
    bool _windowUnseen = false;
    // The first frame was presented, and so the window shown.
    bool _framePresented = false;
    // Only on X does GL take the window's size as the frame begins.
    bool _windowOnX = false;
    // The size GL took for the window as the frame began, which the frame
    // is laid out for and copied at; -1 before the first frame.
    int _takenWidth = -1;
    int _takenHeight = -1;
    // A hidden window the context is made current on for a moment, so that
    // GL takes the main window's new size (FollowWindowSize).
    SDL_Window* _sizeProbe = nullptr;
    // The draws ahead of each state and shape, and the places of the buffer
    // they read their vertices from.
    uint32_t _fillsAhead = 1;
    uint32_t _placesAhead = 1;
    SDL_GLContext _context;
    GlContextTokenPtr _token;
    PresentParameters _parameters;
    uint32_t _width = 0;
    uint32_t _height = 0;
    GLuint _backFramebuffer = 0;
    GLuint _backColour = 0;
    GLuint _targetFramebuffer = 0;  // a texture level as render target
    GLuint _readFramebuffer = 0;
    GLuint _drawFramebuffer = 0;
    GLuint _vertexArray = 0;
    GLuint _white = 0;
    std::array<GLuint, ProgramCount> _programs{};
    std::array<GLint, ProgramCount> _halfPixelLocations{};
    Program _program = Textured;
    Program _selected = Textured;  // the program an effect chose, or the device's own
    Ref<GlSurface> _backBuffer;
    Ref<GlSurface> _renderTarget;
    Viewport _viewport;
    std::array<uint32_t, RenderState::Count> _renderStates{};
    std::array<std::array<uint32_t, SamplerState::Count>, 8> _samplerStates{};
    std::array<Ref<BaseTexture>, 8> _textures;
    std::map<uint32_t, GLuint> _samplers;
    // Every pass state met, and those drawn ahead for a shape of the screen.
    std::map<uint32_t, PassState> _passStates;
    std::set<uint64_t> _preparedPasses;
    struct KeptStorage {
        GLuint name;
        uint32_t width;
        uint32_t height;
    };
    // Oldest first.
    std::vector<KeptStorage> _keptStorage;
    uint64_t _keptBytes = 0;
    std::unique_ptr<GlStorageMaker> _storageMaker;
    std::string _notice;
    std::array<Stream, 2> _streams;
    Ref<VertexDeclaration> _declaration;
    bool _attributesDirty = true;
    uint32_t _swapInterval = 0xFFFFFFFFu;
};

} // namespace Platform::Gfx
