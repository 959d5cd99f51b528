/*
 * Checks how a container and its contents keep visibility, enabled state and depth in step. The
 * container lists its contents by Guid, with two state lists beside them, and each content names
 * its container by Guid, so switches travel down and a content's own changes are reported up and
 * recorded. Contents are attached before the container "lamp", because its activation applies the
 * lists at once. Visibility is then read from the message log, and the enabled state and depth
 * from the attributes. The last fixture lets two containers hold each other, to check that a
 * cascade ends.
 */
#include "gameplay/ContainedProperty.h"
#include "gameplay/W2DContainerProperty.h"
#include "gameplay/W2DInputProperty.h"

#include "game/BaseGameMessages.h"
#include "gameplay/InteractionWorld.h"
#include "support/ClassRegistration.h"
#include "support/EntityMessageLog.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Strings = std::vector<std::string>;
namespace GF = W2DGraphicsFeature;

// Items are contents (input and contained properties), the hot spot "lamp"
// is the container.
class W2DContainerPropertyTest : public GameplayTest::InteractionWorld {
protected:
    W2DContainerPropertyTest()
        : InteractionWorld("W2DInputFeature::W2DInputProperty;W2DGameFeature::ContainedProperty",
                           "W2DGameFeature::W2DContainerProperty") {}
    // Lets a derived fixture put other properties on the rows and still use the helpers below.
    explicit W2DContainerPropertyTest(const char* itemProperties, const char* hotSpotProperties)
        : InteractionWorld(itemProperties, hotSpotProperties) {}

    // Reads the Guid from the category's table and not from an entity, so contents and container
    // can name each other before either is attached.
    Util::Guid GuidOf(const char* category, const char* name) {
        const CategoryManager::Entry row = Row(category, name);
        return row.valueTable->GetGuid(Attr::Guid, row.row);
    }
    Ptr<Game::Entity> Content(const char* name, float z = 2.0f, Util::Guid container = Util::Guid()) {
        // A default Guid is invalid and stands for the hot spot "lamp". A generated one is valid
        // and passes through, even if it names nothing.
        if (!container.IsValid()) {
            container = GuidOf("HotSpot", "lamp");
        }
        return Attach("Item", name, [&](Game::Entity& entity) {
            entity.SetGuid(Attr::Container, container);
            entity.SetMatrix44(Attr::Transform, Math::matrix44::translation(1.0f, 1.0f, z));
        });
    }
    // The container "lamp" holding the items named, with the states given.
    Ptr<Game::Entity> Box(std::initializer_list<const char*> contents, const char* visible, const char* enabled,
                          bool shown = true, bool on = true, float z = 0.0f) {
        // Every entry ends with ";", as in the state strings, and the lists match by position: the
        // second state belongs to the second Guid.
        std::string list;
        for (const char* name : contents) {
            list += std::string(GuidOf("Item", name).AsString().AsCharPtr()) + ";";
        }
        // The flags shown and on are the container's own state; the contents' states are in the
        // two strings. All of it is written before the attachment, so activation applies it.
        return Attach("HotSpot", "lamp", [&](Game::Entity& entity) {
            entity.SetString(Attr::Entities, list.c_str());
            entity.SetString(Attr::EntityStateVisible, visible);
            entity.SetString(Attr::EntityStateEnabled, enabled);
            entity.SetBool(Attr::W2DVisible, shown);
            entity.SetBool(Attr::W2DEnabled, on);
            entity.SetMatrix44(Attr::Transform, Math::matrix44::translation(0.0f, 0.0f, z));
        });
    }
    static Ptr<GF::SetVisibilityMsg> Visibility(const Util::Guid& guid, bool visible) {
        Ptr<GF::SetVisibilityMsg> message = GF::SetVisibilityMsg::Create();
        message->guid = guid;
        message->visible = visible;
        return message;
    }
    static Ptr<Actions::SetEnable> Enable(const Util::Guid& guid, bool state) {
        Ptr<Actions::SetEnable> enable = Actions::SetEnable::Create();
        enable->SetEntityGuid(guid);
        enable->SetState(state);
        return enable;
    }
    // The entity must carry the container property, as the result is dereferenced unchecked. Tests
    // use the reference to read the recorded states and to call OnSave directly.
    static W2DGameFeature::W2DContainerProperty& Container(const Ptr<Game::Entity>& entity) {
        return *entity->FindProperty(W2DGameFeature::W2DContainerProperty::RTTI)
                    .Cast<W2DGameFeature::W2DContainerProperty>();
    }
    // The visibility switches the contents got since the last call (the
    // container "lamp"'s own left out).
    Strings TakeShown() {
        Strings shown;
        // TakeSent empties the whole log, so messages of other kinds that were waiting in it are
        // dropped here.
        for (const std::string& line : TakeSent()) {
            const size_t at = line.find(" W2DGraphicsFeature::SetVisibilityMsg");
            if (at != std::string::npos && line.compare(0, 5, "lamp ") != 0) {
                // Joins the entity name before the message name with the last word of the line, so
                // a visibility line of "key" that ends in "on" becomes "key on". Entities are
                // logged by row name, so the item "lamp" is left out together with the container.
                shown.push_back(line.substr(0, at) + line.substr(line.rfind(' ')));
            }
        }
        // Contents are visited in Guid order, which the test does not fix.
        std::sort(shown.begin(), shown.end());
        return shown;
    }
};

TEST_F(W2DContainerPropertyTest, AreRegisteredUnderTheirOwnNames) {
    TestSupport::ExpectRegistered({"W2DGameFeature::W2DContainerProperty", "CONT", "Game::Property"});
    TestSupport::ExpectRegistered({"W2DGameFeature::ContainedProperty", "COPR", "Game::Property"});
    TestSupport::ExpectRegistered({"W2DInputFeature::W2DInputProperty", "W2IP", "Game::Property"});
}

TEST_F(W2DContainerPropertyTest, ShowingTheContainerShowsTheContentsRecordedVisibleAndHidingItHidesAll) {
    Ptr<Game::Entity> key = Content("key");
    Content("hidden");
    Content("book");
    Ptr<Game::Entity> box = Box({"key", "hidden", "book"}, "1;0;1;", "1;1;1;");
    // Activation applies the container's own state.
    EXPECT_EQ(TakeShown(), (Strings{"book on", "hidden off", "key on"}));
    const Util::Guid boxGuid = box->GetGuid(Attr::Guid);
    Send(box, Visibility(boxGuid, false));
    EXPECT_EQ(TakeShown(), (Strings{"book off", "hidden off", "key off"}));
    EXPECT_FALSE(box->GetBool(Attr::W2DVisible));
    // Hiding sent "off" to all three but left the records alone, so showing again brings back
    // exactly the first picture.
    Send(box, Visibility(boxGuid, true));
    EXPECT_EQ(TakeShown(), (Strings{"book on", "hidden off", "key on"}));

    // A script hides a content: the content tells the container, which keeps
    // it hidden from then on; its own switches do not come back to it.
    Send(key, Visibility(key->GetGuid(Attr::Guid), false));
    EXPECT_EQ(TakeShown(), Strings{"key off"});
    Send(box, Visibility(boxGuid, true));
    EXPECT_EQ(TakeShown(), (Strings{"book on", "hidden off", "key off"}));

    Ptr<W2DGameFeature::CheckEntityState> check = W2DGameFeature::CheckEntityState::Create();
    check->guid = key->GetGuid(Attr::Guid);
    // Starts as true, so the false read below must come from the container, which recorded the
    // script's switch on the key.
    check->visible = true;
    Send(box, check.Cast<Messaging::Message>());
    EXPECT_TRUE(check->Handled());
    EXPECT_FALSE(check->visible);
    EXPECT_TRUE(check->enabled);
    Ptr<W2DGameFeature::CheckEntityState> stranger = W2DGameFeature::CheckEntityState::Create();
    // The container's own Guid is not in its list, so the message stays unhandled.
    stranger->guid = boxGuid;
    Send(box, stranger.Cast<Messaging::Message>());
    EXPECT_FALSE(stranger->Handled());
}

TEST_F(W2DContainerPropertyTest, AContentOfADisabledContainerCannotBeEnabledButAlwaysDisabled) {
    Ptr<Game::Entity> key = Content("key");
    // The key is recorded as enabled, yet the container itself is off, and that wins on
    // activation.
    Ptr<Game::Entity> box = Box({"key"}, "1;", "1;", true, false);
    EXPECT_FALSE(key->GetBool(Attr::W2DEnabled));
    const Util::Guid keyGuid = key->GetGuid(Attr::Guid);
    Send(key, Enable(keyGuid, true));
    EXPECT_FALSE(key->GetBool(Attr::W2DEnabled));
    // The container recorded the request: enabling it enables the content.
    Send(box, Enable(box->GetGuid(Attr::Guid), true));
    EXPECT_TRUE(key->GetBool(Attr::W2DEnabled));
    // Disabling passes even though the container is enabled, and the container records it.
    Send(key, Enable(keyGuid, false));
    EXPECT_FALSE(key->GetBool(Attr::W2DEnabled));
    // The container is already enabled; the repeated switch applies its records again, and the
    // key's now says disabled.
    Send(box, Enable(box->GetGuid(Attr::Guid), true));
    EXPECT_FALSE(key->GetBool(Attr::W2DEnabled));

    // A container Guid that names nothing: enabling works, nothing is forwarded.
    Util::Guid nowhere;
    nowhere.Generate();
    Ptr<Game::Entity> lamp = Content("lamp", 2.0f, nowhere);
    // Written to the attribute directly, without a message, so that the switch below has something
    // to change.
    lamp->SetBool(Attr::W2DEnabled, false);
    Send(lamp, Enable(lamp->GetGuid(Attr::Guid), true));
    EXPECT_TRUE(lamp->GetBool(Attr::W2DEnabled));
}

TEST_F(W2DContainerPropertyTest, TheContainersDepthIsPushedOntoItsContentsOnceAndShiftsReachThem) {
    Ptr<Game::Entity> key = Content("key", 2.0f);
    Ptr<Game::Entity> book = Content("book", 3.0f);
    // Only the contents with a recorded visibility take the depth.
    Ptr<Game::Entity> box = Box({"key", "book"}, "1;", "1;1;", true, true, 5.0f);
    // The key takes the container's depth, 2 + 5 = 7, while the book, second in a visibility list
    // with one entry, stays at 3. The container's own depth drops to 0, so pushing it again would
    // add nothing.
    EXPECT_EQ(key->GetMatrix44(Attr::Transform).row(3).z(), 7.0f);
    EXPECT_EQ(book->GetMatrix44(Attr::Transform).row(3).z(), 3.0f);
    EXPECT_EQ(box->GetMatrix44(Attr::Transform).row(3).z(), 0.0f);

    Strings shifted;
    // The shared log does not include this kind of message, so the key gets a separate one. It
    // shows that the shift arrives, not by how much.
    TestSupport::LogEntityMessages(key, "key", {&GF::CorvaneMoveXY::MessageId}, shifted);
    Ptr<GF::CorvaneMoveXY> shift = GF::CorvaneMoveXY::Create();
    shift->dx = 4.0f;
    Send(box, shift.Cast<Messaging::Message>());
    EXPECT_EQ(shifted, Strings{"key W2DGraphicsFeature::CorvaneMoveXY"});
}

TEST_F(W2DContainerPropertyTest, BadListsGiveSkippedEntriesAndTheSaveWritesWhatExists) {
    Ptr<Game::Entity> key = Content("key");
    Ptr<Game::Entity> lamp = Content("lamp");
    Util::Guid nowhere;
    nowhere.Generate();
    // A junk token, a Guid of nothing, lists of other lengths and a state
    // that is neither 1 nor 0.
    const std::string list = std::string(GuidOf("Item", "key").AsString().AsCharPtr()) + ";junk;" +
                             nowhere.AsString().AsCharPtr() + ";" + GuidOf("Item", "lamp").AsString().AsCharPtr() +
                             ";";
    // Attached without Box, which can only list the Guids of existing rows.
    Ptr<Game::Entity> box = Attach("HotSpot", "lamp", [&](Game::Entity& entity) {
        entity.SetString(Attr::Entities, list.c_str());
        entity.SetString(Attr::EntityStateVisible, "1;1;1;x;");
        entity.SetString(Attr::EntityStateEnabled, "0;");
    });
    const W2DGameFeature::W2DContainerProperty& container = Container(box);
    // The junk token uses up its position: its state, the second 1, is skipped with it, and the
    // third goes to the Guid of nothing. The x meant for "lamp" is neither 1 nor 0 and leaves no
    // record, so two remain.
    EXPECT_EQ(container.GetVisibleStates().Size(), 2);  // key and the Guid of nothing
    // The list has a single entry, which belongs to the key; the other contents get no enabled
    // record.
    EXPECT_EQ(container.GetEnabledStates().Size(), 1);
    EXPECT_FALSE(key->GetBool(Attr::W2DEnabled));
    EXPECT_EQ(TakeShown(), Strings{"key on"});

    // The save keeps the existing contents only, a content without a record as
    // hidden and disabled; a keep-state level keeps the lists as loaded.
    _config->SetString("content", "container_keep_state", "cellar;hal", false);
    // The entry "hal" matches the level "hall" by part of its name, so this save leaves the list
    // as it was, junk token included.
    Container(box).OnSave();
    EXPECT_EQ(box->GetString(Attr::Entities), Util::String(list.c_str()));
    // Without that entry the level no longer counts as keep-state, and the same call rewrites all
    // three lists.
    _config->SetString("content", "container_keep_state", "cellar", false);
    Container(box).OnSave();
    const std::string saved = std::string(GuidOf("Item", "key").AsString().AsCharPtr()) + ";" +
                              GuidOf("Item", "lamp").AsString().AsCharPtr() + ";";
    EXPECT_EQ(box->GetString(Attr::Entities), Util::String(saved.c_str()));
    // The key keeps its 1 here and its 0 below, and "lamp", which has no record, gets 0 in both.
    // The Guid of nothing is dropped together with its recorded 1, so the three lists stay equal
    // in length.
    EXPECT_EQ(box->GetString(Attr::EntityStateVisible), Util::String("1;0;"));
    EXPECT_EQ(box->GetString(Attr::EntityStateEnabled), Util::String("0;0;"));
    (void)lamp;
}

// Items and the hot spot are both containers and contents: two containers
// that hold each other.
class NestedContainersTest : public W2DContainerPropertyTest {
protected:
    NestedContainersTest()
        : W2DContainerPropertyTest("W2DGameFeature::W2DContainerProperty;W2DGameFeature::ContainedProperty",
                                   "W2DGameFeature::W2DContainerProperty;W2DGameFeature::ContainedProperty") {}
};

TEST_F(NestedContainersTest, ACascadeThatComesBackToItsContainerIsIgnored) {
    const Util::Guid lampGuid = GuidOf("HotSpot", "lamp");
    // The key is attached while the hot spot is not, so its own activation finds no container to
    // reach; the Guid comes from the row.
    Ptr<Game::Entity> key = Attach("Item", "key", [&](Game::Entity& entity) {
        entity.SetGuid(Attr::Container, lampGuid);
        entity.SetString(Attr::Entities, (std::string(lampGuid.AsString().AsCharPtr()) + ";").c_str());
        entity.SetString(Attr::EntityStateVisible, "1;");
        entity.SetString(Attr::EntityStateEnabled, "1;");
    });
    Ptr<Game::Entity> box = Box({"key"}, "1;", "1;");
    const Util::Guid keyGuid = key->GetGuid(Attr::Guid);
    // Box does not write this cell, so the ring is closed only after both activations have run.
    box->SetGuid(Attr::Container, keyGuid);
    // Each cascade reaches the other container once and stops there.
    Send(box, Enable(lampGuid, false));
    // Disabling "lamp" disables the key, whose own list leads back to "lamp". Ignoring that return
    // ends the cascade; otherwise the two would keep calling each other.
    EXPECT_FALSE(box->GetBool(Attr::W2DEnabled));
    EXPECT_FALSE(key->GetBool(Attr::W2DEnabled));
    // Starts from the other entity while both are disabled; only the key's own state is checked
    // afterwards.
    Send(key, Enable(keyGuid, true));
    EXPECT_TRUE(key->GetBool(Attr::W2DEnabled));
}

} // namespace
