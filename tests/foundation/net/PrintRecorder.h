#pragma once

#include "foundation/core/Debug.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace NetTest {

// Stands in for the console for one scope and keeps every printed text.
class PrintRecorder {
public:
    PrintRecorder() {
        Texts().clear();
        Core::SetReportSink(Record);
    }
    ~PrintRecorder() { Core::SetReportSink(nullptr); }
    PrintRecorder(const PrintRecorder&) = delete;
    PrintRecorder& operator=(const PrintRecorder&) = delete;

    // Everything printed so far, joined.
    std::string Printed() const { return Texts(); }
    void Clear() { Texts().clear(); }

private:
    static std::string& Texts() {
        static std::string texts;
        return texts;
    }
    static void Record(Core::ReportKind, const char* format, va_list args) {
        char text[512];
        std::vsnprintf(text, sizeof(text), format, args);
        Texts() += text;
    }
};

} // namespace NetTest
