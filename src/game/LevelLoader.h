#pragma once

#include "foundation/util/String.h"

// Turns a level name into the level's live entities: checks the level's one
// row in "_Instance_Levels", builds the level's instance datasets and lets
// every entity loader of the loader server create its entities.
class LevelLoader {
public:
    // A level missing from "_Instance_Levels", or listed more than once, is
    // fatal, naming the level. True after the load.
    static bool Load(const Util::String& level);
};
