#include "app/ShotWriter.h"

#include "platform/gfx/ImageCodec.h"
#include "support/FileContents.h"
#include "support/WaitFor.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <future>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A folder of its own for each case, where "blocked.png" is a folder: no PNG
// can be written there, whoever runs the test.
class ShotWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(_folder);
        fs::create_directories(_folder / "blocked.png");
    }
    void TearDown() override { fs::remove_all(_folder); }
    std::string At(const char* name) const { return (_folder / name).string(); }
    // A 2 x 1 picture of one colour (B, G, R, A).
    static std::vector<uint8_t> Pixels(uint8_t b, uint8_t g, uint8_t r) { return {b, g, r, 255, b, g, r, 255}; }
    // The first pixel of the PNG at the path, as B, G, R; empty when it does not decode.
    static std::vector<uint8_t> FirstPixel(const std::string& path) {
        const std::string bytes = TestSupport::ReadFile(path);
        Platform::Gfx::DecodedImage image;
        if (Platform::Gfx::Failed(Platform::Gfx::ImageCodec::Decode(bytes.data(), bytes.size(), image)) ||
            image.pixels.size() < 4) {
            return {};
        }
        return {image.pixels[0], image.pixels[1], image.pixels[2]};
    }

    const fs::path _folder = fs::temp_directory_path() / ("corvane-shotwriter-" + std::to_string(getpid()) + "-" +
                                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(ShotWriterTest, WritesInTheOrderTakenAndNamesEachFailureOnceWithItsOrigin) {
    App::ShotWriter writer;
    // A failure is there to take while the run goes on, before any wait for the end.
    writer.Write(At("blocked.png"), "s.play:2", Pixels(0, 0, 255), 2, 1);
    std::vector<App::ShotWriter::Failure> early;
    ASSERT_TRUE(TestSupport::WaitFor([&] {
        early = writer.TakeFailures();
        return !early.empty();
    }));
    ASSERT_EQ(early.size(), 1u);
    EXPECT_EQ(early[0].path, At("blocked.png"));
    EXPECT_EQ(early[0].origin, "s.play:2");
    EXPECT_EQ(early[0].reason, "Is a directory");

    // The same name twice: the later shot is the one left.
    writer.Write(At("same.png"), "s.play:3", Pixels(0, 0, 255), 2, 1);
    writer.Write(At("gone/c.png"), "s.play:4", Pixels(0, 255, 0), 2, 1);
    writer.Write(At("blocked.png"), "s.play:5", Pixels(0, 255, 0), 2, 1);
    writer.Write(At("same.png"), "s.play:6", Pixels(255, 0, 0), 2, 1);
    const std::vector<App::ShotWriter::Failure> failed = writer.Finish();
    ASSERT_EQ(failed.size(), 2u);
    EXPECT_EQ(failed[0].origin, "s.play:4");
    EXPECT_EQ(failed[0].reason, "No such file or directory");
    EXPECT_EQ(failed[1].origin, "s.play:5");
    EXPECT_EQ(FirstPixel(At("same.png")), (std::vector<uint8_t>{255, 0, 0}));
    EXPECT_TRUE(writer.Finish().empty()) << "each failure is reported once";
    EXPECT_TRUE(writer.TakeFailures().empty());
}

TEST_F(ShotWriterTest, EveryShotHandedOverIsWrittenBeforeTheWriterGoes) {
    {
        App::ShotWriter writer;
        for (int i = 0; i < 8; ++i) {
            std::vector<uint8_t> pixels = writer.TakeBuffer(8);
            pixels = Pixels(static_cast<uint8_t>(i), 0, 0);
            writer.Write(At(("shot" + std::to_string(i) + ".png").c_str()), "s.play:1", std::move(pixels), 2, 1);
        }
    }
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(FirstPixel(At(("shot" + std::to_string(i) + ".png").c_str())),
                  (std::vector<uint8_t>{static_cast<uint8_t>(i), 0, 0}));
    }
}

// A shot taken while the earlier ones are still being written gets one of
// their buffers back, never a new one: a new buffer's zero fill of the whole
// picture was most of a shot's frame. The first shot goes to a pipe, which
// holds the writer until the test reads it.
TEST_F(ShotWriterTest, AShotTakenWhileOthersAreWrittenReusesTheirBuffers) {
    ASSERT_EQ(mkfifo(At("held.png").c_str(), 0600), 0);
    App::ShotWriter writer;
    writer.Reserve(8);
    std::vector<uint8_t> first = writer.TakeBuffer(8);
    const uint8_t* const firstPixels = first.data();
    const std::vector<uint8_t> red = Pixels(0, 0, 255);
    std::copy(red.begin(), red.end(), first.begin());
    writer.Write(At("held.png"), "s.play:1", std::move(first), 2, 1);
    std::vector<uint8_t> second = writer.TakeBuffer(8);
    const uint8_t* const secondPixels = second.data();
    const std::vector<uint8_t> green = Pixels(0, 255, 0);
    std::copy(green.begin(), green.end(), second.begin());
    writer.Write(At("second.png"), "s.play:2", std::move(second), 2, 1);

    // The third is asked for before the first is let go.
    std::promise<void> asking;
    std::future<std::vector<uint8_t>> third = std::async(std::launch::async, [&writer, &asking] {
        asking.set_value();
        return writer.TakeBuffer(8);
    });
    asking.get_future().wait();
    const int pipe = open(At("held.png").c_str(), O_RDONLY);
    ASSERT_GE(pipe, 0);
    std::string png;
    char chunk[4096];
    for (ssize_t got = 0; (got = read(pipe, chunk, sizeof(chunk))) > 0;) {
        png.append(chunk, static_cast<size_t>(got));
    }
    close(pipe);
    const uint8_t* const thirdPixels = third.get().data();
    EXPECT_TRUE(thirdPixels == firstPixels || thirdPixels == secondPixels)
        << "the third shot got a new buffer while the first two were being written";
    EXPECT_TRUE(writer.Finish().empty());
    EXPECT_FALSE(png.empty());
    EXPECT_EQ(FirstPixel(At("second.png")), (std::vector<uint8_t>{0, 255, 0}));
}

} // namespace
