/*
 * Connects the audio messages to the sound server. Open creates the servers, HandleMessage
 * translates one message at a time into a server call, DoWork drives the server's frame, and Close
 * releases everything in reverse order. Message handling and frame work both test first that the
 * sound server exists and is open, so they do nothing before Open, after Close or when the device
 * could not be opened.
 */
#include "render/coreaudio/Win32AudioHandler.h"

#include "io/IoServer.h"
#include "render/coreaudio/DirectSoundServer.h"
#include "render/coreaudio/FadeAmbient.h"
#include "render/coreaudio/FadeMusic.h"
#include "render/coreaudio/PauseAllSounds.h"
#include "render/coreaudio/PauseSound.h"
#include "render/coreaudio/PlayWave.h"
#include "render/coreaudio/SetVolumeByCategory.h"
#include "render/coreaudio/StopAllSounds.h"
#include "render/coreaudio/StopAmbient.h"
#include "render/coreaudio/StopEffect.h"
#include "render/coreaudio/StopMusic.h"

namespace Audio {

CORVANE_IMPLEMENT_CLASS(Audio::Win32AudioHandler, "WUDH", Interface::InterfaceHandlerBase);

Win32AudioHandler::Win32AudioHandler() = default;

Win32AudioHandler::~Win32AudioHandler() = default;

void Win32AudioHandler::Open() {
    Interface::InterfaceHandlerBase::Open();
    // The IO server comes first because sound files are read through the thread's IO server, so it
    // has to exist before the sound server can load anything.
    _ioServer = IO::IoServer::Create();
    _soundServer = DirectSoundServer::Create();
    // A server that fails to open stays closed; HandleMessage then drops everything.
    _soundServer->Open();
}

void Win32AudioHandler::Close() {
    // The server object exists even when its Open failed, so both tests are needed before closing
    // it.
    if (_soundServer.IsValid() && _soundServer->IsOpen()) {
        _soundServer->Close();
    }
    // The sound server is let go while the IO server it reads through is still held.
    _soundServer = nullptr;
    _ioServer = nullptr;
    Interface::InterfaceHandlerBase::Close();
}

// Compares the id with each audio message in turn; the matching id is what makes the static_cast
// in a branch valid. A new audio message needs a branch of its own, or it ends in the last one and
// is returned as not handled.
bool Win32AudioHandler::HandleMessage(const Ptr<Messaging::Message>& message) {
    if (!_soundServer.IsValid() || !_soundServer->IsOpen()) {
        return true;
    }
    DirectSoundServer& server = *_soundServer;
    Messaging::Message& m = *message;
    if (m.CheckId(PlayWave::MessageId)) {
        server.PlayWave(message.Cast<PlayWave>());
    } else if (m.CheckId(StopAmbient::MessageId)) {
        server.StopAmbient();
    } else if (m.CheckId(StopMusic::MessageId)) {
        server.StopMusic();
    } else if (m.CheckId(StopEffect::MessageId)) {
        server.StopEffect();
    } else if (m.CheckId(PauseSound::MessageId)) {
        const PauseSound& pause = static_cast<const PauseSound&>(m);
        server.PauseSound(pause.GetSound(), pause.GetResume());
    } else if (m.CheckId(SetVolumeByCategory::MessageId)) {
        const SetVolumeByCategory& volume = static_cast<const SetVolumeByCategory&>(m);
        server.SetVolumeByCategory(volume.GetCategory(), volume.GetVolume(), volume.GetMuted());
    } else if (m.CheckId(FadeMusic::MessageId)) {
        const FadeMusic& fade = static_cast<const FadeMusic&>(m);
        server.FadeMusic(fade.GetLouder(), fade.GetPercent());
    } else if (m.CheckId(FadeAmbient::MessageId)) {
        const FadeAmbient& fade = static_cast<const FadeAmbient&>(m);
        server.FadeAmbient(fade.GetLouder(), fade.GetPercent());
    } else if (m.CheckId(StopAllSounds::MessageId)) {
        server.StopAllSounds();
    } else if (m.CheckId(PauseAllSounds::MessageId)) {
        if (static_cast<const PauseAllSounds&>(m).GetPause()) {
            server.PauseAll();
        } else {
            server.ResumeAll();
        }
    } else {
        return false;
    }
    return true;
}

void Win32AudioHandler::DoWork() {
    if (_soundServer.IsValid() && _soundServer->IsOpen()) {
        // Runs on each call, whether or not a message came, so that fades keep moving.
        _soundServer->OnFrame();
    }
}

} // namespace Audio
