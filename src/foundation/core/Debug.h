#pragma once

#include <cstdarg>

// The reporting functions every subsystem uses. An error is always fatal.
//
// Until the console exists, errors go to the fatal error box, warnings and
// confirmations to the informational box (Core::SysFunc), prints to standard
// output and debug output to the debugger channel. Once the console exists it
// takes every report through the report sink.

namespace Core {

[[noreturn]] void Error(const char* format, ...) __attribute__((format(printf, 1, 2)));
// An error for a condition the system knows and the program did not cause (a
// file another program holds): reported and ended as an error is, but no
// crash report is written, as nothing crashed.
[[noreturn]] void ConditionError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Warning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Confirm(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void DebugPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

[[noreturn]] void AssertFailed(const char* expression, const char* file, int line);
[[noreturn]] void AssertFailedMsg(const char* expression, const char* message, const char* file, int line);

enum class ReportKind { Print, Error, Warning, Confirm, DebugOut };

// The console installs its sink when it is created and removes it (null) when
// it goes. The sink gets the format and its arguments unformatted, so it can
// format once for all its handlers. An error sink is expected not to return;
// if it does, the error still ends the process through the fatal error box.
using ReportSink = void (*)(ReportKind kind, const char* format, va_list args);
void SetReportSink(ReportSink sink);
bool HasReportSink();

} // namespace Core

#define CORVANE_ASSERT(exp) \
    ((exp) ? (void)0 : ::Core::AssertFailed(#exp, __FILE__, __LINE__))
#define CORVANE_ASSERT_MSG(exp, msg) \
    ((exp) ? (void)0 : ::Core::AssertFailedMsg(#exp, msg, __FILE__, __LINE__))
