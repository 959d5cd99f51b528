#pragma once

#include <string>
#include <vector>

namespace TextsTool {

// The texts file's sources and its writer: each sheet is a tab-separated text
// (first line the column titles, one row per further line, "#" lines and
// blank lines skipped, "\\n" in a cell a line break), and the workbook is the SpreadsheetML file that the
// engine's ExcelXmlReader reads, one worksheet per sheet in the order given.
class TextsWorkbook {
public:
    struct Sheet {
        std::string name;
        std::vector<std::vector<std::string>> rows;  // row 0: the titles
    };

    // False with the reason on a sheet without titles, a row wider than the
    // titles, or a title missing from the first cells.
    static bool ParseSheet(const std::string& name, const std::string& text, Sheet& sheet, std::string& error);
    // The workbook's bytes; the same sheets give the same bytes.
    static std::string Write(const std::vector<Sheet>& sheets);
    // Escapes &, <, >, " and line feeds for an XML text or attribute.
    static std::string Escape(const std::string& text);
};

} // namespace TextsTool
