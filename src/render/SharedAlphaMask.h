#pragma once

#include "platform/gfx/GrayImage.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

namespace Direct3D9 {

// The gray mask that a texture's load decodes for the texture's alpha,
// shared with the click masks, which cut their shapes from the same file's
// samples: the file is decoded once. The load announces it before it
// decodes and keeps it while its texture is loaded (a cancelled or failed
// load withdraws it at once); while it is announced, anyone finds it by the
// mask's path. The samples are the decode as it is, the texture's alpha;
// whoever takes them reads them in their own way. They are held here from
// the decode's end until the second ReleaseFinished after it, which the
// render device calls at each frame's start, so that a mask asked for right
// after the load finds them; from then on only those who took them keep
// them (a mask manager, for as long as it cuts from them), so that no
// samples stay with a texture nobody asks a mask of, whether or not the
// program has a mask manager. Thread-safe.
class SharedAlphaMask : public std::enable_shared_from_this<SharedAlphaMask> {
public:
    explicit SharedAlphaMask(std::string path);
    ~SharedAlphaMask();
    SharedAlphaMask(const SharedAlphaMask&) = delete;
    SharedAlphaMask& operator=(const SharedAlphaMask&) = delete;

    // Announces the decode of the mask at path (assigns resolved, as the
    // texture loader names its alpha file); it is found instead of earlier
    // announcements of the same path until it is withdrawn.
    static std::shared_ptr<SharedAlphaMask> Announce(const std::string& path);
    // The latest announced decode of the mask at path, null when none is.
    static std::shared_ptr<SharedAlphaMask> Find(const std::string& path);
    // Ends the hold on the samples of every decode that had already ended at
    // the last call (whoever awaits a decode takes it at the call between).
    // Called once a frame, by the render device.
    static void ReleaseFinished();

    // The loading side, once: the samples it decoded, or null when it did
    // not decode them (no such file, a mask it leaves out or finds damaged).
    void Finish(std::shared_ptr<const Platform::Gfx::GrayImage> samples);
    // No longer found; a decode that never finished ends without samples.
    void Withdraw();

    bool IsFinished() const;
    // The samples once the decode has finished; null when it finished without
    // them, when they were released and nobody keeps them, or when it has not
    // finished within limit (the caller then reads the file itself).
    std::shared_ptr<const Platform::Gfx::GrayImage> Await(std::chrono::milliseconds limit) const;
    const std::string& GetPath() const { return _path; }

private:
    // One step of ReleaseFinished; true once the hold has ended.
    bool ReleaseIfFinishedBefore();

    const std::string _path;
    mutable std::mutex _mutex;
    mutable std::condition_variable _finished;
    bool _done = false;
    // The decode had ended at the last ReleaseFinished.
    bool _doneAtLastRelease = false;
    std::shared_ptr<const Platform::Gfx::GrayImage> _held;
    std::weak_ptr<const Platform::Gfx::GrayImage> _samples;
};

} // namespace Direct3D9
