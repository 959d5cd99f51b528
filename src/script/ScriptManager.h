#pragma once

#include "attr/AttrId.h"
#include "foundation/core/Ptr.h"
#include "foundation/core/Singleton.h"
#include "foundation/util/Array.h"
#include "foundation/util/Dictionary.h"
#include "foundation/util/Guid.h"
#include "foundation/util/String.h"
#include "game/Manager.h"
#include "script/Action.h"
#include "script/Condition.h"

namespace Db {
class Reader;
}

// Builds action and condition trees from script blocks: all rows of a script
// table that share a block guid, referring to one another by row guid. Every
// call makes new objects from the rows the template manager holds, without
// touching the database. A reference that names no row of its block, or a
// row that cannot make a node, is reported as a warning and left out, so a
// tree never holds a null node. A thread-local singleton of the main thread.
class ScriptManager : public Game::Manager {
    CORVANE_DECLARE_CLASS(ScriptManager);
    CORVANE_DECLARE_SINGLETON(ScriptManager);

public:
    static constexpr const char* kStatementsTable = "_Scripts_Statements";
    static constexpr const char* kConditionsTable = "_Scripts_Conditions";

    ScriptManager();

    // Registers both script tables with the template manager, which must be
    // attached before.
    void OnActivate() override;

    // The action node of the root statement with everything below it; an
    // empty list when the root names no row of the block.
    Ptr<Actions::Action> BuildActions(const Util::Guid& block, const Util::Guid& root, const Util::String& table);
    // A new And holding the root condition's node (none when the root names
    // no row of the block).
    Ptr<Conditions::Condition> BuildCondition(const Util::Guid& block, const Util::Guid& root,
                                              const Util::String& table);

protected:
    ~ScriptManager() override;

private:
    struct Record {
        Util::Guid guid;
        Util::String content;
        Util::String kind;
        // The content's pieces between ";", and the records those that are
        // references name (-1 for none).
        Util::Array<Util::String> pieces;
        Util::Array<int> refs;
        Ptr<Actions::Action> action;
        Ptr<Conditions::Condition> condition;
    };
    struct Block {
        Util::Guid guid;
        const char* caller = "";
        const char* rowWord = "";
        Util::Array<Record> records;
        Util::Dictionary<Util::Guid, int> index;
    };

    // The block's rows as records in row order, indexed by guid; false, after
    // a warning, when the table is not registered.
    static bool LoadBlock(const Util::String& table, const Attr::AttrId& guidAttr, const Attr::AttrId& kindAttr,
                          const Attr::AttrId& contentAttr, Block& block);
    // The record of the guid; -1, after a warning naming it, when none has it.
    static int Find(const Block& block, const Util::Guid& guid, const Util::String& namedBy);
    // Resolves every piece of the record as a reference.
    static void ResolveRefs(const Block& block, Record& record);
    // True when a reference from the record at from to the one at to would
    // close a loop (a node that holds itself would never end its walks).
    static bool ClosesLoop(const Block& block, int from, int to);
    // The nodes of the record's references that hold one, in content order.
    static Util::Array<int> ChildRecords(const Block& block, const Record& record, int self);

    void LinkIf(Block& block, int self);
};

CORVANE_REGISTER_CLASS(ScriptManager);
