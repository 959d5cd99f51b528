/*
 * Turns the frame timer into a millisecond count and hands the difference between two frames to
 * the attached time sources, in seconds. Activation takes the first count; a frame measures
 * against the last count and then replaces it, so rounding does not add up over frames. Sources
 * have to be attached before a load, since stored rows are matched to attached sources by class
 * name.
 */
#include "game/Win32TimeManager.h"

#include "db/Column.h"
#include "db/Database.h"
#include "db/Reader.h"
#include "db/Writer.h"
#include "foundation/timing/FrameSyncTimer.h"
#include "game/GameAttributes.h"

CORVANE_IMPLEMENT_CLASS(Win32TimeManager, "TIMA", Game::Manager);

namespace {

constexpr const char* kTimeSourcesTable = "TimeSources";

} // namespace

Win32TimeManager::Win32TimeManager() {
    CORVANE_CONSTRUCT_SINGLETON;
}

Win32TimeManager::~Win32TimeManager() {
    CORVANE_DESTRUCT_SINGLETON;
}

// Rounds to the nearest millisecond: 1.2346 s becomes 1235. Without a frame timer the count stays
// 0, so the frame length is 0 and the clocks stand still.
uint32_t Win32TimeManager::FrameTimerMilliseconds() {
    if (!FrameSync::FrameSyncTimer::HasInstance()) {
        return 0;
    }
    const double seconds = FrameSync::FrameSyncTimer::Instance()->GetTime();
    // Through 64 bits, so that the truncation to 32 wraps instead of overflowing.
    return static_cast<uint32_t>(static_cast<int64_t>(seconds * 1000.0 + 0.5));
}

void Win32TimeManager::OnActivate() {
    // Counting starts here, so the first frame does not include the time before activation.
    _lastTimerTime = FrameTimerMilliseconds();
    _frameDelta = 0;
    Game::Manager::OnActivate();
}

void Win32TimeManager::OnDeactivate() {
    while (!_timeSources.IsEmpty()) {
        // Passed as a copy, since a reference to the array's front slot would no longer name this
        // source once the slot is erased.
        RemoveTimeSource(Ptr<Win32TimeSource>(_timeSources.Front()));
    }
    Game::Manager::OnDeactivate();
}

void Win32TimeManager::OnFrame() {
    // A last count of 4294967290 and a new count of 10 give 16 ms, handed on as 0.016 s.
    const uint32_t now = FrameTimerMilliseconds();
    // Unsigned: a frame across the counter's wrap keeps its real length.
    _frameDelta = now - _lastTimerTime;
    for (const Ptr<Win32TimeSource>& source : _timeSources) {
        // Set before the update, which scales this frame's time by it.
        source->SetFactor(_timeFactor);
        source->UpdateTime(static_cast<double>(_frameDelta) * 0.001, now);
    }
    _lastTimerTime = now;
}

void Win32TimeManager::OnLoad() {
    const Ptr<Db::Database> database = GetGameDatabase();
    if (!database.IsValid() || !database->HasTable(kTimeSourcesTable)) {
        return;
    }
    Ptr<Db::Reader> reader = Db::Reader::Create();
    reader->SetDatabase(database);
    reader->SetTableName(kTimeSourcesTable);
    if (!reader->Open()) {
        return;
    }
    // A hand-edited table without the columns restores nothing.
    if (reader->HasAttr(Attr::TimeSourceId) && reader->HasAttr(Attr::TimeSourceTime)) {
        for (int row = 0; row < reader->GetNumRows(); row++) {
            reader->SetToRow(row);
            // With two attached sources of one class, the first attached takes the reading.
            if (Win32TimeSource* source = GetTimeSourceByClassName(reader->GetString(Attr::TimeSourceId))) {
                source->OnLoad(*reader);
            }
        }
    }
    reader->Close();
}

void Win32TimeManager::OnSave() {
    const Ptr<Db::Database> database = GetGameDatabase();
    if (!database.IsValid()) {
        return;
    }
    Ptr<Db::Writer> writer = Db::Writer::Create();
    writer->SetDatabase(database);
    writer->SetTableName(kTimeSourcesTable);
    writer->AddColumn(Db::Column(Attr::TimeSourceId, Db::Column::Primary));
    writer->AddColumn(Db::Column(Attr::TimeSourceTime, Db::Column::Default));
    if (!writer->Open()) {
        return;
    }
    for (const Ptr<Win32TimeSource>& source : _timeSources) {
        source->OnSave(*writer);
    }
    writer->Close();
}

void Win32TimeManager::AttachTimeSource(const Ptr<Win32TimeSource>& source) {
    // Activation resets the clock, so a reading loaded before attaching would be lost.
    source->OnActivate();
    _timeSources.Append(source);
}

void Win32TimeManager::RemoveTimeSource(const Ptr<Win32TimeSource>& source) {
    const int index = _timeSources.FindIndex(source);
    if (index < 0) {
        return;
    }
    source->OnDeactivate();
    _timeSources.EraseIndex(index);
}

Win32TimeSource* Win32TimeManager::GetTimeSourceByClassName(const Util::String& className) const {
    for (const Ptr<Win32TimeSource>& source : _timeSources) {
        if (source->GetClassName() == className) {
            return source.Get();
        }
    }
    return nullptr;
}

void Win32TimeManager::PauseTimeSources() {
    for (const Ptr<Win32TimeSource>& source : _timeSources) {
        source->Pause();
    }
}

void Win32TimeManager::ContinueTimeSources() {
    for (const Ptr<Win32TimeSource>& source : _timeSources) {
        source->Continue();
    }
}

void Win32TimeManager::ResetTimeSources() {
    for (const Ptr<Win32TimeSource>& source : _timeSources) {
        source->Reset();
    }
}
