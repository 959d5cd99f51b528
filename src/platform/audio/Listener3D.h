#pragma once

#include "platform/audio/SoundObject.h"

namespace Platform::Audio {

// The 3D listener of a primary buffer (shaped after IDirectSound3DListener). Our
// sounds are all 2D, so it is only held and released.
class Listener3D : public SoundObject {};

} // namespace Platform::Audio
