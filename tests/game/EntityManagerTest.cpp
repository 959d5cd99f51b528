/*
 * Drives the entity manager frame by frame over a small test level and compares the property hooks
 * it triggers with exact expected logs. Each test calls Build first, makes entities on rows of the
 * level and attaches them; the begin pass then gives newcomers their activity, and the end pass
 * moves, renders and finally runs the queued jobs. The recording properties write to one shared
 * log, so tests clear it just before the step they measure. Lookups and removals are checked
 * against both the manager and the table rows behind the entities.
 */
#include "game/EntityManager.h"

#include <gtest/gtest.h>

#include "game/GameServer.h"
#include "game/GameWorld.h"
#include "graphics/input/InputServer.h"

#include <string>
#include <vector>

namespace {

using GameTest::HookLog;
using Log = std::vector<std::string>;

class EntityManagerTest : public GameTest::GameWorld {
protected:
    // An item of the level whose properties log under the given names.
    Ptr<Game::Entity> Item(const char* name, const char* first, const char* last) {
        Ptr<Game::Entity> entity = Make("Item", name);
        Props(entity, 0)->name = first;
        // Item("key", "k", "k2") yields the names k, k-r and k2, so "k-r.render" in a log can only
        // come from the middle property.
        Props(entity, 1)->name = std::string(first) + "-r";
        Props(entity, 2)->name = last;
        return entity;
    }
    // The cast is unchecked, so it may only be used on entities whose properties are recording
    // ones. That holds for "Item", but not for "HotSpot", which is built with a QuietProperty.
    static GameTest::RecordingProperty* Props(const Ptr<Game::Entity>& entity, int index) {
        return static_cast<GameTest::RecordingProperty*>(entity->GetProperties()[index].Get());
    }
    void Frame() {
        _entityManager->OnBeginFrame();
        _entityManager->OnEndFrame();
    }
};

TEST_F(EntityManagerTest, NewcomersGainActivityInAttachOrderFromTheNextFrame) {
    Build();
    // Properties 0 and 2 record every pass; property 1 registered for render only.
    Ptr<Game::Entity> a = Make("Item", "key");
    Ptr<Game::Entity> b = Make("Item", "lamp");
    Ptr<Game::Entity> c = Make("Item", "book");
    Ptr<Game::Entity> gone = Make("Item", "hidden");
    // Names become a0, a1, a2, b0 and so on: the letter tells the entity and the digit the
    // property's place in it.
    for (auto [entity, name] : {std::pair{a, "a"}, {b, "b"}, {c, "c"}, {gone, "gone"}}) {
        for (int i = 0; i < 3; i++) {
            Props(entity, i)->name = std::string(name) + std::to_string(i);
        }
        _entityManager->AttachEntity(entity);
    }
    _entityManager->RemoveEntity(gone);  // attached and removed in one frame
    HookLog().clear();
    _entityManager->OnBeginFrame();
    // The manager finishes one hook for all entities before it starts the next: every gain, then
    // every begin, then every move-before. Property 1 is missing because it takes part in
    // rendering only, and "gone" is missing because it left before its first begin pass.
    EXPECT_EQ(HookLog(), (Log{"a0.gain", "a2.gain", "b0.gain", "b2.gain", "c0.gain", "c2.gain",
                              "a0.begin", "a2.begin", "b0.begin", "b2.begin", "c0.begin", "c2.begin",
                              "a0.before", "a2.before", "b0.before", "b2.before", "c0.before", "c2.before"}));
    HookLog().clear();
    _entityManager->OnEndFrame();
    // That makes 6 + 9 = 15 entries; only the number is checked here, not the order.
    EXPECT_EQ(HookLog().size(), 3u * 2 + 3u * 3);  // move-after: 2 per item; render: 3 per item
    EXPECT_EQ(_entityManager->GetEntities().Size(), 3);
    EXPECT_FALSE(_entityManager->ExistsEntityByUniqueId(gone->GetUniqueId()));
    EXPECT_EQ(_entityManager->GetEntityByUniqueId(b->GetUniqueId()), b);
}

TEST_F(EntityManagerTest, WithoutFocusOnlyTheEndPassRuns) {
    Build();
    Ptr<Input::InputServer> input = Input::InputServer::Create();
    input->Open();
    Ptr<Game::Entity> key = Item("key", "k", "k2");
    Ptr<Game::Entity> lamp = Item("lamp", "l", "l2");
    _entityManager->AttachEntity(key);
    // This focused frame gives the key its activity. The lamp is attached afterwards, so it is
    // still a newcomer when the focus goes.
    Frame();
    _entityManager->AttachEntity(lamp);
    _entityManager->RemoveEntityDelayed(key);
    input->PutEvent(Input::InputEvent(Input::InputEvent::FocusLost));
    HookLog().clear();
    // Without focus the begin pass does nothing at all, and the queued removal must survive it
    // untouched.
    _entityManager->OnBeginFrame();
    EXPECT_TRUE(HookLog().empty());
    EXPECT_TRUE(_entityManager->IsEntityInDelayedJobs(key));
    _entityManager->OnEndFrame();
    // The key still moves and renders, then its job runs; the lamp waits for a focused begin pass.
    EXPECT_EQ(HookLog(), (Log{"k.after", "k2.after", "k.render", "k-r.render", "k2.render", "k.deactivate",
                              "k-r.deactivate", "k2.deactivate"}));
    input->PutEvent(Input::InputEvent(Input::InputEvent::FocusGained));
    HookLog().clear();
    _entityManager->OnBeginFrame();
    // The lamp's gain was postponed, not lost: it comes first in the first begin pass after the
    // focus returns.
    EXPECT_EQ(HookLog().front(), "l.gain");
    input->Close();
}

TEST_F(EntityManagerTest, DeleteQueuedInRenderRunsInTheSameEndPass) {
    Build();
    Ptr<Game::Entity> key = Item("key", "k", "k2");
    Ptr<Game::Entity> lamp = Item("lamp", "l", "l2");
    // The callback runs in the middle of the render pass, while the manager is still going through
    // its entities, which is why it queues the delete instead of deleting at once.
    Props(key, 0)->onRender = [](GameTest::RecordingProperty* self) {
        EntityManager::Instance()->DeleteEntityDelayed(self->GetEntity());
        EntityManager::Instance()->DeleteEntityDelayed(self->GetEntity());  // the second is ignored
    };
    _entityManager->AttachEntity(key);
    _entityManager->AttachEntity(lamp);
    _entityManager->OnBeginFrame();
    // The row is copied beforehand, because a deactivated entity has given up its table and row
    // and could no longer name them.
    const CategoryManager::Entry row = key->GetEntry();
    HookLog().clear();
    _entityManager->OnEndFrame();
    // The key's other two properties and the whole lamp still render; deactivation starts only
    // after the last render call.
    EXPECT_EQ(HookLog(), (Log{"k.after", "k2.after", "l.after", "l2.after", "k.render", "k-r.render", "k2.render",
                              "l.render", "l-r.render", "l2.render", "k.deactivate", "k-r.deactivate",
                              "k2.deactivate"}));
    EXPECT_TRUE(row.valueTable->IsRowDeleted(row.row));
    // One deleted instance, although the job was queued twice, and the lamp is the one entity
    // left.
    EXPECT_EQ(_categoryManager->GetDeletedInstances().Size(), 1);
    EXPECT_EQ(_entityManager->GetEntities().Size(), 1);
}

TEST_F(EntityManagerTest, EntitiesAttachedWhileTheGameRunsAreLoadedAndStarted) {
    Build();
    Ptr<Game::GameServer> gameServer = Game::GameServer::Create();
    gameServer->Open();
    gameServer->Start();
    Ptr<Game::Entity> key = Item("key", "k", "k2");
    HookLog().clear();
    _entityManager->AttachEntity(key);
    // With the game running, attaching does the full start-up at once: messages for all
    // properties, callbacks and activation property by property, then load for all and start for
    // all. No gain appears, since that belongs to the next begin pass.
    EXPECT_EQ(HookLog(), (Log{"k.messages", "k-r.messages", "k2.messages", "k.callbacks", "k.activate",
                              "k-r.callbacks", "k-r.activate", "k2.callbacks", "k2.activate", "k.load", "k-r.load",
                              "k2.load", "k.start", "k-r.start", "k2.start"}));
    gameServer->Close();
}

TEST_F(EntityManagerTest, LookupsGoThroughTheRowsOfTheLevel) {
    Build();
    Ptr<Game::Entity> key = Make("Item", "key");
    Ptr<Game::Entity> lamp = Make("Item", "lamp");
    // It shares its name with an item on purpose, so a search by name has to cross categories and
    // find two.
    Ptr<Game::Entity> spot = Make("HotSpot", "lamp");
    _entityManager->AttachEntity(key);
    _entityManager->AttachEntity(lamp);
    _entityManager->AttachEntity(spot);
    const Attr::Attribute lampName(Attr::Name, "lamp");

    EXPECT_EQ(_entityManager->GetEntityByAttr(Attr::Attribute(Attr::Guid, key->GetGuid(Attr::Guid)), true), key);
    EXPECT_EQ(_entityManager->FindEntitiesByAttr(lampName, false).Size(), 2);
    EXPECT_EQ(_entityManager->GetEntityByAttr(Attr::Attribute(Attr::Name, "pen"), false), nullptr);  // other level
    EXPECT_TRUE(_entityManager->HasEntityWithAttr(lampName));

    // The book's row has no entity (as a row a level's layers skip).
    Util::Array<Attr::Attribute> bookOnHall;
    bookOnHall.Append(Attr::Attribute(Attr::Name, "book"));
    bookOnHall.Append(Attr::Attribute(Attr::Level, "hall"));
    // Both attributes must match. The result holds one element per matching row, even when that
    // element is null, so a size of 1 does not promise a usable entity.
    Util::Array<Ptr<Game::Entity>> found = _entityManager->FindEntitiesByAttrs(bookOnHall, false);
    ASSERT_EQ(found.Size(), 1);
    EXPECT_EQ(found[0], nullptr);
    EXPECT_EQ(_entityManager->GetEntityByAttrs(bookOnHall, false), nullptr);

    Util::Array<Ptr<Game::Entity>> items = _entityManager->GetEntitiesByCategory("Item");
    ASSERT_EQ(items.Size(), 2);
    EXPECT_EQ(items[0], key);
    for (const char* none : {"Tree", "NoCategory"}) {
        SCOPED_TRACE(none);
        EXPECT_TRUE(_entityManager->GetEntitiesByCategory(none).IsEmpty());
    }

    // Removed: no longer found, but the row stays; deleted: the row goes too.
    const CategoryManager::Entry lampRow = lamp->GetEntry();
    _entityManager->RemoveEntity(lamp);
    // Removing an entity that is already out changes nothing.
    _entityManager->RemoveEntity(lamp);
    // The remaining match is the hot spot of the same name.
    EXPECT_EQ(_entityManager->FindEntitiesByAttr(lampName, false).Size(), 1);
    EXPECT_FALSE(lampRow.valueTable->IsRowDeleted(lampRow.row));
    const CategoryManager::Entry spotRow = spot->GetEntry();
    _entityManager->DeleteEntity(spot);
    EXPECT_TRUE(spotRow.valueTable->IsRowDeleted(spotRow.row));
    EXPECT_FALSE(_entityManager->HasEntityWithAttr(lampName));
    // Loading after removals in this frame skips their slots.
    _entityManager->OnLoad();
}

TEST_F(EntityManagerTest, RemoveAllEntitiesLeavesAnEmptyManager) {
    Build();
    for (const char* name : {"key", "lamp", "book"}) {
        _entityManager->AttachEntity(Make("Item", name));
    }
    Frame();
    _entityManager->RemoveAllEntities();
    EXPECT_FALSE(_entityManager->HasEntities());
    EXPECT_TRUE(_entityManager->GetEntities().IsEmpty());
    // Anything the removal itself logged is dropped, so the empty log below speaks for the
    // following frame alone.
    HookLog().clear();
    Frame();
    EXPECT_TRUE(HookLog().empty());
}

using EntityManagerDeathTest = EntityManagerTest;

TEST_F(EntityManagerDeathTest, LookupsWithFailOnErrorEndTheProcess) {
    Build();
    // The call runs in a child process, so its exit with code 3 leaves this process and its
    // manager intact for the next check. The parentheses are escaped because the text is a regular
    // expression.
    EXPECT_EXIT(_entityManager->GetEntityByAttr(Attr::Attribute(Attr::Name, "pen"), true),
                ::testing::ExitedWithCode(3), "GetEntityByAttr failed, no entity found \\(attr: Name=pen\\)!");
    Util::Array<Attr::Attribute> attrs;
    attrs.Append(Attr::Attribute(Attr::Name, "pen"));
    attrs.Append(Attr::Attribute(Attr::Id, "p"));
    // With several attributes the message lists each on its own line, in the order they were
    // appended.
    EXPECT_EXIT(_entityManager->GetEntityByAttrs(attrs, true), ::testing::ExitedWithCode(3),
                "GetEntityByAttrs failed! \nattr: Name=pen\nattr: Id=p\n");
}

} // namespace
