#pragma once

#include "foundation/core/Singleton.h"
#include "foundation/util/String.h"
#include "game/Manager.h"

// Holds the texts the player reads and the game's localisation value (the
// "VariableValue" of the last row of the static "_System_Variables"). Texts
// by id are built on this class.
class TextsManagerBase : public Game::Manager {
    CORVANE_DECLARE_CLASS(TextsManagerBase);
    CORVANE_DECLARE_SINGLETON(TextsManagerBase)

public:
    TextsManagerBase();

    void OnActivate() override;

    // Reads the localisation value; a missing table leaves it as it is.
    void LoadSystemVariables();
    // Upper-cases the stored value's first character in place and returns it.
    Util::String GetLocale();

protected:
    ~TextsManagerBase() override;

    Util::String _localisation;
};

CORVANE_REGISTER_CLASS(TextsManagerBase);
