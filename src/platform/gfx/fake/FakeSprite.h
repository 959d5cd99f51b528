/*
 * A sprite batch that logs Begin and End and returns Ok for both, without checking that they come
 * in pairs. The log is held by reference and must outlive the batch.
 */
#pragma once

#include "platform/gfx/Sprite.h"
#include "platform/gfx/fake/CallArgs.h"
#include "platform/gfx/fake/CallLog.h"

namespace Platform::Gfx {

// The debug sprite batch: records and draws nothing.
class FakeSprite : public Sprite, public FakeTagged {
public:
    explicit FakeSprite(CallLog& log) : _log(log) {}

    Result Begin(uint32_t flags) override {
        _log.Record("Sprite::Begin", CallArgs::Of(this, Hex{flags}));
        return Results::Ok;
    }
    Result End() override {
        _log.Record("Sprite::End", CallArgs::Of(this));
        return Results::Ok;
    }

private:
    CallLog& _log;
};

} // namespace Platform::Gfx
