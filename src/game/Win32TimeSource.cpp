/*
 * Sums up scaled frame times into a clock. In a frame the factor is set first and then the time is
 * added; a load replaces the reading and puts pauses, factor and frame time back to their starting
 * state.
 */
#include "game/Win32TimeSource.h"

#include "db/Reader.h"
#include "db/Writer.h"
#include "game/GameAttributes.h"

CORVANE_IMPLEMENT_CLASS(Win32TimeSource, "TTSC", Core::RefCounted);

Win32TimeSource::Win32TimeSource() = default;

Win32TimeSource::~Win32TimeSource() = default;

void Win32TimeSource::OnActivate() {
    Reset();
}

void Win32TimeSource::OnLoad(Db::Reader& reader) {
    _time = static_cast<double>(reader.GetFloat(Attr::TimeSourceTime));
    _factor = 1.0f;
    _pauseCounter = 0;
    _frameTime = 0.0;
}

void Win32TimeSource::OnSave(Db::Writer& writer) {
    writer.BeginRow();
    writer.SetString(Attr::TimeSourceId, GetClassName());
    writer.SetFloat(Attr::TimeSourceTime, static_cast<float>(_time));
    writer.EndRow();
}

// The factor and the frame id keep their values.
void Win32TimeSource::Reset() {
    _time = 0.0;
    _pauseCounter = 0;
}

void Win32TimeSource::Pause() {
    _pauseCounter++;
}

void Win32TimeSource::Continue() {
    // Stops at 0: from -1 the next pause would only reach 0 and the clock would run on.
    if (_pauseCounter > 0) {
        _pauseCounter--;
    }
}

void Win32TimeSource::SetFactor(float factor) {
    _factor = factor;
}

void Win32TimeSource::UpdateTime(double frameTimeSec, uint32_t frameId) {
    _frameTime = frameTimeSec;
    if (_pauseCounter > 0) {
        return;
    }
    _time += static_cast<double>(_factor) * frameTimeSec;
    _frameId = frameId;
}
