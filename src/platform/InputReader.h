#pragma once

#include <cstddef>
#include <mutex>
#include <string>

namespace Platform {

// Lines from an input descriptor without ever blocking the question "is there
// input?". Once the input has ended, is closed or was never there, the reader
// is finished and does not touch the descriptor again, so a game loop that
// asks every frame never spins on a dead stdin. Any thread may call it.
class InputReader {
public:
    static constexpr size_t kMaxLineBytes = 4096;

    // The reader does not own fd and never closes it.
    explicit InputReader(int fd);
    InputReader(const InputReader&) = delete;
    InputReader& operator=(const InputReader&) = delete;

    // True when unread bytes are waiting: readable and not at the end.
    bool HasInput();
    // The next line with its line end, or up to maxBytes, or what is left at the
    // end of input. Blocks until one of those is there; empty once finished.
    std::string ReadLine(size_t maxBytes = kMaxLineBytes);
    bool IsFinished();

private:
    // Reads what is there now (wait false) or waits for something (wait true).
    void Fill(bool wait);
    bool TakeLine(size_t maxBytes, std::string& line);

    std::mutex _mutex;
    const int _fd;
    std::string _buffer;
    bool _finished;
};

} // namespace Platform
