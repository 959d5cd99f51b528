// A counter view's rendered frame (the value text rewritten, re-measured with
// the font manager and handed to the UI renderer proxy) against one raw
// measurement of the same text by the font (Font::MeasureText), in one run
// (goal: within 1.5x). /0 keeps the value, as on most frames; /1 changes it
// every frame, so every frame measures and hands over the new text. Named
// ..._Util and ..._Std so the ratio table of this
// binary lists the view's time over the plain one. The frame includes the
// proxy's flush of the two texts' records.

#include "coreui/Font.h"
#include "db/DbServer.h"
#include "db/ValueTable.h"
#include "foundation/timing/FrameSyncTimer.h"
#include "game/Entity.h"
#include "game/GameAttributes.h"
#include "io/AssignRegistry.h"
#include "io/IoServer.h"
#include "managers/CounterManager.h"
#include "managers/FontManager.h"
#include "ui/UIManager.h"
#include "ui/UIRenderer.h"
#include "w2d/CounterViewProperty.h"
#include "w2d/W2DServer.h"
#include "w2d/W2DStage.h"
#include "w2d/W2DText.h"

#include "support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

const char* const kCounterGuid = "5d1e0c11-4b7e-4e59-9f4a-0c0a1e2b3c4d";

// "fnt:" in a temp folder with a font of the printable ASCII glyphs, and a
// game database with one counter (3 of 20).
struct CounterViewBenchScope {
    CounterViewBenchScope() {
        folder = BenchSupport::MakeTempFolder("corvane-counterbench");
        std::ofstream font(folder + "/Aniron16.fnt");
        font << "Bitmap=bench.dds\nwidth=256\nheight=256\n";
        for (int c = 32; c < 127; c++) {
            if (c != '"') {
                font << "Char=\"" << static_cast<char>(c) << "\";" << (c % 16) * 16 << "," << (c / 16) * 16
                     << ",10,16,1,1\n";
            }
        }
        font.close();
        IO::AssignRegistry::Instance()->SetAssign(IO::Assign("fnt", ("file:///" + folder).c_str()));
        sqlite3* db = nullptr;
        sqlite3_open((folder + "/game.db4").c_str(), &db);
        const std::string sql =
            std::string("CREATE TABLE _Instance_Counters (Guid BLOB PRIMARY KEY, Name TEXT, Value INTEGER, "
                        "Maximum INTEGER); INSERT INTO _Instance_Counters VALUES (X'") +
            HexOfGuid() + "', 'coins', 3, 20);";
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            std::abort();
        }
        sqlite3_close(db);
    }
    ~CounterViewBenchScope() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    // The Guid's bytes as the database keeps them.
    static std::string HexOfGuid() {
        const Util::Guid guid = Util::Guid::FromStringStatic(kCounterGuid);
        const unsigned char* bytes = nullptr;
        const int size = guid.AsBinary(bytes);
        static const char digits[] = "0123456789ABCDEF";
        std::string hex;
        for (int i = 0; i < size; i++) {
            const unsigned char byte = bytes[i];
            hex += digits[byte >> 4];
            hex += digits[byte & 15];
        }
        return hex;
    }

    Ptr<IO::IoServer> io = IO::IoServer::Create();
    std::string folder;
};

void BM_CounterViewFrame_Util(benchmark::State& state) {
    CounterViewBenchScope scope;
    Ptr<Db::DbServer> dbServer = Db::DbServer::Create();
    dbServer->OpenGameDatabase((scope.folder + "/game.db4").c_str());
    // Text records take their start time from the thread's frame clock.
    Ptr<FrameSync::FrameSyncTimer> timer = FrameSync::FrameSyncTimer::Create();
    Ptr<UIManager> ui = UIManager::Create();
    Ptr<UIRenderer> renderer = UIRenderer::Create();
    Ptr<FontManager> fonts = FontManager::Create();
    fonts->OnActivate();
    Ptr<CounterManager> counters = CounterManager::Create();
    counters->OnLoad();
    Ptr<W2D::W2DServer> server = W2D::W2DServer::Create();
    server->Open();
    const Ptr<W2D::W2DStage> stage = server->CreateStage("worldstage");

    Ptr<Db::ValueTable> table = Db::ValueTable::Create();
    table->BeginAddColumns();
    for (const Attr::AttributeDefinition* column : {&Attr::Counter, &Attr::W2DVisible, &Attr::Transform}) {
        table->AddColumn(*column, false);
    }
    table->EndAddColumns();
    const int row = table->AddRow();
    table->SetGuid(Attr::Counter, row, Util::Guid::FromStringStatic(kCounterGuid));
    table->SetBool(Attr::W2DVisible, row, true);
    table->SetMatrix44(Attr::Transform, row, Math::matrix44::translation(500.0f, 40.0f, 0.0f));
    Ptr<Game::Entity> view = Game::Entity::Create();
    view->SetCategory("CounterView");
    view->SetValueTable(table);
    view->SetRow(row);
    view->AttachProperty(Ptr<Game::Property>(W2DGameFeature::CounterViewProperty::Create()));
    view->OnActivate();
    view->OnRender();
    if (stage->GetEntities().Size() != 2) {
        state.SkipWithError("the counter view is not on the stage");
    }
    const bool changing = state.range(0) != 0;
    const Util::Guid counter = Util::Guid::FromStringStatic(kCounterGuid);
    int32_t value = 3;
    for (auto _ : state) {
        if (changing) {
            value = value == 3 ? 4 : 3;
            counters->SetCounterValue(counter, value);
        }
        view->OnRender();
        server->OnFrame();
        renderer->Flush();
    }
    view->OnDeactivate();
    server->Close();
    fonts->OnDeactivate();
    dbServer->CloseAll();
}

void BM_CounterViewFrame_Std(benchmark::State& state) {
    CounterViewBenchScope scope;
    const Ptr<Font> font = Font::LoadNamed("Aniron16");
    for (auto _ : state) {
        benchmark::DoNotOptimize(font->MeasureText(520.0f, 36.0f, 1024.0f, 100.0f, 0, "3/20"));
    }
}

BENCHMARK(BM_CounterViewFrame_Util)->Arg(0)->Arg(1);
BENCHMARK(BM_CounterViewFrame_Std);

} // namespace
