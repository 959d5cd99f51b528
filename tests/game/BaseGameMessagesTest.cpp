/*
 * Runs a table of message classes through the object factory and then sends two of them through a
 * dispatcher. Each table row pairs a class's registration data with the address of its id and an
 * optional check of its default fields. One loop creates every class by name, compares its
 * run-time type and id with the row, and collects the ids to prove them distinct. The dispatcher
 * test then shows that delivery goes by id and not by inheritance.
 */
#include "foundation/core/Factory.h"
#include "foundation/messaging/Dispatcher.h"
#include "game/AttributesUpdated.h"
#include "game/EnableAmbienceBubble.h"
#include "game/MoveDirection.h"
#include "game/MoveFollow.h"
#include "game/MoveGoto.h"
#include "game/MoveRotate.h"
#include "game/MoveSetVelocity.h"
#include "game/MoveStop.h"
#include "game/MoveTurn.h"
#include "game/BaseGameMessages.h"
#include "game/SwitchScreen.h"
#include "support/ClassRegistration.h"
#include "support/RecordingPort.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

namespace BGF = BaseGameFeature;

template <class MESSAGE>
Ptr<MESSAGE> Made(const char* name) {
    // The cast is unchecked, so MESSAGE must be the class registered under the name or one of its
    // bases; the loop below relies on the second case when it asks for Messaging::Message.
    return Ptr<MESSAGE>(static_cast<MESSAGE*>(Core::Factory::Instance()->Create(Util::String(name))));
}

// Compares exactly, without a tolerance, which suits default values that are set and not computed.
bool SameFloat4(const Math::float4& a, float x, float y, float z, float w) {
    return a.x() == x && a.y() == y && a.z() == z && a.w() == w;
}

TEST(BaseGameMessagesTest, EveryClassIsCreatedByNameWithItsDefaultsAndHasItsOwnId) {
    struct Case {
        TestSupport::RegisteredClass registered;
        const Messaging::Id* id;
        // Rows that pass nullptr leave this function empty; the loop tests it before the call,
        // because calling an empty std::function throws.
        std::function<void()> expectDefaults;
    };
    const Case cases[] = {
        {{"BaseGameFeature::MoveDirection", "MOVD", "Messaging::Message"}, &BGF::MoveDirection::MessageId,
         [] {
             const auto m = Made<BGF::MoveDirection>("BaseGameFeature::MoveDirection");
             EXPECT_TRUE(SameFloat4(m->direction, 1, 0, 0, 0));
             EXPECT_EQ(m->velocity, 1.0f);
             EXPECT_FALSE(m->cameraRelative);
         }},
        {{"BaseGameFeature::MoveFollow", "MOVF", "Messaging::Message"}, &BGF::MoveFollow::MessageId,
         [] {
             const auto m = Made<BGF::MoveFollow>("BaseGameFeature::MoveFollow");
             EXPECT_EQ(m->targetEntityId, 0u);
             EXPECT_EQ(m->distance, 1.0f);
         }},
        {{"BaseGameFeature::MoveGoto", "MOVG", "Messaging::Message"}, &BGF::MoveGoto::MessageId,
         [] {
             const auto m = Made<BGF::MoveGoto>("BaseGameFeature::MoveGoto");
             EXPECT_TRUE(SameFloat4(m->position, 0, 0, 0, 0));
             EXPECT_EQ(m->distance, 0.5f);
         }},
        {{"BaseGameFeature::MoveRotate", "MMRO", "Messaging::Message"}, &BGF::MoveRotate::MessageId,
         [] { EXPECT_EQ(Made<BGF::MoveRotate>("BaseGameFeature::MoveRotate")->angle, 0.0f); }},
        {{"BaseGameFeature::MoveSetVelocity", "MMSV", "Messaging::Message"}, &BGF::MoveSetVelocity::MessageId,
         [] { EXPECT_EQ(Made<BGF::MoveSetVelocity>("BaseGameFeature::MoveSetVelocity")->velocity, 1.0f); }},
        {{"BaseGameFeature::MoveStop", "MOVS", "Messaging::Message"}, &BGF::MoveStop::MessageId, nullptr},
        {{"BaseGameFeature::MoveTurn", "MOVT", "Messaging::Message"}, &BGF::MoveTurn::MessageId,
         [] {
             const auto m = Made<BGF::MoveTurn>("BaseGameFeature::MoveTurn");
             EXPECT_TRUE(SameFloat4(m->direction, 1, 0, 0, 0));
             EXPECT_FALSE(m->target.IsValid());
             EXPECT_FALSE(m->cameraRelative);
         }},
        {{"BaseGameFeature::UpdateTransform", "UPTR", "Messaging::Message"}, &BGF::UpdateTransform::MessageId,
         [] {
             const auto m = Made<BGF::UpdateTransform>("BaseGameFeature::UpdateTransform");
             EXPECT_TRUE(m->transform.isidentity());
             EXPECT_TRUE(m->flag);
         }},
        {{"BaseGameFeature::SetTransform", "MOST", "BaseGameFeature::UpdateTransform"}, &BGF::SetTransform::MessageId,
         [] {
             const auto m = Made<BGF::SetTransform>("BaseGameFeature::SetTransform");
             EXPECT_TRUE(m->transform.isidentity());
             EXPECT_TRUE(m->flag);
             // Its own id: a receiver of UpdateTransform does not see it.
             EXPECT_FALSE(m->CheckId(BGF::UpdateTransform::MessageId));
             // Ancestry and id answer differently here: the object is an UpdateTransform by type,
             // yet its id does not match that class's id.
             EXPECT_TRUE(m->IsA(BGF::UpdateTransform::RTTI));
         }},
        {{"BaseGameFeature::EnableAmbienceBubble", "EABU", "Messaging::Message"},
         &BGF::EnableAmbienceBubble::MessageId,
         [] { EXPECT_EQ(Made<BGF::EnableAmbienceBubble>("BaseGameFeature::EnableAmbienceBubble")->value, 0); }},
        {{"BaseGameFeature::AttributesUpdated", "ATUP", "Messaging::Message"}, &BGF::AttributesUpdated::MessageId,
         nullptr},
        {{"BaseGameFeature::SwitchScreen", "ATSS", "Messaging::Message"}, &BGF::SwitchScreen::MessageId,
         [] { EXPECT_EQ(Made<BGF::SwitchScreen>("BaseGameFeature::SwitchScreen")->screen, ""); }},
    };
    // Holds addresses, not values. If SetTransform merely inherited the MessageId of
    // UpdateTransform, the twelve rows would leave only eleven entries and the size check at the
    // end would fail.
    std::set<const Messaging::Id*> ids;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.registered.name);
        const Core::Rtti* rtti = TestSupport::ExpectRegistered(c.registered);
        // Created through the base class so that one loop serves all rows; the type and id checked
        // next must therefore come from the object itself and not from its static type.
        const Ptr<Messaging::Message> made = Made<Messaging::Message>(c.registered.name);
        EXPECT_EQ(made->GetRtti(), rtti);
        EXPECT_EQ(made->GetId(), c.id);
        ids.insert(c.id);
        if (c.expectDefaults) {
            c.expectDefaults();
        }
    }
    EXPECT_EQ(ids.size(), std::size(cases));
}

TEST(BaseGameMessagesTest, AnEntityWithoutAnUpdateTransformReceiverDropsIt) {
    Ptr<Messaging::Dispatcher> dispatcher = Messaging::Dispatcher::Create();
    // The port lists the id of UpdateTransform only, so a SetTransform can reach it only if the
    // dispatcher also matched base classes.
    Ptr<TestSupport::RecordingPort> port = new TestSupport::RecordingPort({&BGF::UpdateTransform::MessageId});
    dispatcher->AttachPort(port.Cast<Messaging::Port>());
    Ptr<BGF::SetTransform> set = BGF::SetTransform::Create();
    set->transform = Math::matrix44::translation(1.0f, 2.0f, 3.0f);
    dispatcher->HandleMessage(set.Cast<Messaging::Message>());
    EXPECT_TRUE(port->received.empty());
    // Sending the listed message through the same port proves that it is attached and recording;
    // without this, the empty list above could simply mean that nothing was connected.
    dispatcher->HandleMessage(Ptr<Messaging::Message>(BGF::UpdateTransform::Create()));
    EXPECT_EQ(port->received, std::vector<std::string>{"BaseGameFeature::UpdateTransform"});
}

} // namespace
