#include "platform/audio/SdlAudioOutput.h"

#include "platform/audio/Mixer.h"

#include <SDL.h>

namespace Platform::Audio {

namespace {

// Taken when Start fails: the output's end frees SDL's own text of this thread.
thread_local std::string lastStartFailure;

} // namespace

std::string SdlAudioOutput::LastStartFailure() {
    return lastStartFailure;
}

SdlAudioOutput::~SdlAudioOutput() {
    Stop();
    if (_audioInitialised) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // The audio thread is not SDL's own: SDL frees what it keeps per thread
    // (its error text) only when asked, else the process exits with a leak.
    SDL_TLSCleanup();
}

bool SdlAudioOutput::Start(Mixer* mixer, std::uint32_t rate, std::uint16_t channels) {
    Stop();
    lastStartFailure.clear();
    if (!_audioInitialised) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            lastStartFailure = SDL_GetError();
            return false;
        }
        _audioInitialised = true;
    }
    _mixer = mixer;
    _channels = channels;
    SDL_AudioSpec wanted{};
    wanted.freq = static_cast<int>(rate);
    wanted.format = AUDIO_S16SYS;
    wanted.channels = static_cast<Uint8>(channels);
    wanted.samples = kFramesPerCallback;
    wanted.callback = &SdlAudioOutput::Callback;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // No allowed changes: SDL converts our format to the card's.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (id == 0) {
        lastStartFailure = SDL_GetError();
        _mixer = nullptr;
        return false;
    }
    _deviceId = id;
    SDL_PauseAudioDevice(id, 0);
    return true;
}

void SdlAudioOutput::Stop() {
    if (_deviceId != 0) {
        // Returns after the callback has finished for good.
        SDL_CloseAudioDevice(_deviceId);
        _deviceId = 0;
    }
    _mixer = nullptr;
}

void SdlAudioOutput::Callback(void* userData, std::uint8_t* stream, int length) {
    auto* self = static_cast<SdlAudioOutput*>(userData);
    const int frameBytes = 2 * self->_channels;
    // SDL hands a byte buffer aligned for its own sample format.
    self->_mixer->Mix(reinterpret_cast<std::int16_t*>(stream), static_cast<std::uint32_t>(length / frameBytes));
}

} // namespace Platform::Audio
