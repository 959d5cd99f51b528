/*
 * Registers a static callback as the report sink and stores each report as formatted text. The
 * sink is a plain function that gets no object, so the list is a function-level static shared by
 * all recorders: a new recorder empties it, and the destructor sets the sink to null.
 */
#pragma once

#include "foundation/core/Debug.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

namespace TestSupport {

// Stands in for the console for one scope and keeps every report, in order.
class ReportRecorder {
public:
    struct Report {
        Core::ReportKind kind;
        std::string text;
    };

    ReportRecorder() {
        Reports().clear();
        Core::SetReportSink(Record);
    }
    ~ReportRecorder() { Core::SetReportSink(nullptr); }
    ReportRecorder(const ReportRecorder&) = delete;
    ReportRecorder& operator=(const ReportRecorder&) = delete;

    const std::vector<Report>& GetReports() const { return Reports(); }
    // Every text reported so far, joined.
    std::string Printed() const {
        std::string texts;
        for (const Report& report : Reports()) {
            texts += report.text;
        }
        return texts;
    }
    void Clear() { Reports().clear(); }

private:
    static std::vector<Report>& Reports() {
        static std::vector<Report> reports;
        return reports;
    }
    static void Record(Core::ReportKind kind, const char* format, va_list args) {
        // A report longer than 511 characters is cut there, since vsnprintf keeps the last byte
        // for the terminator.
        char text[512];
        std::vsnprintf(text, sizeof(text), format, args);
        Reports().push_back({kind, text});
    }
};

} // namespace TestSupport
