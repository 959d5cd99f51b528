#pragma once

#include "foundation/core/RefCounted.h"
#include "foundation/core/Singleton.h"
#include "render/PrimitiveGroup.h"
#include "render/RenderTarget.h"
#include "render/ShaderInstance.h"
#include "render/VertexBuffer.h"
#include "render/VertexLayout.h"

namespace Base {

// The frame and pass state of the render device, what is bound for the next
// draw, and the default render target.
class RenderDeviceBase : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(Base::RenderDeviceBase);
    CORVANE_DECLARE_SINGLETON(RenderDeviceBase)

public:
    static constexpr int kNumStreams = 2;

    RenderDeviceBase();

    bool IsOpen() const { return _isOpen; }
    bool IsInBeginFrame() const { return _inBeginFrame; }
    bool IsInBeginPass() const { return _inBeginPass; }
    // A new object after every device reset: holders fetch it again.
    const Ptr<CoreGraphics::RenderTarget>& GetDefaultRenderTarget() const { return _defaultRenderTarget; }
    const Ptr<CoreGraphics::RenderTarget>& GetPassRenderTarget() const { return _passRenderTarget; }
    const Ptr<CoreGraphics::ShaderInstance>& GetPassShader() const { return _passShader; }
    const Ptr<CoreGraphics::VertexBuffer>& GetStreamVertexBuffer(int index) const { return _streamVertexBuffers[index]; }
    uint32_t GetStreamVertexOffset(int index) const { return _streamVertexOffsets[index]; }
    const Ptr<CoreGraphics::VertexLayout>& GetVertexLayout() const { return _vertexLayout; }
    void SetPrimitiveGroup(const CoreGraphics::PrimitiveGroup& group) { _primitiveGroup = group; }
    const CoreGraphics::PrimitiveGroup& GetPrimitiveGroup() const { return _primitiveGroup; }

protected:
    ~RenderDeviceBase() override;

    // The base's share of opening and closing.
    bool Open();
    void Close();
    // Makes the default render target when there is none.
    void SetupDefaultRenderTarget();

    Ptr<CoreGraphics::RenderTarget> _passRenderTarget;
    Ptr<CoreGraphics::RenderTarget> _defaultRenderTarget;
    Ptr<CoreGraphics::VertexBuffer> _streamVertexBuffers[kNumStreams];
    uint32_t _streamVertexOffsets[kNumStreams] = {0, 0};
    Ptr<CoreGraphics::VertexLayout> _vertexLayout;
    // Nothing binds one: no index buffer can be made.
    Ptr<Core::RefCounted> _indexBuffer;
    CoreGraphics::PrimitiveGroup _primitiveGroup;
    Ptr<CoreGraphics::ShaderInstance> _passShader;
    bool _isOpen = false;
    bool _inBeginFrame = false;
    bool _inBeginPass = false;
};

} // namespace Base

CORVANE_REGISTER_CLASS(Base::RenderDeviceBase);
