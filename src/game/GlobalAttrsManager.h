#pragma once

#include "attr/AttributeContainer.h"
#include "foundation/core/Singleton.h"
#include "foundation/util/Array.h"
#include "foundation/util/String.h"
#include "game/Manager.h"

#include <cstdint>

namespace Db {
class Database;
}

namespace Math {
class float4;
class matrix44;
} // namespace Math

namespace Util {
class Blob;
class Guid;
} // namespace Util

// The values of the game as a whole (current and previous level, game mode,
// tutorial...), kept as attributes and stored as the one row of "_Globals" in
// the game database, one column per global. During play that database is the
// player's world, so the globals are part of the saved game.
//
// Readers test the container for a global and fall back to their own default
// when it is absent. A thread-local singleton on the main thread.
class GlobalAttrsManager : public Game::Manager {
    CORVANE_DECLARE_CLASS(GlobalAttrsManager);
    CORVANE_DECLARE_SINGLETON(GlobalAttrsManager);

public:
    GlobalAttrsManager();

    // Loads the game database's globals when there is a game database.
    void OnActivate() override;
    // Saves into the game database open at that moment, then forgets.
    void OnDeactivate() override;
    void OnReset() override;

    void SetString(const Attr::AttrId& attrId, const Util::String& value);
    void SetInt(const Attr::AttrId& attrId, int32_t value);
    void SetFloat(const Attr::AttrId& attrId, float value);
    void SetFloat4(const Attr::AttrId& attrId, const Math::float4& value);
    void SetMatrix44(const Attr::AttrId& attrId, const Math::matrix44& value);
    void SetGuid(const Attr::AttrId& attrId, const Util::Guid& value);
    void SetBlob(const Attr::AttrId& attrId, const Util::Blob& value);

    // Replaces the container's content with the first row of "_Globals"; no
    // table or no row leaves it empty.
    void LoadAttributes();
    // Replaces "_Globals" with the container's content in one transaction, so
    // a failure keeps the old row; an empty container deletes the table. The
    // columns keep the stored table's order, new ones follow by name: a
    // table laid out so is only emptied, and the statements compiled on the
    // world stay valid.
    void SaveAttributes();

    Attr::AttributeContainer attributes;

protected:
    ~GlobalAttrsManager() override;

private:
    // The container's indexes in the order the columns are written.
    Util::Array<int> ColumnOrder(Db::Database& database) const;
};

CORVANE_REGISTER_CLASS(GlobalAttrsManager);
