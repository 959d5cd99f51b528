#pragma once

#include "platform/gfx/Device.h"
#include "platform/gfx/Direct3D.h"
#include "platform/gfx/Query.h"
#include "platform/gfx/Ref.h"
#include "render/RenderDeviceBase.h"

namespace Direct3D9 {

// The one drawing device of the process, on the main window. It is always a
// windowed device: full screen is a window over the monitor. Each frame tests
// for a lost device and resets it when it can; Present waits for the GPU.
class D3D9RenderDevice : public Base::RenderDeviceBase {
    CORVANE_DECLARE_CLASS(Direct3D9::D3D9RenderDevice);
    CORVANE_DECLARE_SINGLETON(D3D9RenderDevice)

public:
    static constexpr uint32_t kBehaviourFlags = 0x24;  // software vertex processing, multithreaded

    D3D9RenderDevice();

    // Opens on the display device's window; a device that cannot be made is fatal.
    bool Open();
    void Close();
    // The process-wide adapter object, made on first use; without one the
    // process ends. The render device's destructor releases it.
    static Platform::Gfx::Direct3D* GetDirect3D();
    static void ReleaseDirect3D();
    Platform::Gfx::Device* GetDirect3DDevice() const { return _device.Get(); }
    const Platform::Gfx::PresentParameters& GetPresentParameters() const { return _presentParams; }
    uint32_t GetBehaviourFlags() const { return _behaviourFlags; }

    // False when no frame may be drawn: the device is lost, or was just reset.
    // The back buffer is the size asked for (1024 x 768 in a window); while
    // the window still shows another size, the picture is laid out for that
    // one (the display device's GetShownFit) and the copy to the window
    // scales the whole back buffer into what it shows.
    bool BeginFrame();
    void BeginPass(const Ptr<CoreGraphics::RenderTarget>& renderTarget, const Ptr<CoreGraphics::ShaderInstance>& shader);
    // Sets the device's stream only when the buffer or the first vertex changes.
    void SetStreamSource(int index, const Ptr<CoreGraphics::VertexBuffer>& vertexBuffer, uint32_t firstVertex);
    void SetVertexLayout(const Ptr<CoreGraphics::VertexLayout>& layout);
    void Draw();
    void EndPass();
    void EndFrame();
    void Present();
    void HandleLostDevice();
    void ResetDevice();

protected:
    ~D3D9RenderDevice() override;

private:
    bool CreateDirect3DDevice();
    void SetupBufferFormats();
    void SetupDeviceState();
    void UnbindDeviceState();
    void CreateFrameQuery();

    Platform::Gfx::Ref<Platform::Gfx::Device> _device;
    Platform::Gfx::Caps _deviceCaps;
    Platform::Gfx::PresentParameters _presentParams;
    uint32_t _adapter = 0;
    uint32_t _behaviourFlags = 0;
    uint32_t _queryIndex = 0;
    Platform::Gfx::Ref<Platform::Gfx::Query> _frameQueries[1];
};

} // namespace Direct3D9

CORVANE_REGISTER_CLASS(Direct3D9::D3D9RenderDevice);
