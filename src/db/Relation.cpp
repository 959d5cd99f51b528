/*
 * Registers Db::Relation with the class system under the code "RLTN".
 */
#include "db/Relation.h"

namespace Db {

CORVANE_IMPLEMENT_CLASS(Db::Relation, "RLTN", Core::RefCounted);

} // namespace Db
