/*
 * Constructing and destroying the table runs the paired singleton macros, nothing else.
 */
#include "foundation/util/LocalStringAtomTable.h"

namespace Util {

LocalStringAtomTable::LocalStringAtomTable() {
    CORVANE_CONSTRUCT_SINGLETON;
}

LocalStringAtomTable::~LocalStringAtomTable() {
    CORVANE_DESTRUCT_SINGLETON;
}

} // namespace Util
