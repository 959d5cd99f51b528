#include "foundation/core/Debug.h"

#include "foundation/core/SysFunc.h"

#include <atomic>
#include <cstdio>

namespace Core {

namespace {

// Reports are formatted into a fixed buffer: an error may come from an
// allocator that just ran out of memory. Texts are cut at 4095 characters,
// as the string's formatting cuts them.
constexpr int kReportSize = 4096;

constinit std::atomic<ReportSink> reportSink{nullptr};

void FormatArgs(char (&out)[kReportSize], const char* format, va_list args) {
    if (format == nullptr) {
        out[0] = 0;
        return;
    }
    std::vsnprintf(out, kReportSize, format, args);
}

// Hands the report to the console's sink; false when there is none.
bool ToSink(ReportKind kind, const char* format, va_list args) {
    const ReportSink sink = reportSink.load();
    if (sink == nullptr) {
        return false;
    }
    sink(kind, format, args);
    return true;
}

// Set while this thread hands an error to the sink. An error raised by a
// console handler while it reports (a log file that cannot be written) would
// otherwise go back to the same handler, again and again, until the stack ends.
constinit thread_local bool isReportingError = false;

[[noreturn]] void ErrorArgs(const char* format, va_list args) {
    if (!isReportingError) {
        isReportingError = true;
        va_list sinkArgs;
        va_copy(sinkArgs, args);
        ToSink(ReportKind::Error, format, sinkArgs);
        va_end(sinkArgs);
    }
    char text[kReportSize];
    FormatArgs(text, format, args);
    SysFunc::Error(text);
}

// Hands a report that returns to the sink, or without one formats it and
// gives the text to the fallback.
void ReportArgs(ReportKind kind, void (*fallback)(const char* text), const char* format, va_list args) {
    va_list sinkArgs;
    va_copy(sinkArgs, args);
    const bool taken = ToSink(kind, format, sinkArgs);
    va_end(sinkArgs);
    if (!taken) {
        char text[kReportSize];
        FormatArgs(text, format, args);
        fallback(text);
    }
}

} // namespace

void Error(const char* format, ...) {
    va_list args;
    va_start(args, format);
    ErrorArgs(format, args);
}

void ConditionError(const char* format, ...) {
    const SysFunc::ConditionMark condition;
    va_list args;
    va_start(args, format);
    ErrorArgs(format, args);
}

void Warning(const char* format, ...) {
    va_list args;
    va_start(args, format);
    ReportArgs(ReportKind::Warning, SysFunc::MessageBox, format, args);
    va_end(args);
}

void Confirm(const char* format, ...) {
    va_list args;
    va_start(args, format);
    ReportArgs(ReportKind::Confirm, SysFunc::MessageBox, format, args);
    va_end(args);
}

void Printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list sinkArgs;
    va_copy(sinkArgs, args);
    if (!ToSink(ReportKind::Print, format, sinkArgs) && format != nullptr) {
        std::vfprintf(stdout, format, args);
        std::fflush(stdout);
    }
    va_end(sinkArgs);
    va_end(args);
}

void DebugPrintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    ReportArgs(ReportKind::DebugOut, SysFunc::DebugOut, format, args);
    va_end(args);
}

// Without a console the assertion text still names file and line: the
// expression alone would not say where the assumption broke.
void AssertFailed(const char* expression, const char* file, int line) {
    Error("*** TIRREL ASSERTION ***\nexpression: %s\nfile: %s\nline: %d\n", expression, file, line);
}

void AssertFailedMsg(const char* expression, const char* message, const char* file, int line) {
    Error("*** TIRREL ASSERTION ***\nprogrammer says: %s\nexpression: %s\nfile: %s\nline: %d\n",
          message, expression, file, line);
}

void SetReportSink(ReportSink sink) {
    reportSink.store(sink);
}

bool HasReportSink() {
    return reportSink.load() != nullptr;
}

} // namespace Core
