/*
 * Hands out recording wrappers around the buffers a MixerSoundDevice creates. A call is journalled
 * first, then a scripted failure may end it, and only then does the inner device act; a new buffer
 * is wrapped, named and its name added to the journal entry. Each wrapper holds a reference on
 * this device, so the device outlives its buffers.
 */
#include "platform/audio/RecordingSoundDevice.h"

#include "platform/audio/MixerSoundDevice.h"
#include "platform/audio/RecordingSoundBuffer.h"

namespace Platform::Audio {

RecordingSoundDevice::RecordingSoundDevice(std::shared_ptr<RecordingSoundSystem::Journal> journal, std::string name,
                                           MixerSoundDevice* inner)
    : _journal(std::move(journal)), _name(std::move(name)), _inner(inner) {
    // The journal keeps a bare pointer without a reference; the destructor takes it out again
    // before the inner device is released.
    _journal->AddDevice(_name, this);
}

RecordingSoundDevice::~RecordingSoundDevice() {
    _journal->Remove(_name);
    _inner->Release();
}

unsigned long RecordingSoundDevice::AddRef() {
    _journal->Record(_name + ".AddRef()");
    return CountedSoundObject::AddRef();
}

unsigned long RecordingSoundDevice::Release() {
    _journal->Record(_name + ".Release()");
    return CountedSoundObject::Release();
}

Result RecordingSoundDevice::SetCooperativeLevel(WindowHandle window, std::uint32_t level) {
    _journal->Record(_name + ".SetCooperativeLevel(" +
                     RecordingSoundSystem::Hex(reinterpret_cast<std::uintptr_t>(window)) + ", " +
                     std::to_string(level) + ")");
    Result scripted = S_OK;
    const bool hasScript = _journal->TakeScripted(_name, "SetCooperativeLevel", &scripted);
    if (hasScript && Failed(scripted)) {
        return scripted;
    }
    const Result result = _inner->SetCooperativeLevel(window, level);
    // A scripted success replaces only a successful result, so a level the inner device rejects
    // still returns DSERR_INVALIDPARAM.
    return hasScript && Succeeded(result) ? scripted : result;
}

Result RecordingSoundDevice::CreateSoundBuffer(const BufferDesc* desc, SoundBuffer** buffer) {
    const std::size_t call = _journal->Record(_name + ".CreateSoundBuffer(" + RecordingSoundSystem::Describe(desc) + ")");
    if (buffer != nullptr) {
        *buffer = nullptr;
    }
    Result scripted = S_OK;
    const bool hasScript = _journal->TakeScripted(_name, "CreateSoundBuffer", &scripted);
    if (hasScript && Failed(scripted)) {
        return scripted;
    }
    SoundBuffer* inner = nullptr;
    const Result result = _inner->CreateSoundBuffer(desc, buffer != nullptr ? &inner : nullptr);
    if (Failed(result)) {
        return result;
    }
    const std::string name = _journal->NewName("buffer");
    // desc is not null here: the inner device answers a null desc or a null buffer with
    // DSERR_INVALIDPARAM, and that returned above.
    const bool primary = (desc->flags & DSBCAPS_PRIMARYBUFFER) != 0;
    *buffer = new RecordingSoundBuffer(_journal, name, this, inner, primary);
    // Wrapping the buffer has journalled an AddRef on this device, so the entry is found by its
    // index and not as the last one.
    _journal->Amend(call, " = " + name);
    return hasScript ? scripted : result;
}

Result RecordingSoundDevice::DuplicateSoundBuffer(SoundBuffer* original, SoundBuffer** duplicate) {
    auto* source = dynamic_cast<RecordingSoundBuffer*>(original);
    // An original that is not a recording buffer is journalled as "?" and refused below, after the
    // script had its turn.
    const std::string originalName = source != nullptr ? source->GetName() : (original != nullptr ? "?" : "null");
    const std::size_t call = _journal->Record(_name + ".DuplicateSoundBuffer(" + originalName + ")");
    if (duplicate != nullptr) {
        *duplicate = nullptr;
    }
    Result scripted = S_OK;
    const bool hasScript = _journal->TakeScripted(_name, "DuplicateSoundBuffer", &scripted);
    if (hasScript && Failed(scripted)) {
        return scripted;
    }
    if (source == nullptr || duplicate == nullptr) {
        return DSERR_INVALIDPARAM;
    }
    SoundBuffer* inner = nullptr;
    // The inner device accepts only its own mixer buffers, so it gets the wrapped one; a buffer
    // made by another device fails there.
    const Result result = _inner->DuplicateSoundBuffer(source->GetInner(), &inner);
    if (Failed(result)) {
        return result;
    }
    const std::string name = _journal->NewName("buffer");
    *duplicate = new RecordingSoundBuffer(_journal, name, this, inner, false);
    _journal->Amend(call, " = " + name);
    return hasScript ? scripted : result;
}

void RecordingSoundDevice::Mix(std::int16_t* out, std::uint32_t frames) {
    _inner->Mix(out, frames);
}

} // namespace Platform::Audio
