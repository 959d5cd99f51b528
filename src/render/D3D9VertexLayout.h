#pragma once

#include "platform/gfx/Ref.h"
#include "platform/gfx/VertexDeclaration.h"
#include "render/VertexLayoutBase.h"

namespace Win360 {

// A vertex layout with its device declaration: each stream's components
// packed back to back in component order. Main thread only.
class D3D9VertexLayout : public Base::VertexLayoutBase {
    CORVANE_DECLARE_CLASS(Win360::D3D9VertexLayout);

public:
    // The declaration holds 32 elements with the end element, over streams 0 and 1.
    static constexpr int32_t kMaxComponents = 31;

    D3D9VertexLayout();

    // Needs the open render device. More than 31 components, or a component
    // on a stream other than 0 and 1, is fatal before anything is built.
    void Setup(const Util::Array<CoreGraphics::VertexComponent>& components);
    void Discard();

    Platform::Gfx::VertexDeclaration* GetD3D9VertexDeclaration() const { return _declaration.Get(); }

protected:
    ~D3D9VertexLayout() override;

private:
    Platform::Gfx::Ref<Platform::Gfx::VertexDeclaration> _declaration;
};

} // namespace Win360
