/*
 * Checks the write-all and read-all helpers against real pipes, where single system calls move
 * less than was asked. Each of the two transfer tests runs the helper on the test thread and the
 * pipe's other end on a second thread, then compares the bytes. The last test passes a bad
 * descriptor.
 */
#include "platform/FdIo.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "platform/Pipe.h"
#include "platform/Thread.h"

namespace {

using PlatformTest::Pipe;

// The i / 251 term shifts the 26-letter cycle, so a lost or repeated chunk shows. Byte 1000 is
// (7000 + 3) % 26 = 9, a 'j', where byte 0 is 'a'.
std::string Pattern(size_t n) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) {
        s[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
    }
    return s;
}

struct Drain {
    int fd;
    std::string got;
};

// Reads in small bites so that the writer keeps meeting a full pipe.
int DrainSlowly(void* p) {
    Drain* d = static_cast<Drain*>(p);
    char buf[1000];
    for (;;) {
        ssize_t n = read(d->fd, buf, sizeof(buf));
        if (n <= 0) {
            return 0;
        }
        d->got.append(buf, static_cast<size_t>(n));
    }
}

TEST(FdIoTest, WriteAllCompletesThroughPartialWritesOnANonBlockingPipe) {
    Pipe pipe;
    fcntl(pipe.fds[1], F_SETFL, fcntl(pipe.fds[1], F_GETFL) | O_NONBLOCK);
    const std::string data = Pattern(1 << 20);  // far more than the pipe holds
    Drain drain{pipe.fds[0], {}};
    Platform::Thread reader;
    ASSERT_TRUE(reader.Start(&DrainSlowly, &drain, 0));
    EXPECT_TRUE(Platform::FdIo::WriteAll(pipe.fds[1], data.data(), data.size()));
    // Must come before Join: the reader's loop ends only when read returns 0 or fails, so an open
    // write end would leave both threads waiting.
    pipe.CloseWrite();
    reader.Join();
    EXPECT_EQ(drain.got, data);
}

struct Feed {
    int fd;
    std::string data;
};

int FeedInChunks(void* p) {
    Feed* f = static_cast<Feed*>(p);
    // For 100000 bytes this makes 300 writes of 333 and a last one of 100.
    for (size_t i = 0; i < f->data.size(); i += 333) {
        size_t n = std::min<size_t>(333, f->data.size() - i);
        if (write(f->fd, f->data.data() + i, n) != static_cast<ssize_t>(n)) {
            return 1;
        }
    }
    close(f->fd);
    return 0;
}

TEST(FdIoTest, ReadAllGathersPartialReadsAndStopsAtEnd) {
    Pipe pipe;
    Feed feed{pipe.fds[1], Pattern(100000)};
    pipe.fds[1] = -1;  // the feeder closes it
    Platform::Thread writer;
    ASSERT_TRUE(writer.Start(&FeedInChunks, &feed, 0));
    std::string got(60000, '\0');
    EXPECT_EQ(Platform::FdIo::ReadAll(pipe.fds[0], got.data(), got.size()), 60000);
    std::string rest(60000, '\0');
    EXPECT_EQ(Platform::FdIo::ReadAll(pipe.fds[0], rest.data(), rest.size()), 40000);  // short only at the end
    EXPECT_EQ(writer.Join(), 0);
    EXPECT_EQ(got + rest.substr(0, 40000), feed.data);
}

TEST(FdIoTest, ErrorsAreReported) {
    char c = 0;
    EXPECT_EQ(Platform::FdIo::ReadAll(-1, &c, 1), -1);
    EXPECT_FALSE(Platform::FdIo::WriteAll(-1, &c, 1));
    EXPECT_TRUE(Platform::FdIo::WriteAll(-1, &c, 0));  // nothing to do
}

} // namespace
