#pragma once

#include "attr/Attribute.h"
#include "foundation/core/Ptr.h"
#include "foundation/core/RefCounted.h"
#include "foundation/util/Array.h"
#include "foundation/util/String.h"

#include <cstddef>
#include <cstdint>

namespace Db {

class Command;

// The row conditions of a dataset as a tree of tokens: comparisons of an
// attribute's column with a value, the connectives AND, OR and NOT, and
// parenthesised blocks. Tokens go to the current node in the order the WHERE
// text shall read; nothing checks the grammar, so an ill-formed sequence
// shows as a compile error of the dataset's statement. The comparison values
// are kept in the order they were added, which is the order of the "?"
// parameters in the text. The base class can neither write nor bind the
// text: both are fatal stubs the SQLite filter set overrides. Used on the
// thread of its dataset only.
class FilterSet : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(Db::FilterSet);

public:
    enum TokenType : int32_t {
        Equal = 0,
        NotEqual = 1,
        Greater = 2,
        Less = 3,
        GreaterEqual = 4,
        LessEqual = 5,
        And = 6,
        Or = 7,
        Not = 8,
        Block = 9,
        Root = 10,
    };

    // A token type and, for a comparison, the column's attribute with the
    // value it is compared with.
    class Token {
    public:
        Token() = default;
        explicit Token(TokenType type) : _type(type) {}
        Token(TokenType type, const Attr::Attribute& attr) : _type(type), _attr(attr) {}

        TokenType GetType() const { return _type; }
        const Attr::Attribute& GetAttr() const { return _attr; }

    private:
        TokenType _type = Root;
        Attr::Attribute _attr;
    };

    // A node of the token tree. Nodes below the root are counted by the
    // references their parents hold; the parent pointer is not counted.
    class Node {
    public:
        Node() = default;
        Node(Node* parent, const Token& token) : _parent(parent), _token(token) {}
        Node(const Node&) = delete;
        Node& operator=(const Node&) = delete;

        static void* operator new(size_t sizeBytes);
        static void operator delete(void* pointer);

        void AddRef() { ++_refCount; }
        void Release() {
            if (--_refCount == 0) {
                delete this;
            }
        }

        Node* GetParent() const { return _parent; }
        const Token& GetToken() const { return _token; }
        int GetNumChildren() const { return _children.Size(); }
        const Node& GetChild(int index) const { return *_children[index]; }
        // Appends a new child holding the token; the node owns it.
        Node* AddChild(const Token& token);
        void ReleaseChildren() { _children.Clear(); }

    private:
        int32_t _refCount = 0;
        Node* _parent = nullptr;
        Token _token;
        Util::Array<Ptr<Node>> _children;
    };

    FilterSet();

    // Each adds one token to the current node and marks the set dirty; the
    // comparisons also append their attribute to the values.
    void AddEqualCheck(const Attr::Attribute& attr);
    void AddGreaterThanCheck(const Attr::Attribute& attr);
    void AddLessThanCheck(const Attr::Attribute& attr);
    void AddGreaterOrEqualCheck(const Attr::Attribute& attr);
    void AddLessOrEqualCheck(const Attr::Attribute& attr);
    void AddAnd();
    void AddOr();
    void AddNot();
    // Adds a block and makes it current; EndBlock returns to its parent. An
    // EndBlock without an open block is a warning and changes nothing.
    void BeginBlock();
    void EndBlock();
    // Drops every token and value; the root is current again.
    void Clear();

    // The root's number of children tells whether the set holds any token.
    const Node& GetRoot() const { return _root; }
    const Util::Array<Attr::Attribute>& GetValues() const { return _values; }
    bool IsDirty() const { return _isDirty; }
    // The dataset clears it once it has built its statement from the tokens.
    void SetDirty(bool dirty) { _isDirty = dirty; }

    // The condition without the word WHERE.
    virtual Util::String AsSqlWhere() const;
    // Binds the comparison values in order, the first at firstIndex.
    virtual void BindValuesToCommand(const Ptr<Command>& command, int32_t firstIndex);

protected:
    ~FilterSet() override;

private:
    void AddToken(const Token& token);
    void AddCheck(TokenType type, const Attr::Attribute& attr);

    Node _root;
    Node* _current = &_root;
    Util::Array<Attr::Attribute> _values;
    bool _isDirty = false;
};

} // namespace Db
