#pragma once

#include "foundation/core/Singleton.h"
#include "foundation/util/StringAtomTableBase.h"

namespace Util {

// A thread's cache of the pointers the global table has handed it, so that a
// text the thread has met before is found without the global lock. One per
// thread: the thread creates it when it starts and destroys it when its body
// returns (process setup does this for the main thread).
class LocalStringAtomTable : public StringAtomTableBase {
    CORVANE_DECLARE_SINGLETON(LocalStringAtomTable)

public:
    LocalStringAtomTable();
    ~LocalStringAtomTable();
    LocalStringAtomTable(const LocalStringAtomTable&) = delete;
    LocalStringAtomTable& operator=(const LocalStringAtomTable&) = delete;
};

} // namespace Util
