/*
 * An effect pool with no behaviour of its own beyond a tag.
 */
#pragma once

#include "platform/gfx/EffectPool.h"
#include "platform/gfx/fake/CallArgs.h"

namespace Platform::Gfx {

class FakeEffectPool : public EffectPool, public FakeTagged {};

} // namespace Platform::Gfx
