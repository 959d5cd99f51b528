/*
 * Records effect calls and passes the technique, texture and pass calls on to EffectBase, whose
 * result is returned unchanged. The record comes first, so calls the base class refuses are logged
 * too. Only CloneEffect asks the log for a scripted result.
 */
#include "platform/gfx/fake/FakeEffect.h"

#include "platform/gfx/Device.h"
#include "platform/gfx/fake/CallLog.h"

namespace Platform::Gfx {

FakeEffect::FakeEffect(CallLog& log, std::shared_ptr<const EffectDescription> description)
    : EffectBase(std::move(description)), _log(log) {}

Result FakeEffect::SetTechnique(EffectHandle technique) {
    // The log shows the technique's name instead of its handle. An unknown handle has a negative
    // index and is logged as "?", which also avoids indexing the list with it; SetTexture does the
    // same for parameters.
    int index = TechniqueIndex(technique);
    _log.Record("Effect::SetTechnique", CallArgs::Of(this, index >= 0 ? GetDescription()->techniques[index].name : "?"));
    return EffectBase::SetTechnique(technique);
}

Result FakeEffect::SetTexture(EffectHandle parameter, BaseTexture* texture) {
    int index = ParameterIndex(parameter);
    _log.Record("Effect::SetTexture", CallArgs::Of(this, index >= 0 ? GetDescription()->parameters[index].name : "?", texture));
    return EffectBase::SetTexture(parameter, texture);
}

Result FakeEffect::Begin(uint32_t* passes, uint32_t flags) {
    _log.Record("Effect::Begin", CallArgs::Of(this, Hex{flags}));
    return EffectBase::Begin(passes, flags);
}

Result FakeEffect::BeginPass(uint32_t pass) {
    _log.Record("Effect::BeginPass", CallArgs::Of(this, pass));
    return EffectBase::BeginPass(pass);
}

Result FakeEffect::CommitChanges() {
    _log.Record("Effect::CommitChanges", CallArgs::Of(this));
    return EffectBase::CommitChanges();
}

Result FakeEffect::EndPass() {
    _log.Record("Effect::EndPass", CallArgs::Of(this));
    return EffectBase::EndPass();
}

Result FakeEffect::End() {
    _log.Record("Effect::End", CallArgs::Of(this));
    return EffectBase::End();
}

Result FakeEffect::CloneEffect(Device* device, Effect** clone) {
    _log.Record("Effect::CloneEffect", CallArgs::Of(this, device));
    if (!clone) {
        return Results::InvalidCall;
    }
    Result scripted = _log.Next("Effect::CloneEffect");
    if (Failed(scripted)) {
        return scripted;
    }
    // The clone shares the description and the log; device is only recorded.
    auto* copy = new FakeEffect(_log, GetDescription());
    // The tag shows the origin: a clone of "A" is "A'", and a clone of that is "A''".
    copy->SetTag(Tag() + "'");
    *clone = copy;
    return Results::Ok;
}

Result FakeEffect::OnLostDevice() {
    _log.Record("Effect::OnLostDevice", CallArgs::Of(this));
    // There are no device resources to give up or rebuild, so both notices are only recorded.
    return Results::Ok;
}

Result FakeEffect::OnResetDevice() {
    _log.Record("Effect::OnResetDevice", CallArgs::Of(this));
    return Results::Ok;
}

} // namespace Platform::Gfx
