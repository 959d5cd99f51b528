/*
 * Turns successive time stamps into a table of frame durations, with totals and the longest frame
 * of each kind. Open has to succeed first; until then Mark does nothing and Write reports success.
 * Rows gather in memory, and Write puts them out together with the summary.
 */
#include "app/FrameTimeLog.h"

#include "platform/Clock.h"

#include <cstdio>
#include <fstream>

namespace App {

bool FrameTimeLog::Open(const std::string& path, std::string& error) {
    // Creating the file at once shows a bad path before the run; Write opens it anew.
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
    Mark(frame, level, loading, Platform::Clock::ThreadCpuNanoseconds(), Platform::Clock::SystemNanoseconds());
}

void FrameTimeLog::Mark(int frame, const std::string& level, bool loading, int64_t cpuNs, int64_t wallNs) {
    if (!IsOpen()) {
        return;
    }
    // A frame is the gap between two marks, so the first mark writes no row. CPU stamps 5,000,000
    // and 21,000,000 ns give 16.000 ms.
    if (_lastCpu >= 0) {
        const double cpuMs = static_cast<double>(cpuNs - _lastCpu) / 1e6;
        const double wallMs = static_cast<double>(wallNs - _lastWall) / 1e6;
        // A gap counts as loading if either end was, so a frame in which loading starts or ends
        // stays out of the play maximum.
        const bool inLoading = loading || _lastLoading;
        char line[160];
        std::snprintf(line, sizeof(line), "%d %.3f %.3f %s %d\n", frame, cpuMs, wallMs, level.empty() ? "-" : level.c_str(),
                      inLoading ? 1 : 0);
        _lines += line;
        _totalCpuMs += cpuMs;
        _totalWallMs += wallMs;
        _frames++;
        const Kind kind = inLoading ? Loading : Play;
        // A tie keeps the earlier frame.
        if (cpuMs > _longestCpu[kind].ms) {
            _longestCpu[kind] = {cpuMs, frame};
        }
        if (wallMs > _longestWall[kind].ms) {
            _longestWall[kind] = {wallMs, frame};
        }
    }
    _lastCpu = cpuNs;
    _lastWall = wallNs;
    _lastLoading = loading;
}

std::string FrameTimeLog::Summary() const {
    char summary[400];
    std::snprintf(summary, sizeof(summary),
                  "%d frames, %.1f ms main-thread CPU, %.1f ms wall; longest play frame: %.3f ms CPU (frame %d), "
                  "%.3f ms wall (frame %d); longest loading frame: %.3f ms CPU (frame %d), %.3f ms wall (frame %d)",
                  _frames, _totalCpuMs, _totalWallMs, _longestCpu[Play].ms, _longestCpu[Play].frame, _longestWall[Play].ms,
                  _longestWall[Play].frame, _longestCpu[Loading].ms, _longestCpu[Loading].frame, _longestWall[Loading].ms,
                  _longestWall[Loading].frame);
    return summary;
}

bool FrameTimeLog::Write() {
    if (!IsOpen()) {
        return true;
    }
    std::ofstream file(_path, std::ios::binary | std::ios::trunc);
    file << _lines << "# " << Summary() << "\n";
    // Flushing first brings out buffered write errors, so the result covers them.
    return static_cast<bool>(file.flush());
}

} // namespace App
