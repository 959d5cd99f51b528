/*
 * Gives each configuration manager the same fixed folder, through a non-virtual getter.
 */
#include "game/ConfigManagerBase.h"

Util::String ConfigManagerBase::GetConfigRoot() const {
    return Util::String("root:export");
}
