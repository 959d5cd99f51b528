#pragma once

#include "attr/AttrId.h"
#include "foundation/core/Ptr.h"
#include "foundation/core/Singleton.h"
#include "foundation/util/Array.h"
#include "foundation/util/Dictionary.h"
#include "foundation/util/Guid.h"
#include "foundation/util/String.h"
#include "game/Manager.h"
#include "script/ScriptTable.h"

#include <cstdint>

namespace Db {
class Reader;
}

namespace Script {

// Holds the script tables by name, each read once when it is registered.
// Asking about a table that is not registered gives no reader, no rows and
// no key. A thread-local singleton of the main thread.
class ScriptTemplateManager : public Game::Manager {
    CORVANE_DECLARE_CLASS(Script::ScriptTemplateManager);
    CORVANE_DECLARE_SINGLETON(ScriptTemplateManager);

public:
    ScriptTemplateManager();

    void OnActivate() override;
    // Clears and lets go of every table.
    void OnDeactivate() override;

    virtual bool HasKey(const Util::String& tableName, const Util::Guid& blockGuid) const;
    virtual const Util::Array<int32_t>& GetRowIndices(const Util::String& tableName,
                                                      const Util::Guid& blockGuid) const;
    virtual Ptr<Db::Reader> GetTableReader(const Util::String& tableName) const;
    virtual bool HasTable(const Util::String& tableName) const;
    // Loads the table unless one of that name is held already.
    virtual void RegisterTable(const Util::String& tableName, const Attr::AttrId& keyAttribute);
    virtual void ReloadTable(const Util::String& tableName);
    // A hook for a subclass that registers tables of its own.
    virtual void SetupTables() {}

protected:
    ~ScriptTemplateManager() override;

private:
    // Null when the name is not registered.
    ScriptTable* FindTable(const Util::String& tableName) const;

    Util::Dictionary<Util::String, Ptr<ScriptTable>> _tables;
};

} // namespace Script

CORVANE_REGISTER_CLASS(Script::ScriptTemplateManager);
