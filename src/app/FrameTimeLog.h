#pragma once

#include <cstdint>
#include <string>

namespace App {

// The main thread's time per frame of a run ("-frametimes FILE"): one line a
// frame, "FRAME CPU_MS WALL_MS LEVEL LOADING", written when the run ends.
// CPU_MS is the main thread's own CPU time, so other work on the machine
// does not inflate it; LOADING is 1 when a loading screen was up, or a level
// switch pending, at the frame's start or end.
class FrameTimeLog {
public:
    // False, with the reason in error, for a file that cannot be written.
    bool Open(const std::string& path, std::string& error);
    bool IsOpen() const { return !_path.empty(); }
    // Once a frame, at the same point of the loop: the time since the last
    // mark is one frame's.
    void Mark(int frame, const std::string& level, bool loading);
    // Writes the lines and a summary; false when the file cannot be written.
    bool Write();
    // The longest frame outside loading screens, in CPU milliseconds, and its number.
    double GetLongestPlayMs() const { return _longestPlayMs; }
    int GetLongestPlayFrame() const { return _longestPlayFrame; }

private:
    std::string _path;
    std::string _lines;
    int64_t _lastCpu = -1;
    int64_t _lastWall = 0;
    bool _lastLoading = false;
    double _totalCpuMs = 0.0;
    double _longestPlayMs = 0.0;
    int _longestPlayFrame = 0;
    int _frames = 0;
};

} // namespace App
