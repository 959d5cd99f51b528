#pragma once

#include "platform/gfx/GrayImage.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

namespace Direct3D9 {

// The gray mask that a texture's load through the IO thread decodes for the
// texture's alpha, shared with the click masks, which cut their shapes from
// the same file's samples: the file is decoded once. The load announces it
// when it sends its read and withdraws it once its texture is set up (or the
// read is cancelled); while it is announced, anyone finds it by the mask's
// path. The samples stay with it until the last holder lets go. Thread-safe.
class SharedAlphaMask {
public:
    explicit SharedAlphaMask(std::string path);
    ~SharedAlphaMask();
    SharedAlphaMask(const SharedAlphaMask&) = delete;
    SharedAlphaMask& operator=(const SharedAlphaMask&) = delete;

    // Announces the decode of the mask at path (assigns resolved, as the
    // texture loader names its alpha file); a later announcement of the same
    // path is found instead of this one.
    static std::shared_ptr<SharedAlphaMask> Announce(const std::string& path);
    // The announced decode of the mask at path, null when none is announced.
    static std::shared_ptr<SharedAlphaMask> Find(const std::string& path);

    // The loading side, once: the samples it decoded, or null when it did not
    // decode them (no such file, a mask it leaves out or finds damaged).
    void Finish(std::shared_ptr<const Platform::Gfx::GrayImage> samples);
    // No longer found; a decode that never finished ends without samples.
    void Withdraw();

    bool IsFinished() const;
    // The samples once the decode has finished; null when it finished without
    // them or has not finished within limit (the caller then reads the file
    // itself).
    std::shared_ptr<const Platform::Gfx::GrayImage> Await(std::chrono::milliseconds limit) const;
    const std::string& GetPath() const { return _path; }

private:
    const std::string _path;
    mutable std::mutex _mutex;
    mutable std::condition_variable _finished;
    bool _done = false;
    std::shared_ptr<const Platform::Gfx::GrayImage> _samples;
};

} // namespace Direct3D9
