/*
 * Runs scene actions made from statement text against a real textured quad and checks its corners
 * and texture coordinates as the game clock moves. The fixture writes the picture to disk, then
 * activates the graphics unit, the entity and the clock. A test binds an action, steps the clock
 * and calls Update, where true means the action is still running and false that it has ended. The
 * quad's state is compared as short strings, so one expectation covers all four corners.
 */
#include "db/ValueTable.h"
#include "game/Entity.h"
#include "game/GameAttributes.h"
#include "game/GameTimeSource.h"
#include "io/AssignRegistry.h"
#include "platform/TempFolder.h"
#include "script/Action.h"
#include "script/ShowEffect.h"
#include "support/ReportRecorder.h"
#include "w2d/W2DEffect.h"
#include "w2d/W2DEntity.h"
#include "w2d/W2DGraphicsFeatureUnit.h"
#include "w2d/W2DGraphicsProperty.h"
#include "w2d/W2DSceneFixture.h"
#include "w2d/W2DStage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

namespace GRF = W2DGraphicsFeature;

// An entity with a graphics property whose picture is a 10 x 20 quad at
// (0, 0) with texture coordinates 0..1, on the world stage of an active 2D
// graphics unit; the game clock steps as the test says.
class SceneActionsTest : public ::testing::Test {
protected:
    SceneActionsTest() {
        // A folder of this process's own: the suite's tests run in parallel processes.
        const std::string& folder = _folder.Path();
        const std::string bytes =
            W2DTest::Bytes().Head().Rect(0, 0, 10, 20).UVs(0, 0, 1, 1).Tag("STNM").Text("tex").Tag("<WMD").Get();
        FILE* file = std::fopen((folder + "/quad.wmdl").c_str(), "wb");
        EXPECT_NE(file, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        // The row below names its picture "quad", which is the quad.wmdl file just written. The
        // assign must point at the temp folder before the entity is activated with that row.
        IO::AssignRegistry::Instance()->SetAssign(IO::Assign("wmdl", ("file:///" + folder).c_str()));
        _unit->OnActivate();
        _table->BeginAddColumns();
        for (const Attr::AttributeDefinition* column : {&Attr::Guid, &Attr::W2DGraphics, &Attr::Transform}) {
            _table->AddColumn(*column, false);
        }
        _table->EndAddColumns();
        const int row = _table->AddRow();
        _table->SetString(Attr::W2DGraphics, row, "quad");
        _table->SetMatrix44(Attr::Transform, row, Math::matrix44());
        _entity->SetCategory("Item");
        _entity->SetValueTable(_table);
        _entity->SetRow(row);
        _entity->AttachProperty(Ptr<Game::Property>(GRF::W2DGraphicsProperty::Create()));
        _entity->OnActivate();
        _clock->OnActivate();
    }
    // Takes down in the reverse of the setup order, entity before unit. Both are expected to be
    // active here, so a test that deactivates them itself has to activate them again before it
    // ends.
    ~SceneActionsTest() override {
        _entity->OnDeactivate();
        _unit->OnDeactivate();
    }
    // The action of the statement, bound to the entity before its arguments
    // are read, as a level's trigger finds it.
    Ptr<Actions::Action> Bound(const std::string& statement) {
        Ptr<Actions::Action> action = Actions::CreateAction(statement.c_str());
        action->SetEntity(_entity);
        action->ParseArgs(Util::CommandLineArgs(statement.c_str()));
        return action;
    }
    // The argument is the length of the step, not an absolute time: two calls of Step(1.0) bring a
    // two second action to its end. The frame id grows with each call, starting at 1.
    void Step(double seconds) { _clock->UpdateTime(seconds, ++_frameId); }
    W2D::W2DEntity& Picture() {
        return *_entity->FindProperty(GRF::W2DGraphicsProperty::RTTI).Cast<GRF::W2DGraphicsProperty>()->GetW2DEntity();
    }
    // Gives the horizontal texture coordinate of the four corners in corner order. The untouched
    // quad reads "0 1 1 0": left, right, right, left.
    std::string Us() {
        const Util::FixedArray<Math::float2> uvs = Picture().GetUVs();
        char text[128];
        std::snprintf(text, sizeof(text), "%g %g %g %g", uvs[0].x(), uvs[1].x(), uvs[2].x(), uvs[3].x());
        return text;
    }
    // Gives the corner heights before the slash and the vertical texture coordinates after it, so
    // a wipe that cuts the shape without cutting the texture to match shows up. The untouched quad
    // reads "0 0 20 20 / 0 0 1 1".
    std::string Ys() {
        const Util::FixedArray<Math::float4> points = Picture().GetPoints();
        const Util::FixedArray<Math::float2> uvs = Picture().GetUVs();
        char text[160];
        std::snprintf(text, sizeof(text), "%g %g %g %g / %g %g %g %g", points[0].y(), points[1].y(), points[2].y(),
                      points[3].y(), uvs[0].y(), uvs[1].y(), uvs[2].y(), uvs[3].y());
        return text;
    }

    // Members are built in this order and destroyed in reverse, so the folder outlasts everything
    // below it and the servers exist before the constructor body uses them.
    PlatformTest::TempFolder _folder;
    Ptr<IO::IoServer> _io = IO::IoServer::Create();
    Ptr<UIManager> _ui = UIManager::Create();
    Ptr<UIRenderer> _renderer = UIRenderer::Create();
    Ptr<W2DGraphicsFeatureUnit> _unit = W2DGraphicsFeatureUnit::Create();
    Ptr<GameTimeSource> _clock = GameTimeSource::Create();
    uint32_t _frameId = 0;
    Ptr<Db::ValueTable> _table = Db::ValueTable::Create();
    Ptr<Game::Entity> _entity = Game::Entity::Create();
};

TEST_F(SceneActionsTest, MoveUVSlidesTheTextureByOneWidthAndPutsItBack) {
    ASSERT_EQ(Us(), "0 1 1 0");
    const Ptr<Actions::Action> slide = Bound("MoveUV time 2");
    // One of two seconds is half the way, so 0.5 is added to each horizontal coordinate: 0 1 1 0
    // becomes 0.5 1.5 1.5 0.5.
    Step(1.0);
    EXPECT_TRUE(slide->Update());
    EXPECT_EQ(Us(), "0.5 1.5 1.5 0.5");
    _clock->Pause();
    Step(1.0);
    EXPECT_TRUE(slide->Update());  // a paused clock: no progress
    EXPECT_EQ(Us(), "0.5 1.5 1.5 0.5");
    _clock->Continue();
    Step(1.0);
    EXPECT_TRUE(slide->Update());
    EXPECT_EQ(Us(), "1 2 2 1");
    // The end takes one more call: the update that reaches the full width still answers true, and
    // the next one answers false and restores the coordinates.
    EXPECT_FALSE(slide->Update());
    EXPECT_EQ(Us(), "0 1 1 0");
    // Without "time" it is done at once and leaves the texture where it was.
    EXPECT_FALSE(Bound("MoveUV")->Update());
    EXPECT_EQ(Us(), "0 1 1 0");
}

TEST_F(SceneActionsTest, MedbAnimationWipesTheQuadByItsDirection) {
    const std::string base = "0 0 20 20 / 0 0 1 1";
    ASSERT_EQ(Ys(), base);
    // Taken before any wipe runs, because each case leaves the quad in its last shape and the next
    // one needs the full quad to start from.
    const Util::FixedArray<Math::float4> points = Picture().GetPoints();
    const Util::FixedArray<Math::float2> uvs = Picture().GetUVs();
    struct Case {
        const char* direction;
        const char* half;
    };
    // The strings describe the quad after one of two seconds, when half of its height of 20 is
    // left or shown. HideDownUp keeps heights 0 to 10 with texture 0 to 0.5, while ShowDownUp has
    // uncovered 10 to 20 with texture 0.5 to 1.
    const Case cases[] = {
        {"HideDownUp", "0 0 10 10 / 0 0 0.5 0.5"},
        {"ShowDownUp", "10 10 20 20 / 0.5 0.5 1 1"},
        {"ShowUpDown", "0 0 10 10 / 0 0 0.5 0.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        const Ptr<Actions::Action> wipe = Bound(std::string("MedbAnimation time 2 direction ") + c.direction);
        Step(1.0);
        EXPECT_TRUE(wipe->Update());
        EXPECT_EQ(Ys(), c.half);
        Step(1.0);
        EXPECT_TRUE(wipe->Update());
        EXPECT_FALSE(wipe->Update());
        Picture().SetPoints(points);  // the last shape stays: back to the base for the next case
        Picture().SetUVs(uvs);
    }
}

TEST_F(SceneActionsTest, MedbAnimationWithAnUnknownDirectionWarnsAndLeavesTheQuad) {
    const std::string before = Ys();
    // Recording starts before the statement is bound, so a warning counts whether it comes from
    // parsing or from updating. The action still runs for its time, hence the true at half of its
    // one second.
    TestSupport::ReportRecorder reports;
    const Ptr<Actions::Action> wipe = Bound("MedbAnimation time 1 direction sideways");
    Step(0.5);
    EXPECT_TRUE(wipe->Update());
    EXPECT_EQ(Ys(), before);
    ASSERT_EQ(reports.GetReports().size(), 1u);
    EXPECT_EQ(reports.GetReports()[0].text, "MedbAnimation warning! Unknown direction: sideways!\n");
    EXPECT_FALSE(Bound("MedbAnimation direction ShowUpDown")->Update());  // time 0: done, quad unchanged
    EXPECT_EQ(Ys(), before);
}

TEST_F(SceneActionsTest, ActionsWithoutAPictureEndAtOnceWithAWarning) {
    TestSupport::ReportRecorder reports;
    for (const char* statement : {"MoveUV time 2", "MedbAnimation time 2 direction ShowUpDown", "Move"}) {
        SCOPED_TRACE(statement);
        // Made without Bound, which would hand over the fixture's entity.
        const Ptr<Actions::Action> action = Actions::CreateAction(statement);
        EXPECT_FALSE(action->Update());  // no entity at all
    }
    Ptr<Game::Entity> bare = Game::Entity::Create();
    const Ptr<Actions::Action> move = Actions::CreateAction("Move");
    move->SetEntity(bare);
    EXPECT_FALSE(move->Update());
    // The total covers all four updates, the three in the loop and the one on the bare entity.
    EXPECT_EQ(reports.GetReports().size(), 3u);
}

TEST_F(SceneActionsTest, ShowEffectWaitsForTheEffectOnTheWorldStage) {
    const Ptr<Actions::Action> effect = Bound("ShowEffect type pageturn");
    EXPECT_TRUE(effect->Update());
    const Ptr<W2D::W2DEffect> shown = effect.Cast<Actions::ShowEffect>()->GetEffect();
    ASSERT_TRUE(shown.IsValid());
    EXPECT_EQ(shown->effectClass, "pageturn");
    EXPECT_EQ(shown->depth, 2000000);
    EXPECT_EQ(shown->GetStage(), _unit->GetWorldStage());
    EXPECT_TRUE(effect->Update());
    // The test sets the flag itself instead of playing the effect. The local pointer keeps the
    // effect object alive, so the check after the next update is about the action letting go of
    // its own reference.
    shown->finished = true;
    EXPECT_FALSE(effect->Update());
    EXPECT_FALSE(effect.Cast<Actions::ShowEffect>()->GetEffect().IsValid());

    _entity->OnDeactivate();
    _unit->OnDeactivate();  // no world stage: nothing could end the wait
    TestSupport::ReportRecorder reports;
    EXPECT_FALSE(Bound("ShowEffect type pageturn")->Update());
    EXPECT_EQ(reports.GetReports().size(), 1u);
    // Activated again, unit first as in the constructor, because the destructor deactivates both
    // once more.
    _unit->OnActivate();
    _entity->OnActivate();
}

} // namespace
