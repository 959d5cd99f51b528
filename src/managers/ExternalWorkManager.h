#pragma once

#include "foundation/core/Singleton.h"
#include "foundation/util/String.h"
#include "game/Manager.h"

// Opens a localised link (a text id's text) with the desktop's opener, outside
// the game. The text comes from data, so only a web or mail address goes out:
// anything else (a file, another scheme, an option-like text, the texts'
// not-found text) is refused with a warning naming the text id.
class ExternalWorkManager : public Game::Manager {
    CORVANE_DECLARE_CLASS(ExternalWorkManager);
    CORVANE_DECLARE_SINGLETON(ExternalWorkManager)

public:
    ExternalWorkManager();

    // True when the opener took the link.
    bool OpenLink(const Util::String& textId);

    // An "https:" or "http:" address with a host, or a "mailto:" address with
    // a recipient, without blanks or control characters.
    static bool IsSafeLink(const Util::String& link);

protected:
    ~ExternalWorkManager() override;
};

CORVANE_REGISTER_CLASS(ExternalWorkManager);
