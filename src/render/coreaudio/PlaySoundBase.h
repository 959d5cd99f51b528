#pragma once

#include "foundation/messaging/Message.h"
#include "foundation/util/String.h"

#include <cstdint>

namespace Audio {

// How the audio messages name a sound category. The sound server numbers its
// categories differently (effect 0, music 1, speech 2, ambient 3).
enum CategoryCode : int32_t {
    MusicCode = 0,
    EffectCode = 1,
    AmbientCode = 2,
};

// The base of the play requests; never sent by itself. The file name is the
// sound's resource id: an assign ("music:", "sound:", "ambient:") and the name
// without extension.
class PlaySoundBase : public Messaging::Message {
    CORVANE_DECLARE_CLASS(Audio::PlaySoundBase);
    CORVANE_DECLARE_MSGID;

public:
    PlaySoundBase();

    void SetFileName(const Util::String& fileName) { _fileName = fileName; }
    const Util::String& GetFileName() const { return _fileName; }
    // Carried for the sender; the audio side does not act on it.
    void SetFlag(bool flag) { _flag = flag; }
    bool GetFlag() const { return _flag; }

protected:
    ~PlaySoundBase() override;

private:
    Util::String _fileName;
    bool _flag = true;
};

} // namespace Audio

CORVANE_REGISTER_CLASS(Audio::PlaySoundBase);
