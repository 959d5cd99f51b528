#pragma once

#include "foundation/util/String.h"

namespace IO {

// A MIME-style media type such as "image/png". Descriptive only: a writer may
// label its stream with it; no stream reads it.
class MediaType {
public:
    MediaType() = default;
    MediaType(const Util::String& type, const Util::String& subType) : _type(type), _subType(subType) {}

    bool IsValid() const { return !_type.IsEmpty() && !_subType.IsEmpty(); }
    const Util::String& GetType() const { return _type; }
    const Util::String& GetSubType() const { return _subType; }
    // "type/subtype", or empty when not valid.
    Util::String AsString() const;

private:
    Util::String _type;
    Util::String _subType;
};

} // namespace IO
