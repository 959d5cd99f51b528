#pragma once

#include "platform/gfx/Query.h"
#include "platform/gfx/fake/CallArgs.h"
#include "platform/gfx/fake/CallLog.h"

namespace Platform::Gfx {

// An event query whose GetData answers what "Query::GetData" is scripted to
// (for example False twice, then Ok).
class FakeQuery : public Query, public FakeTagged {
public:
    FakeQuery(CallLog& log, QueryType type) : _log(log), _type(type) {}

    QueryType GetType() override { return _type; }
    Result Issue(uint32_t flags) override {
        _log.Record("Query::Issue", CallArgs::Of(this, Hex{flags}));
        return _log.Next("Query::Issue");
    }
    Result GetData(void* data, uint32_t size, uint32_t flags) override {
        _log.Record("Query::GetData", CallArgs::Of(this, size, Hex{flags}));
        return _log.Next("Query::GetData");
    }

private:
    CallLog& _log;
    QueryType _type;
};

} // namespace Platform::Gfx
