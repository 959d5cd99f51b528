/*
 * Publishes the table through the instance pointer while it exists and keeps the texts it files.
 */
#include "foundation/util/GlobalStringAtomTable.h"

namespace Util {

constinit GlobalStringAtomTable* GlobalStringAtomTable::_instance = nullptr;

GlobalStringAtomTable::GlobalStringAtomTable() {
    _stringBuffer.Setup(kChunkSizeBytes);
    _instance = this;
}

GlobalStringAtomTable::~GlobalStringAtomTable() {
    _instance = nullptr;
    _stringBuffer.Discard();
}

const char* GlobalStringAtomTable::Add(const char* text) {
    const char* copy = _stringBuffer.AddString(text);
    // Files the buffer's copy, because the caller's text may not live as long.
    StringAtomTableBase::Add(copy);
    return copy;
}

} // namespace Util
