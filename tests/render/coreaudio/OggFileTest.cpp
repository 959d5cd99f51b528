/*
 * Decodes Ogg files with OggFile and checks the format, byte counts, prints and sample values it
 * gives, without playing them. Intact, damaged, shortened and randomly changed files all take the
 * same path: Open, often MeasureDecodedSize or Read, then Close. The last two tests tie the
 * decoded sizes to the sound list that SoundTool writes, from which the sound manager takes its
 * buffer sizes.
 */
#include "render/coreaudio/OggFile.h"

#include "AudioTestSupport.h"
#include "render/coreaudio/CSound.h"
#include "render/coreaudio/CSoundManager.h"
#include "sound/SoundList.h"
#include "sound/SoundSource.h"
#include "support/FuzzMutation.h"
#include "support/ReportRecorder.h"

#include <random>
#include <vector>

namespace {

class OggFileTest : public AudioTest::AudioEnvironment {
protected:
    // A failed Open is recorded, but the test goes on with the file returned; closing it is left
    // to the caller.
    Ptr<OggFile> OpenFixture(const std::string& name) {
        Ptr<OggFile> file = OggFile::Create();
        EXPECT_TRUE(file->Open(AudioTest::Fixture(name).c_str()));
        return file;
    }
    TestSupport::ReportRecorder _reports;
};

// Two channels of 2 bytes make a 4-byte block, and 44100 blocks a second make 176400 bytes.
TEST_F(OggFileTest, FormatIsSixteenBitPcmOfTheFile) {
    Ptr<OggFile> file = OpenFixture("stereo_two");
    const Platform::Audio::WaveFormatEx* format = file->GetFormat();
    EXPECT_EQ(format->formatTag, 1);
    EXPECT_EQ(format->channels, 2);
    EXPECT_EQ(format->samplesPerSec, 44100u);
    EXPECT_EQ(format->blockAlign, 4);
    EXPECT_EQ(format->avgBytesPerSec, 176400u);
    EXPECT_EQ(format->bitsPerSample, 16);
    file->Close();
}

TEST_F(OggFileTest, ReadsWholeFramesAndOneSilentBufferAfterTheEndPerRewind) {
    Ptr<OggFile> file = OpenFixture("short_mono");
    // Measuring leaves the read position at the start: the 7-byte read below still gets the first
    // frames, and pass 0 then finds 4410 - 6 = 4404 bytes left.
    const int64_t total = file->MeasureDecodedSize();
    EXPECT_EQ(total, 2205 * 2);  // 0.1 s of 22050 Hz mono
    std::vector<uint8_t> buffer(7, 0xAB);
    EXPECT_EQ(file->Read(buffer.data(), 7), 6u);  // three frames, the odd byte stays 0
    EXPECT_EQ(buffer[6], 0);
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        std::vector<uint8_t> all(100000, 0xAB);
        const uint32_t n = file->Read(all.data(), 100000);
        EXPECT_EQ(n, static_cast<uint32_t>(pass == 0 ? total - 6 : total));
        // A Read that starts at the end fills its whole buffer with zeros once, and the next one
        // gives 0. Rewind resets both the position and this one silent buffer, so pass 1 sees 4410
        // bytes and the silence again.
        EXPECT_EQ(file->Read(all.data(), 64), 64u);  // one buffer of silence
        EXPECT_EQ(all[0], 0);
        EXPECT_EQ(file->Read(all.data(), 64), 0u);
        ASSERT_TRUE(file->Rewind());
    }
    file->Close();
}

TEST_F(OggFileTest, BadFilesFailWithTheirPrint) {
    struct Case {
        const char* fixture;
        const char* print;
    };
    const Case cases[] = {
        {"not_vorbis", "COggFile::Open:This Ogg bitstream does not contain Vorbis audio data.\n"},
        {"cut_headers", "COggFile::Open:End of file before finding all Vorbis headers!\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        _reports.Clear();
        Ptr<OggFile> file = OggFile::Create();
        EXPECT_FALSE(file->Open(AudioTest::Fixture(c.fixture).c_str()));
        EXPECT_NE(_reports.Printed().find(c.print), std::string::npos) << _reports.Printed();
        file->Close();
    }
    PutText("plain.ogg", "plain text, not Ogg at all");
    Ptr<OggFile> file = OggFile::Create();
    _reports.Clear();
    EXPECT_FALSE(file->Open("root:plain.ogg"));
    // Compared whole: a file that isn't Ogg prints this line and nothing else.
    EXPECT_EQ(_reports.Printed(), "COggFile::Open:Input does not appear to be an Ogg bitstream.\n");
    file->Close();
}

TEST_F(OggFileTest, ADamagedPageIsSkippedWithItsPrint) {
    Ptr<OggFile> file = OpenFixture("damaged_page");
    const int64_t size = file->MeasureDecodedSize();
    EXPECT_NE(_reports.Printed().find("Corrupt or missing data in bitstream; continuing...\n"), std::string::npos);
    EXPECT_GT(size, 0);
    // The bound is 264600 bytes, three seconds of 22050 Hz frames at 4 bytes each. The size must
    // stay below it, as a skipped page adds no sound.
    EXPECT_LT(size, 3 * 22050 * 4);
    file->Close();
}

// A file cut short after its headers plays what it holds, and the file is
// named once, however often the decoder reaches its end.
TEST_F(OggFileTest, ACutFilePlaysWhatItHoldsAndIsNamedOnce) {
    const std::string whole = TestSupport::ReadFile(AudioTest::Fixture("stereo_two"));
    // Cut in the middle of the last page: the headers and the pages before
    // it are whole.
    const size_t lastPage = whole.rfind("OggS");
    // Every Ogg page starts with OggS, so the last match is taken as the last page. If it began at
    // byte 1000 of 1400, the first 1200 bytes would be kept.
    ASSERT_NE(lastPage, std::string::npos);
    PutText("cut.ogg", whole.substr(0, lastPage + (whole.size() - lastPage) / 2));
    Ptr<OggFile> file = OggFile::Create();
    ASSERT_TRUE(file->Open("root:cut.ogg"));
    const int64_t size = file->MeasureDecodedSize();
    EXPECT_GT(size, 0);
    // The 64 spare bytes make Read run into the end again after the measuring, which gives the
    // print a second chance to appear. The count also shows that no silence is added to a short
    // read.
    std::vector<uint8_t> all(static_cast<size_t>(size) + 64);
    EXPECT_EQ(file->Read(all.data(), static_cast<uint32_t>(all.size())), static_cast<uint32_t>(size));
    const std::string printed = _reports.Printed();
    const size_t named = printed.find("cut.ogg' ends before the last page of its sound (the file is cut short)");
    EXPECT_NE(named, std::string::npos) << printed;
    EXPECT_EQ(printed.find("cut.ogg' ends before", named + 1), std::string::npos);
    file->Close();

    _reports.Clear();
    Ptr<OggFile> intact = OpenFixture("stereo_two");
    EXPECT_GT(intact->MeasureDecodedSize(), size);
    EXPECT_EQ(_reports.Printed().find("ends before"), std::string::npos);
    intact->Close();
}

// Samples scale by 32767, truncate and clamp.
TEST_F(OggFileTest, SampleConversion) {
    SoundTool::SoundSpec loud;
    loud.name = "loud";
    loud.seconds = 0.5;
    loud.rate = 22050;
    loud.tones = {{50.0, 1.0}};
    const std::vector<uint8_t> bytes = SoundTool::EncodeOgg(loud);
    PutText("loud.ogg", std::string(bytes.begin(), bytes.end()));
    Ptr<OggFile> file = OggFile::Create();
    ASSERT_TRUE(file->Open("root:loud.ogg"));
    // 0.5 s at 22050 Hz is 11025 samples, or 22050 bytes.
    std::vector<int16_t> samples(11025);
    file->Read(reinterpret_cast<uint8_t*>(samples.data()), 22050);
    const auto [low, high] = std::minmax_element(samples.begin(), samples.end());
    // Lossy coding overshoots a full-scale sine: the peaks are clamped.
    EXPECT_EQ(*high, 32767);
    // Full scale alone gives -32767, so -32768 needs a value past -1.0. On the other side, 1.01
    // would scale to 33094 and clamp to 32767.
    EXPECT_EQ(*low, -32768);
    file->Close();
}

TEST_F(OggFileTest, MutatedFilesAlwaysEnd) {
    const char* const tokens[] = {"OggS", "\x01vorbis", "\x03vorbis", "\x05vorbis", "\xff\xff\xff\xff"};
    std::vector<std::string> seeds;
    for (const char* name : {"short_mono", "stereo_two", "not_vorbis", "damaged_page"}) {
        seeds.push_back(TestSupport::ReadFile(AudioTest::Fixture(name)));
    }
    // The fixed seed gives the same mutations on each run, so the number in a failure message
    // identifies the file.
    std::mt19937 random(28);
    std::vector<uint8_t> buffer(8192);
    // Far more reads than the largest seed decodes to: a file still giving
    // bytes after them is one whose reading never ends.
    constexpr int kMostReads = 1000;
    int opened = 0;
    for (int i = 0; i < 5000; ++i) {
        const std::string mutated = TestSupport::Mutate(seeds[i % seeds.size()], random, tokens);
        PutText("fuzz.ogg", mutated);
        Ptr<OggFile> file = OggFile::Create();
        if (file->Open("root:fuzz.ogg")) {
            ++opened;
            int reads = 0;
            // Sizes run from 4096 to 4102, so most are not whole stereo frames. The largest seed,
            // stereo_two with 352800 bytes, needs 87 reads of 4096 and one silent buffer.
            while (reads < kMostReads && file->Read(buffer.data(), 4096 + (i % 7)) != 0) {
                ++reads;
            }
            ASSERT_LT(reads, kMostReads) << "mutation " << i << " never ends";
            EXPECT_EQ(file->Read(buffer.data(), 4096), 0u) << "mutation " << i << " reads on after its end";
        }
        file->Close();
    }
    // Many mutations still open: the reading above was exercised.
    EXPECT_GT(opened, 300);
}

TEST_F(OggFileTest, TheSoundListStepWritesExactDecodedSizes) {
    std::vector<SoundTool::SoundListEntry> entries;
    std::string error;
    ASSERT_TRUE(SoundTool::MeasureSounds({std::string(CORVANE_AUDIO_FIXTURES)}, &entries, &error) == false);
    // The damaged fixtures are refused: the list step only takes good files.
    EXPECT_NE(error.find("not an Ogg Vorbis file"), std::string::npos);

    PutFixture("short_mono", "list/a/short_mono.ogg");
    PutFixture("stereo_two", "list/b/stereo_two.ogg");
    entries.clear();
    ASSERT_TRUE(SoundTool::MeasureSounds({_sandbox / "list"}, &entries, &error)) << error;
    // Entries carry the bare file name, without folder or extension. 352800 is 2 s of 44100 frames
    // at 4 bytes.
    EXPECT_EQ(SoundTool::FormatSoundList(entries), "short_mono 4410\nstereo_two 352800\n");
}

} // namespace

namespace {

// Every entry of the demo data's sound list is the decoded size of its file.
TEST_F(OggFileTest, TheDemoSoundListMatchesTheDecodedSounds) {
    const std::string tree = std::string(CORVANE_BUILD_DIR) + "/datatree";
    const std::string list = TestSupport::ReadFile(tree + "/export/soundlist_out");
    std::vector<SoundTool::SoundListEntry> entries;
    std::string error;
    ASSERT_TRUE(SoundTool::MeasureSounds({tree + "/export_win32/audio"}, &entries, &error)) << error;
    // Compared as whole text, so a missing, extra or stale entry fails, and so does another order.
    EXPECT_EQ(list, SoundTool::FormatSoundList(entries));
    for (const char* name : {"click_button", "click_empty_2", "item_found", "item_taken", "placed_right",
                             "placed_wrong", "activezone", "zoom", "minigame_win"}) {
        // The trailing space ends the name, so zoom isn't satisfied by a longer name that starts
        // with it.
        EXPECT_NE(list.find(std::string(name) + " "), std::string::npos) << name;
    }
    for (const char* path : {"/music/theme_meadow.ogg", "/music/theme_manor.ogg", "/ambient/wind.ogg"}) {
        // These need only exist here; their sizes were already compared with the list above.
        EXPECT_TRUE(std::filesystem::exists(tree + "/export_win32/audio" + path)) << path;
    }
}

} // namespace
