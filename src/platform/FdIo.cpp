/*
 * Turns the kernel's partial reads and writes into whole transfers. Both loops retry after an
 * interrupt and, on a non-blocking descriptor, sleep in poll until it is ready; the lock call
 * retries interrupts only.
 */
#include "platform/FdIo.h"

#include <poll.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace Platform {

namespace {

// A non-blocking descriptor that is not ready yet: wait for it rather than spin.
bool WaitReady(int fd, short events) {
    pollfd p{fd, events, 0};
    for (;;) {
        int rc = poll(&p, 1, -1);
        if (rc > 0) {
            // A hang-up or error also counts as ready, because the next read or write then reports
            // it; only a descriptor that is not open fails here.
            return (p.revents & POLLNVAL) == 0;
        }
        if (rc < 0 && errno != EINTR) {
            return false;
        }
    }
}

// One kernel call moves at most this much on Linux anyway.
constexpr size_t kMaxChunk = 0x7FFFF000;

} // namespace

int64_t FdIo::ReadAll(int fd, void* buffer, size_t count) {
    char* p = static_cast<char*>(buffer);
    size_t done = 0;
    while (done < count) {
        // For 0x80000000 bytes the first call asks for 0x7FFFF000 and the next for at most 0x1000
        // if that was filled.
        size_t chunk = count - done < kMaxChunk ? count - done : kMaxChunk;
        ssize_t n = read(fd, p + done, chunk);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else if (n == 0) {
            break;
        } else if (errno == EINTR) {
            continue;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (!WaitReady(fd, POLLIN)) {
                return -1;
            }
        } else {
            return -1;
        }
    }
    // Less than count means the input ended early; after an error the answer is -1, even if some
    // bytes had arrived.
    return static_cast<int64_t>(done);
}

bool FdIo::WriteAll(int fd, const void* buffer, size_t count) {
    const char* p = static_cast<const char*>(buffer);
    size_t done = 0;
    while (done < count) {
        size_t chunk = count - done < kMaxChunk ? count - done : kMaxChunk;
        ssize_t n = write(fd, p + done, chunk);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!WaitReady(fd, POLLOUT)) {
                return false;
            }
        } else {
            // 0 bytes for a non-empty write means the device takes no more.
            if (n == 0) {
                // A write that returns 0 sets no errno, so the caller gets a reason here.
                errno = ENOSPC;
            }
            return false;
        }
    }
    return true;
}

bool FdIo::TryLock(int fd, int operation) {
    for (;;) {
        // LOCK_NB makes a lock held elsewhere fail at once, with EWOULDBLOCK left in errno.
        if (flock(fd, operation | LOCK_NB) == 0) {
            return true;
        }
        if (errno != EINTR) {
            return false;
        }
    }
}

} // namespace Platform
