/*
 * Tests how scene entities load their models and when their pictures are handed to the renderer. A
 * picture is submitted on a server frame after something about it changed, so the tests run a
 * frame, count what was handed over, and expect nothing from a steady frame. Further cases cover
 * hiding, removal from the stage, the pause screen and the assertions on wrong stage calls. Most
 * of them share a scene that reads its models from a folder the fixture fills.
 */
#include "w2d/W2DEntity.h"

#include "W2DSceneFixture.h"
#include "game/InterfaceSeams.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using W2DTest::Bytes;
using W2DTest::Scene;

// A scene whose "wmdl:" folder holds the models the test writes.
class W2DEntityTest : public ::testing::Test {
protected:
    // The folder is made first, since the scene is given its path.
    W2DEntityTest() : _folder(MakeFolder()), _scene(_folder) {
        // One picture 10 wide and 20 high; the bounding box check relies on these numbers.
        WriteModel("quad", Bytes().Head().Rect(0, 0, 10, 20).Tag("STNM").Text("tex").Tag("<WMD").Get());
        // Clears the count, so that a test sees just its own hand-overs.
        _scene.TakeHandedOver();
    }
    static std::string MakeFolder() {
        // One folder per process: ctest runs these cases side by side.
        const std::string folder =
            std::string(CORVANE_BUILD_DIR) + "/testhome/tmp/w2dentity-" + std::to_string(getpid());
        std::string command = "mkdir -p '" + folder + "'";
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and this
        // function has to return the folder.
        EXPECT_EQ(std::system(command.c_str()), 0);
        return folder;
    }
    void WriteModel(const std::string& name, const std::string& bytes) {
        // Mode "wb" truncates, so a file left by an earlier case or run is replaced.
        FILE* file = std::fopen((_folder + "/" + name + ".wmdl").c_str(), "wb");
        // On failure this leaves WriteModel but not its caller, so the test goes on with a
        // recorded failure.
        ASSERT_NE(file, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }

    // Declared ahead of the scene on purpose: members are initialised in order of declaration, and
    // the scene takes this path.
    std::string _folder;
    Scene _scene;
};

TEST_F(W2DEntityTest, AnEntityWithoutAModelNameLoadsNothingAndRendersNothing) {
    Ptr<W2D::W2DEntity> plain = W2D::W2DEntity::Create();
    plain->SetTransform(Math::matrix44::translation(100.0f, 100.0f, 3.0f));
    _scene.stage->AttachEntity(plain);
    EXPECT_FALSE(plain->GetModel().IsValid());
    // Having no model does not keep the entity from being registered with the server.
    EXPECT_EQ(_scene.server->GetEntities().Size(), 1);
    // Without a model the colour has nowhere to go: it is dropped, and reading it gives zeros. The
    // bounding box is a single point at the origin for the same reason.
    plain->SetColour(Math::float4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(plain->GetColour(), Math::float4(0.0f, 0.0f, 0.0f, 0.0f));
    const Math::bbox box = plain->GetBoundingBox();
    EXPECT_EQ(box.pmin, Math::point(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(box.pmax, Math::point(0.0f, 0.0f, 0.0f));
    _scene.server->OnFrame();
    EXPECT_EQ(_scene.TakeHandedOver(), 0);
}

TEST_F(W2DEntityTest, ReattachingLoadsAFreshModelAndSubmitsItAnew) {
    Ptr<W2D::W2DEntity> entity = _scene.Attach("quad");
    // A copy of the pointer, not a reference to the entity's own, which is emptied on removal. It
    // keeps the first model available for the element id and for the comparison with the second
    // one.
    const Ptr<W2D::W2DModel> first = entity->GetModel();
    ASSERT_TRUE(first.IsValid());
    EXPECT_EQ(entity->GetBoundingBox().pmax, Math::point(10.0f, 20.0f, 0.0f));
    _scene.server->OnFrame();
    EXPECT_EQ(_scene.TakeHandedOver(), 1);
    _scene.server->OnFrame();
    EXPECT_EQ(_scene.TakeHandedOver(), 0);  // a steady frame hands nothing over

    _scene.stage->RemoveEntity(entity);
    EXPECT_EQ(_scene.Record(first->GetElementId()), nullptr);  // its quad left the screen
    EXPECT_FALSE(entity->GetModel().IsValid());
    _scene.stage->AttachEntity(entity);
    ASSERT_TRUE(entity->GetModel().IsValid());
    // A second attach does not take up the old model again, so a model pointer kept from before is
    // stale for this entity.
    EXPECT_NE(entity->GetModel(), first);
    _scene.server->OnFrame();
    EXPECT_EQ(_scene.TakeHandedOver(), 1);
    EXPECT_NE(_scene.Record(entity->GetModel()->GetElementId()), nullptr);
}

TEST_F(W2DEntityTest, AHiddenEntityKeepsItsPendingChangeUntilShown) {
    Ptr<W2D::W2DEntity> entity = _scene.Attach("quad");
    // Hands over the first submission, so that the counts below come from the hiding alone.
    _scene.server->OnFrame();
    _scene.TakeHandedOver();
    entity->SetVisible(false);
    // Hiding acts within the call, without waiting for a frame, and does not count as a hand-over.
    EXPECT_EQ(_scene.graphics.Log({"flie"}).size(), 1u);  // off the screen at once
    EXPECT_EQ(_scene.TakeHandedOver(), 0);
    entity->SetTransform(Math::matrix44::translation(512.0f, 0.0f, 0.0f));
    _scene.server->OnFrame();
    EXPECT_EQ(_scene.TakeHandedOver(), 0);
    // The flag must outlive frames in which the entity is hidden; if a frame cleared it, the
    // entity would come back at its old place.
    EXPECT_TRUE(entity->IsTransformDirty());
    entity->SetVisible(true);
    _scene.server->OnFrame();
    EXPECT_EQ(_scene.TakeHandedOver(), 1);
    // The value is exactly -1/1024; it comes from the x of 512 that was set while the entity was
    // hidden.
    EXPECT_FLOAT_EQ(entity->GetModel()->GetClipCorners()[0].x(), -0.0009765625f);
}

TEST_F(W2DEntityTest, PointsAndUVsReachTheModelThroughTheDirtyFlags) {
    Ptr<W2D::W2DEntity> entity = _scene.Attach("quad");
    _scene.server->OnFrame();
    _scene.TakeHandedOver();

    // The w of 9 is there to show that it gets replaced.
    Util::FixedArray<Math::float4> points(5, Math::float4(3.0f, 4.0f, 5.0f, 9.0f));
    entity->SetPoints(points);
    EXPECT_EQ(entity->GetPoints()[3], Math::float4(3.0f, 4.0f, 5.0f, 1.0f));  // w is always 1
    EXPECT_TRUE(entity->IsTransformDirty());

    // SetUVs alone sets no resubmit flag on the model: the uv-dirty flag
    // carries it, and not before the entity is shown again.
    _scene.server->OnFrame();
    // Takes the hand-over caused by the points, so that it is not mistaken for one caused by the
    // UVs.
    _scene.TakeHandedOver();
    entity->SetVisible(false);
    _scene.server->OnFrame();
    _scene.TakeHandedOver();
    Util::FixedArray<Math::float2> uvs(4, Math::float2(0.5f, 0.25f));
    entity->SetUVs(uvs);
    EXPECT_EQ(entity->GetUVs()[0].x(), 0.5f);
    EXPECT_TRUE(entity->IsUVDirty());
    _scene.server->OnFrame();
    EXPECT_EQ(_scene.TakeHandedOver(), 0);
    entity->SetVisible(true);
    _scene.server->OnFrame();
    EXPECT_EQ(_scene.TakeHandedOver(), 1);
    // Checks the record itself, since a count of one would not show that the new values arrived.
    EXPECT_EQ(_scene.Record(entity->GetModel()->GetElementId())->uvs[0].x(), 0.5f);
    EXPECT_FALSE(entity->IsUVDirty());
}

// Steady frames hand nothing over and skip the plain entities; every way of
// changing a picture after them, through the entity or straight on its model,
// still reaches the proxy at the next frame, and only that picture's record.
TEST_F(W2DEntityTest, EveryChangeAfterSteadyFramesReachesTheProxy) {
    using Entity = W2D::W2DEntity;
    // The case below captures this array by reference, so it has to live as long as the table.
    const Math::float4 corners[4] = {{0, 0, 0, 1}, {1, 0, 0, 1}, {1, 1, 0, 1}, {0, 1, 0, 1}};
    // handed is the number of records expected from the frame after the change. The cases run in
    // order on the same entity and none is undone, so the place in the table matters: "model
    // hidden" comes after the other changes, and the last two expect 0 with that model still
    // hidden.
    const struct {
        const char* change;
        std::function<void(Entity&)> apply;
        int handed;
    } cases[] = {
        {"transform", [](Entity& e) { e.SetTransform(Math::matrix44::translation(5.0f, 6.0f, 7.0f)); }, 1},
        {"entity colour", [](Entity& e) { e.SetColour(Math::float4(1, 0, 0, 1)); }, 1},
        {"model colour", [](Entity& e) { e.GetModel()->SetColour(Math::float4(0, 1, 0, 1)); }, 1},
        {"model clip corners", [&corners](Entity& e) { e.GetModel()->SetClipCorners(corners); }, 1},
        {"points", [](Entity& e) { e.SetPoints(Util::FixedArray<Math::float4>(4, Math::float4(2, 2, 0, 1))); }, 1},
        {"uvs", [](Entity& e) { e.SetUVs(Util::FixedArray<Math::float2>(4, Math::float2(0.5f, 0.5f))); }, 1},
        {"hidden, then shown", [](Entity& e) {
             // The entity ends as it began, but hiding took it off the screen at once, so it has
             // to be submitted again.
             e.SetVisible(false);
             e.SetVisible(true);
         }, 1},
        {"model hidden", [](Entity& e) { e.GetModel()->SetVisible(false); }, 1},
        {"shown while shown", [](Entity& e) { e.SetVisible(true); }, 0},
        {"nothing", [](Entity&) {}, 0},
    };
    // An unchanged neighbour, there to show that a change does not resubmit other pictures.
    Ptr<Entity> other = _scene.Attach("quad");
    Ptr<Entity> entity = _scene.Attach("quad");
    _scene.server->OnFrame();
    _scene.TakeHandedOver();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        // Steady frames first, so that nothing from the case before can be counted in this one.
        _scene.server->OnFrame();
        _scene.server->OnFrame();
        EXPECT_EQ(_scene.TakeHandedOver(), 0);
        c.apply(*entity);
        _scene.server->OnFrame();
        // The record must still exist even after the model was hidden: unlike hiding the entity,
        // this goes through an ordinary update.
        EXPECT_NE(_scene.Record(entity->GetModel()->GetElementId()), nullptr);
        EXPECT_FALSE(_scene.renderer->GetUpdates().Contains(static_cast<int32_t>(other->GetModel()->GetElementId())));
        EXPECT_EQ(_scene.TakeHandedOver(), c.handed);
    }
}

// Entities that leave the stage on their own go at its next frame; the
// rest keep their order and their frame hooks.
TEST_F(W2DEntityTest, EntitiesThatTookThemselvesOutLeaveAtTheNextFrame) {
    std::vector<std::string> log;
    struct Named : W2D::W2DEntity {
        Named(std::vector<std::string>* log, const char* name) : log(log), name(name) {}
        void OnFrame() override { log->push_back(name); }
        std::vector<std::string>* log;
        std::string name;
    };
    Ptr<W2D::W2DEntity> a = new Named(&log, "a");
    Ptr<W2D::W2DEntity> b = new Named(&log, "b");
    Ptr<W2D::W2DEntity> c = new Named(&log, "c");
    _scene.stage->AttachEntity(a);
    _scene.stage->AttachEntity(b);
    // Stands between the logging entities and has no hook that logs, so the final list shows that
    // its place is kept too.
    Ptr<W2D::W2DEntity> plain = _scene.Attach("quad");
    _scene.stage->AttachEntity(c);
    _scene.server->OnFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
    // Called on the entity directly, so the stage is not told. It finds out during its next frame,
    // in which the hook of "b" no longer runs.
    b->OnRemoveFromStage();  // as a finished one-shot does
    log.clear();
    _scene.server->OnFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));
    const Util::Array<Ptr<W2D::W2DEntity>>& left = _scene.stage->GetEntities();
    ASSERT_EQ(left.Size(), 3);
    EXPECT_EQ(left[0], a);
    EXPECT_EQ(left[1], plain);
    EXPECT_EQ(left[2], c);
}

TEST_F(W2DEntityTest, NothingUpdatesOrSubmitsWhileThePauseScreenIsUp) {
    bool paused = true;
    // The lambda reads the local flag by reference, so changing the flag later is enough to end
    // the pause.
    Game::Interface().isPauseShown = [&paused] { return paused; };
    std::vector<std::string> log;
    struct Counting : W2D::W2DEntity {
        explicit Counting(std::vector<std::string>* log) : log(log) {}
        void OnFrame() override { log->push_back("frame"); }
        std::vector<std::string>* log;
    };
    Ptr<W2D::W2DEntity> counting = new Counting(&log);
    _scene.stage->AttachEntity(counting);
    Ptr<W2D::W2DEntity> entity = _scene.Attach("quad");
    // With a second stage present, the single log entry below also shows that an entity is updated
    // once per server frame, not once per stage.
    Ptr<W2D::W2DStage> second = _scene.server->CreateStage("second");
    _scene.server->OnFrame();
    EXPECT_TRUE(log.empty());
    // The picture submitted on attaching is held back, not lost: it is handed over by the first
    // frame after the pause.
    EXPECT_EQ(_scene.TakeHandedOver(), 0);
    paused = false;
    _scene.server->OnFrame();
    EXPECT_EQ(log, std::vector<std::string>{"frame"});
    EXPECT_EQ(_scene.TakeHandedOver(), 1);
    // The interface outlives this test while the lambda refers to a local variable, so it must be
    // cleared before the test returns.
    Game::Interface().isPauseShown = nullptr;
    _scene.server->DiscardStage(second);
}

TEST_F(W2DEntityTest, DiscardLeavesEntitiesRegisteredAndPointingAtTheStage) {
    Ptr<W2D::W2DEntity> entity = _scene.Attach("quad");
    // Discarding empties the stage's own list and nothing more. The entity still points at the
    // stage, which is what lets the removal below reach the server.
    _scene.stage->Discard();
    EXPECT_TRUE(_scene.stage->GetEntities().IsEmpty());
    EXPECT_EQ(entity->GetStage(), _scene.stage);
    EXPECT_EQ(_scene.server->GetEntities().Size(), 1);
    _scene.stage->RemoveEntity(entity);  // the owner removes it still
    EXPECT_TRUE(_scene.server->GetEntities().IsEmpty());
}

TEST(W2DServerDeathTest, StageCallerErrorsAreAssertions) {
    // The block runs in a child process, so the failed assertion does not end the test run. The
    // text is a pattern matched against the child's error output.
    EXPECT_DEATH(
        {
            Ptr<W2D::W2DServer> server = W2D::W2DServer::Create();
            server->CreateStage("worldstage");
            server->CreateStage("worldstage");
        },
        "a stage name is created once");
    EXPECT_DEATH(
        {
            Ptr<W2D::W2DServer> server = W2D::W2DServer::Create();
            Ptr<W2D::W2DStage> stray = W2D::W2DStage::Create();
            stray->SetName("stray");
            server->DiscardStage(stray);
        },
        "only a stage of this server is discarded");
}

} // namespace
