// The font manager's measuring against the font's own measuring of the same
// loaded font (goal: within 1.1x), and a 5,000-row texts workbook loaded by
// the texts manager against walking it with the spreadsheet reader alone
// (goal: within 1.3x); BM_GetText gives the nanoseconds of one text lookup.
// Pairs are named ..._Util and ..._Std so the ratio table of this binary
// lists the manager's time over the plain one.

#include "coreui/Font.h"
#include "io/AssignRegistry.h"
#include "io/ExcelXmlReader.h"
#include "io/IoServer.h"
#include "managers/FontManager.h"
#include "managers/TextsManager.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// Row numbers run from 0 to 4999, split by parity into 2,500 per sheet. The load benchmarks also
// use the count as their items per pass, and the lookups as their modulus.
constexpr int kTextRows = 5000;
const char* const kMeasured = "The door is locked. There must be a key somewhere in the hall.";

// The row fills six hex digits after "7e", so row 4999 gives
// "7e001387-0000-4000-8000-000000000002". That is 36 characters plus the terminator, within the 40
// of the buffer. The workbook and the lookups both take their ids from here, which is what makes a
// lookup match.
std::string TextsBenchId(int row) {
    char id[40];
    std::snprintf(id, sizeof(id), "7e%06x-0000-4000-8000-000000000002", row);
    return id;
}

// "export:" and "fnt:" in a temp folder: a workbook of kTextRows texts over
// two sheets and a font with the letters, digits and punctuation the texts use.
struct TextsBenchScope {
    // Both streams are locals, so the workbook and the font are sure to be flushed and closed only
    // when the constructor returns; nothing may load them earlier.
    TextsBenchScope() {
        // The process id keeps two runs at the same time apart. Scopes within one process share
        // the folder, so one must be gone before the next is made.
        folder = std::filesystem::temp_directory_path() / ("corvane-textsbench-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        std::ofstream book(folder / "texts.xml");
        book << "<?xml version=\"1.0\"?><Workbook xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">";
        for (int sheet = 0; sheet < 2; sheet++) {
            book << "<Worksheet ss:Name=\"s" << sheet << "\"><Table><Row>"
                 << "<Cell><Data>id</Data></Cell><Cell><Data>text</Data></Cell>"
                 << "<Cell><Data>WindowType</Data></Cell><Cell><Data>font</Data></Cell></Row>\n";
            // Even rows go to the first sheet and odd rows to the second, so the last row, 4999,
            // ends the second sheet.
            for (int row = sheet; row < kTextRows; row += 2) {
                book << "<Row><Cell><Data>" << TextsBenchId(row) << "</Data></Cell><Cell><Data>Text number " << row
                     << " of the bench</Data></Cell><Cell><Data>Hint</Data></Cell><Cell><Data>default</Data></Cell>"
                     << "</Row>\n";
            }
            book << "</Table></Worksheet>";
        }
        book << "</Workbook>\n";
        std::ofstream font(folder / "bench.fnt");
        font << "Bitmap=bench.dds\nwidth=256\nheight=256\n";
        // Printable ASCII on a grid of 16-pixel cells: 'A' (65) lands at x = 1 * 16 = 16, y = 4 *
        // 16 = 64. The quote is left out because it delimits the Char value.
        for (int c = 32; c < 127; c++) {
            if (c == '"') {
                continue;
            }
            font << "Char=\"" << static_cast<char>(c) << "\";" << (c % 16) * 16 << "," << (c / 16) * 16
                 << ",10,16,1,1\n";
        }
        const std::string uri = "file:///" + folder.string();
        IO::AssignRegistry::Instance()->SetAssign(IO::Assign("export", uri.c_str()));
        IO::AssignRegistry::Instance()->SetAssign(IO::Assign("fnt", uri.c_str()));
    }
    ~TextsBenchScope() {
        // The error_code overload reports a failed removal instead of throwing, since an exception
        // leaving a destructor would end the process.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    Ptr<IO::IoServer> io = IO::IoServer::Create();
    std::filesystem::path folder;
};

void BM_TextExtent_Util(benchmark::State& state) {
    TextsBenchScope scope;
    Ptr<FontManager> fonts = FontManager::Create();
    fonts->OnActivate();
    fonts->LoadFont("bench");
    for (auto _ : state) {
        // The same arguments as the plain benchmark plus the font's name, so the ratio shows what
        // going through the manager adds.
        benchmark::DoNotOptimize(fonts->GetTextExtent(100.0f, 100.0f, 300.0f, 200.0f, 10, kMeasured, "bench"));
    }
    fonts->OnDeactivate();
}

void BM_TextExtent_Std(benchmark::State& state) {
    TextsBenchScope scope;
    // Loaded once outside the loop, as in the manager's benchmark, so neither side times the font
    // file.
    const Ptr<Font> font = Font::LoadNamed("bench");
    for (auto _ : state) {
        benchmark::DoNotOptimize(font->MeasureText(100.0f, 100.0f, 300.0f, 200.0f, 10, kMeasured));
    }
}

void BM_TextsLoad_Util(benchmark::State& state) {
    TextsBenchScope scope;
    for (auto _ : state) {
        // A new manager for every pass, so its creation and the one lookup below are timed
        // together with the parse.
        Ptr<TextsManager> texts = TextsManager::Create();
        texts->ParseTexts("texts.xml");
        benchmark::DoNotOptimize(texts->GetText(Util::Guid::FromStringStatic(TextsBenchId(kTextRows - 1).c_str())));
    }
    state.SetItemsProcessed(state.iterations() * kTextRows);
}

void BM_TextsLoad_Std(benchmark::State& state) {
    TextsBenchScope scope;
    for (auto _ : state) {
        Ptr<IO::ExcelXmlReader> reader = IO::ExcelXmlReader::Create();
        reader->SetStream(IO::IoServer::Instance()->CreateStream(IO::URI("export:texts.xml")));
        reader->Open();
        int cells = 0;
        for (int table = 0; table < reader->GetNumTables(); table++) {
            // Row 0 holds the column titles, so the walk starts at 1.
            for (int row = 1; row < reader->GetNumRows(table); row++) {
                for (int column = 0; column < reader->GetNumColumns(table); column++) {
                    // Summing the lengths gives every fetched cell a use, and DoNotOptimize then
                    // keeps the sum alive.
                    cells += reader->GetElement(row, column, table).Length();
                }
            }
        }
        benchmark::DoNotOptimize(cells);
        reader->Close();
    }
    state.SetItemsProcessed(state.iterations() * kTextRows);
}

void BM_GetText(benchmark::State& state) {
    TextsBenchScope scope;
    Ptr<TextsManager> texts = TextsManager::Create();
    texts->ParseTexts("texts.xml");
    Util::Guid ids[64];
    for (int i = 0; i < 64; i++) {
        // The ids are parsed before timing starts. The step of 73 reaches row 63 * 73 = 4599, so
        // the 64 rows are distinct, and being odd it alternates between the two sheets.
        ids[i] = Util::Guid::FromStringStatic(TextsBenchId(i * 73 % kTextRows).c_str());
    }
    int i = 0;
    for (auto _ : state) {
        // The mask wraps the index from 63 back to 0, which works only while the number of ids is
        // a power of two.
        benchmark::DoNotOptimize(texts->GetText(ids[i++ & 63]).AsCharPtr());
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_TextExtent_Util);
BENCHMARK(BM_TextExtent_Std);
BENCHMARK(BM_TextsLoad_Util)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextsLoad_Std)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetText);

} // namespace
