#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace App {

// Encodes the play-through's shots and writes them on a thread of its own, in
// the order they were taken: a shot costs its frame only the read of the back
// buffer, and the run's game time never waits for a PNG. Pictures are PNGs at
// compression level 1 (lossless like any other level).
class ShotWriter {
public:
    ShotWriter() = default;
    // Waits for the shots still being written.
    ~ShotWriter();
    ShotWriter(const ShotWriter&) = delete;
    ShotWriter& operator=(const ShotWriter&) = delete;

    // A buffer of sizeBytes for the next shot's pixels: one that a written
    // shot gave back, so taking a shot touches no new memory. While every
    // buffer is out with a shot still being written, waits for the first one
    // back; a new one is made only when none was made ahead and none is out.
    std::vector<uint8_t> TakeBuffer(size_t sizeBytes);
    // Makes two such buffers ahead of the first shot: one shot is copied
    // while the one before it is written. They take the place of those kept
    // so far (made ahead for another size).
    void Reserve(size_t sizeBytes);
    // A shot that could not be written: where it was asked for, as the
    // caller named it, and why.
    struct Failure {
        std::string path;
        std::string origin;
        std::string reason;
    };

    // Takes B, G, R, A pixels, top row first, to be written as a PNG at path;
    // a failure names the origin given.
    void Write(const std::string& path, const std::string& origin, std::vector<uint8_t> pixels, uint32_t width,
               uint32_t height);
    // The shots that could not be written since the last call, each once, in
    // the order taken; waits for nothing.
    std::vector<Failure> TakeFailures();
    // Waits until every shot handed over is written, then as TakeFailures.
    std::vector<Failure> Finish();

private:
    struct Shot {
        std::string path;
        std::string origin;
        std::vector<uint8_t> pixels;
        uint32_t width = 0;
        uint32_t height = 0;
    };
    void Run();

    std::mutex _mutex;
    std::condition_variable _changed;
    std::deque<Shot> _queue;
    bool _busy = false;
    bool _stopping = false;
    std::vector<Failure> _failed;
    // Buffers of written shots, for the next ones: all of them are kept.
    std::vector<std::vector<uint8_t>> _spare;
    std::thread _thread;
};

} // namespace App
