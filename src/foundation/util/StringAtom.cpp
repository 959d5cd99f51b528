#include "foundation/util/StringAtom.h"

#include "foundation/core/Debug.h"
#include "foundation/util/GlobalStringAtomTable.h"
#include "foundation/util/LocalStringAtomTable.h"

#include <cstring>

namespace Util {

namespace {

const char* InternGlobally(const char* text) {
    GlobalStringAtomTable* global = GlobalStringAtomTable::Instance();
    if (global == nullptr) {
        Core::Error("StringAtom::Setup(): no global string atom table for '%s'!\n", text);
    }
    global->Lock();
    const char* pointer = global->Find(text);
    if (pointer == nullptr) {
        pointer = global->Add(text);
    }
    global->Unlock();
    return pointer;
}

} // namespace

void StringAtom::Setup(const char* text) {
    if (text == nullptr) {
        _content = nullptr;
        return;
    }
    LocalStringAtomTable* local = LocalStringAtomTable::Instance();
    if (local == nullptr) {
        // A thread the engine did not start (a library's callback thread) has
        // no cache; it still gets the one shared pointer, only always locked.
        _content = InternGlobally(text);
        return;
    }
    const char* pointer = local->Find(text);
    if (pointer == nullptr) {
        pointer = InternGlobally(text);
        local->Add(pointer);
    }
    _content = pointer;
}

bool StringAtom::operator==(const char* text) const {
    if (_content == nullptr || text == nullptr) {
        return false;
    }
    return std::strcmp(_content, text) == 0;
}

} // namespace Util
