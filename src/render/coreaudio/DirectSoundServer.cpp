/*
 * Runs the game's music, ambient sound and effects from play requests and a frame tick. PlayWave
 * finds or loads a sound through GetSound, gives it a role by category and starts it. OnFrame then
 * steps the level fades and the cross-fade, and EndFrame pushes the resulting volumes to the
 * buffers and drops finished sounds from the table. The category levels are the shared state:
 * fades and SetVolumeByCategory write them, EndFrame and the cross-fade read them. Without a
 * device the per-frame work is skipped through _noDevice.
 */
#include "render/coreaudio/DirectSoundServer.h"

#include "foundation/core/Debug.h"
#include "graphics/AudioInit.h"
#include "graphics/GraphicsInterface.h"
#include "io/IoServer.h"
#include "io/TextReader.h"
#include "io/URI.h"
#include "platform/Clock.h"
#include "platform/audio/Listener3D.h"
#include "platform/audio/SoundSystem.h"
#include "render/coreaudio/CSoundManager.h"
#include "render/coreaudio/DirectSoundResource.h"
#include "render/coreaudio/PlayWave.h"
#include "render/coreaudio/SoundLoader.h"

CORVANE_IMPLEMENT_CLASS(DirectSoundServer, "TDSS", SoundServerBase);

namespace {

// DirectSound counts volume in hundredths of a decibel, so this is 30 dB below full level. Every
// fade here treats it as the bottom of its range.
constexpr float kDirectSoundServerSilentLevel = -3000.0f;

} // namespace

DirectSoundServer::DirectSoundServer() {
    CORVANE_CONSTRUCT_SINGLETON;
}

DirectSoundServer::~DirectSoundServer() {
    // Covers a server that was never closed. Close sets the pointer to null after its own release,
    // so the listener is not released twice.
    if (_listener != nullptr) {
        _listener->Release();
    }
    CORVANE_DESTRUCT_SINGLETON;
}

double DirectSoundServer::Now() {
    // The division is done in double, which keeps the milliseconds: 1500 becomes 1.5.
    return static_cast<double>(Platform::Clock::SteadyMilliseconds()) / 1000.0;
}

bool DirectSoundServer::Open() {
    Graphics::GraphicsInterface* graphics = Graphics::GraphicsInterface::Instance();
    if (graphics == nullptr) {
        return false;
    }
    Ptr<Graphics::AudioInit> audioInit = Graphics::AudioInit::Create();
    // The send has to wait, because the window handle is read out of this same message on the next
    // line.
    graphics->SendWait(audioInit.Cast<Messaging::Message>());
    const Platform::Audio::WindowHandle window = audioInit->GetWindowHandle();
    if (window == nullptr) {
        return false;
    }
    _soundManager = CSoundManager::Create();
    if (Platform::Audio::Failed(_soundManager->OpenDevice(window, Platform::Audio::DSSCL_PRIORITY))) {
        // From here on BeginFrame, EndFrame, UpdateSound and StopSound do nothing, and PlayWave
        // notes the current sounds but starts none.
        _noDevice = true;
        // The game plays on silent: the player must learn why there is no sound.
        const std::string reason = Platform::Audio::SoundSystem::GetCurrent()->DescribeLastFailure();
        Core::Warning("No sound device could be opened%s%s%s: the game plays without sound.\n",
                      reason.empty() ? "" : " (", reason.c_str(), reason.empty() ? "" : ")");
        return false;
    }
    _noDevice = false;
    _soundManager->SetPrimaryFormat(2, 22050, 16);
    _soundManager->QueryListener3D(&_listener);
    LoadSoundList(IO::URI(kSoundListUri));
    // Starting levels until SetVolumeByCategory replaces them: effects at full level, music and
    // ambient sound 15 dB lower.
    _categoryVolume[Effect] = 0.0f;
    _categoryVolume[Music] = -1500.0f;
    _categoryVolume[Ambient] = -1500.0f;
    return SoundServerBase::Open();
}

void DirectSoundServer::Close() {
    // The order matters: sounds are stopped and unloaded while the sound manager is still held,
    // and the listener is released before the manager is let go.
    StopAllPlaying();
    _incomingMusic = nullptr;
    _currentMusic = nullptr;
    _currentAmbient = nullptr;
    _currentEffect = nullptr;
    for (int i = 0; i < _sounds.Size(); ++i) {
        _sounds.ValueAtIndex(i)->Unload();
    }
    _sounds = SoundTable();
    if (_listener != nullptr) {
        _listener->Release();
        _listener = nullptr;
    }
    _soundManager = nullptr;
    SoundServerBase::Close();
}

bool DirectSoundServer::BeginFrame(double time) {
    if (_noDevice) {
        // Answers true so that a missing device does not look like a failed frame.
        return true;
    }
    return SoundServerBase::BeginFrame(time);
}

void DirectSoundServer::UpdateSound(const Ptr<SoundResource>& sound) {
    if (!_noDevice) {
        sound->Update();
    }
}

void DirectSoundServer::StopSound(const Ptr<SoundResource>& sound) {
    if (!_noDevice) {
        sound->Stop();
    }
}

// The table is keyed by resource id. A hit comes back as it was loaded, so looping counts only on
// the first request.
Ptr<DirectSoundResource> DirectSoundServer::GetSound(const Util::String& resourceId, bool looping) {
    const int index = _sounds.FindIndex(resourceId);
    if (index != -1) {
        return _sounds.ValueAtIndex(index).Cast<DirectSoundResource>();
    }
    Ptr<DirectSoundResource> sound = DirectSoundResource::Create();
    Ptr<SoundLoader> loader = SoundLoader::Create();
    sound->SetResourceId(resourceId);
    sound->SetLooping(looping);
    sound->SetLoader(loader.Cast<Resources::ResourceLoader>());
    sound->Load();
    // The loader serves this one call. The state is checked right after it, so loading has to be
    // complete when Load returns.
    sound->SetLoader(nullptr);
    if (sound->GetState() != Resources::Resource::Loaded) {
        return nullptr;
    }
    // Only a loaded sound enters the table, so a failed one is tried again at the next request.
    _sounds.Add(resourceId, sound.Cast<SoundResource>());
    return sound;
}

void DirectSoundServer::PlayWave(const Ptr<Audio::PlayWave>& message) {
    const Util::String& fileName = message->GetFileName();
    Ptr<DirectSoundResource> sound = GetSound(fileName, message->GetLooping());
    if (!sound.IsValid()) {
        return;
    }
    switch (message->GetCategory()) {
        case Audio::MusicCode: sound->SetCategory(Music); break;
        case Audio::EffectCode: sound->SetCategory(Effect); break;
        case Audio::AmbientCode: sound->SetCategory(Ambient); break;
        // An unknown code leaves the category the sound already had.
        default: break;
    }
    const int32_t category = sound->GetCategory();
    if (category == Music) {
        // With A playing and nothing queued, a request for A is ignored and one for B starts a
        // cross-fade. While that fade runs both names are set, so a request for C is dropped, not
        // queued.
        if (fileName == _currentMusicName && _nextMusicName.IsEmpty()) {
            return;
        }
        if (!_currentMusicName.IsEmpty() && !_nextMusicName.IsEmpty()) {
            return;
        }
        if (_currentMusicName.IsEmpty()) {
            _currentMusicName = fileName;
            _currentMusic = sound;
        } else {
            _nextMusicName = fileName;
            _incomingMusic = sound;
            // The new music is started below and must not be heard before StepCrossFade raises it.
            sound->SetVolume(kDirectSoundServerSilentLevel);
            _crossFading = true;
        }
    } else if (category == Ambient) {
        // The old ambient sound stops even if it is the one requested; IsPlaying is then false, so
        // it starts again from the code below.
        if (_currentAmbient.IsValid()) {
            _currentAmbient->Stop();
        }
        _currentAmbient = sound;
    } else if (category == Effect) {
        _currentEffect = sound;
    }
    if (_noDevice) {
        return;
    }
    // An effect is started on every request, so shots of the same sound can overlap, while music
    // that already plays is left alone.
    if (category == Effect) {
        sound->SetVolume(_categoryVolume[Effect]);
        sound->Start();
    } else if (category == Music) {
        if (!sound->IsPlaying()) {
            sound->Start();
        }
    } else if (category == Ambient) {
        if (!sound->IsPlaying()) {
            sound->SetVolume(_categoryVolume[Ambient]);
            sound->Start();
        }
    }
    // A muted sound is started and then paused, not skipped: unmuting can then resume music or
    // ambient sound, and EndFrame keeps it, since it drops only sounds that are neither playing
    // nor paused.
    if (category >= 0 && category < NumCategories && _categoryMuted[category]) {
        sound->Pause();
    }
}

void DirectSoundServer::StopMusic() {
    if (_currentMusic.IsValid()) {
        _currentMusic->Stop();
        _currentMusic = nullptr;
        // The name must go too, or PlayWave would take a new request for the same file as already
        // playing.
        _currentMusicName = Util::String();
    }
}

void DirectSoundServer::StopAmbient() {
    if (_currentAmbient.IsValid()) {
        _currentAmbient->Stop();
        _currentAmbient = nullptr;
    }
}

void DirectSoundServer::StopEffect() {
    if (_currentEffect.IsValid()) {
        _currentEffect->Stop();
        _currentEffect = nullptr;
    }
}

void DirectSoundServer::PauseAll() {
    if (_currentEffect.IsValid()) {
        _currentEffect->Pause();
        // The effect is forgotten here, so ResumeAll brings back only ambient sound and music.
        _currentEffect = nullptr;
    }
    if (_currentAmbient.IsValid()) {
        _currentAmbient->Pause();
    }
    if (_currentMusic.IsValid()) {
        _currentMusic->Pause();
    }
    // Stops OnFrame as a whole, so neither fades nor the clearing out of sounds run until
    // ResumeAll.
    _paused = true;
    Core::Printf("PAUSE ALL\n");
}

void DirectSoundServer::ResumeAll() {
    // A category muted in the meantime stays paused; unmuting it resumes it.
    if (_currentAmbient.IsValid() && !_categoryMuted[Ambient]) {
        _currentAmbient->Resume();
    }
    if (_currentMusic.IsValid() && !_categoryMuted[Music]) {
        _currentMusic->Resume();
    }
    _paused = false;
}

void DirectSoundServer::PauseSound(const Util::String& name, bool resume) {
    // Any name other than "ambient" or "music" means the current effect.
    DirectSoundResource* sound = _currentEffect.Get();
    if (name == "ambient") {
        sound = _currentAmbient.Get();
    } else if (name == "music") {
        sound = _currentMusic.Get();
    }
    if (sound == nullptr) {
        return;
    }
    if (resume) {
        sound->Resume();
        Core::Printf("UnPause %s", sound->GetResourceId().AsCharPtr());
    } else {
        sound->Pause();
        Core::Printf("Pause %s", sound->GetResourceId().AsCharPtr());
    }
}

void DirectSoundServer::SetVolumeByCategory(int32_t code, float volume, bool muted) {
    // Maps the slider linearly onto the level range: 1.0 gives 0, 0.5 gives -1500 and 0.0 gives
    // -3000.
    const float level = (1.0f - volume) * kDirectSoundServerSilentLevel;
    int32_t category = -1;
    switch (code) {
        case Audio::MusicCode: category = Music; break;
        case Audio::AmbientCode: category = Ambient; break;
        case Audio::EffectCode: category = Effect; break;
        default: return;
    }
    _categoryVolume[category] = level;
    // The reference is the level the user set. Fades are computed from it while they move the
    // category level.
    _referenceVolume[category] = level;
    _categoryMuted[category] = muted;
    // A playing effect gets the new level from EndFrame and a later one from PlayWave, so only
    // muting needs action here.
    if (category == Effect) {
        if (muted && _currentEffect.IsValid()) {
            _currentEffect->Stop();
        }
        return;
    }
    DirectSoundResource* sounds[2] = {nullptr, nullptr};
    if (category == Music) {
        sounds[0] = _currentMusic.Get();
        // During a cross-fade two pieces of music sound at once, and both have to follow the mute.
        sounds[1] = _incomingMusic.Get();
    } else {
        sounds[0] = _currentAmbient.Get();
    }
    for (DirectSoundResource* sound : sounds) {
        if (sound == nullptr) {
            continue;
        }
        sound->SetVolume(level);
        if (muted) {
            sound->Pause();
        } else {
            sound->Resume();
        }
    }
}

void DirectSoundServer::StartFade(LevelFade& fade, bool louder, int32_t percent) {
    // Setting both flags makes a new fade replace one running the other way. Only the start is
    // recorded; StepLevelFade does the work each frame.
    fade.fadingUp = louder;
    fade.fadingDown = !louder;
    fade.percent = percent;
    fade.start = Now();
}

void DirectSoundServer::FadeMusic(bool louder, int32_t percent) {
    StartFade(_musicFade, louder, percent);
}

void DirectSoundServer::FadeAmbient(bool louder, int32_t percent) {
    StartFade(_ambientFade, louder, percent);
}

void DirectSoundServer::StepLevelFade(LevelFade& fade, int32_t category, DirectSoundResource* sound,
                                      bool finalToTarget) {
    const float ref = _referenceVolume[category];
    // Taken before this step writes the level, so a fade ends on the step after the one that
    // reached its target.
    const float prev = _categoryVolume[category];
    const double t = Now() - fade.start;
    const double d = fade.duration;
    if (fade.fadingDown) {
        // Falls in a straight line from the reference to -3000 over the duration. With a reference
        // of -1500 and half the time gone it is 1500 * 0.5 - 3000 = -2250.
        const float level = static_cast<float>((3000.0 + ref) * (1.0 - t / d) - 3000.0);
        if (sound != nullptr) {
            sound->SetVolume(level);
        }
        _categoryVolume[category] = level;
        // The percentage lowers the target below the reference: 50 percent of -1500 gives -750 -
        // 1500 = -2250.
        const float target = static_cast<float>(fade.percent) * ref / 100.0f + ref;
        if (target >= prev) {
            fade.fadingDown = false;
            fade.start = 0.0;
            if (finalToTarget) {
                _categoryVolume[category] = target;
            }
        }
    } else if (fade.fadingUp) {
        const float level = static_cast<float>((3000.0 + ref) * (t / d) + ref);
        _categoryVolume[category] = level;
        if (sound != nullptr) {
            sound->SetVolume(level);
        }
        if (finalToTarget && fade.percent == 0) {
            fade.percent = 100;
        }
        const float target = static_cast<float>(fade.percent) * ref / 100.0f;
        if (target <= prev) {
            fade.fadingUp = false;
            fade.start = 0.0;
            if (finalToTarget) {
                _categoryVolume[category] = target;
            }
        }
    }
}

void DirectSoundServer::StepCrossFade() {
    if (!_crossFading) {
        return;
    }
    const float m = _categoryVolume[Music];
    const float step = static_cast<float>(Now() - _serviceStamp);
    // The cap keeps the share at 1 or less, so the incoming music cannot overshoot the music
    // level.
    _crossFadeTime = std::min(_crossFadeTime + step, _crossFadeDuration);
    const float share = _crossFadeTime / _crossFadeDuration;
    // Both levels move between -3000 and the music level m. With m at -1500, one second into the
    // four, the share is 0.25: the incoming music is at -2625 and the outgoing one at -1875.
    const float in = (m + 3000.0f) * share - 3000.0f;
    const float out = (m + 3000.0f) * (1.0f - share) - 3000.0f;
    if (_incomingMusic.IsValid()) {
        _incomingMusic->SetVolume(in);
    }
    if (_currentMusic.IsValid()) {
        _currentMusic->SetVolume(out);
    }
    if (_crossFadeTime >= _crossFadeDuration) {
        if (_currentMusic.IsValid()) {
            _currentMusic->Stop();
        }
        _currentMusic = _incomingMusic;
        if (_currentMusic.IsValid()) {
            _currentMusic->SetVolume(m);
        }
        _currentMusicName = _nextMusicName;
        _incomingMusic = nullptr;
        // An empty next name is what lets PlayWave accept another change of music.
        _nextMusicName = Util::String();
        _crossFading = false;
        _crossFadeTime = 0.0f;
    }
}

void DirectSoundServer::OnFrame() {
    if (_paused) {
        return;
    }
    // The fades measure time with Now, so the frame time passed here does not drive them.
    BeginFrame(0.0);
    StepLevelFade(_musicFade, Music, _currentMusic.Get(), true);
    StepLevelFade(_ambientFade, Ambient, _currentAmbient.Get(), false);
    // Runs after the music fade, so it uses this frame's music level and its volumes replace the
    // one the fade set. EndFrame must come last to carry them to the buffers.
    StepCrossFade();
    EndFrame();
}

void DirectSoundServer::EndFrame() {
    if (_noDevice) {
        return;
    }
    const double now = Now();
    const double sinceStamp = now - _serviceStamp;
    if (sinceStamp > 0.02 || sinceStamp <= 0.0) {
        _serviceStamp = now;
    }
    int i = 0;
    while (i < _sounds.Size()) {
        Ptr<DirectSoundResource> sound = _sounds.ValueAtIndex(i).Cast<DirectSoundResource>();
        const bool playing = sound->IsPlaying();
        const bool paused = sound->IsPaused();
        if (playing && !paused) {
            // During a cross-fade each piece of music has its own volume, which the common level
            // would overwrite.
            if (!(sound->GetCategory() == Music && _crossFading)) {
                sound->SetVolume(_categoryVolume[sound->GetCategory()]);
            }
            sound->Update();
        } else if (!playing && !paused) {
            sound->Unload();
            // The next entry moves into this index, so the loop continues without advancing it.
            _sounds.EraseAtIndex(i);
            continue;
        }
        ++i;
    }
    SoundServerBase::EndFrame();
}

int32_t DirectSoundServer::LookupSoundSize(const Util::String& fileName) const {
    const int index = _soundList.FindIndex(fileName);
    return index == -1 ? 0 : _soundList.ValueAtIndex(index);
}

void DirectSoundServer::LoadSoundList(const IO::URI& uri) {
    Ptr<IO::TextReader> reader = IO::TextReader::Create();
    reader->SetStream(IO::IoServer::Instance()->CreateStream(uri));
    if (!reader->Open()) {
        Core::Printf("Can't open: %s", uri.AsString().AsCharPtr());
        return;
    }
    while (!reader->Eof()) {
        const Util::String line = reader->ReadLine();
        // A line holds a name and a size: "click 44100" is stored as "click.ogg" with 44100. Lines
        // with another number of parts are skipped, and the first entry for a name wins.
        const Util::Array<Util::String> tokens = line.ExtractTokens(" ");
        if (tokens.Size() != 2) {
            continue;
        }
        Util::String key = tokens[0];
        key.Append(".ogg");
        if (_soundList.Contains(key)) {
            continue;
        }
        // Rejects a size with other characters in it, such as "12k".
        if (!tokens[1].CheckValidCharSet(" \t-+01234567890")) {
            continue;
        }
        _soundList.Add(key, tokens[1].AsInt());
    }
    reader->Close();
}
