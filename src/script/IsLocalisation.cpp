/*
 * Compares the texts manager's current locale with the one named in the script, reading it afresh
 * on each Evaluate instead of latching a message.
 */
#include "script/IsLocalisation.h"

#include "foundation/core/RttiMacros.h"
#include "managers/TextsManager.h"

namespace Conditions {

CORVANE_IMPLEMENT_CLASS(Conditions::IsLocalisation, "CISL", Conditions::Condition);
CORVANE_IMPLEMENT_MSGID(Conditions::IsLocalisation);

IsLocalisation::IsLocalisation() = default;

IsLocalisation::~IsLocalisation() = default;

void IsLocalisation::ParseArgs(const Util::CommandLineArgs& args) {
    _locale = args.GetString("locale", "En");
}

bool IsLocalisation::Evaluate() {
    if (!TextsManager::HasInstance()) {
        return false;
    }
    Util::String locale = TextsManager::Instance()->GetLocale();
    // An empty locale is taken as not loaded yet: the system variables are loaded and the locale
    // is read once more before the comparison.
    if (locale.IsEmpty()) {
        TextsManager::Instance()->LoadSystemVariables();
        locale = TextsManager::Instance()->GetLocale();
    }
    return locale == _locale;
}

} // namespace Conditions
