/*
 * Reads tab-separated text into rectangular sheets and prints them as SpreadsheetML. ParseSheet
 * splits a line into cells before unescaping them, so an escaped line break stays inside its cell.
 * It also enforces the table's shape, which Write takes for granted. No state is kept between
 * calls.
 */
#include "texts/TextsWorkbook.h"

#include <sstream>

namespace TextsTool {

namespace {

// A cell's "\\n" is a line break of the text.
std::string UnescapeCell(const std::string& cell) {
    std::string out;
    for (std::string::size_type i = 0; i < cell.size(); i++) {
        // Only a backslash directly before "n" is replaced. Other backslashes, including one at
        // the very end, are copied, so two backslashes and an "n" give a backslash and a line
        // break.
        if (cell[i] == '\\' && i + 1 < cell.size() && cell[i + 1] == 'n') {
            out += '\n';
            i++;
        } else {
            out += cell[i];
        }
    }
    return out;
}

// Returns at least one cell, even for an empty line, so callers may use front(). Two tabs in a row
// give an empty cell between them, and a trailing tab an empty last one.
std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> cells;
    std::string::size_type start = 0;
    while (true) {
        const std::string::size_type tab = line.find('\t', start);
        cells.push_back(UnescapeCell(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start)));
        if (tab == std::string::npos) {
            return cells;
        }
        start = tab + 1;
    }
}

} // namespace

// On failure error is set and the sheet keeps the rows read so far; on success error is left
// untouched.
bool TextsWorkbook::ParseSheet(const std::string& name, const std::string& text, Sheet& sheet, std::string& error) {
    sheet.name = name;
    sheet.rows.clear();
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        // The "#" counts only in the first column, so a row whose first cell starts with it is
        // skipped too. A line of tabs alone is not blank and reaches the checks below.
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::vector<std::string> cells = SplitTabs(line);
        if (sheet.rows.empty()) {
            // The first kept line sets the table's width. A trailing tab there counts as an empty
            // title and is refused.
            for (const std::string& title : cells) {
                if (title.empty()) {
                    error = "an empty column title in line " + std::to_string(lineNumber);
                    return false;
                }
            }
        } else if (cells.size() > sheet.rows.front().size()) {
            error = "line " + std::to_string(lineNumber) + " has more cells than titles";
            return false;
        }
        // The reader ends a table at the first row whose first cell is empty.
        if (!sheet.rows.empty() && cells.front().empty()) {
            error = "line " + std::to_string(lineNumber) + " has an empty first cell";
            return false;
        }
        // Pads short rows to the title width: under three titles, a row of "a" and "b" gets an
        // empty third cell.
        cells.resize(sheet.rows.empty() ? cells.size() : sheet.rows.front().size());
        sheet.rows.push_back(std::move(cells));
    }
    if (sheet.rows.empty()) {
        error = "no column titles";
        return false;
    }
    return true;
}

// Looks at each input character once, so the ampersands it adds are not escaped again. A line feed
// becomes a character reference because XML parsers turn a raw one in an attribute into a space.
std::string TextsWorkbook::Escape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\n': out += "&#10;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string TextsWorkbook::Write(const std::vector<Sheet>& sheets) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<?mso-application progid=\"Excel.Sheet\"?>\n"
        "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"\n"
        " xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n";
    for (const Sheet& sheet : sheets) {
        xml += " <Worksheet ss:Name=\"" + Escape(sheet.name) + "\">\n  <Table>\n";
        for (const std::vector<std::string>& row : sheet.rows) {
            xml += "   <Row>";
            for (const std::string& cell : row) {
                // A cell's column follows from its position in the row, so empty cells are written
                // too; leaving one out would shift the rest left. The String type keeps a text
                // such as "007" as it is.
                xml += "<Cell><Data ss:Type=\"String\">" + Escape(cell) + "</Data></Cell>";
            }
            xml += "</Row>\n";
        }
        xml += "  </Table>\n </Worksheet>\n";
    }
    xml += "</Workbook>\n";
    return xml;
}

} // namespace TextsTool
