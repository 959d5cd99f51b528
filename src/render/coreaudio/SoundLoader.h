#pragma once

#include "render/ResourceLoader.h"

// Builds a DirectSoundResource's sound from the Ogg Vorbis file its id names
// (assigns resolved, ".ogg" appended), synchronously on the audio thread. A
// sound that cannot be built ends the process naming the resource, its file
// and the reason.
class SoundLoader : public Resources::ResourceLoader {
    CORVANE_DECLARE_CLASS(SoundLoader);

public:
    SoundLoader();

    bool OnLoadRequested() override;
    // Nothing to cancel: loads never wait.
    void OnLoadCancelled() override;

protected:
    ~SoundLoader() override;
};

CORVANE_REGISTER_CLASS(SoundLoader);
