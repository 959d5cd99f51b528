#pragma once

#include "foundation/core/RefCounted.h"

#include <cstdint>

namespace Db {

// Two object references, each with a number. The factory makes relations on
// request; nothing in the engine fills or reads them yet.
class Relation : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(Db::Relation);

public:
    Relation() = default;

    void SetFirst(Core::RefCounted* object, int32_t value) {
        _firstObject = object;
        _firstValue = value;
    }
    void SetSecond(Core::RefCounted* object, int32_t value) {
        _secondObject = object;
        _secondValue = value;
    }
    const Ptr<Core::RefCounted>& GetFirstObject() const { return _firstObject; }
    int32_t GetFirstValue() const { return _firstValue; }
    const Ptr<Core::RefCounted>& GetSecondObject() const { return _secondObject; }
    int32_t GetSecondValue() const { return _secondValue; }

protected:
    ~Relation() override = default;

private:
    Ptr<Core::RefCounted> _firstObject;
    int32_t _firstValue = 0;
    Ptr<Core::RefCounted> _secondObject;
    int32_t _secondValue = 0;
};

} // namespace Db
