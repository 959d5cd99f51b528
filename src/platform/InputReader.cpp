/*
 * Gathers bytes from a descriptor in a buffer and cuts lines from it. Fill polls and reads,
 * TakeLine removes bytes, and the public calls use them under one mutex that guards the buffer and
 * the finished flag. Bytes still buffered when input ends are handed out before IsFinished turns
 * true.
 */
#include "platform/InputReader.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace Platform {

InputReader::InputReader(int fd) : _fd(fd), _finished(fd < 0 || fcntl(fd, F_GETFL) < 0) {
}

void InputReader::Fill(bool wait) {
    if (_finished) {
        return;
    }
    pollfd p{_fd, POLLIN, 0};
    int rc = poll(&p, 1, wait ? -1 : 0);
    if (rc < 0) {
        if (errno != EINTR && errno != EAGAIN) {
            _finished = true;
        }
        return;
    }
    if (rc == 0) {
        return;
    }
    // poll reports a closed descriptor as a result, not as an error.
    if ((p.revents & POLLNVAL) != 0) {
        _finished = true;
        return;
    }
    char chunk[kMaxLineBytes];
    ssize_t n = read(_fd, chunk, sizeof(chunk));
    if (n > 0) {
        _buffer.append(chunk, static_cast<size_t>(n));
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
        _finished = true;
    }
}

bool InputReader::TakeLine(size_t maxBytes, std::string& line) {
    size_t end = _buffer.find('\n');
    size_t take;
    // The line end must fit too: with maxBytes 4, "abc\n" is taken whole, while "abcd\n" gives
    // "abcd" and leaves "\n".
    if (end != std::string::npos && end < maxBytes) {
        take = end + 1;
    } else if (_buffer.size() >= maxBytes) {
        take = maxBytes;
    } else if (_finished) {
        take = _buffer.size();
    } else {
        return false;
    }
    line = _buffer.substr(0, take);
    _buffer.erase(0, take);
    return true;
}

bool InputReader::HasInput() {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_buffer.empty()) {
        Fill(false);
    }
    return !_buffer.empty();
}

std::string InputReader::ReadLine(size_t maxBytes) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (maxBytes == 0) {
        return std::string();
    }
    std::string line;
    // Fill may add nothing, for instance after a signal, so the buffer is tried again each time.
    while (!TakeLine(maxBytes, line)) {
        Fill(true);
    }
    return line;
}

bool InputReader::IsFinished() {
    std::lock_guard<std::mutex> lock(_mutex);
    return _finished && _buffer.empty();
}

} // namespace Platform
