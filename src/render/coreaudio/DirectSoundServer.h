#pragma once

#include "foundation/util/Dictionary.h"
#include "render/coreaudio/SoundServerBase.h"

#include <cstdint>

namespace Audio {
class PlayWave;
}
namespace IO {
class URI;
}
namespace Platform::Audio {
class Listener3D;
}

class CSoundManager;
class DirectSoundResource;

// The game's sound server on DirectSound: one current music, ambient sound and
// effect, a 4-second music cross-fade, level fades, pause and resume, category
// volumes applied every frame and finished sounds unloaded. Fades measure time
// on the tick clock. A per-thread singleton of the audio thread, driven by the
// audio handler.
class DirectSoundServer : public SoundServerBase {
    CORVANE_DECLARE_CLASS(DirectSoundServer);
    CORVANE_DECLARE_SINGLETON(DirectSoundServer)

public:
    static constexpr const char* kSoundListUri = "export:soundlist_out";

    DirectSoundServer();

    // Opens the device on the main window, which it asks the graphics
    // interface for; false without a window or a device (the server stays closed).
    bool Open() override;
    void Close() override;
    bool BeginFrame(double time) override;
    void UpdateSound(const Ptr<SoundResource>& sound) override;
    void StopSound(const Ptr<SoundResource>& sound) override;
    void EndFrame() override;

    virtual void PlayWave(const Ptr<Audio::PlayWave>& message);
    // The loaded sound of that id, loading it when the table has none; null
    // when it does not load.
    virtual Ptr<DirectSoundResource> GetSound(const Util::String& resourceId, bool looping);
    virtual void PauseAll();
    virtual void ResumeAll();

    void OnFrame();
    void StopMusic();
    void StopAmbient();
    void StopEffect();
    void PauseSound(const Util::String& name, bool resume);
    // code is a message category code; volume 0.0 to 1.0.
    void SetVolumeByCategory(int32_t code, float volume, bool muted);
    void FadeMusic(bool louder, int32_t percent);
    void FadeAmbient(bool louder, int32_t percent);

    const Ptr<CSoundManager>& GetSoundManager() const { return _soundManager; }
    // The decoded size the sound list gives for a file name ("click.ogg"), 0 for none.
    int32_t LookupSoundSize(const Util::String& fileName) const;
    // Reads the sound list into the table; a file that does not open is
    // reported and leaves the table empty.
    void LoadSoundList(const IO::URI& uri);

    // The tick clock in seconds.
    static double Now();

    bool IsPaused() const { return _paused; }
    bool IsCrossFading() const { return _crossFading; }
    float GetCrossFadeTime() const { return _crossFadeTime; }
    double GetServiceStamp() const { return _serviceStamp; }
    const Util::String& GetCurrentMusicName() const { return _currentMusicName; }
    const Util::String& GetNextMusicName() const { return _nextMusicName; }
    const Ptr<DirectSoundResource>& GetCurrentMusic() const { return _currentMusic; }
    const Ptr<DirectSoundResource>& GetIncomingMusic() const { return _incomingMusic; }
    const Ptr<DirectSoundResource>& GetCurrentAmbient() const { return _currentAmbient; }
    const Ptr<DirectSoundResource>& GetCurrentEffect() const { return _currentEffect; }
    const Util::Dictionary<Util::String, int32_t>& GetSoundList() const { return _soundList; }
    void SetCategoryVolume(int32_t category, float volume) { _categoryVolume[category] = volume; }
    void SetReferenceVolume(int32_t category, float volume) { _referenceVolume[category] = volume; }

protected:
    ~DirectSoundServer() override;

private:
    // One level fade of music or ambient sound.
    struct LevelFade {
        bool fadingDown = false;
        bool fadingUp = false;
        double start = 0.0;
        int32_t percent = 0;
        float duration = 1.0f;
    };
    // finalToTarget: the music's fade ends on its target level and counts a
    // percent of 0 as 100 when fading up; the ambient fade keeps its last level.
    void StepLevelFade(LevelFade& fade, int32_t category, DirectSoundResource* sound, bool finalToTarget);
    void StepCrossFade();
    static void StartFade(LevelFade& fade, bool louder, int32_t percent);

    bool _paused = false;
    Util::String _currentMusicName;
    Util::String _nextMusicName;
    float _crossFadeTime = 0.0f;
    float _crossFadeDuration = 4.0f;
    bool _crossFading = false;
    Ptr<DirectSoundResource> _currentMusic;
    Ptr<DirectSoundResource> _incomingMusic;
    Ptr<DirectSoundResource> _currentAmbient;
    Ptr<DirectSoundResource> _currentEffect;
    Ptr<CSoundManager> _soundManager;
    Platform::Audio::Listener3D* _listener = nullptr;
    double _serviceStamp = 0.0;
    Util::Dictionary<Util::String, int32_t> _soundList;
    LevelFade _musicFade;
    LevelFade _ambientFade;
};

CORVANE_REGISTER_CLASS(DirectSoundServer);
