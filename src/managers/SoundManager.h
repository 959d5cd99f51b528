#pragma once

#include "foundation/core/Singleton.h"
#include "foundation/util/String.h"
#include "game/Manager.h"

namespace Audio {
class Win32AudioInterface;
}
namespace W2DGameFeature {
class FadeMusic;
class FadeAmbient;
} // namespace W2DGameFeature

// Turns the game's sound messages into audio messages and queues them in the
// audio interface's batch, which goes to the audio thread once a frame. Sound
// names come from data and become paths, so only names whose "/"-separated
// parts are plain file names are passed on.
class SoundManager : public Game::Manager {
    CORVANE_DECLARE_CLASS(SoundManager);
    CORVANE_DECLARE_SINGLETON(SoundManager)

public:
    SoundManager();

    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnFrame() override;
    void OnLoad() override;
    void OnSave() override;
    void OnReset() override;

    void PlayMusic(const Util::String& name);
    void PlayEffect(const Util::String& name, bool flag);
    void PlayAmbient(const Util::String& name);
    void PlayItemTaken();
    void StopMusic();
    void StopAmbient();
    void StopEffect();
    void PauseSound(const Util::String& type, bool resume);
    void PauseAllSounds(bool pause);
    void FadeMusic(const Ptr<W2DGameFeature::FadeMusic>& message);
    void FadeAmbient(const Ptr<W2DGameFeature::FadeAmbient>& message);

    // Plays a placement effect: the name configured in "sounds" under the key,
    // else the default. Nothing without a sound manager.
    static void PlayPlacementEffect(const char* defaultName, const char* configKey);

    // Whether a sound name from data may become part of a path.
    static bool IsSafeSoundName(const Util::String& name);

protected:
    ~SoundManager() override;

private:
    void Queue(const Ptr<Messaging::Message>& message);
    void Play(const char* prefix, const Util::String& name, int32_t category, bool stream, bool flag);

    Ptr<Audio::Win32AudioInterface> _audioInterface;
    // Whether this manager opened the interface (and so closes it).
    bool _ownsInterface = false;
};

CORVANE_REGISTER_CLASS(SoundManager);
