#include "io/LogFileConsoleHandler.h"

#include "foundation/core/Debug.h"
#include "io/FileStream.h"
#include "io/IoServer.h"
#include "io/MessagePath.h"
#include "io/URI.h"
#include "io/Win360FSWrapper.h"

namespace IO {

CORVANE_IMPLEMENT_CLASS(IO::LogFileConsoleHandler, "LFCH", IO::ConsoleHandler);

namespace {

Util::String GetLogFolder() {
    Util::String folder;
    folder.Format("user:%s/%s", LogFileConsoleHandler::kCompanyName, LogFileConsoleHandler::kFolderName);
    return folder;
}

} // namespace

LogFileConsoleHandler::~LogFileConsoleHandler() {
    if (IsOpen()) {
        LogFileConsoleHandler::Close();
    }
}

Util::String LogFileConsoleHandler::GetLogFilePath() {
    Util::String path;
    path.Format("%s/%s.txt", GetLogFolder().AsCharPtr(), kFileName);
    return path;
}

void LogFileConsoleHandler::Open() {
    ConsoleHandler::Open();
    IoServer* ioServer = IoServer::Instance();
    if (ioServer == nullptr) {
        // Nothing to write with: the handler stays silent rather than failing the attach.
        return;
    }
    const URI file(GetLogFilePath());
    Util::String failedFolder;
    Util::String reason;
    if (!ioServer->CreateDirectory(URI(GetLogFolder()), failedFolder, reason)) {
        if (Win360FSWrapper::FileExists(failedFolder)) {
            // The system's "File exists" would read as if the folder were there.
            reason = "a file of that name is in its place";
        }
        SayTheFileCannotBeMade(file, "its folder '" + MessagePath::Name(failedFolder) + "' cannot be made: " + reason);
        return;
    }
    _stream = ioServer->CreateStream(file);
    if (_stream->IsA(FileStream::RTTI)) {
        static_cast<FileStream*>(_stream.Get())->SetWriteFailuresTolerated(true);
    }
    _textWriter = TextWriter::Create();
    _textWriter->SetStream(_stream);
    if (!_textWriter->Open()) {
        reason = Win360FSWrapper::LastErrorText();
        _textWriter = nullptr;
        _stream = nullptr;
        SayTheFileCannotBeMade(file, reason);
    }
}

void LogFileConsoleHandler::SayTheFileCannotBeMade(const URI& file, const Util::String& reason) {
    // Through the console, which holds the terminal handler but not this one
    // yet: said there once, and the game plays on without a log.
    Core::Warning("The log file '%s' cannot be made (%s): the game goes on without it.\n",
                  MessagePath::Name(file).AsCharPtr(), reason.AsCharPtr());
}

void LogFileConsoleHandler::Close() {
    if (IsWriterOpen()) {
        _textWriter->Close();
    }
    _textWriter = nullptr;
    _stream = nullptr;
    ConsoleHandler::Close();
}

void LogFileConsoleHandler::WriteWithPrefix(const char* prefix, int prefixLength, const Util::String& text) {
    _textWriter->WriteRange(prefix, prefixLength);
    _textWriter->WriteString(text);
    GiveUpWhenTheFileFailed();
}

void LogFileConsoleHandler::GiveUpWhenTheFileFailed() {
    const FileStream* file = _stream->IsA(FileStream::RTTI) ? static_cast<const FileStream*>(_stream.Get()) : nullptr;
    if (file == nullptr || !file->HasWriteFailed()) {
        return;
    }
    const Util::String path = MessagePath::Name(file->GetURI());
    const Util::String reason = file->GetWriteFailure();
    _textWriter->Close();
    _textWriter = nullptr;
    _stream = nullptr;
    // Through the console, so the terminal shows it once; this handler,
    // closed now, leaves it out.
    Core::Warning("The log file '%s' cannot be written (%s): the game goes on without it.\n", path.AsCharPtr(),
                  reason.AsCharPtr());
}

void LogFileConsoleHandler::Print(const Util::String& text) {
    if (IsWriterOpen()) {
        _textWriter->WriteString(text);
        GiveUpWhenTheFileFailed();
    }
}

void LogFileConsoleHandler::Error(const Util::String& text) {
    if (IsWriterOpen()) {
        // An error ends the game, so nothing would follow to end its line.
        const bool ended = !text.IsEmpty() && text[text.Length() - 1] == '\n';
        WriteWithPrefix("[ERROR] ", 8, ended ? text : text + "\n");
    }
    if (IsWriterOpen()) {
        _stream->Flush();
        GiveUpWhenTheFileFailed();
    }
}

void LogFileConsoleHandler::Warning(const Util::String& text) {
    if (IsWriterOpen()) {
        WriteWithPrefix("[WARNING] ", 10, text);
    }
}

void LogFileConsoleHandler::DebugOut(const Util::String& text) {
    if (IsWriterOpen()) {
        WriteWithPrefix("[DEBUGOUT] ", 11, text);
    }
}

} // namespace IO
