/*
 * Builds a Direct3D vertex declaration from a list of components. Setup checks the list, stores it
 * in the base class, translates each component into an element and asks the device for the
 * declaration; Discard releases that again.
 */
#include "render/D3D9VertexLayout.h"

#include "foundation/core/Debug.h"
#include "render/D3D9RenderDevice.h"
#include "render/D3D9Types.h"

namespace Win360 {

CORVANE_IMPLEMENT_CLASS(Win360::D3D9VertexLayout, "D9VL", Base::VertexLayoutBase);

namespace Gfx = Platform::Gfx;

D3D9VertexLayout::D3D9VertexLayout() = default;

D3D9VertexLayout::~D3D9VertexLayout() = default;

void D3D9VertexLayout::Setup(const Util::Array<CoreGraphics::VertexComponent>& components) {
    if (components.Size() > kMaxComponents) {
        Core::Error("D3D9VertexLayout::Setup(): %d vertex components do not fit a declaration of at most %d!\n",
                    components.Size(), kMaxComponents);
    }
    for (int i = 0; i < components.Size(); ++i) {
        int32_t stream = components[i].GetStreamIndex();
        // The stream number indexes the two running offsets below, so any other value would reach
        // outside that array.
        if (stream != 0 && stream != 1) {
            Core::Error("D3D9VertexLayout::Setup(): vertex component %d is on stream %d; only streams 0 and 1 exist!\n", i,
                        stream);
        }
    }
    VertexLayoutBase::Setup(components);

    // One slot more than the component limit leaves room for the end element.
    Gfx::VertexElement elements[kMaxComponents + 1] = {};
    uint16_t offsets[2] = {0, 0};
    const Util::Array<CoreGraphics::VertexComponent>& own = GetComponents();
    for (int i = 0; i < own.Size(); ++i) {
        const CoreGraphics::VertexComponent& component = own[i];
        const int32_t stream = component.GetStreamIndex();
        Gfx::VertexElement& element = elements[i];
        element.stream = static_cast<uint16_t>(stream);
        // Each stream counts its own bytes. Components of 12 bytes on stream 0, 8 on stream 1 and
        // 4 on stream 0 get the offsets 0, 0 and 12, leaving the totals 16 and 8.
        element.offset = offsets[stream];
        element.type = Direct3D9::D3D9Types::AsDirect3DVertexDeclarationType(static_cast<uint32_t>(component.GetFormat()));
        element.method = 0;
        element.usage = Direct3D9::D3D9Types::AsDirect3DVertexDeclarationUsage(static_cast<uint32_t>(component.GetSemantic()));
        // Tells apart components that share a semantic, such as two sets of texture coordinates.
        element.usageIndex = static_cast<uint8_t>(component.GetSemanticIndex());
        offsets[stream] = static_cast<uint16_t>(offsets[stream] + component.GetByteSize());
    }
    // Direct3D reads elements up to this marker, so it must directly follow the last component; an
    // empty list puts it at index 0.
    elements[own.Size()] = Gfx::kDeclEnd;
    Gfx::Device* device = Direct3D9::D3D9RenderDevice::Instance()->GetDirect3DDevice();
    device->CreateVertexDeclaration(elements, _declaration.Out());
}

void D3D9VertexLayout::Discard() {
    _declaration.Reset();
    VertexLayoutBase::Discard();
}

} // namespace Win360
