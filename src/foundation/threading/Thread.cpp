/*
 * Registers the engine's thread class, with the platform's thread as its base.
 */
#include "foundation/threading/Thread.h"

CORVANE_IMPLEMENT_CLASS(Threading::Thread, "TRED", Win360::Win360Thread);
