#pragma once

// The reporting functions every subsystem uses. An error is always fatal.

namespace Core {

[[noreturn]] void Error(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Warning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Confirm(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void DebugPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

[[noreturn]] void AssertFailed(const char* expression, const char* file, int line);
[[noreturn]] void AssertFailedMsg(const char* expression, const char* message, const char* file, int line);

} // namespace Core

#define CORVANE_ASSERT(exp) \
    ((exp) ? (void)0 : ::Core::AssertFailed(#exp, __FILE__, __LINE__))
#define CORVANE_ASSERT_MSG(exp, msg) \
    ((exp) ? (void)0 : ::Core::AssertFailedMsg(#exp, msg, __FILE__, __LINE__))
