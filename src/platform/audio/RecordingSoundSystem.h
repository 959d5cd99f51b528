#pragma once

#include "platform/audio/SoundSystem.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Platform::Audio {

class RecordingSoundBuffer;
class RecordingSoundDevice;

// The recording fake of the sound layer. Install it with SoundSystem::SetCurrent
// and DirectSoundCreate8 hands out devices that behave as the real ones (the
// same mixer, without a sound card: time passes only through Advance) while
// every call is written to a journal, and chosen calls return scripted results.
//
// Objects are named by kind and creation order: "device1", "buffer1" (primary
// buffers included), "listener1". A call is journalled as
// "buffer2.Play(0, 0, 0x1)"; a call that makes an object ends with its name:
// "device1.DuplicateSoundBuffer(buffer2) = buffer3". Buffer descriptions and
// formats are written with all their fields in order:
// "device1.CreateSoundBuffer({36, 0x40080, 150, 0, {1, 2, 22050, 88200, 4, 16, 0}, null}) = buffer2".
class RecordingSoundSystem : public SoundSystem {
public:
    RecordingSoundSystem();

    Result CreateDevice(const Guid* deviceId, SoundDevice** device) override;

    std::vector<std::string> GetCalls() const;
    void ClearCalls();
    // Whether GetStatus, GetCurrentPosition, GetVolume, GetFrequency and GetPan
    // are journalled (they are by default).
    void SetRecordQueries(bool record);

    // The next call of method ("Play", or "buffer2.Play" for one object; the
    // device entry is "DirectSoundCreate8") returns result. A failure is
    // returned without doing anything; a success code is returned in place of a
    // successful call's own. Results queue up in order per name.
    void ScriptResult(const std::string& call, Result result);
    // DirectSoundCreate8 fails with DSERR_NODRIVER while set.
    void SetNoDevice(bool noDevice);

    // Live objects by name; null when there is none.
    RecordingSoundDevice* FindDevice(const std::string& name) const;
    RecordingSoundBuffer* FindBuffer(const std::string& name) const;
    // Every live secondary buffer reports itself lost until restored.
    void LoseAllBuffers();
    // Lets frames of output time pass on every live device: one-shots end,
    // loops wrap.
    void Advance(std::uint32_t frames);

    // How the journal writes arguments.
    static std::string Describe(const BufferDesc* desc);
    static std::string Describe(const WaveFormatEx* format);
    static std::string Describe(const Guid& guid);
    static std::string Hex(std::uint64_t value);

    // What the recording objects share; it lives as long as the last of them.
    class Journal {
    public:
        std::size_t Record(const std::string& call);
        void Amend(std::size_t index, const std::string& suffix);
        // True with *result set when a result is scripted for this call.
        bool TakeScripted(const std::string& object, const std::string& method, Result* result);
        std::string NewName(const std::string& kind);
        void AddDevice(const std::string& name, RecordingSoundDevice* device);
        void AddBuffer(const std::string& name, RecordingSoundBuffer* buffer);
        void Remove(const std::string& name);
        bool RecordsQueries() const;

    private:
        friend class RecordingSoundSystem;

        mutable std::mutex _mutex;
        std::vector<std::string> _calls;
        std::map<std::string, std::deque<Result>> _scripts;
        std::map<std::string, int> _counters;
        std::map<std::string, RecordingSoundDevice*> _devices;
        std::map<std::string, RecordingSoundBuffer*> _buffers;
        bool _recordQueries = true;
        bool _noDevice = false;
    };

private:
    std::shared_ptr<Journal> _journal;
};

} // namespace Platform::Audio
