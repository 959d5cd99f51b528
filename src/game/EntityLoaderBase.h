#pragma once

#include "db/ValueTable.h"
#include "foundation/core/Ptr.h"
#include "foundation/core/RefCounted.h"
#include "foundation/util/Array.h"
#include "foundation/util/String.h"

#include <cstdint>

// The base of the loaders that turn a level's instance rows into entities,
// with the layer test they share. Layers are lists split at ";" (runs of
// separators count as one, spaces stay part of a name) and compare exactly.
class EntityLoaderBase : public Core::RefCounted {
public:
    // Does nothing and answers false.
    virtual bool Load(const Util::Array<Util::String>& activeLayers);

    // A row without layers (no "_Layers" column, or an empty cell) always
    // passes; one with layers passes when one of them is active.
    static bool IsInActiveLayers(const Ptr<Db::ValueTable>& valueTable, int32_t row,
                                 const Util::Array<Util::String>& activeLayers);
    static bool HasActiveLayer(const Util::String& layers, const Util::Array<Util::String>& activeLayers);

protected:
    ~EntityLoaderBase() override = default;
};
