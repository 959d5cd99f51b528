// A 3-minute 44.1 kHz stereo music decoded whole as CSound fills its buffer
// (how long the audio thread blocks on a new music) against libvorbisfile's
// ov_read loop over the same file, interleaved in one run. Reports
// ratio_to_ov_read (goal: at most 1.2) and the seconds of each.

#include "foundation/core/CoreServer.h"
#include "io/IoServer.h"
#include "platform/audio/RecordingSoundSystem.h"
#include "platform/audio/SoundBuffer.h"
#include "platform/audio/SoundDevice.h"
#include "platform/audio/SoundSystem.h"
#include "render/coreaudio/CSound.h"
#include "render/coreaudio/OggFile.h"
#include "SoundBenchEncode.h"

#include <benchmark/benchmark.h>
#include <vorbis/vorbisfile.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace DS = Platform::Audio;
using SoundBenchClock = std::chrono::steady_clock;

// The music, written once per process into a temp folder removed at exit.
struct SoundBenchMusic {
    SoundBenchMusic() {
        // The process id keeps two runs at the same time out of each other's folder, which matters
        // because the destructor deletes it whole.
        folder = std::filesystem::temp_directory_path() / ("corvane-soundbench-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        // A chord with some movement between the channels, so that the encoder
        // spends bits as on real music rather than on one steady sine.
        const std::vector<uint8_t> bytes = SoundBench::Encode(
            "sound music 180 44100 2 loop\n"
            "tone 110 0.2 0 0 -0.6\ntone 220.5 0.15 0 0 0.4\ntone 329.6 0.12 0 0 -0.2\n"
            "tone 440 0.1 0 0 0.7\ntone 659.3 0.08 0 0 0\ntone 1318.5 0.04 0 0 -0.8\nend\n");
        path = folder / "music.ogg";
        // Binary mode keeps the bytes untranslated. The stream closes when the constructor ends,
        // so the file is complete before a reader gets its path.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        fileBytes = bytes.size();
    }
    ~SoundBenchMusic() {
        // With an error code remove_all reports failure there instead of throwing, which a
        // destructor must not do.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    std::filesystem::path folder;
    std::filesystem::path path;
    size_t fileBytes = 0;
};

const SoundBenchMusic& SoundBenchTheMusic() {
    // Encoded on the first call and reused after that; being static, it is destroyed at normal
    // exit, and the folder goes with it.
    static const SoundBenchMusic music;
    return music;
}

// The plain decoder: the whole file into a preallocated buffer with ov_read.
size_t SoundBenchOvReadAll(const std::string& path, std::vector<char>& out) {
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) {
        return 0;
    }
    size_t done = 0;
    int section = 0;
    while (done < out.size()) {
        // A request is capped at 1 << 20 = 1,048,576 bytes, which keeps the cast to int in range.
        // ov_read may return less, hence the loop. The constants ask for little-endian, 16-bit,
        // signed samples.
        const long n = ov_read(&file, out.data() + done, static_cast<int>(std::min<size_t>(out.size() - done, 1 << 20)),
                               0, 2, 1, &section);
        // Zero is the end of the file and a negative value an error. Either ends the loop, and an
        // early stop shows as plain_decoded_MB below decoded_MB.
        if (n <= 0) {
            break;
        }
        done += static_cast<size_t>(n);
    }
    ov_clear(&file);
    return done;
}

void BM_CSoundFillsAThreeMinuteMusic(benchmark::State& state) {
    const SoundBenchMusic& music = SoundBenchTheMusic();
    Ptr<Core::CoreServer> core = Core::CoreServer::Create();
    Ptr<IO::IoServer> io = IO::IoServer::Create();
    DS::RecordingSoundSystem sounds;
    sounds.SetRecordQueries(false);
    DS::SoundSystem::SetCurrent(&sounds);

    Ptr<OggFile> decoder = OggFile::Create();
    const std::string uri = "file:///" + music.path.string();
    if (!decoder->Open(uri.c_str())) {
        state.SkipWithError("the music does not open");
        return;
    }
    // Needed before the buffer can be created. For 180 s of 16-bit stereo at 44,100 Hz it comes to
    // 180 * 44,100 * 2 * 2 = 31,752,000 bytes.
    const int64_t decodedBytes = decoder->MeasureDecodedSize();
    DS::SoundDevice* device = nullptr;
    DS::DirectSoundCreate8(nullptr, &device);
    DS::BufferDesc desc;
    desc.bufferBytes = static_cast<uint32_t>(decodedBytes);
    desc.format = decoder->GetFormat();
    DS::SoundBuffer* buffer = nullptr;
    if (device == nullptr || DS::Failed(device->CreateSoundBuffer(&desc, &buffer))) {
        state.SkipWithError("no sound buffer");
        return;
    }
    Ptr<CSound> sound = CSound::Create();
    // The single buffer has room for the whole decoded music, so one FillBuffer call covers all of
    // it.
    sound->Setup({buffer}, desc.bufferBytes, decoder, 1, 0);

    // Allocated and zeroed ahead of the loop, so the plain decoder is not charged for getting its
    // memory.
    std::vector<char> plain(static_cast<size_t>(decodedBytes));
    double soundSeconds = 0.0;
    double plainSeconds = 0.0;
    size_t plainBytes = 0;
    for (auto _ : state) {
        SoundBenchClock::time_point start = SoundBenchClock::now();
        sound->FillBuffer(buffer, false);
        const double fill = std::chrono::duration<double>(SoundBenchClock::now() - start).count();
        soundSeconds += fill;
        // Only the fill is reported as the iteration's time; the ov_read half appears in the
        // counters alone.
        state.SetIterationTime(fill);

        // Runs straight after the fill in the same round, so a slow spell of the machine tends to
        // hit both sides. This span includes opening and closing the file, while the fill's
        // decoder was opened before the loop.
        start = SoundBenchClock::now();
        plainBytes = SoundBenchOvReadAll(music.path.string(), plain);
        benchmark::DoNotOptimize(plain.data());
        plainSeconds += std::chrono::duration<double>(SoundBenchClock::now() - start).count();
    }
    const double rounds = static_cast<double>(state.iterations());
    state.counters["decoded_MB"] = static_cast<double>(decodedBytes) / 1e6;
    state.counters["plain_decoded_MB"] = static_cast<double>(plainBytes) / 1e6;
    state.counters["file_kB"] = static_cast<double>(music.fileBytes) / 1e3;
    state.counters["fill_s"] = soundSeconds / rounds;
    state.counters["ov_read_s"] = plainSeconds / rounds;
    // Both sums cover the same rounds, so they divide directly: 0.6 s against 0.5 s would be 1.2.
    state.counters["ratio_to_ov_read"] = soundSeconds / plainSeconds;

    // The sound is let go before its decoder is closed and the device released, and the sound
    // system is unset while the local object it points to still exists.
    sound = nullptr;
    decoder->Close();
    device->Release();
    DS::SoundSystem::SetCurrent(nullptr);
}
// Manual time is what makes the library use the value given to SetIterationTime.
BENCHMARK(BM_CSoundFillsAThreeMinuteMusic)->UseManualTime()->Iterations(6)->Unit(benchmark::kMillisecond);

} // namespace
