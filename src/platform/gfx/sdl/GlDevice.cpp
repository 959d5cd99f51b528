/*
 * Draws Direct3D 9 style calls with an OpenGL 3.3 core context. Setters mostly just record state;
 * DrawPrimitive checks the draw against the buffers, and PrepareDraw then turns the recorded state
 * into GL calls. Pictures are drawn into a back buffer texture stored top row first, which Present
 * copies flipped to the window. BeginScene takes the window's size for that copy. Effects have
 * their passes drawn once into a scratch target beforehand. Objects made here share a token that
 * tells them whether the context still exists, so the destructor's order matters.
 */
#include "platform/gfx/sdl/GlDevice.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gfx/EffectDescription.h"
#include "platform/gfx/sdl/GlEffect.h"
#include "platform/gfx/sdl/GlQuery.h"
#include "platform/gfx/sdl/GlSurface.h"
#include "platform/gfx/sdl/GlTexture.h"
#include "platform/gfx/sdl/GlVertexBuffer.h"
#include "platform/gfx/sdl/NullDebugText.h"
#include "platform/gfx/sdl/SdlBackend.h"
#include "platform/gfx/sdl/SdlServerSize.h"
#include "platform/gfx/sdl/SdlWindowSystem.h"

namespace Platform::Gfx {

namespace {

// These three must match the layout locations written in kVertexSource.
constexpr GLuint kPositionLocation = 0;
constexpr GLuint kColourLocation = 1;
constexpr GLuint kTexCoordLocation = 2;
// Both reported in the caps and enforced by DrawPrimitive. Even at three vertices for each
// primitive the count stays at 3145725, far inside 32 bits.
constexpr uint32_t kMaxPrimitiveCount = 0xFFFFF;

// Two triangles over the whole viewport, as the UI renderer writes a quad.
constexpr float kQuad[6][9] = {{-1, 1, 0, 1, 1, 1, 1, 0, 0}, {-1, -1, 0, 1, 1, 1, 1, 0, 1}, {1, 1, 0, 1, 1, 1, 1, 1, 0},
                               {-1, -1, 0, 1, 1, 1, 1, 0, 1}, {1, -1, 0, 1, 1, 1, 1, 1, 1}, {1, 1, 0, 1, 1, 1, 1, 1, 0}};

// Clip space is two units wide, so half a pixel is one over the viewport's size: in a viewport 800
// wide halfPixel.x is 1/800. The offsets are multiplied by w because GL divides by w afterwards.
// For depth, z of 0 becomes -w and z of w stays w.
const char* kVertexSource = R"(#version 330 core
layout(location = 0) in vec4 position;
layout(location = 1) in vec4 colour;
layout(location = 2) in vec2 texCoord;
uniform vec2 halfPixel;
out vec4 vertexColour;
out vec2 vertexTexCoord;
void main() {
    // Direct3D 9 puts pixel centres half a pixel left of and above GL's; the
    // vertex data makes up for that, so add the half pixel back.
    vec4 p = position;
    p.x += halfPixel.x * p.w;
    p.y -= halfPixel.y * p.w;
    // Rows are stored top first, as in Direct3D: y is flipped. Direct3D
    // clips depth outside 0..w, GL outside -w..w: map the one onto the other
    // so that the same vertices are dropped.
    gl_Position = vec4(p.x, -p.y, 2.0 * p.z - p.w, p.w);
    vertexColour = colour;
    vertexTexCoord = texCoord;
}
)";

// The texture is multiplied by the vertex colour, so a white texture gives the plain colour and a
// white vertex the plain texture. PrepareDraw relies on both when one of them is missing.
const char* kTexturedSource = R"(#version 330 core
in vec4 vertexColour;
in vec2 vertexTexCoord;
uniform sampler2D diffuse;
out vec4 fragmentColour;
void main() {
    fragmentColour = texture(diffuse, vertexTexCoord) * vertexColour;
}
)";

const char* kColourSource = R"(#version 330 core
in vec4 vertexColour;
in vec2 vertexTexCoord;
out vec4 fragmentColour;
void main() {
    fragmentColour = vertexColour;
}
)";

// Gives 0 on failure with the driver's log in error, and leaves no shader object behind. On
// success the caller owns the shader.
GLuint Compile(GLenum kind, const char* source, std::string& error) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // Zeroed and filled one byte short, so the text is terminated even when the driver writes
        // nothing.
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof(log) - 1, nullptr, log);
        error = std::string("shader compilation failed: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Builds a program from the shared vertex shader and the given fragment shader. Gives 0 with error
// set when any step fails; the caller owns the program otherwise.
GLuint Link(const char* fragmentSource, std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, kVertexSource, error);
    GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragmentSource, error) : 0;
    if (!vs || !fs) {
        // Only the vertex shader can exist here: the fragment shader is 0 whenever this branch is
        // taken.
        if (vs) glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // GL keeps an attached shader until its program goes, so marking both for deletion now frees
    // them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof(log) - 1, nullptr, log);
        error = std::string("program link failed: ") + log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// Turns a Direct3D blend factor into GL's. A value not listed counts as one, so a draw still gets
// a valid factor.
GLenum BlendFactor(uint32_t blend) {
    switch (blend) {
    case Blend::Zero: return GL_ZERO;
    case Blend::One: return GL_ONE;
    case 3: return GL_SRC_COLOR;
    case 4: return GL_ONE_MINUS_SRC_COLOR;
    case Blend::SrcAlpha: return GL_SRC_ALPHA;
    case Blend::InvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case 7: return GL_DST_ALPHA;
    case 8: return GL_ONE_MINUS_DST_ALPHA;
    case 9: return GL_DST_COLOR;
    case 10: return GL_ONE_MINUS_DST_COLOR;
    default: return GL_ONE;
    }
}

GLenum Mode(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::PointList: return GL_POINTS;
    case PrimitiveType::LineList: return GL_LINES;
    case PrimitiveType::LineStrip: return GL_LINE_STRIP;
    case PrimitiveType::TriangleList: return GL_TRIANGLES;
    case PrimitiveType::TriangleStrip: return GL_TRIANGLE_STRIP;
    case PrimitiveType::TriangleFan: return GL_TRIANGLE_FAN;
    }
    // Reached only by a value outside the enumeration.
    return GL_TRIANGLES;
}

GLenum Wrap(uint32_t address) {
    switch (address) {
    case TextureAddress::Clamp: return GL_CLAMP_TO_EDGE;
    case TextureAddress::Mirror: return GL_MIRRORED_REPEAT;
    // Address modes other than clamp and mirror repeat the texture.
    default: return GL_REPEAT;
    }
}

// Size, type and normalisation of a declaration element type in GL terms.
bool AttributeFormat(uint8_t type, GLint& size, GLenum& glType, GLboolean& normalised) {
    normalised = GL_FALSE;
    switch (type) {
    case DeclType::Float1: size = 1; glType = GL_FLOAT; return true;
    case DeclType::Float2: size = 2; glType = GL_FLOAT; return true;
    case DeclType::Float3: size = 3; glType = GL_FLOAT; return true;
    case DeclType::Float4: size = 4; glType = GL_FLOAT; return true;
    // GL takes GL_BGRA in place of a component count to read the bytes in Direct3D's colour order;
    // it accepts this only for normalised data, so bytes 0 to 255 arrive as 0 to 1.
    case DeclType::Color: size = GL_BGRA; glType = GL_UNSIGNED_BYTE; normalised = GL_TRUE; return true;
    case DeclType::UByte4: size = 4; glType = GL_UNSIGNED_BYTE; return true;
    case DeclType::Short2: size = 2; glType = GL_SHORT; return true;
    case DeclType::Short4: size = 4; glType = GL_SHORT; return true;
    case DeclType::UByte4N: size = 4; glType = GL_UNSIGNED_BYTE; normalised = GL_TRUE; return true;
    case DeclType::Short2N: size = 2; glType = GL_SHORT; normalised = GL_TRUE; return true;
    case DeclType::Short4N: size = 4; glType = GL_SHORT; normalised = GL_TRUE; return true;
    case DeclType::Float16x2: size = 2; glType = GL_HALF_FLOAT; return true;
    case DeclType::Float16x4: size = 4; glType = GL_HALF_FLOAT; return true;
    default: return false;
    }
}

// The live devices, main thread only.
std::vector<GlDevice*>& GlDeviceLiveDevices() {
    // Local to the function so that the list exists from the first use, whatever order other
    // static objects are set up in.
    static std::vector<GlDevice*> devices;
    return devices;
}

std::string GlDeviceVersionNeeded(int offered) {
    // The version comes as ten times the major number plus the minor: 32 is written as 3.2.
    return "OpenGL 3.3 is needed, the driver offers " + std::to_string(offered / 10) + "." + std::to_string(offered % 10);
}

// The version of a plain context on the window, 0 when not even that can be
// made. A driver below 3.3 refuses the core context outright: only a context
// of its own choice tells the player which version it has.
int GlDeviceOfferedVersion(SDL_Window* window) {
    int major = 0;
    int minor = 0;
    int profile = 0;
    // These attributes are global to SDL and apply to the next context made, so they are read
    // first and put back at the end.
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, &minor);
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &profile);
    // Asking for 1.0 without a profile leaves the driver free to give the newest compatible
    // context it has.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, 0);
    SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext previous = SDL_GL_GetCurrentContext();
    int offered = 0;
    if (SDL_GLContext plain = SDL_GL_CreateContext(window)) {
        SDL_GL_MakeCurrent(window, plain);
        offered = epoxy_gl_version();
        // The earlier context is made current again before the trial one is deleted, so the caller
        // finds the thread as it left it.
        SDL_GL_MakeCurrent(previousWindow, previous);
        SDL_GL_DeleteContext(plain);
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, profile);
    return offered;
}

// Mesa's llvmpipe names itself so at the start of GL_RENDERER
// ("llvmpipe (LLVM 15.0.6, 256 bits)").
bool GlDeviceIsLlvmpipe(const char* renderer) {
    // Compares only the first 8 characters, the length of the name, as version details follow it.
    return renderer != nullptr && std::strncmp(renderer, "llvmpipe", 8) == 0;
}

} // namespace

// Called with a window that is to go away. When a live device still draws on it, the window is
// hidden now and destroyed by that device's destructor, and the answer is true. False means no
// device holds the window and nothing was done to it.
bool GlDevice::DeferWindowDestroy(SDL_Window* window) {
    for (GlDevice* device : GlDeviceLiveDevices()) {
        if (device->_window == window) {
            SDL_HideWindow(window);
            device->_destroyWindow = true;
            return true;
        }
    }
    return false;
}

// Makes the context, checks its version, then builds the device on it. On failure device stays
// null and error says why; on success the caller owns the device. A missing second context is no
// failure: the device then works without a storage maker and keeps a notice saying so.
Result GlDevice::Create(SDL_Window* window, const PresentParameters& parameters, GlDevice** device, std::string& error) {
    *device = nullptr;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        // Copied before the version probe, whose own SDL calls may replace the error text.
        const std::string why = SDL_GetError();
        const int offered = GlDeviceOfferedVersion(window);
        // The version is blamed only when it is known and too low: 21 gives the message about 2.1,
        // while 0 or 46 passes on SDL's own error.
        error = offered > 0 && offered < 33 ? GlDeviceVersionNeeded(offered)
                                            : "no OpenGL 3.3 core context on the window: " + why;
        return Results::NotAvailable;
    }
    SDL_GL_MakeCurrent(window, context);
    // Checked on the context itself as well, since being given one does not prove its version.
    if (epoxy_gl_version() < 33) {
        error = GlDeviceVersionNeeded(epoxy_gl_version());
        SDL_GL_DeleteContext(context);
        return Results::NotAvailable;
    }
    auto* d = new GlDevice(window, context, parameters);
    if (!d->Initialise(error)) {
        // Releasing the half-built device also deletes the context, which it took over in its
        // constructor.
        d->Release();
        return Results::NotAvailable;
    }
    std::string why = "a second context was not asked for";
    // The reason set above stands when no second context is wanted; otherwise the maker's creation
    // may fill in why it failed.
    if (!SdlBackend::OneContextOnly()) {
        d->_storageMaker = GlStorageMaker::Create(window, context, why);
    }
    if (!d->_storageMaker) {
        d->_notice = "OpenGL: big pictures get their storage on the main thread, in the frame that first sends them up (" +
                     why + ")";
    }
    *device = d;
    return Results::Ok;
}

// Only takes over the context and joins the live list, which DeferWindowDestroy searches. GL work
// that can fail is left to Initialise.
GlDevice::GlDevice(SDL_Window* window, SDL_GLContext context, const PresentParameters& parameters)
    : _window(window), _context(context), _token(std::make_shared<GlContextToken>()), _parameters(parameters) {
    GlDeviceLiveDevices().push_back(this);
}

// Tears down in a fixed order: bound objects first, while the context can still delete their
// names, then the device's own names, the storage maker, the token, the context and last the
// windows. GL ignores the name 0 in its delete calls, so names not yet made do no harm.
GlDevice::~GlDevice() {
    _textures = {};
    _streams = {};
    _declaration.Reset();
    _renderTarget.Reset();
    _backBuffer.Reset();
    for (auto& s : _samplers) {
        glDeleteSamplers(1, &s.second);
    }
    for (GLuint p : _programs) {
        if (p) glDeleteProgram(p);
    }
    GLuint framebuffers[] = {_backFramebuffer, _targetFramebuffer, _readFramebuffer, _drawFramebuffer};
    glDeleteFramebuffers(4, framebuffers);
    GLuint textures[] = {_backColour, _white};
    glDeleteTextures(2, textures);
    // Kept storage belongs to no texture any more, so the device has to delete it.
    for (const KeptStorage& kept : _keptStorage) {
        glDeleteTextures(1, &kept.name);
    }
    _keptStorage.clear();
    glDeleteVertexArrays(1, &_vertexArray);
    _storageMaker.reset();
    // Objects that outlive the device share this token and must see it cleared, or they would
    // delete names without a context.
    _token->alive = false;
    SDL_GL_DeleteContext(_context);
    std::vector<GlDevice*>& live = GlDeviceLiveDevices();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    if (_sizeProbe) {
        SDL_DestroyWindow(_sizeProbe);
    }
    // Carries out what DeferWindowDestroy put off. It waits until the context is deleted, because
    // the context was drawing on this window.
    if (_destroyWindow) {
        SDL_DestroyWindow(_window);
    }
}

// Does the GL set-up that can fail: programs, framebuffers, vertex array, white texture and back
// buffer. Returns false with error set, and expects the device's context to be current.
bool GlDevice::Initialise(std::string& error) {
    _windowUnseen = SdlWindowSystem::IsUnseenDriver(SDL_GetCurrentVideoDriver());
    _windowOnX = SdlServerSize::XWindowOf(_window) != 0;
    // On llvmpipe PreparePasses repeats each draw kFillsAhead times, spread over kPlaces buffer
    // places; with other drivers both numbers keep their starting values.
    if (GlDeviceIsLlvmpipe(reinterpret_cast<const char*>(glGetString(GL_RENDERER)))) {
        _fillsAhead = kFillsAhead;
        _placesAhead = kPlaces;
    }
    _programs[Textured] = Link(kTexturedSource, error);
    // Skipped after a failed first link, so error keeps the first message.
    _programs[Colour] = _programs[Textured] ? Link(kColourSource, error) : 0;
    if (!_programs[Textured] || !_programs[Colour]) {
        return false;
    }
    for (int i = 0; i < ProgramCount; ++i) {
        _halfPixelLocations[i] = glGetUniformLocation(_programs[i], "halfPixel");
        glUseProgram(_programs[i]);
        GLint diffuse = glGetUniformLocation(_programs[i], "diffuse");
        // The colour program has no such uniform and yields -1. The textured one reads unit 0, the
        // unit PrepareDraw binds.
        if (diffuse >= 0) glUniform1i(diffuse, 0);
    }
    glGenFramebuffers(1, &_backFramebuffer);
    glGenFramebuffers(1, &_targetFramebuffer);
    glGenFramebuffers(1, &_readFramebuffer);
    glGenFramebuffers(1, &_drawFramebuffer);
    glGenVertexArrays(1, &_vertexArray);
    // A core context draws only with a vertex array bound; this one holds the attribute set-up
    // between draws.
    glBindVertexArray(_vertexArray);
    // What an unbound texture samples: opaque white.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &_white);
    glBindTexture(GL_TEXTURE_2D, _white);
    glTexImage2D(GL_TEXTURE_2D, 0, GlTexture::kInternalFormat, 1, 1, 0, GL_BGRA, GL_UNSIGNED_BYTE, white);
    // Only level 0 exists, and this keeps GL from expecting smaller ones.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_DITHER);
    MakeBackBuffer();
    // MakeBackBuffer leaves the back framebuffer bound, so that is the one checked here.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error = "the back buffer framebuffer is incomplete";
        return false;
    }
    ResetState();
    return true;
}

// Makes the back buffer texture and surface for the size in _parameters, at creation and again at
// each reset. Sizes and formats left open are filled in and written back to _parameters, from
// where Reset hands them to its caller. The new back buffer becomes the render target with a
// viewport over all of it.
void GlDevice::MakeBackBuffer() {
    int w = static_cast<int>(_parameters.backBufferWidth);
    int h = static_cast<int>(_parameters.backBufferHeight);
    // One missing side is enough to take both from the window, so the two always belong together.
    if (w <= 0 || h <= 0) {
        SDL_GetWindowSize(_window, &w, &h);
    }
    // At least one pixel a side: a window of no size would otherwise ask for a texture without
    // storage.
    _width = static_cast<uint32_t>(std::max(w, 1));
    _height = static_cast<uint32_t>(std::max(h, 1));
    _parameters.backBufferWidth = _width;
    _parameters.backBufferHeight = _height;
    if (_parameters.backBufferFormat == Format::Unknown) {
        _parameters.backBufferFormat = Format::X8R8G8B8;
    }
    // On a reset the old colour texture goes, while the framebuffer is kept and gets the new
    // texture attached below.
    if (_backColour) {
        glDeleteTextures(1, &_backColour);
    }
    glGenTextures(1, &_backColour);
    glBindTexture(GL_TEXTURE_2D, _backColour);
    glTexImage2D(GL_TEXTURE_2D, 0, GlTexture::kInternalFormat, static_cast<GLsizei>(_width),
                 static_cast<GLsizei>(_height), 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, _backFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _backColour, 0);
    // The scissor test limits clears too, so it is turned off to reach the whole buffer.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    _backBuffer = Ref<GlSurface>::Adopt(new GlSurface(this, _token, _width, _height, _parameters.backBufferFormat));
    _renderTarget = _backBuffer;
    _viewport = {0, 0, _width, _height, 0.0f, 1.0f};
    // Immediate presents without waiting; any other interval, including longer ones, waits for one
    // refresh.
    uint32_t interval = _parameters.presentationInterval == PresentInterval::Immediate ? 0 : 1;
    if (interval != _swapInterval) {
        SDL_GL_SetSwapInterval(static_cast<int>(interval));  // a driver without vsync control simply keeps its own
        _swapInterval = interval;
    }
}

// Puts the recorded state back to its starting values and lets go of bound textures, buffers and
// declaration. No GL call is made here: PrepareDraw passes the values on with the next draw.
void GlDevice::ResetState() {
    _renderStates.fill(0);
    _renderStates[RenderState::ZEnable] = _parameters.enableAutoDepthStencil ? 1 : 0;
    _renderStates[RenderState::ZWriteEnable] = 1;
    _renderStates[RenderState::SrcBlend] = Blend::One;
    _renderStates[RenderState::DestBlend] = Blend::Zero;
    _renderStates[RenderState::CullMode] = Cull::CounterClockwise;
    _renderStates[RenderState::Lighting] = 1;
    for (auto& stage : _samplerStates) {
        stage.fill(0);
        stage[SamplerState::AddressU] = TextureAddress::Wrap;
        stage[SamplerState::AddressV] = TextureAddress::Wrap;
        stage[SamplerState::MagFilter] = static_cast<uint32_t>(TextureFilter::Point);
        stage[SamplerState::MinFilter] = static_cast<uint32_t>(TextureFilter::Point);
    }
    _textures = {};
    _streams = {};
    _declaration.Reset();
    _selected = Textured;
    // The streams and declaration are gone, so the vertex array's pointers must be set anew.
    _attributesDirty = true;
}

// Rebuilds the back buffer for new parameters and returns the sizes actually used through
// parameters. Full screen is refused before anything changes.
Result GlDevice::Reset(PresentParameters& parameters) {
    if (!parameters.windowed) {
        return Results::InvalidCall;
    }
    _parameters = parameters;
    MakeBackBuffer();
    // Copies of the screen may have taken another shape.
    std::vector<PassState> passes;
    for (const auto& entry : _passStates) {
        passes.push_back(entry.second);
    }
    // After MakeBackBuffer, since it goes by the new width and height; passes already drawn for
    // this shape of screen are skipped there.
    PreparePasses(passes);
    ResetState();
    parameters = _parameters;
    return Results::Ok;
}

// Copies the back buffer to the window, scaled when their sizes differ, and swaps. A window no one
// can see gets no copy but is still swapped.
Result GlDevice::Present() {
    if (!_windowUnseen) {
        // The software rasteriser makes this copy on the calling thread: a
        // third of a frame's CPU in a window no one sees.
        if (_takenWidth < 0) {
            TakeWindowSize();  // a frame presented without its scene
        }
        // At the size GL took for the window when the frame began: the size
        // the frame was laid out for.
        const int w = _takenWidth;
        const int h = _takenHeight;
        // The window is framebuffer 0 and the back buffer the source.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _backFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glDisable(GL_SCISSOR_TEST);
        bool sameSize = static_cast<uint32_t>(w) == _width && static_cast<uint32_t>(h) == _height;
        // The target's rows run from h down to 0, which turns the picture over: the back buffer
        // stores its top row first, while GL counts the window's rows from the bottom. With equal
        // sizes, nearest copies pixels unchanged.
        glBlitFramebuffer(0, 0, static_cast<GLint>(_width), static_cast<GLint>(_height), 0, h, w, 0, GL_COLOR_BUFFER_BIT,
                          sameSize ? GL_NEAREST : GL_LINEAR);
    }
    // The window is shown only when its first picture is already copied and about to be swapped
    // in.
    if (!_framePresented) {
        _framePresented = true;
        SdlWindowSystem::ShowWithFirstFrame(_window);
    }
    SDL_GL_SwapWindow(_window);
    // Nothing else uses the window until the next frame takes its size.
    glBindFramebuffer(GL_FRAMEBUFFER, _backFramebuffer);
    return Results::Ok;
}

void GlDevice::TakeWindowSize() {
    // A software GL (Mesa's on X) takes the window's size from the server
    // when it is made current on the window and at its first use of the
    // window after a swap, and keeps it until the next swap. Left to the
    // copy at the frame's end, a size the server applied meanwhile (a
    // window manager answering a switch late, at any moment) would get a
    // frame laid out for the size before: cut, or in a corner. Taken here,
    // right after the frame's messages told the size the window shows, GL
    // and the frame's layout agree, unless the server changed the size after
    // those messages: GL asks the server on the game's own connection, so
    // each configure event the server sent before its answer is queued by
    // the time GL has the size. Those are noted too, and a size that changed
    // is taken again; a manager that answers with several sizes gets a few
    // rounds, never a loop. Elsewhere (Wayland, where SDL sizes the surface
    // itself) there is nothing to take.
    int width = 0;
    int height = 0;
    SdlWindowSystem::GetShownSize(_window, width, height);
    if (!_windowOnX) {
        _takenWidth = width;
        _takenHeight = height;
        return;
    }
    // Each round makes GL take the size, then looks for a size noted since. It ends when nothing
    // new came, the size is the same as before, or after kSizeRounds rounds.
    for (int round = 1;; ++round) {
        if (width != _takenWidth || height != _takenHeight) {
            // No swap may have come since GL last took a size (a start in
            // full screen before the first frame, a second round): have it
            // ask the server again.
            FollowWindowSize();
            _takenWidth = width;
            _takenHeight = height;
        }
        // This is the use of the window that makes GL fix its size for the frame.
        ClearNothingOnWindow();
        if (round == kSizeRounds || !SdlWindowSystem::NoteShownSizesSincePump(_window)) {
            break;
        }
        SdlWindowSystem::GetShownSize(_window, width, height);
        if (width == _takenWidth && height == _takenHeight) {
            break;
        }
    }
    // The clear left the window bound, and drawing belongs in the back buffer.
    glBindFramebuffer(GL_FRAMEBUFFER, _backFramebuffer);
}

void GlDevice::ClearNothingOnWindow() {
    // A clear is a use as a read is; with every channel masked it writes
    // nothing: no wait for the rasteriser (on a hardware driver, the GPU),
    // no copy back, no work for the rasteriser's threads. Mesa 22.3's
    // llvmpipe draws a scissored clear of one pixel, which cost more than the
    // read, and a clear of the whole window woke its threads every frame.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glClear(GL_COLOR_BUFFER_BIT);
    // PrepareDraw does not set the mask, so leaving it off would make later draws write nothing.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void GlDevice::FollowWindowSize() {
    // Made current on the window anew from another surface, GL asks the
    // server for its size again; made current on the same window once
    // more, it would not.
    if (!_sizeProbe) {
        // Made on first need and kept until the destructor. It has to be an OpenGL window for the
        // context to be made current on it, and stays hidden.
        _sizeProbe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    }
    // When the probe is missing or refuses the context, the size is simply not asked for again.
    if (_sizeProbe && SDL_GL_MakeCurrent(_sizeProbe, _context) == 0) {
        SDL_GL_MakeCurrent(_window, _context);
    }
}

Result GlDevice::GetDeviceCaps(Caps& caps) {
    caps = Caps();
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    // Held to 8192 even where the driver allows more, the same limit CreateTexture enforces.
    caps.maxTextureWidth = caps.maxTextureHeight = static_cast<uint32_t>(std::min(maxSize, 8192));
    caps.maxStreams = 2;
    caps.maxPrimitiveCount = kMaxPrimitiveCount;
    caps.maxVertexIndex = 0xFFFFFF;
    caps.maxSimultaneousTextures = 8;
    caps.vertexShaderVersion = 0xFFFE0300;
    caps.pixelShaderVersion = 0xFFFF0300;
    return Results::Ok;
}

Result GlDevice::GetBackBuffer(uint32_t swapChain, uint32_t index, BackBufferType type, Surface** surface) {
    // There is a single swap chain with a single back buffer, so both numbers must be 0.
    if (!surface || swapChain != 0 || index != 0) {
        return Results::InvalidCall;
    }
    // The caller receives a reference of its own and has to release it.
    _backBuffer->AddRef();
    *surface = _backBuffer.Get();
    return Results::Ok;
}

// Fixes the window's size for the frame before anything is drawn; Present uses the same numbers at
// the end.
Result GlDevice::BeginScene() {
    if (!_windowUnseen) {
        TakeWindowSize();
    }
    return Results::Ok;
}

Result GlDevice::EndScene() {
    // Hands the frame's commands to the driver without waiting for them to finish.
    glFlush();
    return Results::Ok;
}

// Binds a framebuffer that draws to or reads from the surface. The back buffer has one of its own;
// a texture level is attached to the scratch framebuffer passed in, replacing what was attached
// before. A copy therefore needs different scratch framebuffers for its source and its target.
void GlDevice::BindFramebufferOf(GlSurface* surface, GLenum target, GLuint scratch) {
    if (surface->IsBackBuffer()) {
        glBindFramebuffer(target, _backFramebuffer);
        return;
    }
    glBindFramebuffer(target, scratch);
    glFramebufferTexture2D(target, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, surface->GetTexture()->GetName(),
                           static_cast<GLint>(surface->GetLevel()));
}

Result GlDevice::Clear(uint32_t count, const Rect* rects, uint32_t flags, uint32_t color, float z, uint32_t stencil) {
    // Only colour is cleared; a request for depth or stencil alone succeeds without doing
    // anything.
    if (!(flags & ClearFlags::Target)) {
        return Results::Ok;
    }
    BindFramebufferOf(_renderTarget.Get(), GL_FRAMEBUFFER, _targetFramebuffer);
    // Each channel is already a byte; GL turns c / 255 back into exactly c.
    glClearColor(((color >> 16) & 0xFF) / 255.0f, ((color >> 8) & 0xFF) / 255.0f, (color & 0xFF) / 255.0f, ((color >> 24) & 0xFF) / 255.0f);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_SCISSOR_TEST);
    // A clear reaches no further than the viewport, as in Direct3D. The scissor box needs no flip
    // because rows are stored top first.
    Rect viewport{static_cast<int32_t>(_viewport.x), static_cast<int32_t>(_viewport.y), static_cast<int32_t>(_viewport.x + _viewport.width),
                  static_cast<int32_t>(_viewport.y + _viewport.height)};
    auto clearRect = [](const Rect& r) {
        // An empty or inverted rectangle is skipped, since GL rejects a negative scissor size.
        if (r.right > r.left && r.bottom > r.top) {
            glScissor(r.left, r.top, r.Width(), r.Height());
            glClear(GL_COLOR_BUFFER_BIT);
        }
    };
    if (count == 0 || !rects) {
        clearRect(viewport);
    } else {
        for (uint32_t i = 0; i < count; ++i) {
            // Cut to the viewport: with a viewport from 0 to 800, a rectangle from 700 to 900
            // clears 700 to 800, and one from 900 on ends up inverted and is skipped.
            Rect r{std::max(rects[i].left, viewport.left), std::max(rects[i].top, viewport.top), std::min(rects[i].right, viewport.right),
                   std::min(rects[i].bottom, viewport.bottom)};
            clearRect(r);
        }
    }
    glDisable(GL_SCISSOR_TEST);
    return Results::Ok;
}

// Accepts only a viewport that has an area and lies within the current render target; otherwise
// the old one stays. PrepareDraw divides by its width and height, so neither may become 0.
Result GlDevice::SetViewport(const Viewport& viewport) {
    SurfaceDesc desc;
    _renderTarget->GetDesc(desc);
    // In 64 bits: a position near the top of the range must not wrap into the target.
    if (viewport.width == 0 || viewport.height == 0 || uint64_t{viewport.x} + viewport.width > desc.width ||
        uint64_t{viewport.y} + viewport.height > desc.height) {
        return Results::InvalidCall;
    }
    _viewport = viewport;
    return Results::Ok;
}

Result GlDevice::GetViewport(Viewport& viewport) {
    viewport = _viewport;
    return Results::Ok;
}

// Only records the value. PrepareDraw reads the blend and culling states; the others are kept just
// so that GetRenderState can give them back.
Result GlDevice::SetRenderState(uint32_t state, uint32_t value) {
    if (state >= _renderStates.size()) {
        return Results::InvalidCall;
    }
    _renderStates[state] = value;
    return Results::Ok;
}

Result GlDevice::GetRenderState(uint32_t state, uint32_t& value) {
    if (state >= _renderStates.size()) {
        return Results::InvalidCall;
    }
    value = _renderStates[state];
    return Results::Ok;
}

// Recorded for each stage and turned into a GL sampler at the draw, which uses stage 0 alone.
Result GlDevice::SetSamplerState(uint32_t sampler, uint32_t state, uint32_t value) {
    if (sampler >= _samplerStates.size() || state >= SamplerState::Count) {
        return Results::InvalidCall;
    }
    _samplerStates[sampler][state] = value;
    return Results::Ok;
}

Result GlDevice::SetRenderTarget(uint32_t index, Surface* surface) {
    if (index > 0) {
        // There is one render target, so unbinding slots 1 to 3 succeeds and binding a surface
        // there fails.
        return index < 4 && !surface ? Results::Ok : Results::InvalidCall;
    }
    auto* target = dynamic_cast<GlSurface*>(surface);
    // Slot 0 cannot be emptied: a null surface fails the cast. Of textures only level 0 of a
    // render target is taken.
    if (!target || (!target->IsBackBuffer() && (!target->GetTexture()->IsRenderTarget() || target->GetLevel() != 0))) {
        return Results::InvalidCall;
    }
    _renderTarget = Ref<GlSurface>(target);
    // A new target brings a viewport over all of it, as in Direct3D; the old one might not fit.
    _viewport = {0, 0, target->GetWidth(), target->GetHeight(), 0.0f, 1.0f};
    return Results::Ok;
}

// Copies a rectangle between two surfaces, scaling where their sizes differ. A missing rectangle
// stands for the whole surface. Every check comes before the first framebuffer is bound, and a
// surface cannot be copied onto itself.
Result GlDevice::StretchRect(Surface* source, const Rect* sourceRect, Surface* dest, const Rect* destRect, TextureFilter filter) {
    auto* src = dynamic_cast<GlSurface*>(source);
    auto* dst = dynamic_cast<GlSurface*>(dest);
    if (!src || !dst || src == dst) {
        return Results::InvalidCall;
    }
    // Only render targets take copies: a lockable texture's memory copy would go stale.
    if (!dst->IsBackBuffer() && (!dst->GetTexture()->IsRenderTarget() || dst->GetLevel() != 0)) {
        return Results::InvalidCall;
    }
    if (!src->IsBackBuffer() && (src->GetLevel() != 0 || !src->GetTexture()->GetName())) {
        return Results::InvalidCall;
    }
    // Flushed before GL reads the texture, as PrepareDraw does before sampling it.
    if (!src->IsBackBuffer()) {
        src->GetTexture()->Flush();
    }
    Rect sr = sourceRect ? *sourceRect : Rect{0, 0, static_cast<int32_t>(src->GetWidth()), static_cast<int32_t>(src->GetHeight())};
    Rect dr = destRect ? *destRect : Rect{0, 0, static_cast<int32_t>(dst->GetWidth()), static_cast<int32_t>(dst->GetHeight())};
    auto inside = [](const Rect& r, uint32_t w, uint32_t h) {
        // Left and top are tested first, and right and bottom lie beyond them, so the casts to
        // unsigned see no negative number.
        return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && static_cast<uint32_t>(r.right) <= w &&
               static_cast<uint32_t>(r.bottom) <= h;
    };
    if (!inside(sr, src->GetWidth(), src->GetHeight()) || !inside(dr, dst->GetWidth(), dst->GetHeight())) {
        return Results::InvalidCall;
    }
    BindFramebufferOf(src, GL_READ_FRAMEBUFFER, _readFramebuffer);
    BindFramebufferOf(dst, GL_DRAW_FRAMEBUFFER, _drawFramebuffer);
    // The scissor test would also cut a blit.
    glDisable(GL_SCISSOR_TEST);
    // A copy at the same size uses nearest whatever filter was asked, so its pixels arrive
    // unchanged.
    bool scaled = sr.Width() != dr.Width() || sr.Height() != dr.Height();
    glBlitFramebuffer(sr.left, sr.top, sr.right, sr.bottom, dr.left, dr.top, dr.right, dr.bottom, GL_COLOR_BUFFER_BIT,
                      scaled && filter == TextureFilter::Linear ? GL_LINEAR : GL_NEAREST);
    return Results::Ok;
}

// Reads a rectangle as four-byte BGRA pixels into out, whose rows lie pitch bytes apart. The
// rectangle is not checked against the surface here, and out must hold all its rows.
Result GlDevice::ReadPixels(GlSurface* surface, const Rect& rect, uint8_t* out, uint32_t pitch) {
    if (!surface->IsBackBuffer() && !surface->GetTexture()->GetName()) {
        return Results::InvalidCall;
    }
    BindFramebufferOf(surface, GL_READ_FRAMEBUFFER, _readFramebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // GL wants the row length in pixels: a pitch of 1024 bytes is 256 pixels.
    glPixelStorei(GL_PACK_ROW_LENGTH, static_cast<GLint>(pitch / 4));
    glReadPixels(rect.left, rect.top, rect.Width(), rect.Height(), GL_BGRA, GL_UNSIGNED_BYTE, out);
    // Back to GL's default, as the setting would otherwise hold for later reads.
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    return glGetError() == GL_NO_ERROR ? Results::Ok : Results::InvalidCall;
}

Result GlDevice::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format, Pool pool,
                               Texture** texture) {
    // Sides go up to 8192 as in the caps. Only four-byte formats are taken, and not the two with
    // red and blue swapped, since the device's pixels are handled as BGRA.
    if (!texture || width == 0 || height == 0 || width > 8192 || height > 8192 || BytesPerPixel(format) != 4 ||
        format == Format::A8B8G8R8 || format == Format::X8B8G8R8) {
        return Results::InvalidCall;
    }
    if ((usage & Usage::RenderTarget) && pool != Pool::Default) {
        return Results::InvalidCall;
    }
    uint32_t full = FullMipChainLength(width, height);
    // A texture in system memory gets no storage from the kept list; for others 0 means that no
    // storage of this size was kept.
    const GLuint storage = pool == Pool::SystemMemory ? 0 : TakeTextureStorage(width, height);
    auto* t = new GlTexture(_token, this, width, height, levels == 0 || levels > full ? full : levels, usage, format, pool, storage);
    if (t->IsRenderTarget()) {
        // Transparent black, as every new texture starts, cleared where it lives.
        glBindFramebuffer(GL_FRAMEBUFFER, _drawFramebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t->GetName(), 0);
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    *texture = t;
    return Results::Ok;
}

// Takes over a texture name whose owner is done with it, for TakeTextureStorage to hand out again.
// The list is held to kKeptStorageBytes at four bytes a pixel, so 1024 by 1024 counts as 4194304
// bytes; level 0 alone is counted.
void GlDevice::KeepTextureStorage(GLuint name, uint32_t width, uint32_t height) {
    const uint64_t bytes = uint64_t{width} * height * 4;
    // Larger than the whole allowance: keeping it would push out everything else and then itself.
    if (bytes > kKeptStorageBytes) {
        glDeleteTextures(1, &name);
        return;
    }
    _keptStorage.push_back({name, width, height});
    _keptBytes += bytes;
    // Drops the oldest first. The newest fits by itself, so the loop ends before reaching it.
    while (_keptBytes > kKeptStorageBytes) {
        const KeptStorage& oldest = _keptStorage.front();
        _keptBytes -= uint64_t{oldest.width} * oldest.height * 4;
        glDeleteTextures(1, &oldest.name);
        _keptStorage.erase(_keptStorage.begin());
    }
}

// True when the storage maker has taken the job. It is false without a maker, for a picture below
// kStorageElsewhereBytes, or when the maker declines, and the storage is then not being made
// elsewhere.
bool GlDevice::AskTextureStorage(GLuint name, uint32_t width, uint32_t height) {
    return _storageMaker && uint64_t{width} * height * 4 >= kStorageElsewhereBytes && _storageMaker->Make(name, width, height);
}

bool GlDevice::TextureStorageDone(GLuint name) {
    // Without a maker there is nothing to wait for, so the answer is true.
    return !_storageMaker || _storageMaker->IsDone(name);
}

bool GlDevice::AwaitTextureStorage(GLuint name) {
    // Without a maker nothing was made elsewhere, so the answer is false.
    return _storageMaker && _storageMaker->Await(name);
}

// Hands out kept storage of exactly this size and gives up ownership of the name, or returns 0.
// The old pixels are still in it.
GLuint GlDevice::TakeTextureStorage(uint32_t width, uint32_t height) {
    // The most recently kept first: its pages are the likeliest still warm.
    for (size_t i = _keptStorage.size(); i-- > 0;) {
        if (_keptStorage[i].width == width && _keptStorage[i].height == height) {
            const GLuint name = _keptStorage[i].name;
            _keptBytes -= uint64_t{width} * height * 4;
            _keptStorage.erase(_keptStorage.begin() + static_cast<ptrdiff_t>(i));
            return name;
        }
    }
    return 0;
}

Result GlDevice::CreateVertexBuffer(uint32_t lengthBytes, uint32_t usage, uint32_t fvf, Pool pool, VertexBuffer** buffer) {
    if (!buffer || lengthBytes == 0) {
        return Results::InvalidCall;
    }
    *buffer = new GlVertexBuffer(_token, lengthBytes, usage, fvf, pool);
    return Results::Ok;
}

Result GlDevice::CreateVertexDeclaration(const VertexElement* elements, VertexDeclaration** declaration) {
    std::vector<VertexElement> list;
    // The elements are read into a list of the declaration's own before it is made.
    if (!declaration || Failed(VertexDeclaration::ReadElements(elements, list))) {
        return Results::InvalidCall;
    }
    *declaration = new VertexDeclaration(std::move(list));
    return Results::Ok;
}

Result GlDevice::CreateQuery(QueryType type, Query** query) {
    // Only event queries exist; a missing output pointer gets the same answer.
    if (!query || type != QueryType::Event) {
        return Results::NotAvailable;
    }
    *query = new GlQuery(_token, type);
    return Results::Ok;
}

Result GlDevice::SetStreamSource(uint32_t stream, VertexBuffer* buffer, uint32_t offsetBytes, uint32_t strideBytes) {
    if (stream >= _streams.size()) {
        return Results::InvalidCall;
    }
    // A null buffer is allowed and empties the stream, while a buffer of another implementation is
    // refused.
    auto* gl = dynamic_cast<GlVertexBuffer*>(buffer);
    if (buffer && !gl) {
        return Results::InvalidCall;
    }
    Stream& s = _streams[stream];
    // Binding the same buffer again leaves the attribute pointers valid, so the cost of setting
    // them is saved.
    if (s.buffer.Get() != gl || s.offset != offsetBytes || s.stride != strideBytes) {
        s.buffer = Ref<GlVertexBuffer>(gl);
        s.offset = offsetBytes;
        s.stride = strideBytes;
        _attributesDirty = true;
    }
    return Results::Ok;
}

Result GlDevice::SetVertexDeclaration(VertexDeclaration* declaration) {
    if (_declaration.Get() != declaration) {
        _declaration = Ref<VertexDeclaration>(declaration);
        _attributesDirty = true;
    }
    return Results::Ok;
}

Result GlDevice::SetTexture(uint32_t stage, BaseTexture* texture) {
    // A null texture empties the stage; one made by another implementation has no GL name and is
    // refused.
    if (stage >= _textures.size() || (texture && !dynamic_cast<GlTexture*>(texture))) {
        return Results::InvalidCall;
    }
    _textures[stage] = Ref<BaseTexture>(texture);
    return Results::Ok;
}

// Only null is accepted, which means the fixed pipeline: it goes back to the textured program. A
// program is chosen by name through SelectProgram instead.
Result GlDevice::SetVertexShader(const void* shader) {
    if (shader) {
        return Results::InvalidCall;
    }
    _selected = Textured;
    return Results::Ok;
}

Result GlDevice::SetPixelShader(const void* shader) {
    if (shader) {
        return Results::InvalidCall;
    }
    _selected = Textured;
    return Results::Ok;
}

void GlDevice::SelectProgram(const std::string& name) {
    _selected = ProgramOf(name);
}

GlDevice::Program GlDevice::ProgramOf(const std::string& name) {
    // Any name but "colour" gets the textured program.
    return name == "colour" ? Colour : Textured;
}

GLuint GlDevice::SamplerFor(uint32_t stage) {
    const auto& s = _samplerStates[stage];
    return SamplerWith(s[SamplerState::MinFilter], s[SamplerState::MagFilter], s[SamplerState::AddressU], s[SamplerState::AddressV]);
}

// Finds or makes the GL sampler for these settings. Samplers are shared by all stages and passes
// and live until the device's end, so callers must not delete them.
GLuint GlDevice::SamplerWith(uint32_t minFilter, uint32_t magFilter, uint32_t addressU, uint32_t addressV) {
    // One byte for each setting: filters 2 and 2 with addresses 1 and 1 give 0x01010202.
    uint32_t key = (minFilter & 0xFF) | (magFilter & 0xFF) << 8 | (addressU & 0xFF) << 16 | (addressV & 0xFF) << 24;
    auto it = _samplers.find(key);
    if (it != _samplers.end()) {
        return it->second;
    }
    GLuint sampler = 0;
    glGenSamplers(1, &sampler);
    // Anything but linear becomes nearest. Neither choice reads smaller mip levels, so level 0
    // alone is sampled.
    auto filter = [](uint32_t f) { return f == static_cast<uint32_t>(TextureFilter::Linear) ? GL_LINEAR : GL_NEAREST; };
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, filter(minFilter));
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, filter(magFilter));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, static_cast<GLint>(Wrap(addressU)));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, static_cast<GLint>(Wrap(addressV)));
    _samplers[key] = sampler;
    return sampler;
}

void GlDevice::ApplyBlend(bool enabled, uint32_t source, uint32_t destination) {
    if (enabled) {
        glEnable(GL_BLEND);
        glBlendFunc(BlendFactor(source), BlendFactor(destination));
    } else {
        glDisable(GL_BLEND);
    }
}

// Collects the distinct GL states of an effect's passes and has the new ones drawn ahead.
// _passStates remembers them beyond this effect, because Reset has to go through them again when
// the screen's shape changes.
void GlDevice::PrepareEffect(const EffectDescription& description) {
    std::vector<PassState> passes;
    for (const EffectTechnique& technique : description.techniques) {
        for (const EffectPass& pass : technique.passes) {
            PassState state;
            state.program = ProgramOf(pass.program);
            state.blend = pass.blend;
            for (const EffectSampler& s : pass.samplers) {
                // The programs sample one texture, on stage 0, so other stages make no difference.
                if (s.stage == 0) {
                    state.sampled = true;
                    state.filter = GlEffect::FilterOf(s.filter);
                    state.address = s.address;
                }
            }
            const uint32_t key = state.Key();
            // Only a key not met before is inserted, so passes shared between effects are prepared
            // once.
            if (_passStates.emplace(key, state).second) {
                passes.push_back(state);
            }
        }
    }
    PreparePasses(passes);
}

void GlDevice::PreparePasses(const std::vector<PassState>& passes) {
    // GL's program, blend, viewport, active unit and unit 0's texture and
    // sampler are left as the last pass set them, the back buffer bound
    // whatever the render target: this is safe only because every draw sets
    // them all again (PrepareDraw). A cache that skips the calls for state
    // already set would have to forget it here.
    // The driver tells textures apart by whether each side is a power of two
    // and whether alpha is read: pictures are loaded with sides of powers of
    // two and alpha, copies of the screen take the back buffer's sides,
    // opaque. A texture of one texel or three stands for each.
    auto side = [](uint32_t n) -> GLsizei { return n & (n - 1) ? 3 : 1; };
    // side gives 1 for a power of two and 3 otherwise: 1024 and 1023 share no bit, while 1080 and
    // 1079 do. The first shape stands for pictures, the second for copies of the screen.
    const std::array<std::array<GLsizei, 2>, 2> shapeSides = {{{1, 1}, {side(_width), side(_height)}}};
    // Bit 0 tells whether the width is no power of two, bit 1 the height: 1920 by 1080 gives 3,
    // 1024 by 1080 gives 2.
    const uint32_t screenShape = uint32_t{side(_width) == 3} | uint32_t{side(_height) == 3} << 1;
    std::array<GLuint, 2> shapes{};
    GLuint vertexArray = 0;
    GLuint buffer = 0;
    GLuint target = 0;
    GLuint framebuffer = 0;
    for (const PassState& pass : passes) {
        // The pass key fills the low 32 bits and the screen's shape lies above it, so a pass is
        // drawn again only for a shape it has not met.
        if (!_preparedPasses.insert(uint64_t{pass.Key()} | uint64_t{screenShape} << 32).second) {
            continue;
        }
        // The scratch objects are made at the first pass that needs them; a call with nothing new
        // makes no GL call at all.
        if (!vertexArray) {
            // A few scratch pixels of the back buffer's format, filled by a
            // quad in the UI renderer's vertices (position, colour, texture
            // coordinate) kept at _placesAhead places of a buffer, each a
            // kPlaceBytes apart: nothing reaches the back buffer.
            glGenTextures(1, &target);
            glBindTexture(GL_TEXTURE_2D, target);
            glTexImage2D(GL_TEXTURE_2D, 0, GlTexture::kInternalFormat, kScratchSide, kScratchSide, 0, GL_BGRA,
                         GL_UNSIGNED_BYTE, nullptr);
            glGenFramebuffers(1, &framebuffer);
            glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
            glViewport(0, 0, kScratchSide, kScratchSide);
            glGenBuffers(1, &buffer);
            glBindBuffer(GL_ARRAY_BUFFER, buffer);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_placesAhead * kPlaceBytes), nullptr, GL_DYNAMIC_DRAW);
            for (uint32_t place = 0; place < _placesAhead; ++place) {
                glBufferSubData(GL_ARRAY_BUFFER, place * kPlaceBytes, sizeof(kQuad), kQuad);
            }
            glGenVertexArrays(1, &vertexArray);
            glBindVertexArray(vertexArray);
            for (GLuint location : {kPositionLocation, kColourLocation, kTexCoordLocation}) {
                glEnableVertexAttribArray(location);
            }
            glGenTextures(static_cast<GLsizei>(shapes.size()), shapes.data());
            for (size_t i = 0; i < shapes.size(); ++i) {
                glBindTexture(GL_TEXTURE_2D, shapes[i]);
                glTexImage2D(GL_TEXTURE_2D, 0, GlTexture::kInternalFormat, shapeSides[i][0], shapeSides[i][1], 0, GL_BGRA,
                             GL_UNSIGNED_BYTE, nullptr);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
                // The screen's shape reads alpha as one, as an opaque copy does.
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, i == 0 ? GL_ALPHA : GL_ONE);
            }
            glActiveTexture(GL_TEXTURE0);
        }
        glUseProgram(_programs[pass.program]);
        ApplyBlend(pass.blend != EffectBlend::None, Blend::SrcAlpha, GlEffect::DestinationBlendOf(pass.blend));
        // Draws the quad _fillsAhead times, moving to the next place in the buffer each time and
        // starting over after _placesAhead. A vertex is nine floats, 36 bytes: position at 0,
        // colour at 12, texture coordinate at 28.
        auto fill = [this] {
            for (uint32_t i = 0; i < _fillsAhead; ++i) {
                const uintptr_t place = (i % _placesAhead) * kPlaceBytes;
                const GLsizei stride = sizeof(kQuad[0]);
                glVertexAttribPointer(kPositionLocation, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(place));
                glVertexAttribPointer(kColourLocation, 4, GL_FLOAT, GL_FALSE, stride,
                                      reinterpret_cast<const void*>(place + 3 * sizeof(float)));
                glVertexAttribPointer(kTexCoordLocation, 2, GL_FLOAT, GL_FALSE, stride,
                                      reinterpret_cast<const void*>(place + 7 * sizeof(float)));
                glDrawArrays(GL_TRIANGLES, 0, 6);
            }
        };
        // A pass without a texture needs neither shape; it is drawn once with the white texture,
        // as PrepareDraw binds it.
        if (!pass.sampled) {
            glBindTexture(GL_TEXTURE_2D, _white);
            glBindSampler(0, SamplerFor(0));
            fill();
            continue;
        }
        glBindSampler(0, SamplerWith(pass.filter, pass.filter, pass.address, pass.address));
        for (GLuint shape : shapes) {
            glBindTexture(GL_TEXTURE_2D, shape);
            fill();
        }
    }
    if (vertexArray) {
        // The device's own vertex array is bound again before the scratch one goes, and the back
        // framebuffer likewise, so nothing deleted stays bound.
        glBindVertexArray(_vertexArray);
        glDeleteVertexArrays(1, &vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glDeleteBuffers(1, &buffer);
        glBindFramebuffer(GL_FRAMEBUFFER, _backFramebuffer);
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(static_cast<GLsizei>(shapes.size()), shapes.data());
        glDeleteTextures(1, &target);
    }
}

// Turns the recorded state into GL state for one draw and sends up the vertices it needs.
// DrawPrimitive has to check first: a declaration must be set and vertexCount must be at least 1,
// as the last vertex is found by subtracting one.
void GlDevice::PrepareDraw(uint32_t startVertex, uint32_t vertexCount) {
    // All of it, every draw: PreparePasses (at an effect's making and at a
    // reset) changes this state behind the device's back. Skipping calls for
    // state already set would need it to forget that state there.
    BindFramebufferOf(_renderTarget.Get(), GL_FRAMEBUFFER, _targetFramebuffer);
    glViewport(static_cast<GLint>(_viewport.x), static_cast<GLint>(_viewport.y), static_cast<GLsizei>(_viewport.width),
               static_cast<GLsizei>(_viewport.height));
    _program = _selected;
    glUseProgram(_programs[_program]);
    // Follows the viewport rather than the target, since clip space spans the viewport.
    glUniform2f(_halfPixelLocations[_program], 1.0f / static_cast<float>(_viewport.width), 1.0f / static_cast<float>(_viewport.height));

    ApplyBlend(_renderStates[RenderState::AlphaBlendEnable] != 0, _renderStates[RenderState::SrcBlend],
               _renderStates[RenderState::DestBlend]);
    // Rows are flipped, so Direct3D's clockwise front faces are GL's counter-clockwise ones.
    switch (_renderStates[RenderState::CullMode]) {
    case Cull::Clockwise:
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
        break;
    case Cull::CounterClockwise:
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        break;
    default:
        glDisable(GL_CULL_FACE);
        break;
    }

    auto* texture = dynamic_cast<GlTexture*>(_textures[0].Get());
    if (texture) {
        texture->Flush();
    }
    glActiveTexture(GL_TEXTURE0);
    // A texture without a GL name counts as none, and white leaves the vertex colour as it is.
    glBindTexture(GL_TEXTURE_2D, texture && texture->GetName() ? texture->GetName() : _white);
    glBindSampler(0, SamplerFor(0));

    glBindVertexArray(_vertexArray);
    for (Stream& s : _streams) {
        // A discard moved a dynamic buffer's draws to another part of its store.
        if (s.buffer && s.buffer->GetBaseOffset() != s.base) {
            s.base = s.buffer->GetBaseOffset();
            _attributesDirty = true;
        }
    }
    bool hasColour = false;
    bool hasTexCoord = false;
    for (const VertexElement& e : _declaration->GetElements()) {
        Stream& s = _streams[e.stream];
        if (!s.buffer) {
            continue;
        }
        // The byte after the last one this element reads. With offset 0, start 4, 6 vertices, a
        // stride of 36 and a 16-byte element at 12, that is 9 * 36 + 12 + 16 = 352. The buffer is
        // uploaded up to there.
        uint64_t end = uint64_t{s.offset} + (uint64_t{startVertex} + vertexCount - 1) * s.stride + e.offset +
                       static_cast<uint64_t>(DeclTypeSize(e.type));
        s.buffer->Upload(static_cast<uint32_t>(std::min<uint64_t>(end, UINT32_MAX)));
        // The shaders read the first position, colour and texture coordinate only; other elements
        // get no attribute.
        GLuint location = e.usage == DeclUsage::Position && e.usageIndex == 0 ? kPositionLocation
                          : e.usage == DeclUsage::Color && e.usageIndex == 0  ? kColourLocation
                          : e.usage == DeclUsage::TexCoord && e.usageIndex == 0 ? kTexCoordLocation
                                                                                : 0xFFFFFFFFu;
        if (location == 0xFFFFFFFFu) {
            continue;
        }
        hasColour |= location == kColourLocation;
        hasTexCoord |= location == kTexCoordLocation;
        // The vertex array remembers the pointers, so they are set only after a stream, a
        // declaration or a buffer's base has changed. Binding the buffer first matters: GL takes
        // the pointer's buffer from that binding.
        if (_attributesDirty) {
            GLint size = 0;
            GLenum type = GL_FLOAT;
            GLboolean normalised = GL_FALSE;
            AttributeFormat(e.type, size, type, normalised);
            glBindBuffer(GL_ARRAY_BUFFER, s.buffer->GetName());
            glVertexAttribPointer(location, size, type, normalised, static_cast<GLsizei>(s.stride),
                                  reinterpret_cast<const void*>(static_cast<uintptr_t>(s.base + s.offset + e.offset)));
            glEnableVertexAttribArray(location);
        }
    }
    if (_attributesDirty) {
        // Without colours each vertex counts as white, which leaves the texture unchanged. The
        // array is switched off because GL would otherwise go on reading an earlier declaration's
        // buffer.
        if (!hasColour) {
            glDisableVertexAttribArray(kColourLocation);
            glVertexAttrib4f(kColourLocation, 1.0f, 1.0f, 1.0f, 1.0f);
        }
        // Without texture coordinates every vertex samples the same corner.
        if (!hasTexCoord) {
            glDisableVertexAttribArray(kTexCoordLocation);
            glVertexAttrib4f(kTexCoordLocation, 0.0f, 0.0f, 0.0f, 1.0f);
        }
        _attributesDirty = false;
    }
}

// Checks that the draw stays within the bound buffers and GL's number range, and only then touches
// GL. A refused draw leaves GL's state as it was.
Result GlDevice::DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount) {
    // Above the device's primitive limit the vertex count would no longer fit 32 bits.
    uint32_t vertices = primitiveCount <= kMaxPrimitiveCount ? VertexCountOf(type, primitiveCount) : 0;
    // A count of 0 covers both an empty draw and one above the limit.
    if (!_declaration || !_streams[0].buffer || vertices == 0 || _streams[0].stride == 0) {
        return Results::InvalidCall;
    }
    for (const VertexElement& e : _declaration->GetElements()) {
        const Stream& s = _streams[e.stream];
        if (!s.buffer) {
            return Results::InvalidCall;
        }
        // The last vertex's element must end inside the buffer, even when the
        // element reaches beyond the stride.
        VertexBufferDesc desc;
        s.buffer->GetDesc(desc);
        uint64_t lastVertex = uint64_t{startVertex} + vertices - 1;
        // With a buffer of 144 bytes, a stride of 24 and an 8-byte element at 16, six vertices
        // from 0 end at 5 * 24 + 24 = 144 and fit; starting at 1 they end at 168 and are refused.
        // Sums are in 64 bits so that they cannot wrap.
        uint64_t end = uint64_t{s.offset} + lastVertex * s.stride + e.offset + static_cast<uint64_t>(DeclTypeSize(e.type));
        if (end > desc.sizeBytes) {
            return Results::InvalidCall;  // the draw would read past the buffer
        }
    }
    if (uint64_t{startVertex} + vertices > static_cast<uint64_t>(INT32_MAX)) {
        return Results::InvalidCall;  // GL takes the first vertex and the count as signed
    }
    PrepareDraw(startVertex, vertices);
    glDrawArrays(Mode(type), static_cast<GLint>(startVertex), static_cast<GLsizei>(vertices));
    return Results::Ok;
}

Result GlDevice::DrawIndexedPrimitive(PrimitiveType type, int32_t baseVertex, uint32_t minIndex, uint32_t numVertices,
                                      uint32_t startIndex, uint32_t primitiveCount) {
    // Indexed draws are not offered, whatever the arguments.
    return Results::InvalidCall;
}

Result GlDevice::CreateEffect(std::shared_ptr<const EffectDescription> description, EffectPool* pool, Effect** effect) {
    if (!effect || !description) {
        return Results::InvalidCall;
    }
    // Before the effect is made: that moves description away, and the pointer would be empty
    // afterwards. It also puts the cost of the first draws here instead of in a frame.
    PrepareEffect(*description);
    *effect = new GlEffect(this, _token, std::move(description));
    return Results::Ok;
}

// Gives out a font without reading desc; text drawing goes to NullFont.
Result GlDevice::CreateFont(const FontDesc& desc, Font** font) {
    if (!font) {
        return Results::InvalidCall;
    }
    *font = new NullFont();
    return Results::Ok;
}

Result GlDevice::CreateSprite(Sprite** sprite) {
    if (!sprite) {
        return Results::InvalidCall;
    }
    *sprite = new NullSprite();
    return Results::Ok;
}

} // namespace Platform::Gfx
