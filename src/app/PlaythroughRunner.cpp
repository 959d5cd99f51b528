#include "app/PlaythroughRunner.h"

#include "app/GameApplication.h"
#include "foundation/console/Console.h"
#include "foundation/console/ConsoleHandler.h"
#include "foundation/core/Debug.h"
#include "platform/Clock.h"

#include <atomic>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace App {

namespace {

// The stepped frame clock: the runner sets the frame, the clock reads it.
std::atomic<int64_t> playthroughRunnerClockFrame{0};

int64_t PlaythroughRunnerClock() {
    // One frame is exactly 1/60 s, without drift over a long run.
    return playthroughRunnerClockFrame.load(std::memory_order_relaxed) * Platform::Clock::PerformanceFrequency() / 60;
}

bool PlaythroughRunnerParseCount(const std::string& text, int& out) {
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    out = std::stoi(text);
    return true;
}

} // namespace

// Keeps every line the console prints, so expectations can look for them.
class PlaythroughRunner::ConsoleRecorder : public IO::ConsoleHandler {
public:
    void Print(const Util::String& text) override { Note(text); }
    void Warning(const Util::String& text) override { Note(text); }
    void Confirm(const Util::String& text) override { Note(text); }
    void DebugOut(const Util::String& text) override { Note(text); }

    bool Contains(const std::string& text) const { return _text.find(text) != std::string::npos; }
    std::string LastLine() const {
        std::string text = _text;
        while (!text.empty() && text.back() == '\n') {
            text.pop_back();
        }
        const size_t start = text.rfind('\n');
        return start == std::string::npos ? text : text.substr(start + 1);
    }

private:
    void Note(const Util::String& text) { _text.append(text.AsCharPtr(), text.Length()); }

    std::string _text;
};

PlaythroughRunner::PlaythroughRunner() = default;

PlaythroughRunner::~PlaythroughRunner() {
    Detach();
}

bool PlaythroughRunner::Configure(const Util::CommandLineArgs& args, bool hasWindow, Util::String& error) {
    if (args.HasArg("-frames")) {
        const int index = args.FindArg("-frames");
        int frames = 0;
        if (index + 1 >= args.GetNumArgs() ||
            !PlaythroughRunnerParseCount(args.GetArg(index + 1).AsCharPtr(), frames) || frames < 1) {
            error = "-frames needs a frame count from 1 up";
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
    if (!_isActive && (!hasWindow || args.HasArg("-headless"))) {
        _frameLimit = kDefaultFrames;
        _isDefaultLimit = true;
        _isActive = true;
    }
    return true;
}

bool PlaythroughRunner::LoadScript(const std::string& name, const std::string& text, Util::String& error) {
    _scriptName = name;
    _commands.clear();
    if (_isDefaultLimit) {
        // A script ends the run itself.
        _frameLimit = 0;
        _isDefaultLimit = false;
    }
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        lineNumber++;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') {
            continue;
        }
        std::istringstream words(line.substr(first));
        std::string command;
        words >> command;
        std::string rest;
        std::getline(words >> std::ws, rest);
        while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) {
            rest.pop_back();
        }
        Command parsed{Command::Kind::Wait, lineNumber, 0, std::string()};
        if (command == "wait" && PlaythroughRunnerParseCount(rest, parsed.frames)) {
            parsed.kind = Command::Kind::Wait;
        } else if (command == "expect" && rest.rfind("console ", 0) == 0 && rest.size() > 8) {
            parsed.kind = Command::Kind::ExpectConsole;
            parsed.text = rest.substr(8);
        } else {
            error.Format("%s:%d: cannot read '%s'", name.c_str(), lineNumber, line.c_str());
            return false;
        }
        _commands.push_back(parsed);
    }
    _isActive = true;
    return true;
}

void PlaythroughRunner::Attach(GameApplication* app) {
    if (!_isActive) {
        return;
    }
    _app = app;
    _frame = 0;
    _next = 0;
    _resumeFrame = 0;
    _finished = false;
    playthroughRunnerClockFrame.store(0, std::memory_order_relaxed);
    Platform::Clock::SetCounter(&PlaythroughRunnerClock);
    _recorder = new ConsoleRecorder();
    _app->AddConsoleHandler(_recorder.Cast<IO::ConsoleHandler>());
    _app->SetFrameCallback([this] { OnFrame(); });
}

void PlaythroughRunner::Detach() {
    if (_app == nullptr) {
        return;
    }
    _app->SetFrameCallback(nullptr);
    _recorder = nullptr;
    Platform::Clock::SetCounter(nullptr);
    _app = nullptr;
}

void PlaythroughRunner::OnFrame() {
    if (_finished) {
        return;
    }
    _frame++;
    playthroughRunnerClockFrame.store(_frame, std::memory_order_relaxed);
    if (_frame > kMaxFrames) {
        Fail("over " + std::to_string(kMaxFrames) + " frames");
        return;
    }
    if (_frameLimit > 0 && _frame >= _frameLimit) {
        Finish();
        return;
    }
    if (_commands.empty() || _frame < _resumeFrame) {
        return;
    }
    while (_next < _commands.size()) {
        const Command& command = _commands[_next++];
        if (command.kind == Command::Kind::Wait) {
            _resumeFrame = _frame + command.frames;
            if (command.frames > 0) {
                return;
            }
        } else if (!_recorder->Contains(command.text)) {
            const std::string found = _recorder->LastLine();
            Fail(_scriptName + ":" + std::to_string(command.line) + ": expected console '" + command.text +
                 "', found " + (found.empty() ? std::string("nothing") : "'" + found + "'"));
            return;
        }
    }
    Finish();
}

void PlaythroughRunner::Fail(const std::string& message) {
    Core::Printf("PlaythroughRunner: %s\n", message.c_str());
    std::fprintf(stderr, "playthrough failed: %s\n", message.c_str());
    _app->SetExitCode(kExitFailed);
    Finish();
}

void PlaythroughRunner::Finish() {
    _finished = true;
    Core::Printf("PlaythroughRunner: done after %d frames\n", _frame);
    _app->RequestState("Exit");
}

} // namespace App
