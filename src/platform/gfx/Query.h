#pragma once

#include "platform/gfx/Result.h"
#include "platform/gfx/Types.h"
#include "platform/gfx/Unknown.h"

namespace Platform::Gfx {

namespace IssueFlags {
constexpr uint32_t End = 0x1;
constexpr uint32_t Begin = 0x2;
} // namespace IssueFlags

namespace GetDataFlags {
constexpr uint32_t Flush = 0x1;
} // namespace GetDataFlags

// An event query: GetData answers False while the commands issued before the
// query's end are still running, Ok once they are done.
class Query : public Unknown {
public:
    virtual QueryType GetType() = 0;
    virtual Result Issue(uint32_t flags) = 0;
    virtual Result GetData(void* data, uint32_t size, uint32_t flags) = 0;
};

} // namespace Platform::Gfx
