#pragma once

#include "foundation/core/Singleton.h"
#include "foundation/util/Dictionary.h"
#include "foundation/util/Guid.h"
#include "foundation/util/String.h"
#include "game/Manager.h"

// Holds the texts the player reads and the game's localisation value (the
// "VariableValue" of the last row of the static "_System_Variables"). The
// texts come by id from the spreadsheet "export:texts.xml", each with the
// window type that shows it and the font that draws it; while active, the UI
// looks its texts up here.
class TextsManagerBase : public Game::Manager {
    CORVANE_DECLARE_CLASS(TextsManagerBase);
    CORVANE_DECLARE_SINGLETON(TextsManagerBase)

public:
    TextsManagerBase();

    void OnActivate() override;
    void OnDeactivate() override;

    // The text of the id, or "!TEXT ID NOT FOUND!".
    const Util::String& GetText(const Util::Guid& id) const;
    // The window type and font name of the id; empty when there is none.
    Util::String GetWindowType(const Util::Guid& id) const;
    Util::String GetFont(const Util::Guid& id) const;

    virtual void LoadTexts();
    // Reads every worksheet of "export:" + fileName into the tables; a file
    // that is missing or cannot be read ends the process, naming it.
    void ParseTexts(const Util::String& fileName);

    // Reads the localisation value; a missing table leaves it as it is.
    void LoadSystemVariables();
    // Upper-cases the stored value's first character in place and returns it.
    Util::String GetLocale();

protected:
    ~TextsManagerBase() override;

    Util::String _localisation;
    Util::String _defaultText = "!TEXT ID NOT FOUND!";
    Util::Dictionary<Util::Guid, Util::String> _texts;
    Util::Dictionary<Util::Guid, Util::String> _windowTypes;
    Util::Dictionary<Util::Guid, Util::String> _fonts;
};

CORVANE_REGISTER_CLASS(TextsManagerBase);
