#pragma once

#include "foundation/util/String.h"

namespace IO {

class URI;

// A path as a report names it. Reports are cut at 4095 characters, so a path
// near the system's limit, named whole, would push what follows it (the
// reason) out of the report: a path longer than kMaxBytes keeps its
// beginning and its end around "[... N bytes ...]", whole characters each.
class MessagePath {
public:
    static constexpr int kMaxBytes = 1500;
    static constexpr int kEndBytes = 600;

    static Util::String Name(const Util::String& path);
    // The native path of the URI (GetHostAndLocalPath).
    static Util::String Name(const URI& uri);
    // What stands for the bytes left out of a path.
    static Util::String Gap(int bytes);
};

} // namespace IO
