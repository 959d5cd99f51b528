#include "coreui/CoreUIEffectBase.h"

uint32_t CoreUIEffectBase::Render(Util::Array<CoreUI::RenderBatch>&, uint32_t, Ptr<CoreGraphics::VertexBuffer>&, float*,
                                  float, uint32_t, const Math::matrix44*) {
    return 0;
}

bool CoreUIEffectBase::Update(double) {
    return false;
}

void CoreUIEffectBase::Setup() {}

void CoreUIEffectBase::Discard() {}

void CoreUIEffectBase::OnLostDevice() {}

void CoreUIEffectBase::OnResetDevice() {}
