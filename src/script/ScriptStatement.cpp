/*
 * Cuts script text into pieces, creates objects from class names found in that text, and keeps a
 * registry of the keys whose values are read as bools. Classes fill the registry during static
 * initialisation through DeclareBoolArg, and IsBoolArg answers from it afterwards. CreateOfKind
 * looks at the class's Rtti before it constructs anything.
 */
#include "script/ScriptStatement.h"

#include "foundation/core/Debug.h"
#include "foundation/core/Factory.h"
#include "foundation/core/RefCounted.h"
#include "foundation/core/Rtti.h"

#include <set>
#include <string>
#include <utility>

namespace Script {

namespace {

// The set is built on the first call, so declarations made by static initialisers in other files
// find it ready whatever order those files initialise in.
std::set<std::pair<std::string, std::string>>& ScriptStatementBoolArgs() {
    static std::set<std::pair<std::string, std::string>> args;
    return args;
}

} // namespace

Util::Array<Util::String> ScriptStatement::SplitList(const Util::String& text) {
    return text.ExtractTokens(";");
}

bool ScriptStatement::IsBlank(const Util::String& piece) {
    return piece.CheckValidCharSet(" \t\r=");
}

bool ScriptStatement::DeclareBoolArg(const char* className, const char* key) {
    ScriptStatementBoolArgs().emplace(className, key);
    return true;
}

bool ScriptStatement::IsBoolArg(const Util::String& className, const Util::String& key) {
    return ScriptStatementBoolArgs().count({className.AsCharPtr(), key.AsCharPtr()}) != 0;
}

bool ScriptStatement::IsBoolWord(const Util::String& word) {
    // Lowercases a copy: "Yes" matches "yes", while "1" matches nothing and gives false.
    Util::String lower = word;
    lower.ToLower();
    for (const char* boolWord : {"no", "yes", "off", "on", "false", "true"}) {
        if (lower == boolWord) {
            return true;
        }
    }
    return false;
}

Core::RefCounted* ScriptStatement::CreateOfKind(const Util::String& className, const Core::Rtti& kind,
                                                const char* caller, const char* kindWord) {
    Core::Factory* factory = Core::Factory::Instance();
    const Core::Rtti* rtti = factory->GetClassRtti(className);
    if (rtti == nullptr) {
        // The factory's own message for an unknown name.
        return factory->Create(className);
    }
    // Tested before creating: constructing a class of another kind may already
    // have effects (a manager installs itself as the thread's singleton).
    if (!rtti->IsDerivedFrom(kind)) {
        // Fatal, so the Create below is reached only by a class derived from kind.
        Core::Error("%s(): '%s' is not %s class!", caller, className.AsCharPtr(), kindWord);
    }
    return rtti->Create();
}

} // namespace Script
