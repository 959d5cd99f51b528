/*
 * Routes game sound messages to the audio interface. HandleMessage unpacks a message and calls the
 * matching method, which builds an Audio message and hands it to Queue; the batch then waits for
 * OnFrame or OnReset to flush it. Music, effects and ambience share Play, which refuses names that
 * fail IsSafeSoundName. OnActivate has to run first, since without _audioInterface Queue drops the
 * message with a warning.
 */
#include "managers/SoundManager.h"

#include "foundation/core/Debug.h"
#include "io/PathComponent.h"
#include "managers/ConfigManager.h"
#include "managers/GameMessages.h"
#include "render/coreaudio/FadeAmbient.h"
#include "render/coreaudio/FadeMusic.h"
#include "render/coreaudio/PauseAllSounds.h"
#include "render/coreaudio/PauseSound.h"
#include "render/coreaudio/PlayWave.h"
#include "render/coreaudio/StopAllSounds.h"
#include "render/coreaudio/StopAmbient.h"
#include "render/coreaudio/StopEffect.h"
#include "render/coreaudio/StopMusic.h"
#include "render/coreaudio/Win32AudioInterface.h"
#include "ui/ItemTaken.h"
#include "ui/UIManager.h"

CORVANE_IMPLEMENT_CLASS(SoundManager, "SNDM", Game::Manager);

SoundManager::SoundManager() {
    CORVANE_CONSTRUCT_SINGLETON;
}

SoundManager::~SoundManager() {
    CORVANE_DESTRUCT_SINGLETON;
}

void SoundManager::OnActivate() {
    Game::Manager::OnActivate();
    // An interface that already exists is borrowed: _ownsInterface stays false, so deactivating
    // this manager does not close it for its other users.
    if (Audio::Win32AudioInterface::HasInstance()) {
        _audioInterface = Audio::Win32AudioInterface::Instance();
    } else {
        _audioInterface = Audio::Win32AudioInterface::Create();
        _audioInterface->Open();
        _ownsInterface = true;
    }
    // OnDeactivate does not unregister the id here, so the check keeps a second activation from
    // registering it twice.
    if (!AcceptsMessage(CoreUI::ItemTaken::MessageId)) {
        RegisterMessage(CoreUI::ItemTaken::MessageId);
    }
    // The UI manager and its dispatcher must exist by now for this port to be attached; without
    // them activation goes on unattached.
    if (UIManager::HasInstance() && UIManager::Instance()->GetEventDispatcher().IsValid()) {
        UIManager::Instance()->GetEventDispatcher()->AttachPort(Ptr<Messaging::Port>(this));
    }
}

void SoundManager::OnDeactivate() {
    if (_audioInterface.IsValid() && _ownsInterface && _audioInterface->IsOpen()) {
        _audioInterface->Close();
    }
    // Dropped whether owned or borrowed. From here until the next activation, Queue discards what
    // it is given.
    _audioInterface = nullptr;
    _ownsInterface = false;
    if (UIManager::HasInstance() && UIManager::Instance()->GetEventDispatcher().IsValid()) {
        const Ptr<Messaging::Dispatcher>& dispatcher = UIManager::Instance()->GetEventDispatcher();
        // The port may never have been attached, as activation skips that step when there is no
        // dispatcher.
        if (dispatcher->HasPort(Ptr<Messaging::Port>(this))) {
            dispatcher->RemovePort(Ptr<Messaging::Port>(this));
        }
    }
    Game::Manager::OnDeactivate();
}

void SoundManager::OnFrame() {
    Game::Manager::OnFrame();
    if (_audioInterface.IsValid()) {
        _audioInterface->FlushBatch();
    }
}

void SoundManager::OnLoad() {
    // Music is not stopped here, so it can carry on across a load. Both stops are queued ahead of
    // the base call, so a sound queued during that call comes after them.
    Queue(Ptr<Messaging::Message>(Audio::StopAmbient::Create()));
    Queue(Ptr<Messaging::Message>(Audio::StopEffect::Create()));
    Game::Manager::OnLoad();
}

void SoundManager::OnSave() {
    Queue(Ptr<Messaging::Message>(Audio::StopAllSounds::Create()));
    Game::Manager::OnSave();
}

void SoundManager::OnReset() {
    if (!_audioInterface.IsValid()) {
        Core::Warning("SoundManager::OnReset(): no audio interface (not active)\n");
        return;
    }
    // Sends what is still batched now instead of leaving it for the next OnFrame.
    _audioInterface->FlushBatch();
}

void SoundManager::HandleMessage(const Ptr<Messaging::Message>& message) {
    using namespace W2DGameFeature;
    // The checks form one chain: a message runs at most one branch, and an id that matches none is
    // ignored without a warning. Names such as StopMusic need the W2DGameFeature prefix because
    // the plain name finds this class's own method first.
    if (message->CheckId(StartMusic::MessageId)) {
        PlayMusic(message.Cast<StartMusic>()->sound);
    } else if (message->CheckId(StartEffect::MessageId)) {
        PlayEffect(message.Cast<StartEffect>()->sound, message.Cast<StartEffect>()->flag);
    } else if (message->CheckId(StartAmbient::MessageId)) {
        PlayAmbient(message.Cast<StartAmbient>()->sound);
    } else if (message->CheckId(W2DGameFeature::StopMusic::MessageId)) {
        StopMusic();
    } else if (message->CheckId(W2DGameFeature::StopAmbient::MessageId)) {
        StopAmbient();
    } else if (message->CheckId(W2DGameFeature::StopEffect::MessageId)) {
        StopEffect();
    } else if (message->CheckId(W2DGameFeature::FadeMusic::MessageId)) {
        FadeMusic(message.Cast<W2DGameFeature::FadeMusic>());
    } else if (message->CheckId(W2DGameFeature::FadeAmbient::MessageId)) {
        FadeAmbient(message.Cast<W2DGameFeature::FadeAmbient>());
    } else if (message->CheckId(CoreUI::ItemTaken::MessageId)) {
        PlayItemTaken();
    } else if (message->CheckId(W2DGameFeature::PauseSound::MessageId)) {
        const Ptr<W2DGameFeature::PauseSound> pause = message.Cast<W2DGameFeature::PauseSound>();
        PauseSound(pause->type, pause->resume);
    }
}

void SoundManager::PlayPlacementEffect(const char* defaultName, const char* configKey) {
    Util::String name(defaultName);
    if (ConfigManager::HasInstance() && ConfigManager::Instance()->HasAttr("sounds", configKey)) {
        name = ConfigManager::Instance()->GetString("sounds", configKey);
    }
    if (!HasInstance()) {
        return;
    }
    Ptr<W2DGameFeature::StartEffect> effect = W2DGameFeature::StartEffect::Create();
    effect->sound = name;
    // Handled directly, without a dispatcher, so a configured name passes the same check in Play
    // as one from a message. The effect's flag is not set here and keeps the value it was created
    // with.
    Instance()->HandleMessage(effect.Cast<Messaging::Message>());
}

bool SoundManager::IsSafeSoundName(const Util::String& name) {
    // Every part, empty ones included, must be a plain file name.
    int start = 0;
    // Runs one step past the last character so that the final part is checked too; the length test
    // comes first, so no character is read there. "steps/wood" is checked as "steps" (0, length 5)
    // and "wood" (6, length 4). An empty name is checked as one empty part.
    for (int i = 0; i <= name.Length(); i++) {
        if (i == name.Length() || name.AsCharPtr()[i] == '/') {
            if (!IO::PathComponent::IsSafe(name.ExtractRange(start, i - start))) {
                return false;
            }
            start = i + 1;
        }
    }
    return true;
}

void SoundManager::Queue(const Ptr<Messaging::Message>& message) {
    // Outside activation there is no audio thread to hand anything to.
    if (!_audioInterface.IsValid()) {
        Core::Warning("SoundManager: no audio interface (not active); '%s' dropped\n",
                      message->GetClassName().AsCharPtr());
        return;
    }
    _audioInterface->SendBatched(message);
}

void SoundManager::Play(const char* prefix, const Util::String& name, int32_t category, bool stream, bool flag) {
    // The name is checked before the prefix is joined on, because the prefix is a constant chosen
    // by the callers below while the name may come from data.
    if (!IsSafeSoundName(name)) {
        Core::Warning("SoundManager: sound name '%s' is not a plain file name; not played\n", name.AsCharPtr());
        return;
    }
    Ptr<Audio::PlayWave> play = Audio::PlayWave::Create();
    play->SetFileName(Util::String(prefix) + name);
    // This is not the flag parameter, which goes to SetEffectFlag below; SetFlag gets false for
    // every sound played here.
    play->SetFlag(false);
    play->SetStream(stream);
    play->SetCategory(category);
    play->SetEffectFlag(flag);
    Queue(play.Cast<Messaging::Message>());
}

void SoundManager::PlayMusic(const Util::String& name) {
    // The last two arguments are stream and effect flag. Music and ambience are streamed with the
    // flag off; effects are not streamed and pass on their caller's flag.
    Play("music:", name, Audio::MusicCode, true, false);
}

void SoundManager::PlayEffect(const Util::String& name, bool flag) {
    Play("sound:", name, Audio::EffectCode, false, flag);
}

void SoundManager::PlayAmbient(const Util::String& name) {
    Play("ambient:", name, Audio::AmbientCode, true, false);
}

void SoundManager::PlayItemTaken() {
    PlayEffect("item_taken", false);
}

void SoundManager::StopMusic() {
    Queue(Ptr<Messaging::Message>(Audio::StopMusic::Create()));
}

void SoundManager::StopAmbient() {
    Queue(Ptr<Messaging::Message>(Audio::StopAmbient::Create()));
}

void SoundManager::StopEffect() {
    Queue(Ptr<Messaging::Message>(Audio::StopEffect::Create()));
}

void SoundManager::PauseSound(const Util::String& type, bool resume) {
    Ptr<Audio::PauseSound> pause = Audio::PauseSound::Create();
    pause->SetSound(type);
    // One message type serves both pausing and resuming, and this field tells which is meant.
    pause->SetResume(resume);
    Queue(pause.Cast<Messaging::Message>());
}

void SoundManager::PauseAllSounds(bool pause) {
    Ptr<Audio::PauseAllSounds> message = Audio::PauseAllSounds::Create();
    // The sense is the reverse of PauseSound: true asks for the pause here, but for the resume
    // there.
    message->SetPause(pause);
    Queue(message.Cast<Messaging::Message>());
}

void SoundManager::FadeMusic(const Ptr<W2DGameFeature::FadeMusic>& message) {
    Ptr<Audio::FadeMusic> fade = Audio::FadeMusic::Create();
    // Both fields pass through unchanged, so the sender's percent reaches the audio interface as
    // it was given.
    fade->SetLouder(message->louder);
    fade->SetPercent(message->percent);
    Queue(fade.Cast<Messaging::Message>());
}

void SoundManager::FadeAmbient(const Ptr<W2DGameFeature::FadeAmbient>& message) {
    // Takes the same path as FadeMusic but with its own message type, so the two kinds of sound
    // are faded by separate requests.
    Ptr<Audio::FadeAmbient> fade = Audio::FadeAmbient::Create();
    fade->SetLouder(message->louder);
    fade->SetPercent(message->percent);
    Queue(fade.Cast<Messaging::Message>());
}
