/*
 * Plays the game from a text script, or for a set number of frames, and turns the outcome into the
 * program's exit code. Configure reads the command line and LoadScript turns each line into a
 * Command. Attach hooks the frame callback and swaps the clock for one that steps 1/60 s a frame.
 * OnFrame then runs commands from _next until one has to wait. Parse and Run methods come in pairs
 * that share the layout of a Command's text and value. Detach undoes what Attach set, and the app
 * has to outlive that call.
 */
#include "app/PlaythroughRunner.h"

#include "app/GameApplication.h"
#include "app/MenuCommands.h"
#include "app/OptionsCommands.h"
#include "app/PartsPanelCommands.h"
#include "app/VisualCommands.h"
#include "app/ProgressCommands.h"
#include "app/PlayScreenCommands.h"
#include "app/PlayerCommands.h"
#include "app/RoomsCommands.h"
#include "app/SceneSpotCommands.h"
#include "app/ScreenCommands.h"
#include "app/ShotWriter.h"
#include "foundation/console/Console.h"
#include "foundation/console/ConsoleHandler.h"
#include "attr/AttributeDefinition.h"
#include "foundation/core/Debug.h"
#include "foundation/threading/CriticalSection.h"
#include "game/EntityManager.h"
#include "game/GameAttributes.h"
#include "gameplay/W2DInputManager.h"
#include "game/BaseGameFeatureUnit.h"
#include "game/GameTimeSource.h"
#include "game/GlobalAttrsManager.h"
#include "game/InterfaceSeams.h"
#include "graphics/display/DisplayDevice.h"
#include "graphics/input/Key.h"
#include "io/PathComponent.h"
#include "managers/CounterManager.h"
#include "managers/InventoryManager.h"
#include "managers/LevelsManager.h"
#include "managers/TasksManager.h"
#include "minigames/MiniGamesManagerBase.h"
#include "platform/RuntimeRandom.h"
#include "platform/Clock.h"
#include "platform/Utf.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/ImageCodec.h"
#include "platform/gfx/Ref.h"
#include "platform/gfx/Surface.h"
#include "platform/gfx/sdl/SdlInputFeeder.h"
#include "render/D3D9RenderDevice.h"
#include "script/Trigger.h"
#include "script/TriggersManager.h"
#include "views/InterfaceManager.h"
#include "ui/BaseTextWindow.h"
#include "views/MessageManagerBase.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <utility>
#include <vector>

namespace App {

namespace {

// A shot of a windowed run's back buffer, 1024 x 768 B, G, R, A pixels.
constexpr size_t kWindowedShotBytes = size_t{1024} * 768 * 4;

// The stepped frame clock: the runner sets the frame, the clock reads it.
std::atomic<int64_t> playthroughRunnerClockFrame{0};

// The product comes before the division: at a frequency of 10,000,000 frame 3 reads 500,000, where
// adding a rounded step of 166,666 three times would give 499,998.
int64_t PlaythroughRunnerClock() {
    // One frame is exactly 1/60 s, without drift over a long run.
    return playthroughRunnerClockFrame.load(std::memory_order_relaxed) * Platform::Clock::PerformanceFrequency() / 60;
}

// The trigger's state as the table writes it, "forced", or "no such trigger".
std::string PlaythroughRunnerTriggerState(TriggersManager* triggers, const std::string& name) {
    const int32_t state = triggers != nullptr ? triggers->GetTriggerState(name.c_str()) : 0;
    // The range test counts on the states from NotStarted to Completed being neighbours in the
    // enum; Stopped lies apart and is asked for by itself.
    const bool stored = (state >= Script::Trigger::NotStarted && state <= Script::Trigger::Completed) ||
                        state == Script::Trigger::Stopped;
    return state == Script::Trigger::Forced ? "forced"
           : stored                         ? Script::Trigger::StateToString(state)
                                            : "no such trigger";
}

// The command families a class of their own reads and runs. Run answers empty
// when the check held, else what it found, and the failure then reads
// "OPENING TEXT 'expected', found 'found'" (PlayScreen's text without its
// first word).
struct PlaythroughRunnerFamily {
    // Must return false for a line of another family, since the next one is then tried. On true,
    // the text and value it wrote go to run unchanged.
    bool (*parse)(const std::string& command, const std::string& rest, std::string& what, std::string& value);
    std::string (*run)(const std::string& what, const std::string& value);
    const char* opening;
    bool dropsFirstWord;
};

// In the order they are tried on a line.
const PlaythroughRunnerFamily kPlaythroughRunnerFamilies[] = {
    {PlayScreenCommands::Parse, PlayScreenCommands::Run, "expected playscreen ", true},
    {PartsPanelCommands::Parse, PartsPanelCommands::Run, "expected parts ", false},
    {VisualCommands::Parse, VisualCommands::Run, "expected ", false},
    {PlayerCommands::Parse, PlayerCommands::Run, "", false},
    {OptionsCommands::Parse, OptionsCommands::Run, "expected options ", false},
    {ProgressCommands::Parse, ProgressCommands::Run, "expected ", false},
    {RoomsCommands::Parse, RoomsCommands::Run, "expected ", false},
    {SceneSpotCommands::Parse, SceneSpotCommands::Run, "expected ", false},
    {MenuCommands::Parse, MenuCommands::Run, "expected ", false},
    {ScreenCommands::Parse, ScreenCommands::Run, "expected ", false},
};

// The seconds "fix time" gives the random numbers' seed.
int64_t& PlaythroughRunnerFixedSeconds() {
    // Attach sets this back to kFixedSeconds and "fix time" overwrites it. The random numbers'
    // source reads it at every call, so a new number counts from the next seeding on.
    static int64_t seconds = PlaythroughRunner::kFixedSeconds;
    return seconds;
}

bool PlaythroughRunnerParseCount(const std::string& text, int& out) {
    // Nine digits at most: 999,999,999 fits an int, so stoi cannot overflow. Signs and blanks are
    // refused with the other non-digits.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    out = std::stoi(text);
    return true;
}

// A frame count of a script: 0 up to the most one number may ask for.
bool PlaythroughRunnerParseFrames(const std::string& text, int& out) {
    // On a number that is too large, out has already been written when this returns false, so a
    // caller has to drop the whole command.
    return PlaythroughRunnerParseCount(text, out) && out <= PlaythroughRunner::kMaxScriptFrames;
}

// A screen coordinate: a finite number of modest size.
bool PlaythroughRunnerParseCoordinate(const std::string& text, float& out) {
    // Letters are refused here, which keeps out forms that stof would take, such as "1e5", "inf"
    // and "nan".
    if (text.empty() || text.size() > 12 || text.find_first_not_of("0123456789.-") != std::string::npos) {
        return false;
    }
    size_t used = 0;
    // stof throws on text like "--" that passes the character test but holds no number.
    try {
        out = std::stof(text, &used);
    } catch (const std::exception&) {
        return false;
    }
    // "1.2.3" is read as 1.2 with 3 of 5 characters used, so comparing the lengths refuses it.
    return used == text.size() && std::isfinite(out) && std::fabs(out) <= 100000.0f;
}

// A shot's file name stays inside the shots folder: one safe path component
// of plain characters.
bool PlaythroughRunnerIsShotName(const std::string& name) {
    // Dots are allowed and names made of them are left for PathComponent to judge. SaveShot adds
    // ".png", so a script names the shot without it.
    return !name.empty() && name.size() <= 64 && IO::PathComponent::IsSafe(name.c_str()) &&
           name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-.") ==
               std::string::npos;
}

// Well-formed UTF-8: the text survives a round trip through UTF-16 unchanged
// (every ill-formed part would come back as U+FFFD).
bool PlaythroughRunnerIsUtf8(const std::string& text) {
    return Platform::Utf::ToUtf8(Platform::Utf::ToUtf16(text)) == text;
}

// Why a line that no command reads was refused, for the message.
std::string PlaythroughRunnerRefusal(const std::string& command, const std::string& rest) {
    static const char* const kCommands[] = {"wait", "expect", "start", "click", "close", "until", "switch", "fix",
                                            "move", "tap", "drag", "key", "focus", "type", "shot", "player", "task",
                                            "playscreen"};
    if (std::find_if(std::begin(kCommands), std::end(kCommands), [&](const char* known) { return command == known; }) ==
        std::end(kCommands)) {
        return "unknown command '" + command + "'";
    }
    // A shot line with one word was refused for its name; with several words the count is at fault
    // and the general answer at the end is given.
    if (command == "shot" && !rest.empty() && rest.find_first_of(" \t") == std::string::npos) {
        return "unsafe shot name '" + rest + "'";
    }
    if (command == "type" && !PlaythroughRunnerIsUtf8(rest)) {
        return "the text to type is not UTF-8";
    }
    // Any digit in the line counts as an attempt at a number: "wait 5x" gets this message, "wait
    // soon" the general one.
    if ((command == "wait" || command == "until") && rest.find_first_of("0123456789") != std::string::npos) {
        return "a bad number (frames go from 0 to " + std::to_string(PlaythroughRunner::kMaxScriptFrames) + ")";
    }
    return "cannot read it";
}

// The folder takes files: made when missing, then a probe file written and removed.
bool PlaythroughRunnerCanWriteFolder(const std::string& folder) {
    std::error_code ignored;
    // The error is dropped on purpose: whether the folder already existed or could not be made,
    // the probe below gives the answer that counts.
    std::filesystem::create_directories(folder, ignored);
    // Runs sharing the folder may probe at once: each writes its own file.
    const std::filesystem::path probe =
        std::filesystem::path(folder) /
        (".playthrough-probe-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    bool written = false;
    {
        // The inner block closes the file before it is removed; Windows does not delete a file
        // that is still held open this way.
        std::ofstream file(probe, std::ios::binary);
        written = file.good() && (file << "probe").good();
    }
    std::filesystem::remove(probe, ignored);
    return written;
}

// The Windows virtual-key code the window turns into the key code, 0 for none.
uint16_t PlaythroughRunnerVirtualKeyOf(int keyCode) {
    // The translation is known in one direction, so it is turned round by trying every code from 1
    // to 255. When several codes give the same key, the lowest wins.
    for (uint16_t virtualKey = 1; virtualKey < 256; virtualKey++) {
        if (static_cast<int>(Win32::Win32DisplayDevice::TranslateKeyCode(virtualKey)) == keyCode) {
            return virtualKey;
        }
    }
    return 0;
}

// The virtual keys of "Alt+Return": the held modifiers in order, then the
// key; false for an unknown modifier or key.
bool PlaythroughRunnerKeyCombination(const std::string& text, std::vector<uint16_t>& modifiers, uint16_t& key) {
    static const std::pair<const char*, uint16_t> kModifiers[] = {{"Shift", 0x10}, {"Control", 0x11}, {"Alt", 0x12}};
    modifiers.clear();
    size_t start = 0;
    // For "Alt+Return" the plus at 3 cuts off "Alt", which adds 0x12, and start moves to 4; the
    // next search finds no plus and "Return" remains as the key.
    for (size_t plus = text.find('+'); plus != std::string::npos; plus = text.find('+', start)) {
        const std::string name = text.substr(start, plus - start);
        const auto* found = std::find_if(std::begin(kModifiers), std::end(kModifiers),
                                         [&name](const auto& modifier) { return name == modifier.first; });
        if (found == std::end(kModifiers)) {
            return false;
        }
        modifiers.push_back(found->second);
        start = plus + 1;
    }
    const int keyCode = Input::Key::FromString(text.substr(start).c_str());
    key = keyCode == Input::Key::kInvalidKey ? 0 : PlaythroughRunnerVirtualKeyOf(keyCode);
    // 0 covers both a name that Key does not know and a key without a virtual code, so either
    // makes the script line unreadable when it is loaded.
    return key != 0;
}

// The text split into its UTF-8 characters.
std::vector<std::string> PlaythroughRunnerCharacters(const std::string& text) {
    std::vector<std::string> characters;
    // The lead byte gives the length: 0xC3 starts a character of 2 bytes, 0xE2 one of 3, and a
    // byte below 0xC0 counts as one by itself. i moves on by at least 1, so the loop ends.
    for (size_t i = 0; i < text.size();) {
        size_t length = 1;
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        if (lead >= 0xF0) {
            length = 4;
        } else if (lead >= 0xE0) {
            length = 3;
        } else if (lead >= 0xC0) {
            length = 2;
        }
        // A character cut short by the end of the text takes what is left instead of counting past
        // it.
        length = std::min(length, text.size() - i);
        characters.push_back(text.substr(i, length));
        i += length;
    }
    return characters;
}

} // namespace

// Keeps every line the console prints, so expectations can look for them.
class PlaythroughRunner::ConsoleRecorder : public IO::ConsoleHandler {
public:
    // All four kinds land in one text, so an expectation cannot tell a warning from a plain print.
    void Print(const Util::String& text) override { Note(text); }
    void Warning(const Util::String& text) override { Note(text); }
    void Confirm(const Util::String& text) override { Note(text); }
    void DebugOut(const Util::String& text) override { Note(text); }

    // The audio and IO threads print while the main thread looks: the text
    // is read and grown under one lock.
    bool Contains(const std::string& text) const {
        // The search covers everything printed since Attach, not just the frames since the last
        // command. A text that was printed once therefore satisfies each later check for it.
        _lock.Enter();
        const bool found = _text.find(text) != std::string::npos;
        _lock.Leave();
        return found;
    }
    // Works on a copy, so the lock is held for the copying alone. Trailing line breaks are dropped
    // first: "a\nb\n\n" gives "b". Empty when nothing was printed.
    std::string LastLine() const {
        _lock.Enter();
        std::string text = _text;
        _lock.Leave();
        while (!text.empty() && text.back() == '\n') {
            text.pop_back();
        }
        const size_t start = text.rfind('\n');
        return start == std::string::npos ? text : text.substr(start + 1);
    }

private:
    // Adds no line break of its own, so prints that carry none run together into one line, and a
    // search can match across them.
    void Note(const Util::String& text) {
        _lock.Enter();
        _text.append(text.AsCharPtr(), text.Length());
        _lock.Leave();
    }

    // Mutable because the const readers have to take the lock as well.
    mutable Core::CriticalSection _lock;
    std::string _text;
};

PlaythroughRunner::PlaythroughRunner() = default;

// Calling Detach earlier does no harm: it clears _app, and the second call returns at once.
PlaythroughRunner::~PlaythroughRunner() {
    Detach();
}

// Returns false with a message in error at the first argument it cannot use. The order of the
// blocks matters: the script must be loaded before the shots folder is checked, and the default
// limit comes last, when it is known whether -frames or a script has made the run active.
bool PlaythroughRunner::Configure(const Util::CommandLineArgs& args, bool hasWindow, Util::String& error) {
    if (args.HasArg("-frames")) {
        const int index = args.FindArg("-frames");
        int frames = 0;
        // An argument at the end of the line has nothing after it, so the index is tested before
        // GetArg is called. Zero passes the frame parser, hence the extra test for at least 1.
        if (index + 1 >= args.GetNumArgs() ||
            !PlaythroughRunnerParseFrames(args.GetArg(index + 1).AsCharPtr(), frames) || frames < 1) {
            error.Format("-frames needs a frame count from 1 to %d", kMaxScriptFrames);
            return false;
        }
        _frameLimit = frames;
        _isActive = true;
    }
    if (args.HasArg("-playthrough")) {
        const int index = args.FindArg("-playthrough");
        if (index + 1 >= args.GetNumArgs()) {
            error = "-playthrough needs a script file";
            return false;
        }
        const std::string path = args.GetArg(index + 1).AsCharPtr();
        std::ifstream file(path, std::ios::binary);
        if (!file) {
            error.Format("-playthrough: cannot read '%s'", path.c_str());
            return false;
        }
        std::stringstream text;
        text << file.rdbuf();
        if (!LoadScript(path, text.str(), error)) {
            return false;
        }
    }
    if (args.HasArg("-frametimes")) {
        const int index = args.FindArg("-frametimes");
        // This text stands when the file name is missing; otherwise Open is given the string and
        // can put its own reason there.
        std::string reason = "-frametimes needs a file";
        if (index + 1 >= args.GetNumArgs() || args.GetArg(index + 1).IsEmpty() ||
            !_frameTimes.Open(args.GetArg(index + 1).AsCharPtr(), reason)) {
            error = reason.c_str();
            return false;
        }
    }
    if (args.HasArg("-shots")) {
        const int index = args.FindArg("-shots");
        if (index + 1 >= args.GetNumArgs() || args.GetArg(index + 1).IsEmpty()) {
            error = "-shots needs a folder";
            return false;
        }
        _shotsFolder = args.GetArg(index + 1).AsCharPtr();
    }
    // A folder that takes no pictures is found before the window opens; one
    // is made only for a script that takes shots.
    if (_takesShots || !_shotsFolder.empty()) {
        // _takesShots was set by LoadScript above. Without -shots the pictures go to the default
        // folder, and SaveShot makes the same choice.
        const std::string folder = _shotsFolder.empty() ? std::string(kDefaultShotsFolder) : _shotsFolder;
        if (!PlaythroughRunnerCanWriteFolder(folder)) {
            error.Format("-shots: cannot write pictures into '%s'", folder.c_str());
            return false;
        }
    }
    // Without a window nobody could end the run, so it gets a frame limit. _isDefaultLimit marks
    // it as a stopgap that a script loaded later takes away, while a limit from -frames stays
    // beside the script.
    if (!_isActive && (!hasWindow || args.HasArg("-headless"))) {
        _frameLimit = kDefaultFrames;
        _isDefaultLimit = true;
        _isActive = true;
    }
    return true;
}

// Reads the whole script before a frame is played and stops at the first line it cannot read, with
// "name:line" in error. Commands are thus checked for form here, while things that exist only in a
// running game, such as triggers and levels, are looked up when the command runs.
bool PlaythroughRunner::LoadScript(const std::string& name, const std::string& text, Util::String& error) {
    _scriptName = name;
    _commands.clear();
    if (_isDefaultLimit) {
        // A script ends the run itself.
        _frameLimit = 0;
        _isDefaultLimit = false;
    }
    // The index of the family that accepted is kept in the command, and OnFrame uses it to find
    // the matching run function. Earlier entries of the table win when two could read the same
    // line.
    const auto parseFamily = [](const std::string& command, const std::string& rest, Command& parsed) {
        for (size_t i = 0; i < std::size(kPlaythroughRunnerFamilies); i++) {
            if (kPlaythroughRunnerFamilies[i].parse(command, rest, parsed.text, parsed.value)) {
                parsed.kind = Command::Kind::Family;
                parsed.family = i;
                return true;
            }
        }
        return false;
    };
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        lineNumber++;
        // getline leaves the carriage return of a Windows line ending in place, and it would
        // become part of the last word.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        // A '#' opens a comment only as the first character that is not blank; further on it
        // belongs to the command's text.
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') {
            continue;
        }
        std::istringstream words(line.substr(first));
        std::string command;
        words >> command;
        std::string rest;
        std::getline(words >> std::ws, rest);
        // Blanks around the rest are lost, so a "type" text cannot begin or end with one.
        // ParseUntilConsole relies on this too, because it takes what follows the last blank as a
        // word.
        while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) {
            rest.pop_back();
        }
        // A parser that refuses a line may have written into parsed already. The one that accepts
        // must therefore set every field its Run method reads.
        Command parsed{Command::Kind::Wait, lineNumber, 0, std::string(), std::string()};
        if (command == "wait" && PlaythroughRunnerParseFrames(rest, parsed.frames)) {
            parsed.kind = Command::Kind::Wait;
        } else if (command == "expect" && rest.rfind("console ", 0) == 0 && rest.size() > 8) {
            parsed.kind = Command::Kind::ExpectConsole;
            // Eight is the length of "console "; all the rest, blanks included, is the text to
            // look for.
            parsed.text = rest.substr(8);
        } else if (command == "until" && rest.rfind("console ", 0) == 0 && rest.size() > 8) {
            if (!ParseUntilConsole(rest.substr(8), parsed)) {
                error.Format("%s:%d: %s: '%s'", name.c_str(), lineNumber,
                             PlaythroughRunnerRefusal(command, rest).c_str(), line.c_str());
                return false;
            }
        } else if (ParseTriggerCommand(command, rest, parsed)) {
        } else if (ParseProgressCommand(command, rest, parsed)) {
        } else if (ParseInterfaceCommand(command, rest, parsed)) {
        } else if (parseFamily(command, rest, parsed)) {
        } else if (ParseInputCommand(command, rest, parsed)) {
        } else if (!ParseWorldCommand(command, rest, parsed)) {
            error.Format("%s:%d: %s: '%s'", name.c_str(), lineNumber, PlaythroughRunnerRefusal(command, rest).c_str(),
                         line.c_str());
            return false;
        }
        _commands.push_back(parsed);
    }
    // Kept so that Configure checks the folder and Attach makes the writer only for scripts that
    // need them.
    _takesShots = std::any_of(_commands.begin(), _commands.end(),
                              [](const Command& command) { return command.kind == Command::Kind::Shot; });
    _isActive = true;
    return true;
}

// Called with the app before its loop runs. An inactive runner does nothing here unless frame
// times are wanted; an active one starts from frame 0 and the first command. What is set from here
// on has its counterpart in Detach, so a new hook needs one there too.
void PlaythroughRunner::Attach(GameApplication* app) {
    if (!_isActive) {
        if (_frameTimes.IsOpen()) {
            // A player's run, timed as it plays: paced, on the system's
            // clock; its ending, whichever it is, writes the times.
            _app = app;
            _frame = 0;
            _app->SetFrameCallback([this] { TimePlayersFrame(); });
        }
        return;
    }
    _app = app;
    _frame = 0;
    _next = 0;
    _resumeFrame = 0;
    _inputStep = 0;
    _pointerOutside = false;
    _finished = false;
    // Set to zero before the counter is swapped, so that the first reading of the new clock does
    // not carry over a frame from an earlier run.
    playthroughRunnerClockFrame.store(0, std::memory_order_relaxed);
    Platform::Clock::SetCounter(&PlaythroughRunnerClock);
    // A run with just a frame limit keeps the ordinary random seed; Detach asks the same question
    // before it puts the source back.
    if (!_commands.empty()) {
        // A shuffle seeded with the time repeats on every run of the script.
        PlaythroughRunnerFixedSeconds() = kFixedSeconds;
        Platform::RuntimeRandom::SetSecondsSource([]() { return PlaythroughRunnerFixedSeconds(); });
    }
    _recorder = new ConsoleRecorder();
    _app->AddConsoleHandler(_recorder.Cast<IO::ConsoleHandler>());
    _app->SetFrameCallback([this] { OnFrame(); });
    // Fixed steps run as fast as they can.
    _app->SetFramesPaced(false);
    if (_takesShots) {
        // Made now, their zero fill costs no frame: on the first one it was
        // most of that frame's time.
        _shotWriter = std::make_unique<ShotWriter>();
        _shotWriter->Reserve(kWindowedShotBytes);
        // The back buffer is left for PrepareShots, which OnFrame calls until it has found one.
        _shotsPrepared = false;
    }
}

// Puts back the frame callback, the clock and the random source. _app is cleared last because
// reporting an early exit or a failed shot still sets the exit code through it.
void PlaythroughRunner::Detach() {
    if (_app == nullptr) {
        return;
    }
    if (!_isActive) {
        WriteFrameTimes();
        _app->SetFrameCallback(nullptr);
        _app = nullptr;
        return;
    }
    // With _finished already set, the result has been reported by Finish or OnProgramLeaving and
    // must not be judged twice.
    if (!_finished) {
        // The loop ended without the runner seeing it (a state handler's "Exit").
        OnProgramLeaving();
    }
    // Repeated here for a program that left by itself, since OnProgramLeaving does not finish the
    // writer. Failures found now still change the exit code.
    FinishShots();
    WriteFrameTimes();
    if (!_commands.empty()) {
        Platform::RuntimeRandom::SetSecondsSource(nullptr);
    }
    _app->SetFrameCallback(nullptr);
    _recorder = nullptr;
    Platform::Clock::SetCounter(nullptr);
    _app = nullptr;
}

// Runs once a frame and plays as many commands as it can. A command that is waiting and one that
// has failed both end the frame by returning; the difference is _finished, which Fail sets and
// which makes later calls return at the top.
void PlaythroughRunner::OnFrame() {
    if (_finished) {
        return;
    }
    if (_shotWriter && !_shotsPrepared) {
        // Before the first frame is timed: a shot's frame then touches no new memory.
        PrepareShots();
    }
    // Marked ahead of the checks that can leave this method, so the frame in which the run ends is
    // timed as well.
    MarkFrameTime();
    if (!CheckShots()) {
        return;
    }
    // The runner's own exit goes through Finish and is stopped by _finished above, so an "Exit"
    // seen here was asked for by the game.
    if (_app->GetCurrentState() == "Exit") {
        OnProgramLeaving();
        return;
    }
    // Counted before the commands run: the first command is played in frame 1, and the clock
    // already shows that frame.
    _frame++;
    playthroughRunnerClockFrame.store(_frame, std::memory_order_relaxed);
    // A last stop for scripts whose waits add up too far. Frames that WaitUntil added for slow
    // threads are taken off, so a slow machine does not reach it sooner.
    if (_frame - _wallFrames > kMaxFrames) {
        Fail("over " + std::to_string(kMaxFrames) + " frames");
        return;
    }
    if (_frameLimit > 0 && _frame >= _frameLimit) {
        Finish();
        return;
    }
    // "wait 3" met in frame 10 sets _resumeFrame to 13: frames 11 and 12 return here and frame 13
    // goes on with the next line.
    if (_commands.empty() || _frame < _resumeFrame) {
        return;
    }
    while (_next < _commands.size()) {
        const Command& command = _commands[_next];
        // These kinds are handed over before _next moves, because the same command is tried again
        // in each frame until it holds. A new waiting kind has to be added to this list.
        if (command.kind == Command::Kind::UntilLevel || command.kind == Command::Kind::UntilTrigger ||
            command.kind == Command::Kind::UntilExit || command.kind == Command::Kind::UntilConsole ||
            command.kind == Command::Kind::SwitchLevel || command.kind == Command::Kind::ExpectGlobal) {
            if (!RunWorldCommand(command)) {
                return;
            }
            _next++;
            continue;
        }
        // Relies on the order of the enum: the input kinds lie together from Move to Shot. A kind
        // put between them would be sent to RunInputCommand.
        if (command.kind >= Command::Kind::Move && command.kind <= Command::Kind::Shot) {
            if (!RunInputCommand(command)) {
                return;
            }
            _next++;
            continue;
        }
        // From here a command is over in one go, so _next may move on first. That is also why a
        // program that leaves during a final "wait" counts as having played all lines.
        _next++;
        if (command.kind == Command::Kind::Wait) {
            _resumeFrame = _frame + command.frames;
            // "wait 0" does not end the frame; the following command runs at once.
            if (command.frames > 0) {
                return;
            }
        } else if (command.kind == Command::Kind::Family) {
            const PlaythroughRunnerFamily& family = kPlaythroughRunnerFamilies[command.family];
            const std::string found = family.run(command.text, command.value);
            if (!found.empty()) {
                // "expect kind" becomes "kind" in the message. A text without a blank, such as
                // "recharge", stays whole, because npos + 1 is 0.
                const std::string text =
                    family.dropsFirstWord ? command.text.substr(command.text.find(' ') + 1) : command.text;
                Fail(_scriptName + ":" + std::to_string(command.line) + ": " + family.opening + text + " '" +
                     command.value + "', found '" + found + "'");
                return;
            }
        } else if (command.kind == Command::Kind::ExpectInterface) {
            if (!RunInterfaceCommand(command)) {
                return;
            }
        } else if (command.kind != Command::Kind::ExpectConsole) {
            // Takes every kind not named in the branches before it, the progress commands
            // included. A new kind without a branch of its own would end up here.
            if (!RunTriggerCommand(command)) {
                return;
            }
        } else if (!_recorder->Contains(command.text)) {
            // The last line is shown as a hint to how far the game got; the search itself went
            // through the whole text.
            const std::string found = _recorder->LastLine();
            Fail(_scriptName + ":" + std::to_string(command.line) + ": expected console '" + command.text +
                 "', found " + (found.empty() ? std::string("nothing") : "'" + found + "'"));
            return;
        }
    }
    // Reached when the last command is done, in the same frame, with the exit code left as it is.
    Finish();
}

// Reads the trigger, message and entity lines. It is asked before ParseInputCommand, so "click
// entity GUID" is taken here and "click X Y" falls through to the coordinates.
bool PlaythroughRunner::ParseTriggerCommand(const std::string& command, const std::string& rest, Command& parsed) {
    std::istringstream words(rest);
    std::string what;
    std::string name;
    std::string extra;
    words >> what >> name;
    if (command == "expect" && what == "trigger") {
        std::string state;
        words >> state >> extra;
        // The state as the table writes it, or "forced" (no text of its own).
        const bool known = state == "notstarted" || state == "running" || state == "completed" || state == "forced";
        parsed.kind = Command::Kind::ExpectTrigger;
        // Name and state are joined by one blank and split again at the first one. Both were read
        // as words, so neither can hold a blank.
        parsed.text = name + " " + state;
        return !name.empty() && known && extra.empty();
    }
    if (command == "until" && what == "trigger") {
        std::string state;
        words >> state >> extra;
        const bool known = state == "notstarted" || state == "running" || state == "completed" || state == "forced";
        parsed.kind = Command::Kind::UntilTrigger;
        parsed.text = name + " " + state;
        // Set before the optional count is read; the parser overwrites it when the line has a
        // fourth word.
        parsed.frames = kDefaultUntilFrames;
        std::string more;
        words >> more;
        // A count of 0 is refused, since "until" needs at least one frame to wait in.
        return !name.empty() && known && more.empty() &&
               (extra.empty() || (PlaythroughRunnerParseFrames(extra, parsed.frames) && parsed.frames > 0));
    }
    words >> extra;
    if (command == "start" && what == "trigger" && !name.empty() && extra.empty()) {
        parsed.kind = Command::Kind::StartTrigger;
        parsed.text = name;
        return true;
    }
    if (command == "close" && what == "message" && name.empty()) {
        parsed.kind = Command::Kind::CloseMessage;
        return true;
    }
    // The GUID is checked for form here, so a typing error stops the script at loading; whether
    // such an entity exists is known only when the click runs.
    if (command == "click" && what == "entity" && !name.empty() && extra.empty() &&
        Util::Guid::FromStringStatic(name.c_str()).IsValid()) {
        parsed.kind = Command::Kind::ClickEntity;
        parsed.text = name;
        return true;
    }
    return false;
}

// The count at the end is optional and the text may hold blanks, so the last word decides. "Level
// loaded 300" waits up to 300 frames for "Level loaded"; "Loaded 5 items" is all text, with the
// default frames. A single word is text even when it is a number.
bool PlaythroughRunner::ParseUntilConsole(const std::string& text, Command& parsed) {
    parsed.kind = Command::Kind::UntilConsole;
    parsed.text = text;
    parsed.frames = kDefaultUntilFrames;
    const size_t blank = text.find_last_of(" \t");
    if (blank == std::string::npos || text.find_first_not_of("0123456789", blank + 1) != std::string::npos) {
        return true;
    }
    // Cuts off all blanks between text and count, not just the last one.
    parsed.text = text.substr(0, text.find_last_not_of(" \t", blank) + 1);
    return PlaythroughRunnerParseFrames(text.substr(blank + 1), parsed.frames) && parsed.frames > 0;
}

// The last parser to be asked: when it refuses, LoadScript rejects the line. No form has more than
// three words after the command, so a fourth refuses the line at once.
bool PlaythroughRunner::ParseWorldCommand(const std::string& command, const std::string& rest, Command& parsed) {
    std::istringstream words(rest);
    std::string first;
    std::string second;
    std::string third;
    std::string extra;
    words >> first >> second >> third >> extra;
    if (!extra.empty() || first.empty()) {
        return false;
    }
    if (command == "until" && first == "level" && !second.empty()) {
        parsed.kind = Command::Kind::UntilLevel;
        parsed.text = second;
        parsed.frames = kDefaultUntilFrames;
        // Without a third word the default set above stays in place.
        return third.empty() || (PlaythroughRunnerParseFrames(third, parsed.frames) && parsed.frames > 0);
    }
    if (command == "until" && first == "exit" && third.empty()) {
        parsed.kind = Command::Kind::UntilExit;
        parsed.frames = kDefaultUntilFrames;
        return second.empty() || (PlaythroughRunnerParseFrames(second, parsed.frames) && parsed.frames > 0);
    }
    if (command == "switch" && first == "level" && !second.empty() && third.empty()) {
        parsed.kind = Command::Kind::SwitchLevel;
        parsed.text = second;
        return true;
    }
    // A global's value may be empty only by leaving it out.
    if (command == "expect" && first == "global" && !second.empty()) {
        parsed.kind = Command::Kind::ExpectGlobal;
        parsed.text = second;
        parsed.value = third;
        // An unknown name is refused at loading. RunWorldCommand relies on that when it uses the
        // definition without testing it for null.
        return Attr::AttributeDefinition::FindByName(second.c_str()) != nullptr;
    }
    return false;
}

// Carries out the commands that are over within one frame, and passes the progress commands on.
// Kinds are tested one after another, and whatever is left at the end is treated as a click on an
// entity.
bool PlaythroughRunner::RunTriggerCommand(const Command& command) {
    if (command.kind == Command::Kind::ExpectProgress) {
        return RunProgressCommand(command);
    }
    const std::string where = _scriptName + ":" + std::to_string(command.line) + ": ";
    TriggersManager* triggers = TriggersManager::Instance();
    if (command.kind == Command::Kind::StartTrigger) {
        // Looked up first, so a misspelt name fails with its script line.
        if (triggers == nullptr || !triggers->FindTrigger(command.text.c_str()).IsValid()) {
            Fail(where + "no trigger '" + command.text + "'");
            return false;
        }
        triggers->StartTrigger(command.text.c_str());
        return true;
    }
    if (command.kind == Command::Kind::ExpectTrigger) {
        const size_t blank = command.text.find(' ');
        const std::string name = command.text.substr(0, blank);
        const std::string wanted = command.text.substr(blank + 1);
        const std::string found = PlaythroughRunnerTriggerState(triggers, name);
        if (found != wanted) {
            Fail(where + "expected trigger '" + name + "' " + wanted + ", found " + found);
            return false;
        }
        return true;
    }
    if (command.kind == Command::Kind::CloseMessage) {
        // As the player closing the window; nothing when no message is shown.
        if (MessageManagerBase::HasInstance()) {
            MessageManagerBase::Instance()->CloseCurrentWindow();
        }
        return true;
    }
    // The 2D input manager's own click, so the command stays valid when picking comes.
    const Util::Guid guid = Util::Guid::FromStringStatic(command.text.c_str());
    // The manager may not exist yet; an empty entity then leads to the same failure as an unknown
    // GUID.
    const Ptr<Game::Entity> entity = EntityManager::HasInstance()
                                         ? EntityManager::Instance()->GetEntityByAttr(Attr::Attribute(Attr::Guid, guid), false)
                                         : Ptr<Game::Entity>();
    if (!entity.IsValid() || !W2DInputManager::HasInstance()) {
        Fail(where + "no entity " + command.text + " to click");
        return false;
    }
    // The click goes to whatever entity is set as pressed. It is cleared right after, so that no
    // press is left over for the frames that follow.
    W2DInputManager::Instance()->SetPressedEntity(entity);
    W2DInputManager::Instance()->SendClick();
    W2DInputManager::Instance()->SetPressedEntity(nullptr);
    return true;
}

// Lets a caller supply the time that WaitUntil measures its wall allowance with; an empty function
// goes back to the system's clock.
void PlaythroughRunner::SetWallClock(std::function<int64_t()> nanoseconds) {
    _wallClock = std::move(nanoseconds);
}

// Called once a frame for the same command, with _untilStart and _untilStartWall keeping the start
// between calls. It gives up only when both the frames and the wall time are used up. False means
// either still waiting or failed; in the second case Fail has ended the run.
bool PlaythroughRunner::WaitUntil(bool reached, int frames,
                                  const std::function<std::string(const std::string& waited)>& failure) {
    // -1 means that no wait is going on. It is restored on success and on failure, so the next
    // "until" measures from its own first frame.
    if (reached) {
        _untilStart = -1;
        return true;
    }
    // Real time, whatever counter is set: the performance counter is the
    // stepped frame clock while a run drives it, and frames that run faster
    // than real time would spend the allowance before the threads a load
    // screen waits on had their time.
    const int64_t now = _wallClock ? _wallClock() : Platform::Clock::SystemNanoseconds();
    if (_untilStart < 0) {
        _untilStart = _frame;
        _untilStartWall = now;
    }
    // Started in frame 100 with 60 frames, the wait returns here up to frame 159; from frame 160
    // on the wall time decides.
    if (_frame - _untilStart < frames) {
        return false;
    }
    // Game time still steps 1/60 s a frame; the wall time only keeps the wait
    // from ending while other threads were held back.
    const int64_t allowedWall = std::max<int64_t>(kMinUntilWallSeconds, (frames + 59) / 60) * 1000000000;
    const int64_t waitedWall = now - _untilStartWall;
    if (waitedWall >= allowedWall) {
        _untilStart = -1;
        Fail(failure(std::to_string(frames) + " frames and " + std::to_string(waitedWall / 1000000000) + " s"));
        return false;
    }
    // Tested for equality so that the note is printed once. _commands[_next] is still the waiting
    // command, because OnFrame moves on only after true.
    if (_frame - _untilStart == frames) {
        // Worth knowing when a run was slow: the frames alone would have failed it.
        std::fprintf(stderr, "playthrough: %s:%d: %d frames passed in %lld ms; waiting on, up to %lld s of wall time\n",
                     _scriptName.c_str(), _commands[_next].line, frames, static_cast<long long>(waitedWall / 1000000),
                     static_cast<long long>(allowedWall / 1000000000));
    }
    // Frames the wall time added: they do not count towards the run's limit.
    _wallFrames++;
    return false;
}

// Runs the waits and the commands on the game world. The two waits that need no world come first,
// so "until console" and "until exit" also work while BaseGameFeatureUnit does not exist.
bool PlaythroughRunner::RunWorldCommand(const Command& command) {
    const std::string where = _scriptName + ":" + std::to_string(command.line) + ": ";
    if (command.kind == Command::Kind::UntilExit) {
        // Reached only through OnProgramLeaving; here the frames run out.
        return WaitUntil(false, command.frames, [&](const std::string& waited) {
            return where + "the program did not leave in " + waited;
        });
    }
    if (command.kind == Command::Kind::UntilConsole) {
        // What another thread prints (a sound loaded on the audio thread)
        // comes after frames no script can count on.
        return WaitUntil(_recorder->Contains(command.text), command.frames, [&](const std::string& waited) {
            const std::string found = _recorder->LastLine();
            return where + "console '" + command.text + "' not printed in " + waited + "; the last line is " +
                   (found.empty() ? std::string("nothing") : "'" + found + "'");
        });
    }
    BaseGameFeatureUnit* unit = BaseGameFeatureUnit::Instance();
    if (unit == nullptr) {
        Fail(where + "there is no game world");
        return false;
    }
    if (command.kind == Command::Kind::SwitchLevel) {
        // This only asks for the change; a script follows it with "until level" to wait for the
        // arrival.
        unit->SetNextLevel(command.text.c_str());
        return true;
    }
    if (command.kind == Command::Kind::UntilLevel) {
        // The hook is a function that may not have been set, so it is tested before the call;
        // without it no load screen is assumed.
        const Game::InterfaceSeams& seams = Game::Interface();
        const bool loadScreenUp = seams.isLoadScreenActive && seams.isLoadScreenActive();
        const Util::String current = unit->GetCurrentLevel();
        // The name alone is not enough: right after "switch level" the old level is still current,
        // and when the wanted level is the same one, only the pending next level shows that the
        // switch is not over.
        return WaitUntil(current == command.text.c_str() && unit->GetNextLevel().IsEmpty() && !loadScreenUp,
                         command.frames, [&](const std::string& waited) {
                             return where + "level '" + command.text + "' not reached in " + waited +
                                    "; the level is '" + current.AsCharPtr() + "'" +
                                    (loadScreenUp ? " behind a load screen" : "");
                         });
    }
    if (command.kind == Command::Kind::UntilTrigger) {
        // A sequence's length in frames depends on when its level started;
        // waiting for its end keeps scripts free of frame counts.
        const size_t blank = command.text.find(' ');
        const std::string name = command.text.substr(0, blank);
        const std::string wanted = command.text.substr(blank + 1);
        TriggersManager* triggers = TriggersManager::Instance();
        const std::string found = PlaythroughRunnerTriggerState(triggers, name);
        return WaitUntil(found == wanted, command.frames, [&](const std::string& waited) {
            return where + "trigger '" + name + "' not " + wanted + " in " + waited + "; it is " + found;
        });
    }
    const Attr::AttributeDefinition* definition = Attr::AttributeDefinition::FindByName(command.text.c_str());
    GlobalAttrsManager* globals = GlobalAttrsManager::Instance();
    // Made from the definition that ParseWorldCommand has already found by this name.
    const Attr::AttrId attrId(*definition);
    std::string found = "nothing";
    if (globals != nullptr && globals->attributes.HasAttr(attrId)) {
        found = globals->attributes.GetAttr(attrId).ValueAsString().AsCharPtr();
        if (found == command.value) {
            return true;
        }
        // Quoted so that a global holding the word nothing can be told from one that is absent.
        found = "'" + found + "'";
    } else if (command.value.empty()) {
        // Readers take an absent global as empty.
        return true;
    }
    Fail(where + "expected global " + command.text + " '" + command.value + "', found " + found);
    return false;
}

// Takes lines of exactly one key and one value. Values are checked against the words that
// RunInterfaceCommand can produce, so a misspelt one fails at loading and not as a mismatch.
bool PlaythroughRunner::ParseInterfaceCommand(const std::string& command, const std::string& rest, Command& parsed) {
    std::istringstream words(rest);
    std::string what;
    std::string key;
    std::string value;
    std::string extra;
    words >> what >> key >> value >> extra;
    if (command != "expect" || what != "interface" || value.empty() || !extra.empty()) {
        return false;
    }
    parsed.kind = Command::Kind::ExpectInterface;
    parsed.text = key;
    parsed.value = value;
    // The number is not used; the call serves to learn whether the name is a known interface.
    int32_t type = 0;
    if (key == "current") {
        return InterfaceManagerBase::FindInterfaceType(value.c_str(), type);
    }
    if (key == "time") {
        return value == "running" || value == "stopped";
    }
    return (key == "escape" || key == "options" || key == "cheats" || key == "pause") && (value == "on" || value == "off");
}

// Each key turns one state of the manager into the script's word, and a single comparison at the
// end reports them alike. A new key has to be added to the parser as well, or it would fall into
// the time branch.
bool PlaythroughRunner::RunInterfaceCommand(const Command& command) {
    const std::string where = _scriptName + ":" + std::to_string(command.line) + ": ";
    InterfaceManager* manager = InterfaceManager::Instance();
    if (manager == nullptr) {
        Fail(where + "there is no interface manager");
        return false;
    }
    auto onOff = [](bool on) { return std::string(on ? "on" : "off"); };
    std::string found;
    if (command.text == "current") {
        found = InterfaceManagerBase::GetInterfaceName(manager->GetCurrentInterface()).AsCharPtr();
    } else if (command.text == "escape") {
        found = onOff(manager->IsEscapeShown());
    } else if (command.text == "options") {
        found = onOff(manager->IsOptionsShown());
    } else if (command.text == "cheats") {
        found = onOff(manager->IsCheatMode());
    } else if (command.text == "pause") {
        found = onOff(manager->IsPauseShown());
    } else {
        const GameTimeSource* time = GameTimeSource::Instance();
        // Without a time source the time counts as running.
        found = time != nullptr && time->IsPaused() ? "stopped" : "running";
    }
    if (found != command.value) {
        Fail(where + "expected interface " + command.text + " '" + command.value + "', found '" + found + "'");
        return false;
    }
    return true;
}

// Reads the lines that act as mouse, keyboard or focus, and the shots. "type" is taken first
// because its text keeps its inner blanks, while the others are split into words.
bool PlaythroughRunner::ParseInputCommand(const std::string& command, const std::string& rest, Command& parsed) {
    if (command == "type") {
        parsed.kind = Command::Kind::Type;
        parsed.text = rest;
        return !rest.empty() && PlaythroughRunnerIsUtf8(rest);
    }
    std::istringstream words(rest);
    std::vector<std::string> args;
    for (std::string word; words >> word;) {
        args.push_back(word);
    }
    if (command == "key" || command == "shot") {
        if (args.size() != 1) {
            return false;
        }
        parsed.text = args[0];
        if (command == "shot") {
            parsed.kind = Command::Kind::Shot;
            return PlaythroughRunnerIsShotName(args[0]);
        }
        parsed.kind = Command::Kind::Key;
        // The result is thrown away: the combination is read here to refuse an unknown key at
        // loading, and RunInputCommand reads it again from the text.
        std::vector<uint16_t> modifiers;
        uint16_t key = 0;
        return PlaythroughRunnerKeyCombination(args[0], modifiers, key);
    }
    if (command == "focus") {
        // "focus lost" or "focus gained": the window's input focus.
        parsed.kind = Command::Kind::Focus;
        parsed.text = args.size() == 1 ? args[0] : std::string();
        return parsed.text == "lost" || parsed.text == "gained";
    }
    size_t count = 0;
    if (command == "move") {
        parsed.kind = Command::Kind::Move;
        count = 2;
    } else if (command == "click") {  // "click entity GUID" is read before this
        parsed.kind = Command::Kind::Click;
        count = 2;
    } else if (command == "tap") {
        parsed.kind = Command::Kind::Tap;
        count = 2;
    } else if (command == "drag") {
        parsed.kind = Command::Kind::Drag;
        count = 4;
    } else {
        return false;
    }
    // Counts must match exactly: two numbers for a point, four for a drag's start and end.
    if (args.size() != count) {
        return false;
    }
    for (size_t i = 0; i < count; i++) {
        if (!PlaythroughRunnerParseCoordinate(args[i], parsed.position[i])) {
            return false;
        }
        // A press lands on the screen; only a move may leave the window.
        if (parsed.kind != Command::Kind::Move) {
            // Even places hold x and odd ones y, so "click 2000 -5" becomes a click at 1023, 0.
            parsed.position[i] = std::clamp(parsed.position[i], 0.0f, i % 2 == 0 ? 1023.0f : 767.0f);
        }
    }
    return true;
}

// Script points are given on a 1024 x 768 screen and have to be scaled to the picture in the
// window, past its borders. Without a display device the point comes back unchanged.
PlaythroughRunner::ShownPoint PlaythroughRunner::ToShownPicture(float x, float y) {
    ShownPoint shown;
    shown.x = x;
    shown.y = y;
    if (!CoreGraphics::DisplayDevice::HasInstance()) {
        return shown;
    }
    const Base::DisplayDeviceBase::PictureFit fit = CoreGraphics::DisplayDevice::Instance()->GetShownFit();
    // With a picture 1366 wide and borders of 171, x = 512 gives 512 * 1024 / 1024 + 171 = 683,
    // the middle of the picture.
    shown.x = x * (fit.width - 2.0f * fit.borderX) / 1024.0f + fit.borderX;
    shown.y = y * (fit.height - 2.0f * fit.borderY) / 768.0f + fit.borderY;
    shown.pictureWidth = fit.width;
    shown.pictureHeight = fit.height;
    return shown;
}

// Called in every frame until it returns true, with _inputStep counting the frames of the current
// command. Spreading a press and its release over frames lets the game see the button held. False
// means more steps are to come, or that Fail has ended the run.
bool PlaythroughRunner::RunInputCommand(const Command& command) {
    namespace Gfx = Platform::Gfx;
    using Feeder = Gfx::SdlInputFeeder;
    const std::string where = _scriptName + ":" + std::to_string(command.line) + ": ";
    if (command.kind == Command::Kind::Shot) {
        return SaveShot(command);
    }
    if (!CoreGraphics::DisplayDevice::HasInstance() ||
        CoreGraphics::DisplayDevice::Instance()->GetWindowHandle() == nullptr) {
        Fail(where + "there is no window to take input");
        return false;
    }
    const Gfx::WindowHandle window = CoreGraphics::DisplayDevice::Instance()->GetWindowHandle();
    // The pointer lands in the client area, which is the picture shown.
    auto clientX = [](float x) { return static_cast<int32_t>(std::lround(ToShownPicture(x, 0.0f).x)); };
    auto clientY = [](float y) { return static_cast<int32_t>(std::lround(ToShownPicture(0.0f, y).y)); };
    // Taken and counted up in one go; each way out below that ends the command must set it back to
    // 0, or the next command would start in its middle.
    const int step = _inputStep++;
    bool pushed = true;
    bool done = false;
    const float* p = command.position;
    switch (command.kind) {
        case Command::Kind::Move: {
            // A point off the game screen takes the pointer out of the window;
            // the next one on it brings it back in before it moves.
            const bool outside = p[0] < 0.0f || p[1] < 0.0f || p[0] >= 1024.0f || p[1] >= 768.0f;
            // _pointerOutside keeps two moves off the screen from sending two leave events. A move
            // is over in its own frame, so the next script line runs right after it.
            if (outside) {
                pushed = _pointerOutside || Feeder::CrossWindowEdge(window, false);
            } else {
                pushed = (!_pointerOutside || Feeder::CrossWindowEdge(window, true)) &&
                         Feeder::MoveMouse(window, clientX(p[0]), clientY(p[1]));
            }
            _pointerOutside = outside;
            done = true;
            break;
        }
        case Command::Kind::Click:
            // Press, a frame, release, a frame.
            if (step == 0) {
                pushed = Feeder::MoveMouse(window, clientX(p[0]), clientY(p[1])) &&
                         Feeder::Button(window, 0, true, clientX(p[0]), clientY(p[1]));
            } else if (step == 1) {
                pushed = Feeder::Button(window, 0, false, clientX(p[0]), clientY(p[1]));
            }
            // Step 0 presses, step 1 releases, and step 2 sends nothing but gives the game a frame
            // to react before the next command.
            done = step >= 2;
            break;
        case Command::Kind::Tap:
            // Press and release in one pump, as a touchpad gives them; a frame
            // for the press, a frame for the release.
            if (step == 0) {
                pushed = Feeder::MoveMouse(window, clientX(p[0]), clientY(p[1])) &&
                         Feeder::Button(window, 0, true, clientX(p[0]), clientY(p[1])) &&
                         Feeder::Button(window, 0, false, clientX(p[0]), clientY(p[1]));
            }
            done = step >= 2;
            break;
        case Command::Kind::Drag: {
            if (step == 0) {
                pushed = Feeder::MoveMouse(window, clientX(p[0]), clientY(p[1])) &&
                         Feeder::Button(window, 0, true, clientX(p[0]), clientY(p[1]));
            } else if (step <= kDragMoveFrames) {
                // Goes from 1 / kDragMoveFrames up to exactly 1, so the last move lands on the end
                // point before the button is released there in the following step.
                const float t = static_cast<float>(step) / kDragMoveFrames;
                pushed = Feeder::MoveMouse(window, clientX(p[0] + (p[2] - p[0]) * t), clientY(p[1] + (p[3] - p[1]) * t));
            } else if (step == kDragMoveFrames + 1) {
                pushed = Feeder::Button(window, 0, false, clientX(p[2]), clientY(p[3]));
            }
            done = step >= kDragMoveFrames + 2;
            break;
        }
        case Command::Kind::Key: {
            // The modifiers go down before the key and up before it too, in
            // the order a keyboard sends a quick Alt+Return.
            std::vector<uint16_t> modifiers;
            uint16_t virtualKey = 0;
            PlaythroughRunnerKeyCombination(command.text, modifiers, virtualKey);
            // Step 0 sends every key down and step 1 sends them up in the same order. A refused
            // key stops the rest of that step through the &&.
            if (step < 2) {
                for (const uint16_t modifier : modifiers) {
                    pushed = pushed && Feeder::Key(window, modifier, step == 0);
                }
                pushed = pushed && Feeder::Key(window, virtualKey, step == 0);
            }
            done = step >= 2;
            break;
        }
        case Command::Kind::Focus:
            pushed = Feeder::Focus(window, command.text == "gained");
            done = true;
            break;
        case Command::Kind::Type: {
            // A character a frame.
            const std::vector<std::string> characters = PlaythroughRunnerCharacters(command.text);
            // "abc" is typed in steps 0 to 2, and step 3 ends the command without sending
            // anything, which leaves a frame for the last character.
            if (static_cast<size_t>(step) < characters.size()) {
                pushed = Feeder::Text(window, characters[step]);
            }
            done = static_cast<size_t>(step) >= characters.size();
            break;
        }
        default:
            done = true;
            break;
    }
    if (!pushed) {
        _inputStep = 0;
        Fail(where + "the window takes no input");
        return false;
    }
    // Now OnFrame moves on to the next command within this same frame.
    if (done) {
        _inputStep = 0;
    }
    return done;
}

namespace {

// The render device's back buffer and its description, if there is one.
bool PlaythroughBackBuffer(Platform::Gfx::Ref<Platform::Gfx::Surface>& backBuffer, Platform::Gfx::SurfaceDesc& desc) {
    namespace Gfx = Platform::Gfx;
    Gfx::Device* device = Direct3D9::D3D9RenderDevice::HasInstance()
                              ? Direct3D9::D3D9RenderDevice::Instance()->GetDirect3DDevice()
                              : nullptr;
    // The tests build on one another: a device, a buffer obtained from it, and a description read
    // from that buffer. On false neither out parameter may be used.
    return device != nullptr &&
           Gfx::Succeeded(device->GetBackBuffer(0, 0, Gfx::BackBufferType::Mono, backBuffer.Out())) &&
           backBuffer.Get() != nullptr && Gfx::Succeeded(backBuffer->GetDesc(desc));
}

} // namespace

// Copies the back buffer and hands the pixels to the shot writer. True means the copy was made,
// not that the file is on disk: a failed write turns up later through CheckShots or FinishShots.
bool PlaythroughRunner::SaveShot(const Command& command) {
    namespace Gfx = Platform::Gfx;
    const std::string where = _scriptName + ":" + std::to_string(command.line) + ": ";
    Gfx::Ref<Gfx::Surface> backBuffer;
    Gfx::SurfaceDesc desc;
    Gfx::LockedRect locked;
    if (!PlaythroughBackBuffer(backBuffer, desc) ||
        Gfx::Failed(backBuffer->LockRect(locked, nullptr, Gfx::LockFlags::ReadOnly))) {
        Fail(where + "cannot read the back buffer for shot '" + command.text + "'");
        return false;
    }
    if (!_shotWriter) {
        _shotWriter = std::make_unique<ShotWriter>();
    }
    // Four bytes a pixel, widened to size_t before multiplying so that the product is not formed
    // in 32 bits.
    std::vector<uint8_t> pixels = _shotWriter->TakeBuffer(static_cast<size_t>(desc.width) * desc.height * 4);
    // Copied row by row because the locked rows lie pitch bytes apart, which may be more than
    // width * 4; the picture itself is packed without gaps.
    for (uint32_t row = 0; row < desc.height; row++) {
        const uint8_t* source = static_cast<const uint8_t*>(locked.bits) + static_cast<size_t>(row) * locked.pitch;
        std::copy(source, source + static_cast<size_t>(desc.width) * 4, pixels.begin() + static_cast<size_t>(row) * desc.width * 4);
    }
    // The writer works on the copy, so the buffer is given back before anything touches the disk.
    backBuffer->UnlockRect();
    std::error_code ignored;
    const std::string folder = _shotsFolder.empty() ? std::string(kDefaultShotsFolder) : _shotsFolder;
    // Made again here, since a script can be loaded without going through Configure and its folder
    // check.
    std::filesystem::create_directories(folder, ignored);
    const std::string path = (std::filesystem::path(folder) / (command.text + ".png")).string();
    // The script line goes along with the picture because a failure is reported after the command
    // is over, when _next already points elsewhere.
    _shotWriter->Write(path, _scriptName + ":" + std::to_string(command.line), std::move(pixels), desc.width,
                       desc.height);
    Core::Printf("PlaythroughRunner: shot '%s'\n", path.c_str());
    return true;
}

void PlaythroughRunner::PrepareShots() {
    namespace Gfx = Platform::Gfx;
    Gfx::Ref<Gfx::Surface> backBuffer;
    Gfx::SurfaceDesc desc;
    Gfx::LockedRect locked;
    if (!PlaythroughBackBuffer(backBuffer, desc)) {
        return;  // the shot itself reports it
    }
    // Set once a back buffer was found. Until then OnFrame calls this again in each frame.
    _shotsPrepared = true;
    // A full-screen back buffer has the monitor's size.
    const size_t sizeBytes = static_cast<size_t>(desc.width) * desc.height * 4;
    if (sizeBytes != kWindowedShotBytes) {
        _shotWriter->Reserve(sizeBytes);
    }
    // The back buffer keeps the memory of its first read for the next ones.
    if (Gfx::Succeeded(backBuffer->LockRect(locked, nullptr, Gfx::LockFlags::ReadOnly))) {
        backBuffer->UnlockRect();
    }
}

// Does nothing for a run without shots. Finish and Detach both come through here, so each way of
// ending reports the failures.
void PlaythroughRunner::FinishShots() {
    if (_shotWriter) {
        ReportShotFailures(_shotWriter->Finish());
    }
}

// Asked in every frame so that a picture that could not be written ends the run early. False tells
// OnFrame that the run is over.
bool PlaythroughRunner::CheckShots() {
    if (!_shotWriter) {
        return true;
    }
    const std::vector<ShotWriter::Failure> failed = _shotWriter->TakeFailures();
    if (failed.empty()) {
        return true;
    }
    // The report has set the exit code and printed a line for each shot, so Finish is enough here;
    // Fail would add another message.
    ReportShotFailures(failed);
    Finish();
    return false;
}

void PlaythroughRunner::ReportShotFailures(const std::vector<ShotWriter::Failure>& failures) {
    for (const ShotWriter::Failure& failure : failures) {
        std::fprintf(stderr, "playthrough failed: %s: cannot write shot '%s' (%s)\n", failure.origin.c_str(),
                     failure.path.c_str(), failure.reason.c_str());
        _app->SetExitCode(kExitFailed);
    }
}

// The frame callback of a run without a script or a limit: it measures and leaves the clock, the
// pacing and the commands alone. The frame number stands still once the app is in "Exit".
void PlaythroughRunner::TimePlayersFrame() {
    MarkFrameTime();
    if (_app->GetCurrentState() != "Exit") {
        _frame++;
    }
}

// Called from Detach for both kinds of run. A failed write is reported but does not change the
// exit code.
void PlaythroughRunner::WriteFrameTimes() {
    if (!_frameTimes.IsOpen()) {
        return;
    }
    if (!_frameTimes.Write()) {
        std::fprintf(stderr, "playthrough: cannot write the frame times\n");
    } else {
        std::fprintf(stderr, "playthrough: %s\n", _frameTimes.Summary().c_str());
    }
}

// Records the frame under its number and level, along with a flag for frames that belong to
// loading, so that these can be told from frames of play.
void PlaythroughRunner::MarkFrameTime() {
    if (!_frameTimes.IsOpen()) {
        return;
    }
    // Both managers may be missing in the first frames or while the game shuts down, so each is
    // asked for before it is used.
    const bool loadScreen = InterfaceManagerBase::HasInstance() && InterfaceManagerBase::Instance()->IsLoadScreenActive();
    const bool switching = BaseGameFeatureUnit::HasInstance() && !BaseGameFeatureUnit::Instance()->GetNextLevel().IsEmpty();
    _frameTimes.Mark(_frame, BaseGameFeatureUnit::GetCurrentLevel().AsCharPtr(), loadScreen || switching);
}

// Decides whether a program that left by itself did so at the right moment. It passes when the
// script is at "until exit" with nothing after it, or has no lines left. Sets _finished itself and
// asks for no "Exit", since the app is already leaving.
void PlaythroughRunner::OnProgramLeaving() {
    _finished = true;
    // The wait is fulfilled by the leaving itself. Lines after it can no longer run and are
    // reported below.
    if (_next < _commands.size() && _commands[_next].kind == Command::Kind::UntilExit) {
        _next++;
    }
    if (_next < _commands.size()) {
        // Lines left unplayed would pass unseen.
        const std::string message = _scriptName + ":" + std::to_string(_commands[_next].line) +
                                    ": the program left before this line";
        std::fprintf(stderr, "playthrough failed: %s\n", message.c_str());
        _app->SetExitCode(kExitFailed);
        return;
    }
    if (!_commands.empty()) {
        std::fprintf(stderr, "playthrough: done after %d frames, the program left by itself\n", _frame);
    }
}

// The exit code is set before Finish asks for the end. Callers have to return right after this, as
// the run is over but the method they are in is not.
void PlaythroughRunner::Fail(const std::string& message) {
    Core::Printf("PlaythroughRunner: %s\n", message.c_str());
    std::fprintf(stderr, "playthrough failed: %s\n", message.c_str());
    _app->SetExitCode(kExitFailed);
    Finish();
}

// Ends the run for success and failure alike; what tells them apart is the exit code that Fail or
// ReportShotFailures has set. _finished goes first so that no further command is played while the
// app moves to "Exit".
void PlaythroughRunner::Finish() {
    _finished = true;
    FinishShots();
    Core::Printf("PlaythroughRunner: done after %d frames\n", _frame);
    _app->RequestState("Exit");
}

// Reads the lines about progress, and with them the actions "fix time" and "start" or "finish
// minigame". All become ExpectProgress, and RunProgressCommand tells them apart by the first word
// of text.
bool PlaythroughRunner::ParseProgressCommand(const std::string& command, const std::string& rest, Command& parsed) {
    std::istringstream words(rest);
    std::string what;
    std::string name;
    std::string value;
    std::string extra;
    words >> what >> name >> value >> extra;
    if (command == "fix" && what == "time" && !name.empty() && value.empty()) {
        // The seconds the shuffling mini-games seed the random numbers with.
        parsed.kind = Command::Kind::ExpectProgress;
        parsed.text = "fixtime " + name;
        // Twelve digits at most, so the stoll at run time cannot overflow.
        return name.size() <= 12 && name.find_first_not_of("0123456789") == std::string::npos;
    }
    if ((command == "start" || command == "finish") && what == "minigame" && !name.empty() && value.empty()) {
        // Run on the progress road: the manager starts or finishes it as a script action does.
        parsed.kind = Command::Kind::ExpectProgress;
        // The two words are joined: "start minigame Clock" is stored as "startminigame Clock",
        // which keeps the action apart from the check "minigame Clock".
        parsed.text = command + "minigame " + name;
        return true;
    }
    if (command != "expect" || name.empty() || !extra.empty()) {
        return false;
    }
    parsed.kind = Command::Kind::ExpectProgress;
    parsed.text = what + " " + name;
    parsed.value = value;
    if (what == "inventory") {
        return value.empty() && Util::Guid::FromStringStatic(name.c_str()).IsValid();
    }
    if (what == "entercount") {
        int count = 0;
        // The count parser takes no sign, so -1 is allowed as a word of its own.
        return !value.empty() && (PlaythroughRunnerParseCount(value, count) || value == "-1");
    }
    if (what == "punished") {
        return value.empty() && (name == "on" || name == "off");
    }
    if (what == "message") {
        return value.empty();
    }
    if (what == "counter") {
        int count = 0;
        return !value.empty() && PlaythroughRunnerParseCount(value, count);
    }
    if (what == "task" || what == "minigame") {
        return value == "notstarted" || value == "running" || value == "completed";
    }
    return false;
}

// Splits text at its first blank into what to look at and its name. Branches that can decide alone
// return at once; the others leave the state as text in found, which the end compares with the
// value. "nothing" stays there when the manager or the object is missing, and matches none of the
// values the parser lets through.
bool PlaythroughRunner::RunProgressCommand(const Command& command) {
    const std::string where = _scriptName + ":" + std::to_string(command.line) + ": ";
    const size_t blank = command.text.find(' ');
    const std::string what = command.text.substr(0, blank);
    const std::string name = command.text.substr(blank + 1);
    std::string found = "nothing";
    if (what == "fixtime") {
        PlaythroughRunnerFixedSeconds() = std::stoll(name);
        Platform::RuntimeRandom::SetSecondsSource([]() { return PlaythroughRunnerFixedSeconds(); });
        return true;
    }
    if (what == "punished") {
        // Without a levels manager the answer is off, so "expect punished off" holds then.
        const bool on = LevelsManager::HasInstance() && LevelsManager::Instance()->IsPunishing();
        if ((name == "on") == on) {
            return true;
        }
        Fail(where + "expected punished " + name + ", found " + (on ? "on" : "off"));
        return false;
    }
    if (what == "message") {
        // The shown message's window type, only when its window is on screen.
        found = "none";
        if (MessageManagerBase::HasInstance() && MessageManagerBase::Instance()->GetCurrentTextId().IsValid()) {
            const MessageManagerBase* messages = MessageManagerBase::Instance();
            const Ptr<BaseTextWindow> window = messages->GetWindow(messages->GetCurrentType());
            found = messages->GetCurrentType().AsCharPtr();
            // The added words make the comparison fail for a message whose window is missing or
            // closed, and tell the reader why.
            if (!window.IsValid() || !window->IsShown()) {
                found += " (not on screen)";
            }
        }
        if (found == name) {
            return true;
        }
        Fail(where + "expected message " + name + ", found " + found);
        return false;
    }
    if (what == "entercount") {
        if (LevelsManager::HasInstance()) {
            found = std::to_string(LevelsManager::Instance()->GetEnterCount(name.c_str()));
        }
    } else if (what == "inventory") {
        if (InventoryManager::HasInstance() &&
            InventoryManager::Instance()->HasItem(Util::Guid::FromStringStatic(name.c_str()))) {
            return true;
        }
        Fail(where + "expected item " + name + " in the inventory");
        return false;
    } else if (what == "startminigame" || what == "finishminigame" || what == "minigame") {
        const Ptr<MiniGame> game = MiniGamesManagerBase::HasInstance()
                                       ? MiniGamesManagerBase::Instance()->GetMiniGameByName(name.c_str())
                                       : Ptr<MiniGame>();
        // Starting, finishing and checking share this lookup, so a misspelt name fails in all
        // three cases and the manager's existence is settled for the calls below.
        if (!game.IsValid()) {
            Fail(where + "no mini-game '" + name + "'");
            return false;
        }
        if (what == "startminigame") {
            MiniGamesManagerBase::Instance()->StartMiniGame(name.c_str());
            return true;
        }
        if (what == "finishminigame") {
            MiniGamesManagerBase::Instance()->FinishMiniGame(name.c_str());
            return true;
        }
        found = MiniGame::StateToString(game->GetState()).AsCharPtr();
    } else if (what == "counter") {
        const Ptr<Counter> counter =
            CounterManager::HasInstance() ? CounterManager::Instance()->FindCounterByName(name.c_str()) : Ptr<Counter>();
        if (counter.IsValid()) {
            found = std::to_string(counter->GetValue());
        }
    } else {
        // "task" is the one word left here after the parser's checks; an unknown task leaves found
        // at "nothing".
        const Ptr<Script::GameTask> task =
            TasksManager::HasInstance() ? TasksManager::Instance()->FindTaskByName(name.c_str()) : Ptr<Script::GameTask>();
        if (task.IsValid()) {
            found = Script::GameTask::StateToString(task->GetState());
        }
    }
    // Numbers and states are compared as text, in the spelling that to_string and the
    // StateToString functions give.
    if (found == command.value) {
        return true;
    }
    Fail(where + "expected " + what + " '" + name + "' " + command.value + ", found " + found);
    return false;
}

} // namespace App
