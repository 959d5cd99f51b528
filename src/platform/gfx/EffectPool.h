#pragma once

#include "platform/gfx/Unknown.h"

namespace Platform::Gfx {

// A pool in which effects are created. Our effects share no parameters, so the
// pool only has to exist and be counted.
class EffectPool : public Unknown {};

} // namespace Platform::Gfx
