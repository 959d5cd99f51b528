#include "w2d/W2DEffect.h"

namespace W2D {

CORVANE_IMPLEMENT_CLASS(W2D::W2DEffect, "WEF_", W2D::W2DEntity);

W2DEffect::W2DEffect() = default;

W2DEffect::~W2DEffect() = default;

} // namespace W2D
