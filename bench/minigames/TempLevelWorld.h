#pragma once

#include "foundation/core/Ptr.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

struct sqlite3;
namespace Db {
class DbServer;
}
namespace IO {
class IoServer;
}
class FeatureUnit;
class GlobalAttrsManager;
class MiniGame;

namespace MiniGamesBench {

// Runs one statement of a fixture; a fixture that cannot be written aborts the run.
void Exec(sqlite3* db, const std::string& sql);
// The floats as an SQL blob literal, as the engine stores vectors and matrices.
std::string Blob(const float* values, int n);
// A translation matrix at (x, y, z) as a blob literal.
std::string TransformBlob(float x, float y, float z);

// The frame benchmarks' counters: microseconds per frame, their share of the
// 2 ms frame goal, the raw loop's time and the ratio (seconds summed over
// `frames` frames on each side).
void ReportFrames(benchmark::State& state, double subject, double baseline, long frames);

// A temp data root, the home folder while it lives, whose level "hall" holds
// the entities of the category "P", attached as a level load attaches them,
// and one mini-game row.
class TempLevelWorld {
public:
    struct Entity {
        int guid;  // a numbered Guid
        std::string name;
        float x, y, w, h;  // Transform translation (depth: the list index), NormalSize, W2DInputSize
        std::string model;  // W2DGraphics
    };
    struct Game {
        std::string name;
        std::string type;
        std::string status;
        std::string items;
        std::string itemsState;
    };
    using Fill = std::function<void(sqlite3*)>;

    TempLevelWorld(const std::string& tag, const std::vector<Entity>& entities, const Game& game);
    // For a bench that needs other columns: `columns` is the column list of
    // "_Instance_P" after "_Level"; `fill` writes the rows of "_Instance_P"
    // and the one of "_Instance_MiniGame" in one transaction.
    TempLevelWorld(const std::string& tag, const std::string& columns, const Fill& fill);
    ~TempLevelWorld();
    TempLevelWorld(const TempLevelWorld&) = delete;
    TempLevelWorld& operator=(const TempLevelWorld&) = delete;

    // Reads the game row into the game, as the mini-games manager does.
    void SetupFromRow(const Ptr<MiniGame>& game) const;
    const std::string& Folder() const { return _folder; }

private:
    void MakeDatabases(const std::string& columns, const Fill& fill) const;

    std::string _folder;
    // Made here unless the caller's scope made one already.
    Ptr<IO::IoServer> _ioServer;
    Ptr<Db::DbServer> _dbServer;
    Ptr<FeatureUnit> _unit;
    Ptr<GlobalAttrsManager> _globals;
};

} // namespace MiniGamesBench
