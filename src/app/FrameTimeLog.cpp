#include "app/FrameTimeLog.h"

#include "platform/Clock.h"

#include <cstdio>
#include <fstream>

namespace App {

bool FrameTimeLog::Open(const std::string& path, std::string& error) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        error = "-frametimes: cannot write '" + path + "'";
        return false;
    }
    _path = path;
    _lines = "# frame cpu_ms wall_ms level loading\n";
    return true;
}

void FrameTimeLog::Mark(int frame, const std::string& level, bool loading) {
    if (!IsOpen()) {
        return;
    }
    const int64_t cpu = Platform::Clock::ThreadCpuNanoseconds();
    const int64_t wall = Platform::Clock::SystemNanoseconds();
    if (_lastCpu >= 0) {
        const double cpuMs = static_cast<double>(cpu - _lastCpu) / 1e6;
        const double wallMs = static_cast<double>(wall - _lastWall) / 1e6;
        const bool inLoading = loading || _lastLoading;
        char line[160];
        std::snprintf(line, sizeof(line), "%d %.3f %.3f %s %d\n", frame, cpuMs, wallMs, level.empty() ? "-" : level.c_str(),
                      inLoading ? 1 : 0);
        _lines += line;
        _totalCpuMs += cpuMs;
        _frames++;
        if (!inLoading && cpuMs > _longestPlayMs) {
            _longestPlayMs = cpuMs;
            _longestPlayFrame = frame;
        }
    }
    _lastCpu = cpu;
    _lastWall = wall;
    _lastLoading = loading;
}

bool FrameTimeLog::Write() {
    if (!IsOpen()) {
        return true;
    }
    char summary[200];
    std::snprintf(summary, sizeof(summary), "# %d frames, %.1f ms main-thread CPU; longest outside loading: %.3f ms (frame %d)\n",
                  _frames, _totalCpuMs, _longestPlayMs, _longestPlayFrame);
    std::ofstream file(_path, std::ios::binary | std::ios::trunc);
    file << _lines << summary;
    return static_cast<bool>(file.flush());
}

} // namespace App
