#pragma once

#include "foundation/console/ConsoleHandler.h"
#include "foundation/core/Ptr.h"
#include "io/Stream.h"
#include "io/TextWriter.h"
#include "io/URI.h"

namespace IO {

// Writes the console's output to "user:Quellant/game/game.txt", replacing the
// previous run's log: prints as they are, errors, warnings and debug output
// behind "[ERROR] ", "[WARNING] " and "[DEBUGOUT] ". Errors are flushed at
// once, so a fatal error is in the file before the process ends;
// confirmations are not logged.
//
// Opened when attached, with the attaching thread's IO server; it then writes
// on whichever thread reports. A log file that cannot be made (a folder that
// takes no files, an over-long path) is named in one warning on the terminal
// and the handler stays silent; one that cannot grow (a full disk) is given
// up with one warning. Either way the game goes on: only a missing save may
// end it.
class LogFileConsoleHandler : public ConsoleHandler {
    CORVANE_DECLARE_CLASS(IO::LogFileConsoleHandler);

public:
    static constexpr const char* kCompanyName = "Quellant";
    static constexpr const char* kFolderName = "game";
    static constexpr const char* kFileName = "game";

    LogFileConsoleHandler() = default;

    void Open() override;
    void Close() override;
    void Print(const Util::String& text) override;
    void Error(const Util::String& text) override;
    void Warning(const Util::String& text) override;
    void DebugOut(const Util::String& text) override;

    // The log file's locator.
    static Util::String GetLogFilePath();

protected:
    ~LogFileConsoleHandler() override;

private:
    bool IsWriterOpen() const { return _textWriter.IsValid() && _textWriter->IsOpen(); }
    void WriteWithPrefix(const char* prefix, int prefixLength, const Util::String& text);
    void GiveUpWhenTheFileFailed();
    static void SayTheFileCannotBeMade(const URI& file, const Util::String& reason);

    Ptr<Stream> _stream;
    Ptr<TextWriter> _textWriter;
};

} // namespace IO
