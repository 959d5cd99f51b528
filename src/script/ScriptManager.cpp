/*
 * Builds trees of actions and conditions from database rows that are grouped into blocks.
 * LoadBlock reads the rows of a block into records, a first pass makes their objects and turns the
 * guids they name into record positions, and a second pass links the objects, so a row may name a
 * later one. BuildActions calls BuildCondition for its Condition rows, and LinkIf joins the
 * results to If statements. Broken rows and references are left out with a warning, and the caller
 * still gets an object back. The tables must be registered before anything is built.
 */
#include "script/ScriptManager.h"

#include "db/Reader.h"
#include "foundation/core/Debug.h"
#include "foundation/core/RttiMacros.h"
#include "game/GameAttributes.h"
#include "script/ActionList.h"
#include "script/And.h"
#include "script/IfThenElseAction.h"
#include "script/Not.h"
#include "script/Or.h"
#include "script/ScriptStatement.h"
#include "script/ScriptTemplateManager.h"

#include <vector>

CORVANE_IMPLEMENT_CLASS(ScriptManager, "SCMA", Game::Manager);

ScriptManager::ScriptManager() {
    CORVANE_CONSTRUCT_SINGLETON;
}

ScriptManager::~ScriptManager() {
    CORVANE_DESTRUCT_SINGLETON;
}

void ScriptManager::OnActivate() {
    if (!Script::ScriptTemplateManager::HasInstance()) {
        Core::Error("ScriptManager::OnActivate(): the script template manager must be attached first!");
    }
    Script::ScriptTemplateManager* templates = Script::ScriptTemplateManager::Instance();
    // The attribute given is the block guid column, the value by which LoadBlock later asks for
    // the rows of one block.
    templates->RegisterTable(kConditionsTable, Attr::ConditionBlockGUID);
    templates->RegisterTable(kStatementsTable, Attr::StatementBlockGUID);
    Game::Manager::OnActivate();
}

// Serves both tables, as the caller names the columns for guid, kind and content. False means that
// the table has no reader; a block without rows still gives true and no records, and the failure
// shows when the root is looked up.
bool ScriptManager::LoadBlock(const Util::String& table, const Attr::AttrId& guidAttr, const Attr::AttrId& kindAttr,
                              const Attr::AttrId& contentAttr, Block& block) {
    Script::ScriptTemplateManager* templates =
        Script::ScriptTemplateManager::HasInstance() ? Script::ScriptTemplateManager::Instance() : nullptr;
    const Ptr<Db::Reader> reader = templates != nullptr ? templates->GetTableReader(table) : Ptr<Db::Reader>();
    if (!reader.IsValid()) {
        Core::Warning("%s(): no script table '%s' is registered!\n", block.caller, table.AsCharPtr());
        return false;
    }
    const Util::Array<int32_t>& rows = templates->GetRowIndices(table, block.guid);
    block.records.Reserve(rows.Size());
    block.index.BeginBulkAdd();
    for (int32_t row : rows) {
        reader->SetToRow(row);
        Record record;
        record.guid = reader->GetGuid(guidAttr);
        record.kind = reader->GetString(kindAttr);
        record.content = reader->GetString(contentAttr);
        // The size is read before Append, so it is the position the record is about to get: 0 for
        // the first one.
        block.index.Add(record.guid, block.records.Size());
        block.records.Append(std::move(record));
    }
    // The bulk add must be closed before Find searches the index.
    block.index.EndBulkAdd();
    return true;
}

// Returns the position in block.records, or -1 after a warning. FindIndex gives the slot inside
// the index, which need not be that position, so the value stored at the slot is returned.
int ScriptManager::Find(const Block& block, const Util::Guid& guid, const Util::String& namedBy) {
    const int found = block.index.FindIndex(guid);
    if (found < 0) {
        Core::Warning("%s(): no %s '%s' in block '%s' (named by %s); left out\n", block.caller, block.rowWord,
                      guid.AsString().AsCharPtr(), block.guid.AsString().AsCharPtr(), namedBy.AsCharPtr());
        return -1;
    }
    return block.index.ValueAtIndex(found);
}

// Appends one ref for each piece, -1 for an unknown guid, so that refs[i] belongs to pieces[i].
// LinkIf picks its branches by that position, and ChildRecords uses it to quote the piece in a
// warning.
void ScriptManager::ResolveRefs(const Block& block, Record& record) {
    const Util::String namedBy = Util::String("'") + record.guid.AsString() + "'";
    for (const Util::String& piece : record.pieces) {
        // Pieces are taken as they stand: one with blanks reads as the nil guid.
        record.refs.Append(Find(block, Util::Guid::FromStringStatic(piece), namedBy));
    }
}

// Keeps its own stack instead of recursing. If row 0 names 1, 1 names 2 and 2 names 0, the
// question from 0 to 1 visits 1, 2 and 0 and answers true; a row that names itself is caught at
// the first step.
bool ScriptManager::ClosesLoop(const Block& block, int from, int to) {
    // Does a walk along the references from "to" come back to "from"?
    Util::Array<int> pending;
    std::vector<bool> seen(static_cast<size_t>(block.records.Size()), false);
    pending.Append(to);
    while (!pending.IsEmpty()) {
        const int at = pending.Back();
        pending.EraseIndex(pending.Size() - 1);
        if (at == from) {
            return true;
        }
        // Without this mark the walk would not end in a loop that does not pass through "from".
        if (seen[at]) {
            continue;
        }
        seen[at] = true;
        for (int next : block.records[at].refs) {
            if (next >= 0) {
                pending.Append(next);
            }
        }
    }
    return false;
}

// Gives the records that may be linked under this one, in the order named; a guid named twice is
// kept twice. The refs themselves are not changed, so when two rows name each other both links are
// left out, whichever row comes first.
Util::Array<int> ScriptManager::ChildRecords(const Block& block, const Record& record, int self) {
    Util::Array<int> children;
    for (int i = 0; i < record.refs.Size(); i++) {
        const int target = record.refs[i];
        if (target < 0) {
            // Find has already warned about this guid.
            continue;
        }
        if (ClosesLoop(block, self, target)) {
            Core::Warning("%s(): %s '%s' of block '%s' would hold itself through '%s'; left out\n", block.caller,
                          block.rowWord, record.guid.AsString().AsCharPtr(), block.guid.AsString().AsCharPtr(),
                          record.pieces[i].AsCharPtr());
            continue;
        }
        children.Append(target);
    }
    return children;
}

// The result is not null even on failure: an empty ActionList is returned when the table cannot be
// read, the root is missing or the root makes no action.
Ptr<Actions::Action> ScriptManager::BuildActions(const Util::Guid& blockGuid, const Util::Guid& root,
                                                 const Util::String& table) {
    Block block;
    block.guid = blockGuid;
    block.caller = "ScriptManager::BuildActions";
    block.rowWord = "statement";
    if (!LoadBlock(table, Attr::StatementGUID, Attr::StatementType, Attr::StatementContent, block)) {
        return Actions::ActionList::Create();
    }

    // Nodes first, so that statements may name statements of later rows.
    for (Record& record : block.records) {
        // An Action row holds statement text and not guids, so it is complete after this pass and
        // has no refs to follow.
        if (record.kind == "Action") {
            Ptr<Actions::ActionList> list = Actions::ActionList::Create();
            list->SetActions(Actions::CreateActionList(record.content));
            record.action = list;
            continue;
        }
        record.pieces = Script::ScriptStatement::SplitList(record.content);
        if (record.kind == "Condition" || record.kind == "If") {
            if (record.pieces.Size() < 2) {
                Core::Warning("%s(): %s statement '%s' of block '%s' has fewer than two guids; left out\n",
                              block.caller, record.kind.AsCharPtr(), record.guid.AsString().AsCharPtr(),
                              blockGuid.AsString().AsCharPtr());
                // The record's action and condition both stay null, which makes the link pass skip
                // it and makes rows that name it warn.
                record.pieces.Clear();
            } else if (record.kind == "Condition") {
                // A placeholder until the link step builds the tree; an If
                // linked before that keeps it, and it answers false.
                record.condition = Conditions::Condition::Create();
            } else {
                record.action = Actions::IfThenElseAction::Create();
                // Only an If resolves its guids here. Those of a Condition row name a condition
                // and its block in the conditions table, not records of this block.
                ResolveRefs(block, record);
            }
            continue;
        }
        // Any other kind is taken as a group and becomes a list of the statements it names.
        record.action = Actions::ActionList::Create();
        ResolveRefs(block, record);
    }

    // Then the links, in row order.
    for (int self = 0; self < block.records.Size(); self++) {
        Record& record = block.records[self];
        if (record.kind == "Action") {
            continue;
        }
        if (record.kind == "Condition") {
            if (record.condition.IsValid()) {
                // The first piece is the root and the second its block, so pieces A and B lead to
                // BuildCondition(B, A). The conditions table is used even when the statements came
                // from a table of another name.
                record.condition = BuildCondition(Util::Guid::FromStringStatic(record.pieces[1]),
                                                  Util::Guid::FromStringStatic(record.pieces[0]), kConditionsTable);
            }
            continue;
        }
        if (record.kind == "If") {
            if (record.action.IsValid()) {
                LinkIf(block, self);
            }
            continue;
        }
        Util::Array<Ptr<Actions::Action>> children;
        for (int child : ChildRecords(block, record, self)) {
            if (block.records[child].action.IsValid()) {
                // The child may still be empty at this point, but it is the same object that its
                // own turn in this loop fills, so the parent need not wait for it.
                children.Append(block.records[child].action);
            } else {
                Core::Warning("%s(): statement '%s' of block '%s' names '%s', which is no action; left out\n",
                              block.caller, record.guid.AsString().AsCharPtr(), blockGuid.AsString().AsCharPtr(),
                              block.records[child].guid.AsString().AsCharPtr());
            }
        }
        record.action.Cast<Actions::ActionList>()->SetActions(children);
    }

    const int rootIndex = Find(block, root, "the root");
    if (rootIndex < 0 || !block.records[rootIndex].action.IsValid()) {
        // Find has warned about a missing root, so only a root without an action is reported here.
        if (rootIndex >= 0) {
            Core::Warning("%s(): root statement '%s' of block '%s' makes no action\n", block.caller,
                          root.AsString().AsCharPtr(), blockGuid.AsString().AsCharPtr());
        }
        return Actions::ActionList::Create();
    }
    return block.records[rootIndex].action;
}

// Needs a record with two pieces or more, so that refs[0] and refs[1] exist; the first pass gives
// an If its action only then.
void ScriptManager::LinkIf(Block& block, int self) {
    Record& record = block.records[self];
    Ptr<Actions::IfThenElseAction> ifThenElse = record.action.Cast<Actions::IfThenElseAction>();
    const auto warn = [&](const char* what) {
        Core::Warning("%s(): If statement '%s' of block '%s' %s\n", block.caller, record.guid.AsString().AsCharPtr(),
                      block.guid.AsString().AsCharPtr(), what);
    };
    const int conditionRecord = record.refs[0];
    if (conditionRecord >= 0) {
        // The condition as its record holds it now: a Condition row later in
        // the block still holds its placeholder.
        if (block.records[conditionRecord].condition.IsValid()) {
            ifThenElse->SetCondition(block.records[conditionRecord].condition);
        } else {
            warn("names no Condition statement first; it does nothing");
        }
    }
    // Only exactly three pieces give an else branch.
    const int numBranches = record.pieces.Size() == 3 ? 2 : 1;
    // refs[1] is the then branch and refs[2] the else branch. With four pieces numBranches is 1,
    // so refs[2] is not read at all.
    for (int branch = 1; branch <= numBranches; branch++) {
        const int target = record.refs[branch];
        if (target < 0) {
            continue;
        }
        // A Condition row named as a branch has no action and is refused here, as is a branch that
        // leads back to this If.
        if (!block.records[target].action.IsValid() || ClosesLoop(block, self, target)) {
            warn(branch == 1 ? "has no then branch it can run; left out" : "has no else branch it can run; left out");
            continue;
        }
        if (branch == 1) {
            ifThenElse->SetThen(block.records[target].action);
        } else {
            ifThenElse->SetElse(block.records[target].action);
        }
    }
}

// The root is wrapped in an And that is made first and returned in every case; it has no operand
// when the table cannot be read or the root yields no condition. As with statements, the objects
// come first and the links after.
Ptr<Conditions::Condition> ScriptManager::BuildCondition(const Util::Guid& blockGuid, const Util::Guid& root,
                                                         const Util::String& table) {
    Ptr<Conditions::And> top = Conditions::And::Create();
    Block block;
    block.guid = blockGuid;
    block.caller = "ScriptManager::BuildCondition";
    block.rowWord = "condition";
    if (!LoadBlock(table, Attr::ConditionGUID, Attr::ConditionType, Attr::ConditionContent, block)) {
        return top;
    }

    for (Record& record : block.records) {
        if (record.kind == "Atom") {
            // Every statement is made (with its argument effects); the first is kept.
            const Util::Array<Ptr<Conditions::Condition>> list = Conditions::CreateConditionList(record.content);
            if (list.IsEmpty()) {
                Core::Warning("%s(): Atom '%s' of block '%s' holds no condition statement; left out\n", block.caller,
                              record.guid.AsString().AsCharPtr(), blockGuid.AsString().AsCharPtr());
            } else {
                record.condition = list[0];
            }
            continue;
        }
        record.pieces = Script::ScriptStatement::SplitList(record.content);
        if (record.kind == "Not") {
            if (record.pieces.IsEmpty()) {
                Core::Warning("%s(): Not '%s' of block '%s' names no condition; left out\n", block.caller,
                              record.guid.AsString().AsCharPtr(), blockGuid.AsString().AsCharPtr());
                continue;
            }
            // Further guids are ignored.
            while (record.pieces.Size() > 1) {
                // Cut before ResolveRefs, so the extra guids cause no warning and take no part in
                // the search for loops.
                record.pieces.EraseIndex(record.pieces.Size() - 1);
            }
            record.condition = Conditions::Not::Create();
        } else if (record.kind == "Or") {
            record.condition = Conditions::Or::Create();
        } else {
            // Any other kind ends here, an unknown word as well as "And".
            record.condition = Conditions::And::Create();
        }
        ResolveRefs(block, record);
    }

    // Nodes are linked by object: rows may name rows that come after them.
    for (int self = 0; self < block.records.Size(); self++) {
        Record& record = block.records[self];
        // Atoms name no other rows, and a Not without a guid has no object to link operands into.
        if (record.kind == "Atom" || !record.condition.IsValid()) {
            continue;
        }
        for (int child : ChildRecords(block, record, self)) {
            const Ptr<Conditions::Condition>& operand = block.records[child].condition;
            if (!operand.IsValid()) {
                Core::Warning("%s(): condition '%s' of block '%s' names '%s', which makes no condition; left out\n",
                              block.caller, record.guid.AsString().AsCharPtr(), blockGuid.AsString().AsCharPtr(),
                              block.records[child].guid.AsString().AsCharPtr());
            } else if (record.kind == "Not") {
                // The first pass cut a Not to one piece, so this runs at most once for each.
                record.condition.Cast<Conditions::Not>()->SetCondition(operand);
            } else {
                // An Or is an And in code.
                record.condition.Cast<Conditions::And>()->AddCondition(operand);
            }
        }
    }

    const int rootIndex = Find(block, root, "the root");
    // Nothing more is reported here: Find warned about a missing root, and the first pass about a
    // row that made no condition.
    if (rootIndex >= 0 && block.records[rootIndex].condition.IsValid()) {
        top->AddCondition(block.records[rootIndex].condition);
    }
    return top;
}
