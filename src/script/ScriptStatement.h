#pragma once

#include "foundation/core/Ptr.h"
#include "foundation/util/Array.h"
#include "foundation/util/String.h"

namespace Core {
class RefCounted;
class Rtti;
} // namespace Core

namespace Script {

// What actions and conditions share when they are made from script text.
class ScriptStatement {
public:
    // The pieces between ";" (a ";" splits also inside quotes); empty pieces vanish.
    static Util::Array<Util::String> SplitList(const Util::String& text);
    // Only blanks, tabs, carriage returns and "=": a piece that names nothing.
    static bool IsBlank(const Util::String& piece);
    // A new instance (reference count 0) of the named class, which must be
    // registered below kind: data names classes, and one of another kind would
    // be used through the wrong type. Either failure is fatal, naming the
    // class; caller and kindWord go into the message.
    static Core::RefCounted* CreateOfKind(const Util::String& className, const Core::Rtti& kind, const char* caller,
                                          const char* kindWord);

    // A class that reads a bool value declares its key here, once, at static
    // initialisation; the data tool then checks that the key's value in the
    // shipped scripts is a bool word, since a wrong word is fatal in game.
    static bool DeclareBoolArg(const char* className, const char* key);
    static bool IsBoolArg(const Util::String& className, const Util::String& key);
    // One of "no", "yes", "off", "on", "false", "true", in any case.
    static bool IsBoolWord(const Util::String& word);

    // One node per non-blank piece of the list, in text order; pieces that
    // give no node are left out.
    template <class NODE>
    static Util::Array<Ptr<NODE>> CreateList(const Util::String& text, Ptr<NODE> (*create)(const Util::String&)) {
        Util::Array<Ptr<NODE>> nodes;
        for (const Util::String& piece : SplitList(text)) {
            if (IsBlank(piece)) {
                continue;
            }
            Ptr<NODE> node = create(piece);
            if (node.IsValid()) {
                nodes.Append(node);
            }
        }
        return nodes;
    }
};

} // namespace Script
