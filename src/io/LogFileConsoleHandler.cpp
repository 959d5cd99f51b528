#include "io/LogFileConsoleHandler.h"

#include "foundation/core/Debug.h"
#include "io/IoServer.h"
#include "io/URI.h"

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
    ioServer->CreateDirectory(URI(GetLogFolder()));
    _stream = ioServer->CreateStream(URI(GetLogFilePath()));
    _textWriter = TextWriter::Create();
    _textWriter->SetStream(_stream);
    _textWriter->Open();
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
}

void LogFileConsoleHandler::Print(const Util::String& text) {
    if (IsWriterOpen()) {
        _textWriter->WriteString(text);
    }
}

void LogFileConsoleHandler::Error(const Util::String& text) {
    if (IsWriterOpen()) {
        WriteWithPrefix("[ERROR] ", 8, text);
        _stream->Flush();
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
