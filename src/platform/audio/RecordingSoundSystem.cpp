/*
 * Creates recording devices and keeps the journal that they, their buffers and listeners write to.
 * The journal holds the call list, the queues of scripted results, the name counters and bare
 * pointers to live devices and buffers, all guarded by one mutex. That mutex is not recursive: the
 * Journal methods lock it themselves, so code here that holds it must not call them. Devices and
 * buffers enter the maps on construction and leave in their destructors.
 */
#include "platform/audio/RecordingSoundSystem.h"

#include "platform/audio/MixerSoundDevice.h"
#include "platform/audio/RecordingSoundBuffer.h"
#include "platform/audio/RecordingSoundDevice.h"

#include <cstdio>
#include <vector>

namespace Platform::Audio {

RecordingSoundSystem::RecordingSoundSystem() : _journal(std::make_shared<Journal>()) {}

Result RecordingSoundSystem::CreateDevice(const Guid* deviceId, SoundDevice** device) {
    const std::size_t call =
        _journal->Record("DirectSoundCreate8(" + (deviceId != nullptr ? Describe(*deviceId) : "null") + ")");
    if (device == nullptr) {
        return DSERR_INVALIDPARAM;
    }
    *device = nullptr;
    Result scripted = S_OK;
    const bool hasScript = _journal->TakeScripted("", "DirectSoundCreate8", &scripted);
    if (hasScript && Failed(scripted)) {
        return scripted;
    }
    {
        // The inner scope ends the lock before NewName and Amend, which take the same mutex.
        std::lock_guard lock(_journal->_mutex);
        if (_journal->_noDevice) {
            return DSERR_NODRIVER;
        }
    }
    // Only the default device exists here, and a scripted success does not change that, since it
    // is used only at the end.
    if (deviceId != nullptr) {
        return DSERR_NODRIVER;
    }
    MixerSoundDevice* inner = nullptr;
    const Result result = MixerSoundDevice::Create(nullptr, &inner);
    if (Failed(result)) {
        return result;
    }
    const std::string name = _journal->NewName("device");
    *device = new RecordingSoundDevice(_journal, name, inner);
    _journal->Amend(call, " = " + name);
    return hasScript ? scripted : result;
}

std::vector<std::string> RecordingSoundSystem::GetCalls() const {
    std::lock_guard lock(_journal->_mutex);
    return _journal->_calls;
}

// Scripts and name counters stay, so after a clear the next buffer continues the numbering.
void RecordingSoundSystem::ClearCalls() {
    std::lock_guard lock(_journal->_mutex);
    _journal->_calls.clear();
}

void RecordingSoundSystem::SetRecordQueries(bool record) {
    std::lock_guard lock(_journal->_mutex);
    _journal->_recordQueries = record;
}

void RecordingSoundSystem::ScriptResult(const std::string& call, Result result) {
    std::lock_guard lock(_journal->_mutex);
    _journal->_scripts[call].push_back(result);
}

void RecordingSoundSystem::SetNoDevice(bool noDevice) {
    std::lock_guard lock(_journal->_mutex);
    _journal->_noDevice = noDevice;
}

// The pointer is borrowed: no reference is added, so it holds only while a client keeps the object
// alive.
RecordingSoundDevice* RecordingSoundSystem::FindDevice(const std::string& name) const {
    std::lock_guard lock(_journal->_mutex);
    auto it = _journal->_devices.find(name);
    return it != _journal->_devices.end() ? it->second : nullptr;
}

RecordingSoundBuffer* RecordingSoundSystem::FindBuffer(const std::string& name) const {
    std::lock_guard lock(_journal->_mutex);
    auto it = _journal->_buffers.find(name);
    return it != _journal->_buffers.end() ? it->second : nullptr;
}

void RecordingSoundSystem::LoseAllBuffers() {
    // Holding the mutex keeps the pointers valid through the loop: a buffer being destroyed waits
    // in Remove before it releases anything.
    std::lock_guard lock(_journal->_mutex);
    for (auto& [name, buffer] : _journal->_buffers) {
        if (!buffer->IsPrimary()) {
            buffer->Lose();
        }
    }
}

void RecordingSoundSystem::Advance(std::uint32_t frames) {
    std::vector<std::int16_t> scratch;
    std::lock_guard lock(_journal->_mutex);
    for (auto& [name, device] : _journal->_devices) {
        // Channel counts may differ between devices, so the scratch is sized for each: 100 frames
        // at 2 channels need 200 samples. The mixed sound is thrown away; only the passing of time
        // matters.
        scratch.resize(std::size_t(frames) * device->GetInner()->GetMixer().GetOutputChannels());
        device->GetInner()->Mix(scratch.data(), frames);
    }
}

std::string RecordingSoundSystem::Describe(const BufferDesc* desc) {
    if (desc == nullptr) {
        return "null";
    }
    // With four 32-bit values the longest text is 49 characters, so it fits with its terminator.
    char head[64];
    std::snprintf(head, sizeof(head), "{%u, 0x%x, %u, %u, ", desc->size, desc->flags, desc->bufferBytes,
                  desc->reserved);
    std::string text(head);
    text.append(Describe(desc->format)).append(", ").append(Describe(desc->algorithm3D)).append("}");
    return text;
}

std::string RecordingSoundSystem::Describe(const WaveFormatEx* format) {
    if (format == nullptr) {
        return "null";
    }
    // Seven numbers of up to 10 digits, six separators and two braces make at most 84 characters.
    char text[96];
    std::snprintf(text, sizeof(text), "{%u, %u, %u, %u, %u, %u, %u}", format->formatTag, format->channels,
                  format->samplesPerSec, format->avgBytesPerSec, format->blockAlign, format->bitsPerSample,
                  format->size);
    return text;
}

std::string RecordingSoundSystem::Describe(const Guid& guid) {
    if (guid == GUID_NULL) {
        return "null";
    }
    if (guid == IID_IDirectSound3DListener) {
        return "IID_IDirectSound3DListener";
    }
    char text[40];
    std::snprintf(text, sizeof(text), "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", guid.data1, guid.data2,
                  guid.data3, guid.data4[0], guid.data4[1], guid.data4[2], guid.data4[3], guid.data4[4],
                  guid.data4[5], guid.data4[6], guid.data4[7]);
    return text;
}

std::string RecordingSoundSystem::Hex(std::uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof(text), "0x%llx", static_cast<unsigned long long>(value));
    return text;
}

// The index stays good for Amend while other calls are journalled behind it, until ClearCalls.
std::size_t RecordingSoundSystem::Journal::Record(const std::string& call) {
    std::lock_guard lock(_mutex);
    _calls.push_back(call);
    return _calls.size() - 1;
}

void RecordingSoundSystem::Journal::Amend(std::size_t index, const std::string& suffix) {
    std::lock_guard lock(_mutex);
    // A test may have cleared the journal in between.
    if (index < _calls.size()) {
        _calls[index] += suffix;
    }
}

bool RecordingSoundSystem::Journal::TakeScripted(const std::string& object, const std::string& method,
                                                 Result* result) {
    std::lock_guard lock(_mutex);
    // The key for one object is tried before the general one. With one result under "buffer2.Play"
    // and one under "Play", buffer2's first Play takes its own and its second the general one,
    // unless another object took that before.
    for (const std::string& key : {object + "." + method, method}) {
        auto it = _scripts.find(key);
        if (it != _scripts.end() && !it->second.empty()) {
            *result = it->second.front();
            it->second.pop_front();
            return true;
        }
    }
    return false;
}

std::string RecordingSoundSystem::Journal::NewName(const std::string& kind) {
    std::lock_guard lock(_mutex);
    // A new kind starts from zero, so its first name ends in 1; the counters only grow, so a
    // released object's name is not given out again.
    return kind + std::to_string(++_counters[kind]);
}

void RecordingSoundSystem::Journal::AddDevice(const std::string& name, RecordingSoundDevice* device) {
    std::lock_guard lock(_mutex);
    _devices[name] = device;
}

void RecordingSoundSystem::Journal::AddBuffer(const std::string& name, RecordingSoundBuffer* buffer) {
    std::lock_guard lock(_mutex);
    _buffers[name] = buffer;
}

void RecordingSoundSystem::Journal::Remove(const std::string& name) {
    // Names begin with their kind, so a name is in one map at most and the other erase does
    // nothing.
    std::lock_guard lock(_mutex);
    _devices.erase(name);
    _buffers.erase(name);
}

bool RecordingSoundSystem::Journal::RecordsQueries() const {
    std::lock_guard lock(_mutex);
    return _recordQueries;
}

} // namespace Platform::Audio
