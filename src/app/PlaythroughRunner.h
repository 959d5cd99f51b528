#pragma once

#include "app/FrameTimeLog.h"
#include "app/ShotWriter.h"
#include "foundation/core/Ptr.h"
#include "foundation/util/CommandLineArgs.h"
#include "foundation/util/String.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace App {

class GameApplication;

// Runs the program without a player: "-frames N" ends the run after N frames,
// "-playthrough FILE" runs a script once per frame (commands in
// data/playthrough/README.md), and either makes the frame clock step exactly
// 1/60 s per frame, so game time is the same on every machine. A failed
// expectation ends the run with exit code 1; a bad option or script is
// reported before the game opens, for exit code 2.
class PlaythroughRunner {
public:
    static constexpr int kExitFailed = 1;
    static constexpr int kExitBadInput = 2;
    static constexpr int kMaxFrames = 20000;
    // A run without a window (and without a script or frame count) stops here.
    static constexpr int kDefaultFrames = 60;
    // The most frames one script number may ask for.
    static constexpr int kMaxScriptFrames = 100000;
    // Where shots go without "-shots DIR", below the working directory.
    static constexpr const char* kDefaultShotsFolder = "playthrough-shots";
    // The seconds the shuffling mini-games seed with while a script plays,
    // until "fix time" names others.
    static constexpr int64_t kFixedSeconds = 1700000000;

    PlaythroughRunner();
    ~PlaythroughRunner();
    PlaythroughRunner(const PlaythroughRunner&) = delete;
    PlaythroughRunner& operator=(const PlaythroughRunner&) = delete;

    // Reads the options and the script. False, with the reason in error, for a
    // bad option or script.
    bool Configure(const Util::CommandLineArgs& args, bool hasWindow, Util::String& error);
    // Parses a script's text; the name is used in messages.
    bool LoadScript(const std::string& name, const std::string& text, Util::String& error);
    bool IsActive() const { return _isActive; }

    // From before the application opens until after it closed: the runner
    // drives the frames, records the console and owns the frame clock. In a
    // run it does not drive (a window without "-frames" or "-playthrough"),
    // it only times the frames for "-frametimes".
    void Attach(GameApplication* app);
    void Detach();
    // One frame's work; the application calls it after the game server's passes.
    void OnFrame();
    int GetFrameCount() const { return _frame; }
    // The monotonic nanoseconds the waits measure their wall time on; tests
    // stand in a clock of their own. Null: the system's.
    void SetWallClock(std::function<int64_t()> nanoseconds);

    // A point of the 1024 x 768 game screen on the picture the window shows
    // now, in that picture's pixels, with the picture's size: the display
    // device's one fit, whose mapping the pointer undoes. The input commands
    // press there and `expect pixel` reads there. Without a display device
    // the picture is the game screen itself.
    struct ShownPoint {
        float x = 0.0f;
        float y = 0.0f;
        float pictureWidth = 1024.0f;
        float pictureHeight = 768.0f;
    };
    static ShownPoint ToShownPicture(float x, float y);

    // An `until` fails only once its frames have passed and, as well, the
    // wall time they stand for, never less than this: a loading screen waits
    // on other threads (the IO threads, the storage thread), which a loaded
    // machine may hold back while the main thread's frames run on.
    static constexpr int kMinUntilWallSeconds = 60;

private:
    struct Command {
        enum class Kind { Wait, ExpectConsole, ExpectTrigger, StartTrigger, ClickEntity, CloseMessage, UntilLevel, UntilTrigger, UntilExit, UntilConsole, SwitchLevel, ExpectGlobal, ExpectProgress, ExpectInterface,
                          Move, Click, Tap, Drag, Key, Type, Focus, Shot, Family };
        Kind kind;
        int line;
        int frames;
        std::string text;
        // The expected value of `expect global`.
        std::string value;
        // The screen positions of the input commands: x, y (and x2, y2 of a drag).
        float position[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        // Of a Family command: which family's class reads and runs it.
        size_t family = 0;
    };
    // The frames a drag takes to move from its start to its end.
    static constexpr int kDragMoveFrames = 8;
    static constexpr int kDefaultUntilFrames = 600;
    class ConsoleRecorder;

    // "expect trigger NAME STATE", "start trigger NAME", "click entity GUID",
    // "close message".
    static bool ParseTriggerCommand(const std::string& command, const std::string& rest, Command& parsed);
    // False, after Fail, when the expectation does not hold.
    bool RunTriggerCommand(const Command& command);
    // "expect inventory GUID", "expect counter NAME VALUE", "expect task NAME
    // STATE": the game's progress in its managers.
    static bool ParseProgressCommand(const std::string& command, const std::string& rest, Command& parsed);
    bool RunProgressCommand(const Command& command);

    // "until console TEXT [FRAMES]": a last word of digits alone, after the
    // text, is the frame count; false for a bad count.
    static bool ParseUntilConsole(const std::string& text, Command& parsed);
    // Parses the commands of the game world; false for a line they do not read.
    static bool ParseWorldCommand(const std::string& command, const std::string& rest, Command& parsed);
    // True when the command is done; false when it waits for a later frame
    // (or failed, which finishes the run).
    // True once reached; else waits, failing with the text after FRAMES
    // frames and their wall time (see kMinUntilWallSeconds). The text is given
    // what was waited: "600 frames and 61 s".
    bool WaitUntil(bool reached, int frames, const std::function<std::string(const std::string& waited)>& failure);
    bool RunWorldCommand(const Command& command);
    // "expect interface current NAME" and "expect interface escape|options|cheats|time VALUE".
    static bool ParseInterfaceCommand(const std::string& command, const std::string& rest, Command& parsed);
    // False, after Fail, when the expectation does not hold.
    bool RunInterfaceCommand(const Command& command);
    // "move X Y", "click X Y", "drag X1 Y1 X2 Y2", "key NAME", "type TEXT",
    // "shot NAME"; false for a line they do not read.
    static bool ParseInputCommand(const std::string& command, const std::string& rest, Command& parsed);
    // Pushes the command's input for this frame before the pump; true when it is
    // done, false when it goes on next frame (or failed, which ends the run).
    bool RunInputCommand(const Command& command);
    // Saves the back buffer as NAME.png in the shots folder; the picture is
    // written off the frame.
    bool SaveShot(const Command& command);
    // Reads the back buffer once before the first frame is timed, so that
    // its memory is there for the first shot, and makes the shots' buffers
    // again for a back buffer of another size than a window's.
    void PrepareShots();
    // Waits for the shots being written; a shot that could not be written
    // fails the run.
    void FinishShots();
    // Ends the run once a shot written so far could not be; false then.
    bool CheckShots();
    // Each at the script line that asked for the shot; exit code 1.
    void ReportShotFailures(const std::vector<ShotWriter::Failure>& failures);
    // The frame-time log's mark for this frame.
    void MarkFrameTime();
    // A run without script or frame count: only its frames' times are kept.
    void TimePlayersFrame();
    // Writes "-frametimes FILE" and says its summary on standard error.
    void WriteFrameTimes();
    // The program is leaving through an "Exit" the runner did not ask for:
    // what an `until exit` waits for, a failure at any other line.
    void OnProgramLeaving();
    // Reports the failure, sets exit code 1 and ends the run.
    void Fail(const std::string& message);
    void Finish();

    bool _isActive = false;
    int _frameLimit = 0;
    bool _isDefaultLimit = false;
    std::string _scriptName;
    std::vector<Command> _commands;
    size_t _next = 0;
    int _resumeFrame = 0;
    // The frame at which the current `until` began waiting, or -1, and the
    // wall clock then.
    int _untilStart = -1;
    int64_t _untilStartWall = 0;
    // The frames waits went on for beyond their own frames, on wall time.
    int _wallFrames = 0;
    std::function<int64_t()> _wallClock;
    int _frame = 0;
    // How far the current input command has come, in frames.
    int _inputStep = 0;
    // Whether the last move took the pointer out of the window.
    bool _pointerOutside = false;
    // The folder of "-shots DIR", else kDefaultShotsFolder.
    std::string _shotsFolder;
    bool _takesShots = false;
    std::unique_ptr<ShotWriter> _shotWriter;
    bool _shotsPrepared = false;
    // "-frametimes FILE".
    FrameTimeLog _frameTimes;
    bool _finished = false;
    GameApplication* _app = nullptr;
    Ptr<ConsoleRecorder> _recorder;
};

} // namespace App
