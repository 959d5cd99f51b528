/*
 * Writes the filter tree as the text of a WHERE clause and binds the filter's values to the
 * parameters in it. The two halves meet only through order: the depth-first walk writes one
 * question mark per comparison, and binding gives the values consecutive indices from firstIndex.
 * A change to the walk or to the order of the values must keep both in step, or values reach the
 * wrong columns.
 */
#include "db/Sqlite3FilterSet.h"

#include "db/Command.h"
#include "db/SqlIdentifier.h"
#include "foundation/core/Debug.h"
#include "foundation/math/float4.h"
#include "foundation/math/matrix44.h"
#include "foundation/util/Blob.h"
#include "foundation/util/Guid.h"

namespace Db {

CORVANE_IMPLEMENT_CLASS(Db::Sqlite3FilterSet, "SQFS", Db::FilterSet);

namespace {

constexpr int kWhereReserveBytes = 4096;

// Null marks a token that is no comparison; RecurseBuildWhere relies on it to detect a type it
// cannot write.
const char* ComparisonOperator(FilterSet::TokenType type) {
    switch (type) {
    case FilterSet::Equal: return "==";
    case FilterSet::NotEqual: return "!=";
    case FilterSet::Greater: return ">";
    case FilterSet::Less: return "<";
    case FilterSet::GreaterEqual: return ">=";
    case FilterSet::LessEqual: return "<=";
    default: return nullptr;
    }
}

} // namespace

Sqlite3FilterSet::Sqlite3FilterSet() = default;

Sqlite3FilterSet::~Sqlite3FilterSet() = default;

Util::String Sqlite3FilterSet::AsSqlWhere() const {
    Util::String text;
    text.Reserve(kWhereReserveBytes);
    RecurseBuildWhere(GetRoot(), text);
    return text;
}

// Connectives are nodes of their own between the comparisons, so writing the children from left to
// right gives the infix text. A root holding a Equal, And and a block of b Greater, Or, c Less
// becomes a==? AND ( b>? OR c<? ), with the names quoted and some extra spaces.
void Sqlite3FilterSet::RecurseBuildWhere(const Node& node, Util::String& text) {
    const Token& token = node.GetToken();
    switch (token.GetType()) {
    case Root:
        for (int i = 0; i < node.GetNumChildren(); i++) {
            RecurseBuildWhere(node.GetChild(i), text);
        }
        return;
    case Block:
        text.Append(" ( ");
        for (int i = 0; i < node.GetNumChildren(); i++) {
            RecurseBuildWhere(node.GetChild(i), text);
        }
        text.Append(" ) ");
        return;
    case And: text.Append(" AND "); return;
    case Or: text.Append(" OR "); return;
    case Not: text.Append(" NOT "); return;
    default: break;
    }
    const char* op = ComparisonOperator(token.GetType());
    if (op == nullptr) {
        Core::Error("Filter::RecurseBuildWhere(): invalid token type!");
    }
    text.Append(SqlIdentifier::Quote(token.GetAttr().GetAttrId().GetName()));
    text.Append(op);
    text.Append("?");
}

void Sqlite3FilterSet::BindValuesToCommand(const Ptr<Command>& command, int32_t firstIndex) {
    const Util::Array<Attr::Attribute>& values = GetValues();
    for (int i = 0; i < values.Size(); i++) {
        // With firstIndex 0 and the values 5 and 7, 5 goes to parameter 0 and 7 to parameter 1.
        const int p = firstIndex + i;
        const Attr::Attribute& v = values[i];
        const Util::Variant& value = v.GetValue();
        // The attribute's declared type picks both the getter and the bind call, so the two agree.
        // A type outside the list has no form to bind and is an error.
        switch (v.GetAttrId().GetValueType()) {
        case Attr::ValueType::Int: command->BindInt(p, value.GetInt()); break;
        case Attr::ValueType::Float: command->BindFloat(p, value.GetFloat()); break;
        case Attr::ValueType::Bool: command->BindBool(p, value.GetBool()); break;
        case Attr::ValueType::Float4: command->BindFloat4(p, value.GetFloat4()); break;
        case Attr::ValueType::String: command->BindString(p, value.GetString()); break;
        case Attr::ValueType::Matrix44: command->BindMatrix44(p, value.GetMatrix44()); break;
        case Attr::ValueType::Blob: command->BindBlob(p, value.GetBlob()); break;
        case Attr::ValueType::Guid: command->BindGuid(p, value.GetGuid()); break;
        default: Core::Error("Sqlite3FilterSet::BindValuesToCommand() void type"); break;
        }
    }
}

} // namespace Db
