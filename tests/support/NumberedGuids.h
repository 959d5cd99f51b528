#pragma once

#include "foundation/util/Guid.h"

#include <cstdio>
#include <string>

namespace TestSupport {

// Fixtures name guids by number: guid n is "00000000-0000-0000-0000-<n in 12 digits>".
inline std::string NumberedGuidText(int n) {
    char text[40];
    std::snprintf(text, sizeof(text), "00000000-0000-0000-0000-%012d", n);
    return text;
}

inline Util::Guid NumberedGuid(int n) {
    return Util::Guid::FromStringStatic(NumberedGuidText(n).c_str());
}

// The SQL blob literal of a guid in the engine's byte layout (X'...').
inline std::string GuidSql(const Util::Guid& guid) {
    const unsigned char* bytes = nullptr;
    const int size = guid.AsBinary(bytes);
    std::string sql = "X'";
    for (int i = 0; i < size; i++) {
        char hex[3];
        std::snprintf(hex, sizeof(hex), "%02X", bytes[i]);
        sql += hex;
    }
    return sql + "'";
}

// The SQL blob literal of guid n.
inline std::string NumberedGuidSql(int n) {
    return GuidSql(NumberedGuid(n));
}

} // namespace TestSupport
