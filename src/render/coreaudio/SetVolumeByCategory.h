#pragma once

#include "foundation/messaging/Message.h"

#include <cstdint>

namespace Audio {

// A category's volume, 0.0 (quietest) to 1.0 (full), and whether it is muted.
// The options screen sends it directly, outside the frame's batch.
class SetVolumeByCategory : public Messaging::Message {
    CORVANE_DECLARE_CLASS(Audio::SetVolumeByCategory);
    CORVANE_DECLARE_MSGID;

public:
    SetVolumeByCategory();

    // A CategoryCode.
    void SetCategory(int32_t category) { _category = category; }
    int32_t GetCategory() const { return _category; }
    void SetVolume(float volume) { _volume = volume; }
    float GetVolume() const { return _volume; }
    void SetMuted(bool muted) { _muted = muted; }
    bool GetMuted() const { return _muted; }

protected:
    ~SetVolumeByCategory() override;

private:
    int32_t _category = 0;
    float _volume = 0.0f;
    bool _muted = false;
};

} // namespace Audio

CORVANE_REGISTER_CLASS(Audio::SetVolumeByCategory);
