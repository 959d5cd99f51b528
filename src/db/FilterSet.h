#pragma once

#include "foundation/core/Ptr.h"
#include "foundation/core/RefCounted.h"
#include "foundation/util/String.h"

#include <cstdint>

namespace Db {

class Command;

// The row conditions of a dataset, turned into the text of a WHERE clause and
// bound to a prepared command. The base class can do neither: both are fatal
// stubs that the SQLite filter set overrides.
// TODO: the token tree (comparisons, AND, OR, NOT, blocks) and its builders
// join this class together with the SQLite filter set.
class FilterSet : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(Db::FilterSet);

public:
    FilterSet() = default;

    // The condition without the word WHERE.
    virtual Util::String AsSqlWhere() const;
    // Binds the comparison values in order, the first at firstIndex.
    virtual void BindValuesToCommand(const Ptr<Command>& command, int32_t firstIndex);

protected:
    ~FilterSet() override = default;
};

} // namespace Db
