#pragma once

#include <cstdint>
#include <string>

namespace App {

// The main thread's time per frame of a run ("-frametimes FILE"): one line a
// frame, "FRAME CPU_MS WALL_MS LEVEL LOADING", written when the run ends.
// CPU_MS is the main thread's own CPU time, so other work on the machine
// does not inflate it; WALL_MS shows a frame that blocks (a synced write, a
// wait on the device), which costs the thread no CPU. LOADING is 1 when a
// loading screen was up, or a level switch pending, at the frame's start or
// end.
class FrameTimeLog {
public:
    enum Kind { Play = 0, Loading = 1, KindCount = 2 };
    struct Longest {
        double ms = 0.0;
        int frame = 0;
    };

    // False, with the reason in error, for a file that cannot be written.
    bool Open(const std::string& path, std::string& error);
    bool IsOpen() const { return !_path.empty(); }
    // Once a frame, at the same point of the loop: the time since the last
    // mark is one frame's.
    void Mark(int frame, const std::string& level, bool loading);
    // The same with the clocks' readings given (nanoseconds).
    void Mark(int frame, const std::string& level, bool loading, int64_t cpuNs, int64_t wallNs);
    // Writes the lines and the summary; false when the file cannot be written.
    bool Write();
    // The longest frame of a kind by main-thread CPU and by wall clock.
    const Longest& GetLongestCpu(Kind kind) const { return _longestCpu[kind]; }
    const Longest& GetLongestWall(Kind kind) const { return _longestWall[kind]; }
    // One line naming the longest frames of each kind, without a leading "#".
    std::string Summary() const;

private:
    std::string _path;
    std::string _lines;
    int64_t _lastCpu = -1;
    int64_t _lastWall = 0;
    bool _lastLoading = false;
    double _totalCpuMs = 0.0;
    double _totalWallMs = 0.0;
    Longest _longestCpu[KindCount];
    Longest _longestWall[KindCount];
    int _frames = 0;
};

} // namespace App
