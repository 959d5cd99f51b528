/*
 * Checks class registration, message defaults, the order in which a server and its stages visit
 * their entities, and the life cycle of the feature unit that owns a server. Entities that write
 * their hook calls into a shared log make the visiting order visible, so most expectations compare
 * whole logs. The hook tests go further and change the stage's list from inside a pass, then run a
 * second pass to see what the change left behind. A stage and its server each keep a list of
 * entities, and the tests compare both.
 */
#include "w2d/W2DServer.h"

#include "foundation/core/Factory.h"
#include "support/ClassRegistration.h"
#include "w2d/W2DEffect.h"
#include "w2d/W2DEntity.h"
#include "w2d/W2DGraphicsFeatureUnit.h"
#include "w2d/W2DGraphicsMessages.h"
#include "w2d/W2DStage.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// A scene entity that logs its stage hooks as "<name>.<hook>".
class LoggingEntity : public W2D::W2DEntity {
public:
    // The log is borrowed and must outlive the entity. Neither override calls the base class, so a
    // visit leaves nothing but its log line.
    LoggingEntity(std::vector<std::string>* log, const char* name) : _log(log), _name(name) {}
    void OnFrame() override { _log->push_back(_name + ".frame"); }
    void Render() override { _log->push_back(_name + ".render"); }

private:
    std::vector<std::string>* _log;
    std::string _name;
};

using Log = std::vector<std::string>;

TEST(W2DServerTest, ClassesAndMessagesAreRegistered) {
    // Each row holds the class name, its four-character code and the name of its parent class.
    const TestSupport::RegisteredClass classes[] = {
        {"W2D::W2DServer", "WDSV", "Core::RefCounted"},
        {"W2D::W2DStage", "WSTG", "Core::RefCounted"},
        {"W2D::W2DEntity", "WDEP", "Core::RefCounted"},
        {"W2D::W2DModel", "W2ML", "Resources::Resource"},
        {"W2D::W2DEffect", "WEF_", "W2D::W2DEntity"},
        {"W2DGraphicsFeatureUnit", "FWFX", "FeatureUnit"},
        {"W2DGraphicsFeature::W2DGraphicsProperty", "WFXP", "Game::Property"},
        {"PeepingManagerBase", "PBMA", "Game::Manager"},
        {"W2DGraphicsFeature::SetVisibilityMsg", "MWFV", "Messaging::Message"},
        {"W2DGraphicsFeature::SetColour", "COLO", "Messaging::Message"},
        {"W2DGraphicsFeature::Rotate", "MROT", "Messaging::Message"},
        {"W2DGraphicsFeature::Blend", "MBLD", "Messaging::Message"},
        {"W2DGraphicsFeature::Move", "MOVE", "Messaging::Message"},
        {"W2DGraphicsFeature::Scale", "SCAL", "Messaging::Message"},
        {"W2DGraphicsFeature::SetPosition", "SETP", "Messaging::Message"},
        {"W2DGraphicsFeature::MoveXY", "MOXY", "Messaging::Message"},
        {"W2DGraphicsFeature::CorvaneMoveXY", "CVMO", "Messaging::Message"},
        {"W2DGraphicsFeature::AnimationFinished", "ANFI", "Messaging::Message"},
        {"W2DGraphicsFeature::StartVideo", "WVSR", "Messaging::Message"},
        {"W2DGraphicsFeature::StopVideo", "WVST", "Messaging::Message"},
        {"W2DGraphicsFeature::PauseVideo", "WVPO", "Messaging::Message"},
        {"W2DGraphicsFeature::ResumeVideo", "WVRS", "Messaging::Message"},
        {"W2DGraphicsFeature::SetVideo", "WVSE", "Messaging::Message"},
        {"W2DGraphicsFeature::SetRenderPriority", "SRPE", "Messaging::Message"},
        {"W2DGraphicsFeature::StopAnimation", "STAN", "Messaging::Message"},
    };
    for (const TestSupport::RegisteredClass& c : classes) {
        TestSupport::ExpectRegistered(c);
    }
}

TEST(W2DServerTest, MessageDefaults) {
    Ptr<W2DGraphicsFeature::Rotate> rotate = W2DGraphicsFeature::Rotate::Create();
    EXPECT_EQ(rotate->pivot, Math::float4(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_FALSE(rotate->keepAngle);
    EXPECT_EQ(rotate->startAngle, 0.0f);
    EXPECT_FALSE(rotate->animationKey.IsValid());
    // The temporary pointer takes hold of the new message and keeps it alive until the end of the
    // full expression, so the field can be read in the same line.
    EXPECT_FALSE(Ptr<W2DGraphicsFeature::SetVisibilityMsg>(W2DGraphicsFeature::SetVisibilityMsg::Create())->faded);
    EXPECT_FALSE(Ptr<W2DGraphicsFeature::StopAnimation>(W2DGraphicsFeature::StopAnimation::Create())->stopBlend);
    EXPECT_TRUE(Ptr<W2DGraphicsFeature::SetVideo>(W2DGraphicsFeature::SetVideo::Create())->videoName.IsEmpty());
    Ptr<W2DGraphicsFeature::SetPosition> position = W2DGraphicsFeature::SetPosition::Create();
    EXPECT_EQ(position->elapsed, 0.0f);
    EXPECT_FALSE(position->isCurve);
    EXPECT_FALSE(position->animationKey.IsValid());

    // Scale, MoveXY and the video messages without a sender come from data by
    // name or code only.
    Core::Factory* factory = Core::Factory::Instance();
    // These are the codes of the message rows in the registration table. Each object is created by
    // code, then again by the class name it reports, and equal type information shows that both
    // keys lead to the same class.
    for (const char* code : {"MWFV", "COLO", "MROT", "MBLD", "MOVE", "SCAL", "SETP", "MOXY", "CVMO", "ANFI", "WVSR",
                             "WVST", "WVPO", "WVRS", "WVSE", "SRPE", "STAN"}) {
        SCOPED_TRACE(code);
        Ptr<Core::RefCounted> byCode = factory->Create(Util::FourCC::FromString(code));
        ASSERT_TRUE(byCode.IsValid());
        Ptr<Core::RefCounted> byName = factory->Create(byCode->GetClassName());
        EXPECT_EQ(byName->GetRtti(), byCode->GetRtti());
    }
}

TEST(W2DServerTest, EveryStageUpdatesAndOnlyTheFirstRenders) {
    Log log;
    Ptr<W2D::W2DServer> server = W2D::W2DServer::Create();
    server->Open();
    Ptr<W2D::W2DStage> first = server->CreateStage("first");
    Ptr<W2D::W2DStage> second = server->CreateStage("second");
    // Creating the first stage made it current, and this decides which stage renders below.
    EXPECT_EQ(server->GetCurrentStage(), first);  // a later stage does not become current
    first->AttachEntity(new LoggingEntity(&log, "a"));
    second->AttachEntity(new LoggingEntity(&log, "b"));
    EXPECT_EQ(server->GetEntities().Size(), 2);
    server->OnFrame();
    // The server finishes the updates of both stages before it renders, and b has no render line
    // because its stage is not the current one.
    EXPECT_EQ(log, (Log{"a.frame", "b.frame", "a.render"}));
    EXPECT_EQ(server->GetFrameCount(), 1);

    // Discarding the first keeps the second findable; the current stage stays.
    server->DiscardStage(first);
    // Lookup by name and the current stage are separate: the discarded stage can no longer be
    // found, yet it is still returned as current. Its own entity list is emptied, while the
    // server's list keeps both entities.
    EXPECT_EQ(server->FindStage("second"), second);
    EXPECT_FALSE(server->FindStage("first").IsValid());
    EXPECT_EQ(server->GetCurrentStage(), first);
    EXPECT_TRUE(first->GetEntities().IsEmpty());
    EXPECT_EQ(server->GetEntities().Size(), 2);  // still registered until removed
    server->Close();
    EXPECT_TRUE(server->GetStages().IsEmpty());
}

TEST(W2DServerTest, RemovingKeepsTheOrderAndAReattachGoesLast) {
    Log log;
    Ptr<W2D::W2DServer> server = W2D::W2DServer::Create();
    Ptr<W2D::W2DStage> stage = server->CreateStage("worldstage");
    Ptr<W2D::W2DEntity> a = new LoggingEntity(&log, "a");
    Ptr<W2D::W2DEntity> b = new LoggingEntity(&log, "b");
    Ptr<W2D::W2DEntity> c = new LoggingEntity(&log, "c");
    for (const Ptr<W2D::W2DEntity>& entity : {a, b, c}) {
        stage->AttachEntity(entity);
    }
    // Taking b out leaves a and c in order, in the server's list as well as the stage's. Attaching
    // it again appends it, so the next update runs a, c, b rather than restoring the old place.
    stage->RemoveEntity(b);
    EXPECT_FALSE(b->IsAttached());
    EXPECT_EQ(server->GetEntities().Size(), 2);
    stage->AttachEntity(b);
    stage->OnFrame();
    EXPECT_EQ(log, (Log{"a.frame", "c.frame", "b.frame"}));
    for (const Ptr<W2D::W2DEntity>& entity : {a, b, c}) {
        stage->RemoveEntity(entity);
    }
}

// A logging entity whose hook runs once, in its first OnFrame or Render.
class HookEntity : public W2D::W2DEntity {
public:
    HookEntity(std::vector<std::string>* log, const char* name) : _log(log), _name(name) {}
    void OnFrame() override { Note("frame", frameHook); }
    void Render() override { Note("render", renderHook); }

    // Set by the test after the entity is built; an empty hook means the visit is only logged.
    std::function<void()> frameHook;
    std::function<void()> renderHook;

private:
    // The line is logged before the hook runs, so an entity that removes itself still shows up in
    // that pass. The hook is moved into a local first, because the call may free this entity and
    // the member with it; nothing after the call may touch a member. The member is reset
    // explicitly since a moved-from function has no specified content, and this is what limits the
    // hook to one run.
    void Note(const char* pass, std::function<void()>& hook) {
        _log->push_back(_name + "." + pass);
        if (hook) {
            const std::function<void()> once = std::move(hook);
            hook = nullptr;
            once();
        }
    }
    std::vector<std::string>* _log;
    std::string _name;
};

// An entity's hook takes the next, its own or the last entity off the stage,
// or puts a new one on: no entity is skipped or visited twice, none is read
// after it is gone, and a new one takes part from the next pass on.
TEST(W2DServerTest, HooksMayRemoveAndAttachEntitiesDuringAPass) {
    // Each case fills a stage with a, b, c and d and lets b change the list while it is being
    // visited.
    struct Case {
        const char* what;  // the entity b takes off, or "new" to attach e
        bool inRender;
        Log firstPass;
        Log secondPass;
    };
    // Take b removing itself: c moves from index 2 to 1, and a plain loop going on with index 2
    // would skip it, so c must appear in the first log. When c or d goes, it has not been visited
    // yet and must be absent at once. An attached e waits for the second pass. The same four
    // changes are tried in update and in render.
    const Case cases[] = {
        {"c", false, {"a.frame", "b.frame", "d.frame"}, {"a.frame", "b.frame", "d.frame"}},
        {"b", false, {"a.frame", "b.frame", "c.frame", "d.frame"}, {"a.frame", "c.frame", "d.frame"}},
        {"d", false, {"a.frame", "b.frame", "c.frame"}, {"a.frame", "b.frame", "c.frame"}},
        {"new", false, {"a.frame", "b.frame", "c.frame", "d.frame"},
         {"a.frame", "b.frame", "c.frame", "d.frame", "e.frame"}},
        {"c", true, {"a.render", "b.render", "d.render"}, {"a.render", "b.render", "d.render"}},
        {"b", true, {"a.render", "b.render", "c.render", "d.render"}, {"a.render", "c.render", "d.render"}},
        {"d", true, {"a.render", "b.render", "c.render"}, {"a.render", "b.render", "c.render"}},
        {"new", true, {"a.render", "b.render", "c.render", "d.render"},
         {"a.render", "b.render", "c.render", "d.render", "e.render"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + (c.inRender ? " in render" : " in frame"));
        // Declared before the server and the stage, so it is destroyed after them and the
        // entities' pointers to it stay valid.
        Log log;
        Ptr<W2D::W2DServer> server = W2D::W2DServer::Create();
        Ptr<W2D::W2DStage> stage = server->CreateStage("worldstage");
        // The stage holds the only reference: a removal that frees too early shows.
        std::map<std::string, HookEntity*> entities;
        for (const char* name : {"a", "b", "c", "d"}) {
            HookEntity* entity = new HookEntity(&log, name);
            entities[name] = entity;
            stage->AttachEntity(entity);
        }
        W2D::W2DStage* onStage = stage.Get();
        // The entity e gets no hook of its own, so attaching it sets off no further change.
        // Capturing the case and the map by reference is fine because the hook runs within this
        // iteration.
        const std::function<void()> hook = [&, onStage] {
            if (std::string(c.what) == "new") {
                onStage->AttachEntity(new HookEntity(&log, "e"));
            } else {
                onStage->RemoveEntity(entities[c.what]);
            }
        };
        (c.inRender ? entities["b"]->renderHook : entities["b"]->frameHook) = hook;
        // Runs just the kind of pass the case is about, which keeps update and render lines from
        // mixing in one log.
        const auto pass = [&] { c.inRender ? stage->Render() : stage->OnFrame(); };
        pass();
        EXPECT_EQ(log, c.firstPass);
        // Cleared so that the second pass is compared alone; b's hook is used up by then, and the
        // log shows the settled list.
        log.clear();
        pass();
        EXPECT_EQ(log, c.secondPass);
        // The second pass visits each remaining entity once, so its length is also the expected
        // size of both lists: 3 after a removal, 5 after e has joined.
        EXPECT_EQ(stage->GetEntities().Size(), static_cast<int>(c.secondPass.size()));
        EXPECT_EQ(server->GetEntities().Size(), static_cast<int>(c.secondPass.size()));
        // Outside a pass a removal shrinks the list at once, so taking index 0 repeatedly reaches
        // the end.
        while (!stage->GetEntities().IsEmpty()) {
            stage->RemoveEntity(stage->GetEntities()[0]);
        }
    }
}

TEST(W2DGraphicsFeatureUnitTest, HoldsTheCurrentWorldStageWhileActive) {
    Ptr<W2DGraphicsFeatureUnit> unit = W2DGraphicsFeatureUnit::Create();
    unit->OnActivate();
    // This handle is kept past the deactivation, so the test can still ask the server whether it
    // was closed and emptied.
    const Ptr<W2D::W2DServer>& server = unit->GetW2DServer();
    ASSERT_TRUE(server.IsValid());
    EXPECT_TRUE(server->IsOpen());
    ASSERT_EQ(server->GetStages().Size(), 1);
    EXPECT_EQ(server->GetStages()[0]->GetName(), Util::String("worldstage"));
    EXPECT_EQ(server->GetCurrentStage(), unit->GetWorldStage());
    // The end of a frame is what drives the server: two calls give a frame count of 2.
    unit->OnEndFrame();
    unit->OnEndFrame();
    EXPECT_EQ(server->GetFrameCount(), 2);
    // Deactivating lets go of the world stage and closes the server, which also empties its list
    // of stages.
    unit->OnDeactivate();
    EXPECT_FALSE(unit->GetWorldStage().IsValid());
    EXPECT_FALSE(server->IsOpen());
    EXPECT_TRUE(server->GetStages().IsEmpty());
}

} // namespace
