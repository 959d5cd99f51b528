/*
 * Declares an effect that leaves technique and pass handling to EffectBase and adds a record of
 * the calls.
 */
#pragma once

#include "platform/gfx/EffectBase.h"
#include "platform/gfx/fake/CallArgs.h"

namespace Platform::Gfx {

class CallLog;

// An effect that records its protocol calls and binds nothing.
class FakeEffect : public EffectBase, public FakeTagged {
public:
    FakeEffect(CallLog& log, std::shared_ptr<const EffectDescription> description);

    Result SetTechnique(EffectHandle technique) override;
    Result SetTexture(EffectHandle parameter, BaseTexture* texture) override;
    Result Begin(uint32_t* passes, uint32_t flags) override;
    Result BeginPass(uint32_t pass) override;
    Result CommitChanges() override;
    Result EndPass() override;
    Result End() override;
    Result CloneEffect(Device* device, Effect** clone) override;
    Result OnLostDevice() override;
    Result OnResetDevice() override;

protected:
    // Both hooks ignore the pass and succeed, so an error from Begin, BeginPass or CommitChanges
    // stems from the checks in EffectBase.
    Result ApplyPass(const EffectPass& pass) override { return Results::Ok; }
    Result ApplyTextures(const EffectPass& pass) override { return Results::Ok; }

private:
    // Clones use this same log, so it must outlive them as well.
    CallLog& _log;
};

} // namespace Platform::Gfx
