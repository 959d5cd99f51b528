#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "texts/TextsWorkbook.h"

// corvane-texts SOURCE.texts... OUTFILE: writes the workbook of the sheets,
// each sheet named after its source's stem, in the order of their names so
// that the same sources give the same bytes. Exit code 2 on a bad source or
// a file not written.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: corvane-texts SOURCE.texts... OUTFILE\n");
        return 2;
    }
    std::vector<std::filesystem::path> sources(argv + 1, argv + argc - 1);
    std::sort(sources.begin(), sources.end(),
              [](const std::filesystem::path& a, const std::filesystem::path& b) { return a.stem() < b.stem(); });
    std::vector<TextsTool::TextsWorkbook::Sheet> sheets;
    for (const std::filesystem::path& source : sources) {
        std::ifstream in(source, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        TextsTool::TextsWorkbook::Sheet sheet;
        std::string error;
        if (!in || !TextsTool::TextsWorkbook::ParseSheet(source.stem().string(), text.str(), sheet, error)) {
            std::fprintf(stderr, "corvane-texts: %s: %s\n", source.string().c_str(),
                         error.empty() ? "cannot read" : error.c_str());
            return 2;
        }
        sheets.push_back(std::move(sheet));
    }
    const std::filesystem::path target = argv[argc - 1];
    std::error_code ignored;
    std::filesystem::create_directories(target.parent_path(), ignored);
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out << TextsTool::TextsWorkbook::Write(sheets);
    if (!out) {
        std::fprintf(stderr, "corvane-texts: cannot write '%s'\n", target.string().c_str());
        return 2;
    }
    return 0;
}
