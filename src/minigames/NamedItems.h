#pragma once

#include "foundation/core/Ptr.h"
#include "foundation/util/Array.h"
#include "foundation/util/Guid.h"

namespace Game {
class Entity;
}

// The live entities of a game's `Items` that have a `Name`, which the games
// compare with names of their own. A Guid without an entity is skipped: the
// games look their items up without failing.
class NamedItems {
public:
    // In the order of the Guids; empty without an entity manager.
    static Util::Array<Ptr<Game::Entity>> Collect(const Util::Array<Util::Guid>& items);
};
