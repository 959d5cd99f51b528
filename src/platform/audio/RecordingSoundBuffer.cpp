/*
 * Forwards buffer calls to a real inner buffer, journalling them and letting scripted results step
 * in. Apart from QueryInterface, the methods that return a Result go through Run, though the five
 * getters skip it while queries are not recorded. QueryInterface repeats Run's order by hand
 * (journal, script, real call) because it must wrap the object it gets and add a name to its
 * journal entry. The _lost flag lives only here and the inner buffer knows nothing of it, so the
 * checks for it sit inside the calls handed to Run.
 */
#include "platform/audio/RecordingSoundBuffer.h"

#include "platform/audio/Listener3D.h"
#include "platform/audio/RecordingListener3D.h"
#include "platform/audio/RecordingSoundDevice.h"

#include <string>

namespace Platform::Audio {

namespace {

std::string Args(std::initializer_list<std::string> values) {
    std::string text;
    for (const std::string& value : values) {
        if (!text.empty()) {
            text += ", ";
        }
        text += value;
    }
    return text;
}

} // namespace

RecordingSoundBuffer::RecordingSoundBuffer(std::shared_ptr<RecordingSoundSystem::Journal> journal, std::string name,
                                           RecordingSoundDevice* device, SoundBuffer* inner, bool primary)
    : _journal(std::move(journal)), _name(std::move(name)), _device(device), _inner(inner), _primary(primary) {
    // The reference is on the recording device, not the inner one, so it shows up in the journal
    // as an AddRef on the device's name.
    _device->AddRef();
    _journal->AddBuffer(_name, this);
}

RecordingSoundBuffer::~RecordingSoundBuffer() {
    // The name goes first, so FindBuffer and LoseAllBuffers cannot reach a buffer whose inner one
    // is already released; the device reference goes last and is journalled as a Release too.
    _journal->Remove(_name);
    _inner->Release();
    _device->Release();
}

// A scripted failure returns before call runs, so the inner buffer stays untouched. A scripted
// success lets call run and replaces its result only if that succeeded too: with S_OK scripted for
// Play, a lost buffer still gives DSERR_BUFFERLOST. The scripted entry is used up in each case.
template <typename Call>
Result RecordingSoundBuffer::Run(const char* method, const std::string& arguments, Call&& call) {
    _journal->Record(_name + "." + method + "(" + arguments + ")");
    Result scripted = S_OK;
    const bool hasScript = _journal->TakeScripted(_name, method, &scripted);
    if (hasScript && Failed(scripted)) {
        return scripted;
    }
    const Result result = call();
    return hasScript && Succeeded(result) ? scripted : result;
}

unsigned long RecordingSoundBuffer::AddRef() {
    _journal->Record(_name + ".AddRef()");
    return CountedSoundObject::AddRef();
}

unsigned long RecordingSoundBuffer::Release() {
    _journal->Record(_name + ".Release()");
    return CountedSoundObject::Release();
}

// Stops the inner buffer directly: this class's own Stop would add a journal entry and lock the
// journal's mutex, which LoseAllBuffers already holds.
void RecordingSoundBuffer::Lose() {
    _lost = true;
    _inner->Stop();
}

Result RecordingSoundBuffer::GetStatus(std::uint32_t* status) {
    auto call = [&] {
        const Result result = _inner->GetStatus(status);
        if (Succeeded(result) && _lost) {
            *status |= DSBSTATUS_BUFFERLOST;
        }
        return result;
    };
    // With queries off the call bypasses the journal and the scripts alike, so a result scripted
    // for GetStatus stays queued; the lost bit is still added.
    if (!_journal->RecordsQueries()) {
        return call();
    }
    return Run("GetStatus", "", call);
}

Result RecordingSoundBuffer::Restore() {
    return Run("Restore", "", [&] {
        const Result result = _inner->Restore();
        // A failed inner Restore keeps the buffer lost, so Lock and Play go on being refused.
        if (Succeeded(result)) {
            _lost = false;
        }
        return result;
    });
}

Result RecordingSoundBuffer::Lock(std::uint32_t offset, std::uint32_t bytes, void** audio1, std::uint32_t* bytes1,
                                  void** audio2, std::uint32_t* bytes2, std::uint32_t flags) {
    const std::string arguments = Args({std::to_string(offset), std::to_string(bytes), RecordingSoundSystem::Hex(flags)});
    return Run("Lock", arguments, [&] {
        return _lost ? DSERR_BUFFERLOST : _inner->Lock(offset, bytes, audio1, bytes1, audio2, bytes2, flags);
    });
}

Result RecordingSoundBuffer::Unlock(void* audio1, std::uint32_t bytes1, void* audio2, std::uint32_t bytes2) {
    // Only the byte counts are journalled, since addresses can differ from run to run: unlocking
    // 100 and 50 bytes is written as "buffer2.Unlock(100, 50)".
    return Run("Unlock", Args({std::to_string(bytes1), std::to_string(bytes2)}),
               [&] { return _inner->Unlock(audio1, bytes1, audio2, bytes2); });
}

Result RecordingSoundBuffer::Play(std::uint32_t reserved, std::uint32_t priority, std::uint32_t flags) {
    const std::string arguments =
        Args({std::to_string(reserved), std::to_string(priority), RecordingSoundSystem::Hex(flags)});
    return Run("Play", arguments, [&] { return _lost ? DSERR_BUFFERLOST : _inner->Play(reserved, priority, flags); });
}

Result RecordingSoundBuffer::Stop() {
    return Run("Stop", "", [&] { return _inner->Stop(); });
}

Result RecordingSoundBuffer::SetCurrentPosition(std::uint32_t position) {
    return Run("SetCurrentPosition", std::to_string(position), [&] { return _inner->SetCurrentPosition(position); });
}

Result RecordingSoundBuffer::GetCurrentPosition(std::uint32_t* play, std::uint32_t* write) {
    auto call = [&] { return _inner->GetCurrentPosition(play, write); };
    return _journal->RecordsQueries() ? Run("GetCurrentPosition", "", call) : call();
}

Result RecordingSoundBuffer::SetVolume(std::int32_t volume) {
    return Run("SetVolume", std::to_string(volume), [&] { return _inner->SetVolume(volume); });
}

Result RecordingSoundBuffer::GetVolume(std::int32_t* volume) {
    auto call = [&] { return _inner->GetVolume(volume); };
    return _journal->RecordsQueries() ? Run("GetVolume", "", call) : call();
}

Result RecordingSoundBuffer::SetFrequency(std::uint32_t frequency) {
    return Run("SetFrequency", std::to_string(frequency), [&] { return _inner->SetFrequency(frequency); });
}

Result RecordingSoundBuffer::GetFrequency(std::uint32_t* frequency) {
    auto call = [&] { return _inner->GetFrequency(frequency); };
    return _journal->RecordsQueries() ? Run("GetFrequency", "", call) : call();
}

Result RecordingSoundBuffer::SetPan(std::int32_t pan) {
    return Run("SetPan", std::to_string(pan), [&] { return _inner->SetPan(pan); });
}

Result RecordingSoundBuffer::GetPan(std::int32_t* pan) {
    auto call = [&] { return _inner->GetPan(pan); };
    return _journal->RecordsQueries() ? Run("GetPan", "", call) : call();
}

Result RecordingSoundBuffer::SetFormat(const WaveFormatEx* format) {
    return Run("SetFormat", RecordingSoundSystem::Describe(format), [&] { return _inner->SetFormat(format); });
}

Result RecordingSoundBuffer::QueryInterface(const Guid& iid, void** object) {
    const std::size_t call = _journal->Record(_name + ".QueryInterface(" + RecordingSoundSystem::Describe(iid) + ")");
    if (object != nullptr) {
        *object = nullptr;
    }
    Result scripted = S_OK;
    const bool hasScript = _journal->TakeScripted(_name, "QueryInterface", &scripted);
    if (hasScript && Failed(scripted)) {
        return scripted;
    }
    void* inner = nullptr;
    // The cast below takes the void pointer for a Listener3D, so the inner buffer must hand out
    // nothing else on success.
    const Result result = _inner->QueryInterface(iid, object != nullptr ? &inner : nullptr);
    if (Failed(result)) {
        return result;
    }
    const std::string name = _journal->NewName("listener");
    *object = static_cast<Listener3D*>(new RecordingListener3D(_journal, name, static_cast<Listener3D*>(inner)));
    _journal->Amend(call, " = " + name);
    return hasScript ? scripted : result;
}

} // namespace Platform::Audio
