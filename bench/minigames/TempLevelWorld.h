#pragma once

#include "foundation/core/Ptr.h"

#include <string>
#include <vector>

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

// A temp data root, the home folder while it lives, whose level "hall" holds
// the given entities of the category "P", attached, and one mini-game row.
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

    TempLevelWorld(const std::string& tag, const std::vector<Entity>& entities, const Game& game);
    ~TempLevelWorld();
    TempLevelWorld(const TempLevelWorld&) = delete;
    TempLevelWorld& operator=(const TempLevelWorld&) = delete;

    // Reads the game row into the game, as the mini-games manager does.
    void SetupFromRow(const Ptr<MiniGame>& game) const;
    const std::string& Folder() const { return _folder; }

private:
    void MakeDatabases(const std::vector<Entity>& entities, const Game& game) const;

    std::string _folder;
    // Made here unless the caller's scope made one already.
    Ptr<IO::IoServer> _ioServer;
    Ptr<Db::DbServer> _dbServer;
    Ptr<FeatureUnit> _unit;
    Ptr<GlobalAttrsManager> _globals;
};

} // namespace MiniGamesBench
