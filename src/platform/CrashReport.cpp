/*
 * Writes a text report when the process takes one of the caught signals or ends in a fatal error.
 * Install works out the program path and the data folder ahead of time and keeps the former signal
 * actions; the handler later reads them, writes the report and hands the signal on. The fatal
 * error path uses the same steps: create the file, write the header, add the backtrace, close it
 * and tell the user where it is. Lines and file names are put together in fixed buffers that
 * record when something was cut.
 */
#include "platform/CrashReport.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include "platform/Program.h"

// Everything reached from the signal handler keeps to fixed buffers and
// async-signal-safe calls: the heap may be what broke.

namespace Platform {

namespace {

// The position of a signal here is also its index in previousActions.
constexpr int kCaughtSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};
constexpr int kNumCaughtSignals = sizeof(kCaughtSignals) / sizeof(kCaughtSignals[0]);
constexpr size_t kPathSize = 1024;
// The program path is read with room for at most 511 characters.
constexpr size_t kProgramPathSize = 512;
// Deeper stacks are cut to the 64 innermost frames.
constexpr int kMaxFrames = 64;

// Set by Install and not cleared again; it also tells the fatal error path that the folders are
// already resolved.
constinit bool installed = false;
constinit struct sigaction previousActions[kNumCaughtSignals] = {};
constinit char programPath[kProgramPathSize] = {};
// Ends with a slash when set; empty means there is no second place to try.
constinit char dataFolder[kPathSize] = {};
constinit char lastFileName[kPathSize] = {};
// Static, because the kernel keeps using this stack after Install has returned.
alignas(16) constinit char alternateStack[64 * 1024] = {};

// A line under construction in a fixed buffer; what does not fit is cut.
class Text {
public:
    // Needs a size of at least 1, since the terminator is written at once.
    Text(char* buffer, size_t size) : _buffer(buffer), _size(size) { _buffer[0] = 0; }

    Text& Add(const char* text) {
        for (; text != nullptr && *text != 0; ++text) {
            AddChar(*text);
        }
        return *this;
    }
    Text& Add(const char* text, size_t length) {
        for (size_t i = 0; i < length; ++i) {
            AddChar(text[i]);
        }
        return *this;
    }
    // Collects the digits from the lowest up, pads with zeros, then emits them in reverse: 7 with
    // minDigits 2 is stored as '7', '0' and comes out as "07". A minus sign is not counted in
    // minDigits.
    Text& AddDecimal(long value, int minDigits = 1) {
        char digits[24];
        int count = 0;
        const bool negative = value < 0;
        // Negating as unsigned also covers the smallest long, whose positive value does not fit a
        // long.
        unsigned long rest = negative ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
        do {
            digits[count++] = static_cast<char>('0' + rest % 10);
            rest /= 10;
        } while (rest != 0 && count < 20);
        while (count < minDigits && count < 20) {
            digits[count++] = '0';
        }
        if (negative) {
            AddChar('-');
        }
        while (count > 0) {
            AddChar(digits[--count]);
        }
        return *this;
    }
    Text& AddHex(unsigned long value) {
        Add("0x");
        // Goes from the top four bits down, so there are always 16 digits: 0x1f comes out as
        // 0x000000000000001f.
        for (int shift = 60; shift >= 0; shift -= 4) {
            AddChar("0123456789abcdef"[(value >> shift) & 0xf]);
        }
        return *this;
    }

    bool Overflowed() const { return _overflowed; }
    size_t Length() const { return _length; }
    const char* Chars() const { return _buffer; }

private:
    void AddChar(char c) {
        // One byte stays reserved for the terminator: a buffer of 4 holds 3 characters, and the
        // fourth only sets the overflow mark.
        if (_length + 1 >= _size) {
            _overflowed = true;
            return;
        }
        _buffer[_length++] = c;
        _buffer[_length] = 0;
    }

    char* _buffer;
    size_t _size;
    size_t _length = 0;
    bool _overflowed = false;
};

void WriteAll(int fd, const char* data, size_t length) {
    while (length > 0) {
        const ssize_t written = write(fd, data, length);
        // Gives up at the first write that fails or moves nothing, so a full disk shortens the
        // report instead of holding the process in this loop.
        if (written <= 0) {
            return;
        }
        data += written;
        length -= static_cast<size_t>(written);
    }
}

void WriteText(int fd, const Text& text) {
    WriteAll(fd, text.Chars(), text.Length());
}

const char* SignalName(int number) {
    switch (number) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    default: return "signal";
    }
}

// The last separator as the engine's path helpers find it: a forward slash,
// else a backslash, else a colon.
const char* FindLastSeparator(const char* path) {
    // The order decides, not the position: "dir/a\b" is split at the slash although the backslash
    // comes later.
    static constexpr char kSeparators[] = {'/', '\\', ':'};
    for (const char separator : kSeparators) {
        const char* found = std::strrchr(path, separator);
        if (found != nullptr) {
            return found;
        }
    }
    return nullptr;
}

// Joins folder, base name, stamp and ".dmp" into out. The folder is taken as it is, so
// folderLength has to include its closing separator.
bool ComposeName(const char* folder, size_t folderLength, const char* fileName,
                 const CrashReport::Stamp& stamp, char* out, size_t outSize) {
    if (outSize == 0) {
        return false;
    }
    // Only the last extension is dropped: "game.x86.bin" leaves "game.x86", and a name without a
    // dot is kept whole.
    const char* dot = std::strrchr(fileName, '.');
    const size_t baseLength = dot != nullptr ? static_cast<size_t>(dot - fileName) : std::strlen(fileName);
    Text name(out, outSize);
    name.Add(folder, folderLength).Add(fileName, baseLength).Add("_");
    name.AddDecimal(stamp.year, 4).Add("-").AddDecimal(stamp.month, 2).Add("-").AddDecimal(stamp.day, 2);
    name.Add("_").AddDecimal(stamp.hour, 2).Add("-").AddDecimal(stamp.minute, 2).Add("-");
    name.AddDecimal(stamp.second, 2).Add(".dmp");
    // A cut name would have lost part of its stamp or extension and could point at another file,
    // so it is emptied and refused.
    if (name.Overflowed()) {
        out[0] = 0;
        return false;
    }
    return true;
}

CrashReport::Stamp LocalStampNow() {
    const time_t now = time(nullptr);
    tm local = {};
    localtime_r(&now, &local);
    // The C library counts years from 1900 and months from 0, so tm_year 100 and tm_mon 0 become
    // year 2000 and month 1.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

// Fills programPath and dataFolder from scratch on each call. A path too long for its buffer is
// emptied rather than kept cut, and without a program path no report file is created at all.
void ResolveFolders(const char* givenProgramPath) {
    if (givenProgramPath != nullptr) {
        Text path(programPath, sizeof(programPath));
        path.Add(givenProgramPath);
        if (path.Overflowed()) {
            programPath[0] = 0;
        }
    } else if (!Program::GetPath(programPath, sizeof(programPath))) {
        programPath[0] = 0;
    }
    Text folder(dataFolder, sizeof(dataFolder));
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // A relative XDG_DATA_HOME is ignored, as the XDG rules ask, and HOME is used instead. A HOME
    // of "/home/u" gives "/home/u/.local/share/"; with neither variable usable the folder stays
    // empty.
    if (dataHome != nullptr && dataHome[0] == '/') {
        folder.Add(dataHome).Add("/");
    } else if (home != nullptr && home[0] != 0) {
        folder.Add(home).Add("/.local/share/");
    }
    if (folder.Overflowed()) {
        dataFolder[0] = 0;
    }
}

// Creates the report file: next to the program, else in the data folder.
// Returns the descriptor, or -1 when neither place takes it.
int CreateReportFile() {
    // Cleared first, so that after a failed attempt no earlier report is taken for this one.
    lastFileName[0] = 0;
    if (programPath[0] == 0) {
        return -1;
    }
    const CrashReport::Stamp stamp = LocalStampNow();
    char name[kPathSize];
    if (!CrashReport::MakeFileName(programPath, stamp, name, sizeof(name))) {
        return -1;
    }
    // The stamp counts whole seconds, so a second report within the same second gets the same name
    // and replaces the first.
    int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 && dataFolder[0] != 0) {
        // The fallback keeps the file name and the stamp and changes only the folder, which must
        // already exist.
        const char* separator = FindLastSeparator(programPath);
        const char* fileName = separator != nullptr ? separator + 1 : programPath;
        if (ComposeName(dataFolder, std::strlen(dataFolder), fileName, stamp, name, sizeof(name))) {
            fd = open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        }
    }
    if (fd >= 0) {
        Text last(lastFileName, sizeof(lastFileName));
        last.Add(name);
    }
    return fd;
}

void WriteHeader(int fd, const char* what) {
    // The program path takes at most 511 characters and the signal text at most 127, which leaves
    // ample room for the labels, the stamp and the process id.
    char buffer[kPathSize + 128];
    const CrashReport::Stamp stamp = LocalStampNow();
    Text header(buffer, sizeof(buffer));
    header.Add("Corvane crash report\nprogram: ").Add(programPath).Add("\ntime: ");
    header.AddDecimal(stamp.year, 4).Add("-").AddDecimal(stamp.month, 2).Add("-").AddDecimal(stamp.day, 2);
    header.Add(" ").AddDecimal(stamp.hour, 2).Add(":").AddDecimal(stamp.minute, 2).Add(":");
    header.AddDecimal(stamp.second, 2).Add("\nprocess: ").AddDecimal(getpid()).Add("\n").Add(what);
    WriteText(fd, header);
}

void WriteBacktrace(int fd) {
    const char title[] = "backtrace:\n";
    WriteAll(fd, title, sizeof(title) - 1);
    void* frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);
    // Writes straight to the descriptor; backtrace_symbols would allocate its result on the heap.
    backtrace_symbols_fd(frames, count, fd);
}

// Reads lastFileName, so it belongs after a successful CreateReportFile.
void TellWhere() {
    char buffer[kPathSize + 64];
    Text note(buffer, sizeof(buffer));
    note.Add("Crash report written to ").Add(lastFileName).Add("\n");
    WriteText(STDERR_FILENO, note);
}

int SignalIndex(int number) {
    for (int i = 0; i < kNumCaughtSignals; ++i) {
        if (kCaughtSignals[i] == number) {
            return i;
        }
    }
    return -1;
}

// The report is optional, the hand-over is not: with reports switched off or no file created, the
// signal still goes on to the previous action.
void HandleSignal(int number, siginfo_t* info, void* context) {
    if (!CrashReport::IsSwitchedOff()) {
        const int fd = CreateReportFile();
        if (fd >= 0) {
            char buffer[128];
            Text what(buffer, sizeof(buffer));
            what.Add("signal: ").AddDecimal(number).Add(" (").Add(SignalName(number)).Add(")\naddress: ");
            what.AddHex(reinterpret_cast<unsigned long>(info != nullptr ? info->si_addr : nullptr)).Add("\n");
            WriteHeader(fd, what.Chars());
            WriteBacktrace(fd);
            close(fd);
            TellWhere();
        }
    }
    // Hand the signal on: a fault repeats when the handler returns and then meets
    // the previous action; a signal that was sent has to be sent again.
    const int index = SignalIndex(number);
    if (index >= 0) {
        // This has to come before the handler returns or raises; otherwise the repeated signal
        // would land here again.
        sigaction(number, &previousActions[index], nullptr);
    } else {
        signal(number, SIG_DFL);
    }
    // A positive si_code marks a fault raised by the kernel, while kill, tgkill and sigqueue give
    // zero or less. The signal is blocked while its handler runs, so a raised one stays pending
    // until the return and then meets the restored action.
    if (info == nullptr || info->si_code <= 0) {
        raise(number);
    }
}

} // namespace

void CrashReport::Install(const char* givenProgramPath) {
    if (IsSwitchedOff()) {
        return;
    }
    ResolveFolders(givenProgramPath);
    // The first backtrace and local time load what they need; do it now rather
    // than inside the handler.
    void* frame[1];
    backtrace(frame, 1);
    tzset();
    // A second call may change the program path but must not register again: previousActions would
    // then hold this handler, and handing a signal on would come back here without end.
    if (installed) {
        return;
    }
    installed = true;

    stack_t current = {};
    // An alternate stack that is already in place, such as a sanitizer's, is kept.
    if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) != 0) {
        stack_t stack = {};
        stack.ss_sp = alternateStack;
        stack.ss_size = sizeof(alternateStack);
        sigaltstack(&stack, nullptr);
    }
    struct sigaction action = {};
    action.sa_sigaction = HandleSignal;
    // After a stack overflow the ordinary stack has no room for the handler, hence SA_ONSTACK;
    // SA_SIGINFO supplies the faulting address.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < kNumCaughtSignals; ++i) {
        sigaction(kCaughtSignals[i], &action, &previousActions[i]);
    }
}

bool CrashReport::IsSwitchedOff() {
    return Program::IsSwitchOn("CORVANE_NO_CRASH_REPORT");
}

bool CrashReport::WriteForFatalError(const char* message) {
    if (IsSwitchedOff()) {
        return false;
    }
    // Without Install nothing has filled the folders yet; after it, the path given there stays in
    // force.
    if (!installed) {
        ResolveFolders(nullptr);
    }
    const int fd = CreateReportFile();
    if (fd < 0) {
        return false;
    }
    WriteHeader(fd, "fatal error:\n");
    if (message != nullptr) {
        const size_t length = std::strlen(message);
        // The message goes out directly and not through the header's fixed buffer, so its length
        // is not limited.
        WriteAll(fd, message, length);
        if (length == 0 || message[length - 1] != '\n') {
            WriteAll(fd, "\n", 1);
        }
    }
    WriteBacktrace(fd);
    close(fd);
    TellWhere();
    return true;
}

bool CrashReport::MakeFileName(const char* path, const Stamp& stamp, char* out, size_t outSize) {
    if (outSize > 0) {
        out[0] = 0;
    }
    if (path == nullptr || path[0] == 0) {
        return false;
    }
    const char* separator = FindLastSeparator(path);
    // Counts the separator itself: "/opt/game" gives 5, and the file name starts at "game".
    // Without a separator the folder is empty and the name is relative to the current directory.
    const size_t folderLength = separator != nullptr ? static_cast<size_t>(separator - path) + 1 : 0;
    return ComposeName(path, folderLength, path + folderLength, stamp, out, outSize);
}

const char* CrashReport::GetLastFileName() {
    return lastFileName;
}

} // namespace Platform
