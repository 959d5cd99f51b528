/*
 * Takes the Direct3D 9 device through its life: creation on the display window, drawing, reset
 * after a loss, and closing. A frame runs BeginFrame, then passes made of BeginPass, stream and
 * layout settings, Draw and EndPass, then EndFrame and Present. Nothing may be drawn when
 * BeginFrame returns false. The stored vertex buffers, offsets and layout let SetStreamSource and
 * SetVertexLayout skip settings that repeat the last one. The adapter object lives apart from the
 * device, so Close leaves it in place.
 */
#include "render/D3D9RenderDevice.h"

#include "foundation/core/Debug.h"
#include "graphics/UIRendererSeams.h"
#include "graphics/display/D3D9DisplayDevice.h"
#include "platform/gfx/Backend.h"
#include "render/D3D9TextRenderer.h"
#include "render/D3D9Types.h"
#include "render/PrimitiveTopology.h"
#include "render/SharedAlphaMask.h"

#include <cctype>
#include <string>
#include <utility>

namespace Direct3D9 {

CORVANE_IMPLEMENT_CLASS(Direct3D9::D3D9RenderDevice, "D9RD", Base::RenderDeviceBase);

namespace Gfx = Platform::Gfx;

namespace {

// Returns a reference to the pointer itself, so that GetDirect3D can fill it and ReleaseDirect3D
// can clear it. Being static, it needs no render device instance.
Gfx::Direct3D*& D3D9RenderDeviceDirect3D() {
    static Gfx::Direct3D* direct3D = nullptr;
    return direct3D;
}

D3D9DisplayDevice& D3D9RenderDeviceDisplay() {
    D3D9DisplayDevice* display = D3D9DisplayDevice::Instance();
    CORVANE_ASSERT_MSG(display != nullptr, "the render device opens on the display device's window");
    return *display;
}

// The platform's reason for its last failure as a sentence to follow a fatal
// message ("Cannot open the display ':9' named by DISPLAY."), or nothing: the
// result code alone does not tell a player what to change.
Util::String D3D9RenderDeviceReason() {
    std::string reason = Gfx::Backend::Current().GetLastError();
    if (reason.empty()) {
        return Util::String();
    }
    // The cast to unsigned char matters: toupper is undefined for negative values, which a plain
    // char can hold for letters outside ASCII.
    reason[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(reason[0])));
    Util::String sentence;
    // The leading space lets the callers append the result straight after their exclamation mark,
    // and an empty result adds nothing.
    sentence.Format(" %s.", reason.c_str());
    return sentence;
}

} // namespace

D3D9RenderDevice::D3D9RenderDevice() {
    CORVANE_CONSTRUCT_SINGLETON;
    // Makes the adapter object at once, so a system without Direct3D 9 stops here and not at Open.
    GetDirect3D();
}

D3D9RenderDevice::~D3D9RenderDevice() {
    if (IsOpen()) {
        Close();
    }
    ReleaseDirect3D();
    CORVANE_DESTRUCT_SINGLETON;
}

Gfx::Direct3D* D3D9RenderDevice::GetDirect3D() {
    Gfx::Direct3D*& direct3D = D3D9RenderDeviceDirect3D();
    if (!direct3D) {
        direct3D = Gfx::Backend::Current().CreateDirect3D(32);
        if (!direct3D) {
            Core::Error("D3D9RenderDevice::GetDirect3D(): no Direct3D 9 object: the display cannot draw!%s\n",
                        D3D9RenderDeviceReason().AsCharPtr());
        }
    }
    return direct3D;
}

void D3D9RenderDevice::ReleaseDirect3D() {
    // The shared pointer is cleared before the release. A second call then finds null and does
    // nothing, and a later GetDirect3D makes a new object.
    if (Gfx::Direct3D* direct3D = std::exchange(D3D9RenderDeviceDirect3D(), nullptr)) {
        direct3D->Release();
    }
}

bool D3D9RenderDevice::Open() {
    if (!CreateDirect3DDevice()) {
        return false;
    }
    return RenderDeviceBase::Open();
}

// Fills the present parameters and creates the device from them. The adapter index has to be set
// before SetupBufferFormats, which asks the adapter for its display mode and its depth support.
// Failures end in Core::Error, so the result is true whenever the method returns.
bool D3D9RenderDevice::CreateDirect3DDevice() {
    D3D9DisplayDevice& display = D3D9RenderDeviceDisplay();
    Gfx::Direct3D* d3d = GetDirect3D();
    _presentParams = Gfx::PresentParameters();
    _adapter = display.GetAdapter();
    if (Gfx::Failed(d3d->GetDeviceCaps(_adapter, Gfx::DeviceType::Hal, _deviceCaps))) {
        Core::Error("Video adapter error!");
    }
    SetupBufferFormats();
    // The same value as kBehaviourFlags: 0x20 for software vertex processing plus 0x04 for
    // multithreaded gives 0x24.
    _behaviourFlags = Gfx::CreateFlags::SoftwareVertexProcessing | Gfx::CreateFlags::Multithreaded;
    _presentParams.flags = 0;
    _presentParams.presentationInterval = display.IsVerticalSync() ? Gfx::PresentInterval::Default : Gfx::PresentInterval::Immediate;
    _presentParams.swapEffect = Gfx::SwapEffect::Flip;
    _presentParams.deviceWindow = display.GetWindowHandle();
    // Direct3D requires a refresh rate of 0 for a windowed device, and this one is windowed even
    // in full screen.
    _presentParams.fullScreenRefreshRate = 0;
    // The antialias setting never reaches the back buffer.
    _presentParams.multiSampleType = Gfx::MultiSampleType::None;
    _presentParams.multiSampleQuality = 0;
    Gfx::Result result = d3d->CreateDevice(_adapter, Gfx::DeviceType::Hal, display.GetWindowHandle(), _behaviourFlags,
                                           _presentParams, _device.Out());
    if (Gfx::Failed(result)) {
        Core::Error("Failed to create Direct3D device object: %s!%s\n", Gfx::ResultName(result),
                    D3D9RenderDeviceReason().AsCharPtr());
    }
    const std::string notice = _device->GetNotice();
    if (!notice.empty()) {
        Core::Printf("\n%s\n", notice.c_str());
    }
    // Replaces the adapter's capabilities read above with those of the device as it was created.
    _device->GetDeviceCaps(_deviceCaps);
    SetupDeviceState();
    CreateFrameQuery();
    return true;
}

// Computes the part of the present parameters that depends on the display. It runs at creation,
// after a loss and again just before the reset, so that Reset gets the display's current mode and
// size.
void D3D9RenderDevice::SetupBufferFormats() {
    D3D9DisplayDevice& display = D3D9RenderDeviceDisplay();
    Gfx::Direct3D* d3d = GetDirect3D();
    // Always a windowed device; one back buffer.
    _presentParams.windowed = true;
    // Direct3D treats a count of 0 as 1, so full screen gets one back buffer too.
    _presentParams.backBufferCount = display.IsFullscreen() ? 0 : 1;
    Gfx::Format format = D3D9Types::AsD3D9PixelFormat(display.GetCurrentAdapterDisplayMode(_adapter).GetPixelFormat());
    Core::Printf("\nCreated backbuffer format: %d\n", static_cast<int>(format));
    // Two separate questions: whether the adapter has D16 depth surfaces in this mode at all, and
    // below, whether such a surface can be used together with a back buffer of this format.
    if (Gfx::Failed(d3d->CheckDeviceFormat(_adapter, Gfx::DeviceType::Hal, format, Gfx::Usage::DepthStencil,
                                           Gfx::ResourceType::Surface, Gfx::Format::D16))) {
        Core::Error("Rendering device doesn't support D3DFMT_D16 depth buffer!\n");
    }
    if (Gfx::Failed(d3d->CheckDepthStencilMatch(_adapter, Gfx::DeviceType::Hal, format, format, Gfx::Format::D16))) {
        Core::Error("Backbuffer format not compatible with D3DFMT_D16 depth buffer!\n");
    }
    _presentParams.backBufferFormat = format;
    const CoreGraphics::DisplayMode& mode = display.GetDisplayMode();
    // Windowed, the client area is the 1024 x 768 picture whatever the mode says.
    _presentParams.backBufferWidth = display.IsFullscreen() ? static_cast<uint32_t>(mode.GetWidth()) : 1024;
    _presentParams.backBufferHeight = display.IsFullscreen() ? static_cast<uint32_t>(mode.GetHeight()) : 768;
    _presentParams.enableAutoDepthStencil = true;
    _presentParams.autoDepthStencilFormat = Gfx::Format::D16;
}

// Has to run after creation and after each reset, because Reset puts render states and viewport
// back to their defaults. The viewport covers the whole back buffer with the full depth range from
// 0 to 1.
void D3D9RenderDevice::SetupDeviceState() {
    _device->SetRenderState(Gfx::RenderState::DitherEnable, 0);
    _device->SetRenderState(Gfx::RenderState::Lighting, 0);
    Core::Printf("Present params width: %d, height: %d", static_cast<int>(_presentParams.backBufferWidth),
                 static_cast<int>(_presentParams.backBufferHeight));
    Gfx::Viewport viewport;
    viewport.width = _presentParams.backBufferWidth;
    viewport.height = _presentParams.backBufferHeight;
    viewport.minZ = 0.0f;
    viewport.maxZ = 1.0f;
    _device->SetViewport(viewport);
}

void D3D9RenderDevice::CreateFrameQuery() {
    // An event query reports when the GPU has worked through the commands issued before it;
    // Present waits on it.
    _device->CreateQuery(Gfx::QueryType::Event, _frameQueries[0].Out());
}

// Takes shaders, indices, textures and vertex streams off the device, so that it no longer holds
// references to them. The stored buffers are cleared along with the device's, which keeps the two
// in step. The stored offsets can stay: the next buffer differs from the stored null and is set
// whatever its offset.
void D3D9RenderDevice::UnbindDeviceState() {
    _device->SetVertexShader(nullptr);
    _device->SetPixelShader(nullptr);
    _device->SetIndices(nullptr);
    for (uint32_t sampler = 0; sampler < 8; ++sampler) {
        _device->SetTexture(sampler, nullptr);
    }
    for (int stream = 0; stream < kNumStreams; ++stream) {
        _device->SetStreamSource(static_cast<uint32_t>(stream), nullptr, 0, 0);
        _streamVertexBuffers[stream] = nullptr;
    }
    _indexBuffer = nullptr;
}

bool D3D9RenderDevice::BeginFrame() {
    // The frame, not a mask manager, ends the hold on decoded masks: a program
    // without one must not keep every texture's mask for good. A lost device
    // still counts its frames.
    SharedAlphaMask::ReleaseFinished();
    _inBeginFrame = true;
    Gfx::Result result = _device->TestCooperativeLevel();
    if (Gfx::Succeeded(result)) {
        _device->BeginScene();
        return true;
    }
    // The device was lost and can now be reset. This frame is still skipped, and drawing resumes
    // with the next BeginFrame. While the device is lost but cannot be reset yet, nothing is done
    // and the test is repeated next frame.
    if (result == Gfx::Results::DeviceNotReset) {
        HandleLostDevice();
        ResetDevice();
    }
    _inBeginFrame = false;
    return false;
}

// Starts the shader's first pass, then binds and clears the render target. Either may be null and
// is then left out. Both are stored so that EndPass can end exactly what was begun here.
void D3D9RenderDevice::BeginPass(const Ptr<CoreGraphics::RenderTarget>& renderTarget, const Ptr<CoreGraphics::ShaderInstance>& shader) {
    _inBeginPass = true;
    _passShader = shader;
    if (shader) {
        shader->Begin();
        shader->BeginPass(0);
        shader->Commit();
    }
    _passRenderTarget = renderTarget;
    if (renderTarget) {
        renderTarget->BeginPass();
    }
}

void D3D9RenderDevice::SetStreamSource(int index, const Ptr<CoreGraphics::VertexBuffer>& vertexBuffer, uint32_t firstVertex) {
    CORVANE_ASSERT(index >= 0 && index < kNumStreams);
    if (vertexBuffer != _streamVertexBuffers[index] || firstVertex != _streamVertexOffsets[index]) {
        uint32_t stride = 0;
        Gfx::VertexBuffer* buffer = nullptr;
        if (vertexBuffer) {
            buffer = vertexBuffer->GetD3D9VertexBuffer();
            stride = vertexBuffer->GetVertexLayout() ? static_cast<uint32_t>(vertexBuffer->GetVertexLayout()->GetVertexByteSize()) : 0;
        }
        // Direct3D wants the offset in bytes: starting at vertex 100 with a stride of 32 gives
        // 3200. A null buffer, or one without a layout, gives stride and offset 0.
        _device->SetStreamSource(static_cast<uint32_t>(index), buffer, firstVertex * stride, stride);
    }
    _streamVertexBuffers[index] = vertexBuffer;
    _streamVertexOffsets[index] = firstVertex;
}

// Calls the device only when the layout changes; a null layout clears the vertex declaration.
void D3D9RenderDevice::SetVertexLayout(const Ptr<CoreGraphics::VertexLayout>& layout) {
    if (layout != _vertexLayout) {
        _device->SetVertexDeclaration(layout ? layout->GetD3D9VertexDeclaration() : nullptr);
    }
    _vertexLayout = layout;
}

// Draws the current primitive group with the streams, layout and indices set before. Direct3D
// counts primitives, not vertices, so the number is converted by topology: 36 indices of a
// triangle list make 12 triangles.
void D3D9RenderDevice::Draw() {
    uint32_t topology = _primitiveGroup.GetPrimitiveTopology();
    Gfx::PrimitiveType type = D3D9Types::AsDirect3DPrimitiveType(topology);
    // A group without indices is drawn straight from the vertex streams, with its vertex count
    // giving the number of primitives.
    if (_primitiveGroup.GetNumIndices() > 0) {
        int32_t count = CoreGraphics::PrimitiveTopology::NumberOfPrimitives(topology, static_cast<int32_t>(_primitiveGroup.GetNumIndices()));
        _device->DrawIndexedPrimitive(type, 0, _primitiveGroup.GetBaseVertex(), _primitiveGroup.GetNumVertices(),
                                      _primitiveGroup.GetBaseIndex(), static_cast<uint32_t>(count));
    } else {
        int32_t count = CoreGraphics::PrimitiveTopology::NumberOfPrimitives(topology, static_cast<int32_t>(_primitiveGroup.GetNumVertices()));
        _device->DrawPrimitive(type, _primitiveGroup.GetBaseVertex(), static_cast<uint32_t>(count));
    }
}

// Ends what BeginPass began. Vertex streams, textures and shaders are gone from the device
// afterwards, so each pass has to set its own streams again.
void D3D9RenderDevice::EndPass() {
    UnbindDeviceState();
    if (_passRenderTarget) {
        _passRenderTarget->EndPass();
        _passRenderTarget = nullptr;
    }
    if (_passShader) {
        _passShader->EndPass();
        _passShader->End();
        _passShader = nullptr;
    }
    _inBeginPass = false;
}

void D3D9RenderDevice::EndFrame() {
    _inBeginFrame = false;
    // Only the stored pointers: the device keeps its bindings.
    for (int stream = 0; stream < kNumStreams; ++stream) {
        _streamVertexBuffers[stream] = nullptr;
    }
    // With the stored layout and buffers null, the next frame's first layout and buffers count as
    // changes and are sent to the device again.
    _vertexLayout = nullptr;
    _indexBuffer = nullptr;
    _device->EndScene();
}

// Shows the finished back buffer, then waits for the GPU. A lost device is left alone here, as the
// next BeginFrame deals with it.
void D3D9RenderDevice::Present() {
    if (Gfx::Failed(_device->TestCooperativeLevel())) {
        return;
    }
    if (D3D9RenderDeviceDisplay().GetWindowHandle()) {
        _device->Present();
    }
    // Wait until the GPU has finished the frame: the CPU never runs a frame ahead.
    if (Gfx::Query* query = _frameQueries[_queryIndex % 1].Get()) {
        query->Issue(Gfx::IssueFlags::End);
        ++_queryIndex;
        // The flush flag sends the queued commands to the GPU; without it the query might never
        // finish. Any result other than False ends the loop, an error included.
        while (_frameQueries[_queryIndex % 1]->GetData(nullptr, 0, Gfx::GetDataFlags::Flush) == Gfx::Results::False) {
        }
    }
}

// Lets go of what would make Reset fail: Direct3D refuses to reset while resources in its default
// pool or extra references to its surfaces remain. BeginFrame calls this directly before
// ResetDevice, which makes the query and the default render target again.
void D3D9RenderDevice::HandleLostDevice() {
    if (Graphics::UIRenderer().onLostDevice) {
        Graphics::UIRenderer().onLostDevice();
    }
    D3D9TextRenderer* textRenderer = D3D9TextRenderer::Instance();
    if (textRenderer && textRenderer->IsOpen()) {
        textRenderer->Close();
    }
    SetupBufferFormats();
    _frameQueries[0].Reset();
    // Starts at 1 because Direct3D does not accept null for render target 0.
    for (uint32_t i = 1; i <= 3; ++i) {
        _device->SetRenderTarget(i, nullptr);
    }
    _device->SetDepthStencilSurface(nullptr);
    UnbindDeviceState();
    if (_defaultRenderTarget) {
        _defaultRenderTarget->Discard();
    }
    _defaultRenderTarget = nullptr;
    _passRenderTarget = nullptr;
}

// Brings the device back after HandleLostDevice. The window is restored first and the formats are
// computed after it, so both are settled before Reset uses them.
void D3D9RenderDevice::ResetDevice() {
    D3D9RenderDeviceDisplay().RestoreFullscreenWindow();
    SetupBufferFormats();
    // Only a closed one: opening twice would make a second font and sprite.
    D3D9TextRenderer* textRenderer = D3D9TextRenderer::Instance();
    if (textRenderer && !textRenderer->IsOpen()) {
        textRenderer->Open();
    }
    Gfx::Result result = _device->Reset(_presentParams);
    if (Gfx::Failed(result)) {
        Core::Error("Failed to reset Direct3D device object: %s!\n", Gfx::ResultName(result));
    }
    SetupDeviceState();
    CreateFrameQuery();
    SetupDefaultRenderTarget();
    // Called last, when states, frame query and default render target are in place again. The
    // callback is optional.
    if (Graphics::UIRenderer().onResetDevice) {
        Graphics::UIRenderer().onResetDevice();
    }
}

// Does nothing to the device if there is none. Otherwise bindings and query go first and the
// device last, since they belong to it.
void D3D9RenderDevice::Close() {
    RenderDeviceBase::Close();
    if (!_device) {
        return;
    }
    UnbindDeviceState();
    for (uint32_t i = 1; i <= 3; ++i) {
        _device->SetRenderTarget(i, nullptr);
    }
    _device->SetDepthStencilSurface(nullptr);
    _frameQueries[0].Reset();
    _device.Reset();
}

} // namespace Direct3D9
