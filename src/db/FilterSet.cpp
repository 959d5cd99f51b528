/*
 * Collects a row condition as a token tree and, beside it, a flat list of comparison values. The
 * Add methods append below the node _current points at; BeginBlock moves that pointer down into a
 * new block and EndBlock moves it back up. Adding or clearing tokens raises the dirty flag, which
 * stays up until SetDirty lowers it. Turning the tree into text and binding the values is left to
 * a derived class.
 */
#include "db/FilterSet.h"

#include "db/Command.h"
#include "foundation/core/Debug.h"
#include "foundation/memory/Memory.h"

namespace Db {

CORVANE_IMPLEMENT_CLASS(Db::FilterSet, "DBFS", Core::RefCounted);

void* FilterSet::Node::operator new(size_t sizeBytes) {
    return Memory::Alloc(Memory::ObjectHeap, sizeBytes);
}

void FilterSet::Node::operator delete(void* pointer) {
    Memory::Free(Memory::ObjectHeap, pointer);
}

// The new node starts with a count of zero, and the reference held in _children keeps it alive.
// The returned pointer is uncounted and dies with that entry.
FilterSet::Node* FilterSet::Node::AddChild(const Token& token) {
    Node* child = new Node(this, token);
    _children.Append(Ptr<Node>(child));
    return child;
}

FilterSet::FilterSet() = default;

FilterSet::~FilterSet() {
    _root.ReleaseChildren();
}

void FilterSet::AddToken(const Token& token) {
    _current->AddChild(token);
    _isDirty = true;
}

// Token and value are added together so that the nth comparison matches the nth value. For a = 1
// AND (b > 2 OR c < 3) the root gets three children, the block three more, and the values read 1,
// 2, 3.
void FilterSet::AddCheck(TokenType type, const Attr::Attribute& attr) {
    AddToken(Token(type, attr));
    _values.Append(attr);
}

void FilterSet::AddEqualCheck(const Attr::Attribute& attr) {
    AddCheck(Equal, attr);
}

void FilterSet::AddGreaterThanCheck(const Attr::Attribute& attr) {
    AddCheck(Greater, attr);
}

void FilterSet::AddLessThanCheck(const Attr::Attribute& attr) {
    AddCheck(Less, attr);
}

void FilterSet::AddGreaterOrEqualCheck(const Attr::Attribute& attr) {
    AddCheck(GreaterEqual, attr);
}

void FilterSet::AddLessOrEqualCheck(const Attr::Attribute& attr) {
    AddCheck(LessEqual, attr);
}

void FilterSet::AddAnd() {
    AddToken(Token(And));
}

void FilterSet::AddOr() {
    AddToken(Token(Or));
}

void FilterSet::AddNot() {
    AddToken(Token(Not));
}

void FilterSet::BeginBlock() {
    _current = _current->AddChild(Token(Block));
    _isDirty = true;
}

void FilterSet::EndBlock() {
    // At the root there is no parent: current would become null and the next
    // add would crash.
    if (_current->GetParent() == nullptr) {
        Core::Warning("Db::FilterSet::EndBlock(): no open block\n");
        return;
    }
    _current = _current->GetParent();
}

void FilterSet::Clear() {
    _root.ReleaseChildren();
    _values.Clear();
    // _current may still point into a block just released, so it must return to the root before
    // the next add.
    _current = &_root;
    _isDirty = true;
}

Util::String FilterSet::AsSqlWhere() const {
    Core::Error("Db::FilterSet::AsSqlWhere() called!");
}

void FilterSet::BindValuesToCommand(const Ptr<Command>&, int32_t) {
    Core::Error("Db::FilterSet::BindValuesToCommand() called!");
}

} // namespace Db
