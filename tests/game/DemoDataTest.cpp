#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "attr/Attribute.h"
#include "db/ValueTable.h"
#include "game/CategoryManager.h"
#include "game/GameAttributes.h"
#include "game/GameDbFixture.h"
#include "game/GlobalAttrsManager.h"
#include "foundation/math/float4.h"
#include "foundation/math/matrix44.h"
#include "foundation/util/Dictionary.h"

namespace {

// The demo databases the build makes from data/db: a copy of the game
// database, since the managers may write to it, and the static one as built.
class DemoDataTest : public GameTest::GameDbFixture {
protected:
    void SetUp() override {
        const std::string db = std::string(CORVANE_BUILD_DIR) + "/datatree/export/db/";
        ASSERT_TRUE(std::filesystem::exists(db + "static.db4")) << "the data tree is built with the tests";
        std::filesystem::copy_file(db + "game.db4", Path("game.db4"));
        ASSERT_TRUE(_server->OpenStaticDatabase((db + "static.db4").c_str()));
        OpenGameDb("game.db4");
    }
};

TEST_F(DemoDataTest, CategoriesAndLevelsLoad) {
    Ptr<CategoryManager> categories = CategoryManager::Create();
    _unit->AttachManager(categories);
    const char* const names[] = {"Background", "HOItem", "Item", "HotSpot", "Picto", "MiniGame"};
    // Then "Tree", whose rows only group the others; the part files of the
    // levels add theirs after it.
    ASSERT_GE(categories->GetNumCategories(), 7);
    EXPECT_EQ(categories->GetCategoryByIndex(6).name, Util::String("Tree"));
    for (const char* added : {"SwitchSpot", "Movable", "Container"}) {
        EXPECT_EQ(categories->GetCategory(added).instanceTable, "_Instance_" + Util::String(added));
    }
    for (int i = 0; i < 6; i++) {
        const CategoryManager::Category& category = categories->GetCategoryByIndex(i);
        EXPECT_EQ(category.name, Util::String(names[i]));
        EXPECT_EQ(category.instanceTable, "_Instance_" + Util::String(names[i]));
    }
    // The demo makes no entity from a template.
    EXPECT_FALSE(categories->GetCategory("HOItem").templateDataset.IsValid());

    // The hall has no parts-panel picture, the study no hot spot.
    const std::pair<const char*, std::vector<const char*>> held[] = {
        {"hall", {"Background", "HOItem", "Item", "HotSpot", "MiniGame"}},
        {"study", {"Background", "HOItem", "Item", "Picto", "MiniGame"}},
    };
    for (const auto& [level, kinds] : held) {
        categories->LoadInstances(level);
        for (const char* name : kinds) {
            SCOPED_TRACE(std::string(level) + " " + name);
            const Ptr<Db::Dataset>& rows = categories->GetCategory(name).instanceDataset;
            ASSERT_TRUE(rows.IsValid());
            EXPECT_GT(rows->GetValueTable()->GetNumRows(), 0);
        }
    }
}

TEST_F(DemoDataTest, ANewGameStartsWithTheTutorial) {
    Ptr<GlobalAttrsManager> globals = GlobalAttrsManager::Create();
    _unit->AttachManager(globals);
    ASSERT_TRUE(globals->attributes.HasAttr(Attr::Tutorial));
    EXPECT_TRUE(globals->attributes.GetAttr(Attr::Tutorial).GetBool());
}

// What a level's rows of a category say, by Guid: the table and the row.
struct DemoRow {
    Ptr<Db::ValueTable> table;
    int row = -1;
};

Util::Dictionary<Util::Guid, DemoRow> DemoRowsOfLevel(CategoryManager& categories, const char* level) {
    categories.LoadInstances(level);
    Util::Dictionary<Util::Guid, DemoRow> rows;
    for (int i = 0; i < categories.GetNumCategories(); i++) {
        const Ptr<Db::Dataset>& dataset = categories.GetCategoryByIndex(i).instanceDataset;
        if (!dataset.IsValid() || !dataset->GetValueTable()->HasColumn(Attr::Guid)) {
            continue;
        }
        const Ptr<Db::ValueTable>& table = dataset->GetValueTable();
        for (int row = 0; row < table->GetNumRows(); row++) {
            rows.Add(table->GetGuid(Attr::Guid, row), DemoRow{table, row});
        }
    }
    return rows;
}

// A container shown at a level's start shows the contents it records as
// shown: a record that differs from the content's own visibility would show
// a hot spot's glow, which only the pointer or a hint may light.
TEST_F(DemoDataTest, ContainersRecordTheirContentsAsTheyAre) {
    Ptr<CategoryManager> categories = CategoryManager::Create();
    _unit->AttachManager(categories);
    for (const char* level : {"hall", "study", "study_desk", "garden"}) {
        const Util::Dictionary<Util::Guid, DemoRow> rows = DemoRowsOfLevel(*categories, level);
        const Ptr<Db::ValueTable> containers = categories->GetCategory("Container").instanceDataset->GetValueTable();
        for (int row = 0; row < containers->GetNumRows(); row++) {
            const Util::Array<Util::String> contents = containers->GetString(Attr::Entities, row).Tokenize(";", ' ');
            const Util::Array<Util::String> shown =
                containers->GetString(Attr::EntityStateVisible, row).Tokenize(";", ' ');
            ASSERT_EQ(contents.Size(), shown.Size());
            for (int i = 0; i < contents.Size(); i++) {
                SCOPED_TRACE(std::string(level) + " " + contents[i].AsCharPtr());
                const int index = rows.FindIndex(Util::Guid::FromStringStatic(contents[i]));
                ASSERT_NE(index, -1);
                const DemoRow& content = rows.ValueAtIndex(index);
                if (content.table->HasColumn(Attr::W2DVisible)) {
                    EXPECT_EQ(shown[i] == "1", content.table->GetBool(Attr::W2DVisible, content.row));
                }
            }
        }
    }
}

// A picture of a level's scene as it is drawn: where it stands and its depth;
// plain when its entity only shows it (a background).
struct ScenePicture {
    std::string name;
    Util::Guid guid;
    Math::float4 rect;  // x, y, width, height
    int depth = 0;
    bool plain = false;
};

bool Overlap(const ScenePicture& a, const ScenePicture& b) {
    const Math::float4& r = a.rect;
    const Math::float4& q = b.rect;
    return r.x() < q.x() + q.z() && q.x() < r.x() + r.z() && r.y() < q.y() + q.w() && q.y() < r.y() + r.w();
}

// Every script statement's text, a line each: what the scripts show.
std::string DemoStatements() {
    std::string statements;
    DbTest::RawDb scripts(std::string(CORVANE_BUILD_DIR) + "/datatree/export/db/static.db4");
    for (const std::string& statement : scripts.Rows("SELECT StatementContent FROM _Scripts_Statements")) {
        statements += statement + "\n";
    }
    return statements;
}

// The level's pictures a player may see: a picture hidden in its row that no
// container and no script statement shows is never seen. A container lies at
// depth 0 once it has pushed its depth onto its contents.
std::vector<ScenePicture> SeenPicturesOfLevel(CategoryManager& categories, const char* level,
                                              const std::string& statements) {
    const Util::Dictionary<Util::Guid, DemoRow> rows = DemoRowsOfLevel(categories, level);
    Util::Dictionary<Util::Guid, float> pushed;
    Util::Dictionary<Util::Guid, bool> shownByContainer;
    const Ptr<Db::ValueTable> containers = categories.GetCategory("Container").instanceDataset->GetValueTable();
    const Ptr<Db::ValueTable> backgrounds = categories.GetCategory("Background").instanceDataset->GetValueTable();
    for (int row = 0; row < containers->GetNumRows(); row++) {
        const float depth = containers->GetMatrix44(Attr::Transform, row).row(3).z();
        const Util::Array<Util::String> contents = containers->GetString(Attr::Entities, row).Tokenize(";", ' ');
        const Util::Array<Util::String> shown = containers->GetString(Attr::EntityStateVisible, row).Tokenize(";", ' ');
        for (int i = 0; i < contents.Size(); i++) {
            const Util::Guid guid = Util::Guid::FromStringStatic(contents[i]);
            pushed.Add(guid, depth > 0.0f ? depth : 0.0f);
            shownByContainer.Add(guid, i < shown.Size() && shown[i] == "1");
        }
    }
    std::vector<ScenePicture> pictures;
    for (int i = 0; i < rows.Size(); i++) {
        const Util::Guid& guid = rows.KeyAtIndex(i);
        const Db::ValueTable& table = *rows.ValueAtIndex(i).table;
        const int row = rows.ValueAtIndex(i).row;
        if (!table.HasColumn(Attr::W2DGraphics) || table.GetString(Attr::W2DGraphics, row).IsEmpty() ||
            !table.HasColumn(Attr::Transform) || !table.HasColumn(Attr::NormalSize)) {
            continue;
        }
        const bool shownInRow = table.HasColumn(Attr::W2DVisible) && table.GetBool(Attr::W2DVisible, row);
        const int inContainer = shownByContainer.FindIndex(guid);
        const bool shownByScript =
            statements.find("SetVisible entity=" + std::string(guid.AsString().AsCharPtr())) != std::string::npos;
        if (!shownInRow && !shownByScript && (inContainer == -1 || !shownByContainer.ValueAtIndex(inContainer))) {
            continue;
        }
        const Math::matrix44 transform = table.GetMatrix44(Attr::Transform, row);
        float depth = transform.row(3).z();
        if (&table == containers.Get() && depth > 0.0f) {
            depth = 0.0f;
        }
        if (inContainer != -1) {
            depth += pushed[guid];
        }
        const Math::float4 size = table.GetFloat4(Attr::NormalSize, row);
        pictures.push_back(ScenePicture{table.GetString(Attr::Name, row).AsCharPtr(), guid,
                                        Math::float4(transform.row(3).x(), transform.row(3).y(), size.x(), size.y()),
                                        static_cast<int>(depth), &table == backgrounds.Get()});
    }
    return pictures;
}

// Two pictures at one depth stack in the order they reach the renderer, which
// follows the element ids they were given and so differs from one entry into
// a room to the next: a room would show another picture on top on its return
// than after a resume. Pictures a player may see at once that overlap lie at
// depths of their own.
TEST_F(DemoDataTest, OverlappingPicturesLieAtDepthsOfTheirOwn) {
    Ptr<CategoryManager> categories = CategoryManager::Create();
    _unit->AttachManager(categories);
    const std::string statements = DemoStatements();
    for (const char* level : {"menu_final", "hall", "study", "study_desk", "garden", "credits"}) {
        const std::vector<ScenePicture> pictures = SeenPicturesOfLevel(*categories, level, statements);
        for (size_t a = 0; a < pictures.size(); a++) {
            for (size_t b = a + 1; b < pictures.size(); b++) {
                EXPECT_FALSE(Overlap(pictures[a], pictures[b]) && pictures[a].depth == pictures[b].depth)
                    << level << ": " << pictures[a].name << " and " << pictures[b].name << " overlap at depth "
                    << pictures[a].depth;
            }
        }
    }
}

// A container's picture (its own, or a background it holds, as the study's
// box holds its picture) lies under what else it holds where they overlap:
// drawn over them, the box would hide the objects that lie in it.
TEST_F(DemoDataTest, ContainersPicturesLieUnderWhatTheyHold) {
    Ptr<CategoryManager> categories = CategoryManager::Create();
    _unit->AttachManager(categories);
    const std::string statements = DemoStatements();
    int checked = 0;
    for (const char* level : {"menu_final", "hall", "study", "study_desk", "garden", "credits"}) {
        const std::vector<ScenePicture> pictures = SeenPicturesOfLevel(*categories, level, statements);
        const auto pictureOf = [&pictures](const Util::Guid& guid) -> const ScenePicture* {
            for (const ScenePicture& picture : pictures) {
                if (picture.guid == guid) {
                    return &picture;
                }
            }
            return nullptr;
        };
        const Ptr<Db::ValueTable> containers = categories->GetCategory("Container").instanceDataset->GetValueTable();
        for (int row = 0; row < containers->GetNumRows(); row++) {
            std::vector<const ScenePicture*> covers;
            std::vector<const ScenePicture*> held;
            if (const ScenePicture* own = pictureOf(containers->GetGuid(Attr::Guid, row))) {
                covers.push_back(own);
            }
            for (const Util::String& content : containers->GetString(Attr::Entities, row).Tokenize(";", ' ')) {
                if (const ScenePicture* picture = pictureOf(Util::Guid::FromStringStatic(content))) {
                    (picture->plain ? covers : held).push_back(picture);
                }
            }
            for (const ScenePicture* cover : covers) {
                for (const ScenePicture* content : held) {
                    if (Overlap(*cover, *content)) {
                        checked++;
                        EXPECT_LT(cover->depth, content->depth)
                            << level << ": " << cover->name << " at depth " << cover->depth << " is drawn over "
                            << content->name << " at depth " << content->depth << ", which it holds";
                    }
                }
            }
        }
    }
    // The study's box over its thimble and coin at least.
    EXPECT_GE(checked, 2);
}

// The garden's lawn is wider than the screen: every object on it that a hint
// may show has an anchor the lawn scrolls to first, or the hint lands beyond
// an edge.
TEST_F(DemoDataTest, TheLawnsHintTargetsHaveAnchors) {
    Ptr<CategoryManager> categories = CategoryManager::Create();
    _unit->AttachManager(categories);
    const Util::Dictionary<Util::Guid, DemoRow> rows = DemoRowsOfLevel(*categories, "garden");
    const Ptr<Db::ValueTable> anchors = categories->GetCategory("Anchor").instanceDataset->GetValueTable();
    const Ptr<Db::ValueTable> containers = categories->GetCategory("Container").instanceDataset->GetValueTable();
    const int lawn = containers->FindRowIndexByAttr(Attr::Attribute(Attr::Name, Util::String("2048")));
    ASSERT_NE(lawn, -1);
    int targets = 0;
    for (const Util::String& guid : containers->GetString(Attr::Entities, lawn).Tokenize(";", ' ')) {
        const DemoRow& content = rows.ValueAtIndex(rows.FindIndex(Util::Guid::FromStringStatic(guid)));
        if (content.table != categories->GetCategory("HOItem").instanceDataset->GetValueTable() &&
            content.table != categories->GetCategory("HotSpot").instanceDataset->GetValueTable()) {
            continue;
        }
        SCOPED_TRACE(content.table->GetString(Attr::Name, content.row).AsCharPtr());
        ASSERT_TRUE(content.table->HasColumn(Attr::Anchor));
        const Util::Guid anchor = Util::Guid::FromStringStatic(content.table->GetString(Attr::Anchor, content.row));
        const int index = rows.FindIndex(anchor);
        ASSERT_NE(index, -1);
        EXPECT_EQ(rows.ValueAtIndex(index).table, anchors);
        targets++;
    }
    // The trowel, the bird, the glove, the gate, its spot, the statue's and its cover.
    EXPECT_EQ(targets, 7);
}

// A hint's scroll ends where the anchor's x less 512 says, to within the
// scroll's 10 pixels, and never past an end of the lawn. It brings its object
// toward the middle of the screen from either end: as near the middle as the
// lawn's ends allow, the whole object on screen and clear of what stands
// fixed in front of the lawn (the doormat on the threshold), within a few
// steps of the nearest such place.
TEST_F(DemoDataTest, TheLawnsHintsBringTheirTargetsTowardTheMiddle) {
    constexpr float kReach = 512.0f;
    constexpr float kScreenWidth = 1024.0f;
    constexpr float kScrollTolerance = 10.0f;
    constexpr float kNearEnough = 32.0f;
    struct Box {
        float left, top, width, height, depth;
    };
    const auto boxOf = [](const DemoRow& row) {
        const Math::float4 place = row.table->GetMatrix44(Attr::Transform, row.row).row(3);
        const Math::float4 size = row.table->HasColumn(Attr::NormalSize)
                                      ? row.table->GetFloat4(Attr::NormalSize, row.row)
                                      : Math::float4(0.0f, 0.0f, 0.0f, 0.0f);
        return Box{place.x(), place.y(), size.x(), size.y(), place.z()};
    };

    Ptr<CategoryManager> categories = CategoryManager::Create();
    _unit->AttachManager(categories);
    const Util::Dictionary<Util::Guid, DemoRow> rows = DemoRowsOfLevel(*categories, "garden");
    const Ptr<Db::ValueTable> containers = categories->GetCategory("Container").instanceDataset->GetValueTable();
    const int lawn = containers->FindRowIndexByAttr(Attr::Attribute(Attr::Name, Util::String("2048")));
    ASSERT_NE(lawn, -1);
    Util::Array<Util::Guid> onTheLawn;
    for (const Util::String& guid : containers->GetString(Attr::Entities, lawn).Tokenize(";", ' ')) {
        onTheLawn.Append(Util::Guid::FromStringStatic(guid));
    }

    // What is drawn and does not scroll with the lawn.
    std::vector<Box> fixed;
    for (int i = 0; i < rows.Size(); i++) {
        const DemoRow& row = rows.ValueAtIndex(i);
        if (onTheLawn.FindIndex(rows.KeyAtIndex(i)) != -1 || !row.table->HasColumn(Attr::Transform) ||
            !row.table->HasColumn(Attr::W2DGraphics) || row.table->GetString(Attr::W2DGraphics, row.row).IsEmpty() ||
            !row.table->HasColumn(Attr::W2DVisible) || !row.table->GetBool(Attr::W2DVisible, row.row)) {
            continue;
        }
        fixed.push_back(boxOf(row));
    }

    for (const Util::Guid& guid : onTheLawn) {
        const DemoRow& content = rows.ValueAtIndex(rows.FindIndex(guid));
        if (!content.table->HasColumn(Attr::Anchor) || content.table->GetString(Attr::Anchor, content.row).IsEmpty()) {
            continue;
        }
        SCOPED_TRACE(content.table->GetString(Attr::Name, content.row).AsCharPtr());
        const Box object = boxOf(content);
        const Util::String& anchorGuid = content.table->GetString(Attr::Anchor, content.row);
        const int index = rows.FindIndex(Util::Guid::FromStringStatic(anchorGuid));
        ASSERT_NE(index, -1);
        const DemoRow& anchor = rows.ValueAtIndex(index);
        const float stop = anchor.table->GetMatrix44(Attr::Transform, anchor.row).row(3).x() - kReach;

        const auto seen = [&](float offset) {
            const float left = object.left + offset;
            if (left < 0.0f || left + object.width > kScreenWidth) {
                return false;
            }
            for (const Box& over : fixed) {
                if (over.depth > object.depth && left < over.left + over.width && over.left < left + object.width &&
                    object.top < over.top + over.height && over.top < object.top + object.height) {
                    return false;
                }
            }
            return true;
        };
        const auto fromMiddle = [&](float offset) {
            return std::fabs(object.left + object.width / 2.0f + offset - kScreenWidth / 2.0f);
        };

        EXPECT_LE(std::fabs(stop), kReach);
        for (const float off : {-kScrollTolerance, 0.0f, kScrollTolerance}) {
            const float end = std::fmax(-kReach, std::fmin(kReach, stop + off));
            EXPECT_TRUE(seen(end)) << "the scroll ending at " << end;
        }
        float nearest = kScreenWidth;
        for (float offset = -kReach; offset <= kReach; offset += 1.0f) {
            if (seen(offset)) {
                nearest = std::fmin(nearest, fromMiddle(offset));
            }
        }
        EXPECT_LE(fromMiddle(stop), nearest + kNearEnough) << "the scroll ending at " << stop;
        for (const float end : {-kReach, kReach}) {
            EXPECT_LE(fromMiddle(stop), fromMiddle(end)) << "a hint from the end at " << end;
        }
    }
}

} // namespace
