// Attribute tables on the main road: a 10,000-row table of 12 mixed columns
// (3 int, 3 float, 2 bool, 2 float4, a string and a guid), every cell of every
// row read or written once per iteration, by column index and by attribute id,
// against a plain struct of arrays holding the same values. The "per_access"
// counter is the time of one cell access; the ratio to the ..._SoA run is the
// cost of the table. The search runs FindRowIndicesByAttrs with an int and a
// string attribute over the 10,000 rows ("per_row"). The fill adds the 10,000
// rows to an empty table, sets the int and the string of each, and releases
// the table ("per_row"); its baseline fills a growing vector of plain rows of
// the same 12 values the same way.

#include "attr/AttributeDefinition.h"
#include "attr/AttributeTable.h"
#include "foundation/util/Guid.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using Attr::AccessMode;
using Attr::AttributeDefinition;
using Attr::AttributeTable;

// The table, the plain arrays, the loops and both counters all take their length from here, so
// changing it keeps every run and its baseline the same size.
constexpr int kNumRows = 10000;
constexpr int kNumColumns = 12;
// 10,000 rows times 12 columns is 120,000 accesses. This holds only while each loop body touches
// every column exactly once per row, so a cell added to or dropped from a loop has to be matched
// here.
constexpr int kAccessesPerIteration = kNumRows * kNumColumns;

const AttributeDefinition Int0("BenchInt0", Util::FourCC("BI00"), AccessMode::ReadWrite, 0);
const AttributeDefinition Int1("BenchInt1", Util::FourCC("BI01"), AccessMode::ReadWrite, 0);
const AttributeDefinition Int2("BenchInt2", Util::FourCC("BI02"), AccessMode::ReadWrite, 0);
const AttributeDefinition Float0("BenchFloat0", Util::FourCC("BF00"), AccessMode::ReadWrite, 0.0f);
const AttributeDefinition Float1("BenchFloat1", Util::FourCC("BF01"), AccessMode::ReadWrite, 0.0f);
const AttributeDefinition Float2("BenchFloat2", Util::FourCC("BF02"), AccessMode::ReadWrite, 0.0f);
const AttributeDefinition Bool0("BenchBool0", Util::FourCC("BB00"), AccessMode::ReadWrite, false);
const AttributeDefinition Bool1("BenchBool1", Util::FourCC("BB01"), AccessMode::ReadWrite, false);
const AttributeDefinition Vec0("BenchVec0", Util::FourCC("BV00"), AccessMode::ReadWrite, Math::float4(0, 0, 0, 0));
const AttributeDefinition Vec1("BenchVec1", Util::FourCC("BV01"), AccessMode::ReadWrite, Math::float4(0, 0, 0, 0));
const AttributeDefinition Name("BenchName", Util::FourCC("BNAM"), AccessMode::ReadWrite, "");
const AttributeDefinition Uid("BenchGuid", Util::FourCC("BGUI"), AccessMode::ReadWrite, Util::Guid());

// Parsed once at start-up, so the set loops time the storing of a guid and not the parsing of its
// text.
const Util::Guid kGuid = Util::Guid::FromStringStatic("00112233-4455-6677-8899-aabbccddeeff");
// Ready-made strings, so no loop has to build one from a literal. Even rows get the first, of 11
// characters, and odd rows the second, of 8.
const Util::String kNames[2] = {"hidden_item", "hot_spot"};

// Builds the table that the get, set and search runs share, before their timed loops start. Ten of
// the twelve columns keep their defaults, and the searches count on that for Int1.
Ptr<AttributeTable> MakeTable() {
    Ptr<AttributeTable> table = AttributeTable::Create();
    table->BeginAddColumns();
    // The order here fixes the column indices: ints 0 to 2, floats 3 to 5, bools 6 and 7, float4s
    // 8 and 9, the name 10 and the guid 11. The ByIndex runs and the setters below use these as
    // bare numbers, so a reordering would send them to columns of another type.
    for (const AttributeDefinition* d : {&Int0, &Int1, &Int2, &Float0, &Float1, &Float2, &Bool0, &Bool1, &Vec0,
                                         &Vec1, &Name, &Uid}) {
        table->AddColumn(*d, false);
    }
    table->EndAddColumns();
    for (int row = 0; row < kNumRows; row++) {
        // The table starts empty and gains one row per turn, so the loop counter is also the index
        // of the row just added.
        table->AddRow();
        // Values run from 0 to 9, so each one occurs in 1,000 rows. Row 13, for example, gets 3
        // and, being odd, the second name.
        table->SetInt(0, row, row % 10);
        table->SetString(10, row, kNames[row % 2]);
    }
    // The fill above changes every row; the reset comes after it so that the runs do not begin
    // with those changes still marked.
    table->ResetModifiedState();
    return table;
}

// The baseline: one plain array per column.
struct Columns {
    std::vector<int> ints[3];
    std::vector<float> floats[3];
    // One int per flag, because std::vector<bool> packs its elements into bits and each access
    // would then include shifting and masking.
    std::vector<int> bools[2];
    std::vector<Math::float4> vecs[2];
    std::vector<Util::String> names;
    std::vector<Util::Guid> guids;

    Columns() {
        // resize value-initialises the new elements, so ints, floats and flags start at zero like
        // the table's defaults. Only the two columns that MakeTable fills are written afterwards.
        for (auto& c : ints) c.resize(kNumRows);
        for (auto& c : floats) c.resize(kNumRows);
        for (auto& c : bools) c.resize(kNumRows);
        for (auto& c : vecs) c.resize(kNumRows);
        names.resize(kNumRows);
        guids.resize(kNumRows);
        for (int row = 0; row < kNumRows; row++) {
            ints[0][row] = row % 10;
            names[row] = kNames[row % 2];
        }
    }
};

// The library multiplies the count by the iterations, divides by the time, and the invert flag
// turns that rate into seconds per access. An iteration of 1.2 ms gives 1.2 ms / 120,000 = 10 ns.
void SetPerAccess(benchmark::State& state) {
    state.counters["per_access"] = benchmark::Counter(
        kAccessesPerIteration, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_TableGet_ByIndex(benchmark::State& state) {
    Ptr<AttributeTable> table = MakeTable();
    // Going through a const reference restricts the loop to the const accessors.
    const AttributeTable& t = *table;
    for (auto _ : state) {
        // The sum restarts in each iteration and stays far inside int range: the first column adds
        // 45,000, the string lengths 55,000 + 40,000, and the zero cells nothing, 140,000 in all.
        // The SoA run adds up the same cells.
        int ints = 0;
        float floats = 0.0f;
        for (int r = 0; r < kNumRows; r++) {
            ints += t.GetInt(0, r) + t.GetInt(1, r) + t.GetInt(2, r);
            floats += t.GetFloat(3, r) + t.GetFloat(4, r) + t.GetFloat(5, r);
            ints += t.GetBool(6, r) + t.GetBool(7, r);
            // One component is enough to make the read count; the whole float4 is still a single
            // access in the counter.
            floats += t.GetFloat4(8, r).x() + t.GetFloat4(9, r).w();
            ints += t.GetString(10, r).Length();
            // Only the address is consumed, so this times finding the guid and not copying its
            // bytes.
            benchmark::DoNotOptimize(&t.GetGuid(11, r));
        }
        // Nothing else uses the sums. Without these two calls the compiler would be free to drop
        // the reads that feed them.
        benchmark::DoNotOptimize(ints);
        benchmark::DoNotOptimize(floats);
    }
    SetPerAccess(state);
}

// Reads the same cells in the same order as the ByIndex run, but passes the definition where that
// one passes a number, so the gap between the two is the price of getting from an attribute to its
// column.
void BM_TableGet_ById(benchmark::State& state) {
    Ptr<AttributeTable> table = MakeTable();
    const AttributeTable& t = *table;
    for (auto _ : state) {
        int ints = 0;
        float floats = 0.0f;
        for (int r = 0; r < kNumRows; r++) {
            ints += t.GetInt(Int0, r) + t.GetInt(Int1, r) + t.GetInt(Int2, r);
            floats += t.GetFloat(Float0, r) + t.GetFloat(Float1, r) + t.GetFloat(Float2, r);
            ints += t.GetBool(Bool0, r) + t.GetBool(Bool1, r);
            floats += t.GetFloat4(Vec0, r).x() + t.GetFloat4(Vec1, r).w();
            ints += t.GetString(Name, r).Length();
            benchmark::DoNotOptimize(&t.GetGuid(Uid, r));
        }
        benchmark::DoNotOptimize(ints);
        benchmark::DoNotOptimize(floats);
    }
    SetPerAccess(state);
}

void BM_TableGet_SoA(benchmark::State& state) {
    const Columns c;
    for (auto _ : state) {
        int ints = 0;
        float floats = 0.0f;
        for (int r = 0; r < kNumRows; r++) {
            ints += c.ints[0][r] + c.ints[1][r] + c.ints[2][r];
            floats += c.floats[0][r] + c.floats[1][r] + c.floats[2][r];
            // The comparison turns the stored int into 0 or 1, which is what a bool from the table
            // adds to the sum.
            ints += (c.bools[0][r] != 0) + (c.bools[1][r] != 0);
            floats += c.vecs[0][r].x() + c.vecs[1][r].w();
            ints += c.names[r].Length();
            benchmark::DoNotOptimize(&c.guids[r]);
        }
        benchmark::DoNotOptimize(ints);
        benchmark::DoNotOptimize(floats);
    }
    SetPerAccess(state);
}

// Every iteration writes the same values, so from the second one on each cell already holds what
// is being stored. The SoA run repeats its writes in the same way, which keeps the two comparable.
void BM_TableSet_ByIndex(benchmark::State& state) {
    Ptr<AttributeTable> table = MakeTable();
    AttributeTable& t = *table;
    const Math::float4 v(1, 2, 3, 4);
    for (auto _ : state) {
        for (int r = 0; r < kNumRows; r++) {
            t.SetInt(0, r, r);
            t.SetInt(1, r, r + 1);
            t.SetInt(2, r, r + 2);
            t.SetFloat(3, r, 1.0f);
            t.SetFloat(4, r, 2.0f);
            t.SetFloat(5, r, 3.0f);
            t.SetBool(6, r, true);
            // True on odd rows, so this column alternates while the one before it is constant.
            t.SetBool(7, r, (r & 1) != 0);
            t.SetFloat4(8, r, v);
            t.SetFloat4(9, r, v);
            t.SetString(10, r, kNames[r & 1]);
            t.SetGuid(11, r, kGuid);
        }
        // The loop never reads the cells back. The barrier makes the compiler treat all memory as
        // observed, so the stores of one iteration cannot be dropped because the next repeats
        // them.
        benchmark::ClobberMemory();
    }
    SetPerAccess(state);
}

// Must write the same values to the same cells as the ByIndex run, or the two would differ by more
// than the column lookup.
void BM_TableSet_ById(benchmark::State& state) {
    Ptr<AttributeTable> table = MakeTable();
    AttributeTable& t = *table;
    const Math::float4 v(1, 2, 3, 4);
    for (auto _ : state) {
        for (int r = 0; r < kNumRows; r++) {
            t.SetInt(Int0, r, r);
            t.SetInt(Int1, r, r + 1);
            t.SetInt(Int2, r, r + 2);
            t.SetFloat(Float0, r, 1.0f);
            t.SetFloat(Float1, r, 2.0f);
            t.SetFloat(Float2, r, 3.0f);
            t.SetBool(Bool0, r, true);
            t.SetBool(Bool1, r, (r & 1) != 0);
            t.SetFloat4(Vec0, r, v);
            t.SetFloat4(Vec1, r, v);
            t.SetString(Name, r, kNames[r & 1]);
            t.SetGuid(Uid, r, kGuid);
        }
        benchmark::ClobberMemory();
    }
    SetPerAccess(state);
}

void BM_TableSet_SoA(benchmark::State& state) {
    Columns c;
    const Math::float4 v(1, 2, 3, 4);
    for (auto _ : state) {
        for (int r = 0; r < kNumRows; r++) {
            c.ints[0][r] = r;
            c.ints[1][r] = r + 1;
            c.ints[2][r] = r + 2;
            c.floats[0][r] = 1.0f;
            c.floats[1][r] = 2.0f;
            c.floats[2][r] = 3.0f;
            c.bools[0][r] = 1;
            // r & 1 is already 0 or 1, so it can be stored as the flag without a comparison.
            c.bools[1][r] = r & 1;
            c.vecs[0][r] = v;
            c.vecs[1][r] = v;
            // Assigns into a string that already exists, as a full copy semantically; from the
            // second iteration on it replaces an equal text.
            c.names[r] = kNames[r & 1];
            c.guids[r] = kGuid;
        }
        benchmark::ClobberMemory();
    }
    SetPerAccess(state);
}

// Works like SetPerAccess but divides by rows: an iteration of 1 ms reads as 100 ns per row,
// however many cells of the row were touched.
void SetPerRow(benchmark::State& state) {
    state.counters["per_row"] = benchmark::Counter(
        kNumRows, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void RunFindRowIndicesByAttrs(benchmark::State& state, const Util::Array<Attr::Attribute>& attrs) {
    Ptr<AttributeTable> table = MakeTable();
    for (auto _ : state) {
        // The result array is created and destroyed inside the loop, so the cost of collecting the
        // matches is part of the time and grows with their number.
        Util::Array<int> rows = table->FindRowIndicesByAttrs(attrs, false);
        benchmark::DoNotOptimize(rows.Size());
    }
    SetPerRow(state);
}

// The int holds in one row of ten; the string is compared only there.
void BM_FindRowIndicesByAttrs_Selective(benchmark::State& state) {
    // Int0 is 3 in rows 3, 13, 23 and so on. These are all odd and so all carry the second name,
    // which makes 1,000 rows that satisfy both conditions.
    RunFindRowIndicesByAttrs(state, {Attr::Attribute(Int0, 3), Attr::Attribute(Name, kNames[1])});
}

// Both cells of every row compared: the int holds everywhere.
void BM_FindRowIndicesByAttrs_BothCompared(benchmark::State& state) {
    // Int1 is never set in MakeTable and keeps its default 0, so the name alone decides: the 5,000
    // odd rows satisfy both.
    RunFindRowIndicesByAttrs(state, {Attr::Attribute(Int1, 0), Attr::Attribute(Name, kNames[1])});
}

// A query's life in short: rows at their defaults, a couple of cells set,
// then the table released.
void BM_TableFillAndRelease(benchmark::State& state) {
    for (auto _ : state) {
        // Creation and column setup are inside the timed loop too, so per_row includes them,
        // spread over 10,000 rows.
        Ptr<AttributeTable> table = AttributeTable::Create();
        table->BeginAddColumns();
        // Same order as in MakeTable, because the setters below again address the int as column 0
        // and the string as column 10.
        for (const AttributeDefinition* d : {&Int0, &Int1, &Int2, &Float0, &Float1, &Float2, &Bool0, &Bool1, &Vec0,
                                             &Vec1, &Name, &Uid}) {
            table->AddColumn(*d, false);
        }
        table->EndAddColumns();
        for (int row = 0; row < kNumRows; row++) {
            table->AddRow();
            table->SetInt(0, row, row % 10);
            table->SetString(10, row, kNames[row % 2]);
        }
        // The table goes out of scope right after this, at the end of the iteration, so letting go
        // of it is timed as well.
        benchmark::DoNotOptimize(table->GetNumRows());
    }
    SetPerRow(state);
}

// One plain row of the same twelve values.
struct PlainRow {
    // The empty braces zero the arrays, giving each new row the table's default numbers before the
    // fill sets two of them.
    int ints[3] = {};
    float floats[3] = {};
    int bools[2] = {};
    Math::float4 vecs[2];
    Util::String name;
    Util::Guid guid;
};

void BM_TableFillAndRelease_Baseline(benchmark::State& state) {
    for (auto _ : state) {
        // Nothing is reserved, so the vector reallocates and relocates its rows as it grows; that
        // cost belongs to the baseline.
        std::vector<PlainRow> rows;
        for (int row = 0; row < kNumRows; row++) {
            // The row is fetched with back() after the append, since growth can move all rows and
            // would leave an earlier reference dangling.
            rows.emplace_back();
            rows.back().ints[0] = row % 10;
            rows.back().name = kNames[row % 2];
        }
        benchmark::DoNotOptimize(rows.data());
    }
    SetPerRow(state);
}

} // namespace

// The unit applies to the time of a whole iteration; per_access and per_row are separate counters,
// already divided down.
BENCHMARK(BM_TableGet_ByIndex)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TableGet_ById)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TableGet_SoA)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TableSet_ByIndex)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TableSet_ById)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TableSet_SoA)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindRowIndicesByAttrs_Selective)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindRowIndicesByAttrs_BothCompared)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TableFillAndRelease)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TableFillAndRelease_Baseline)->Unit(benchmark::kMicrosecond);
