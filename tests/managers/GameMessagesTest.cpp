/*
 * Pins the names, codes and field defaults of the game messages and checks how a message travels
 * through a dispatcher. The hand-written class list is held against what CORVANE_GAME_MESSAGES
 * declares; that macro is expanded twice here, first into one default-checking function per class,
 * then into a table that pairs each class name with its RTTI, its message id and that function.
 * The registration test walks the hand-written list, looks each name up in the table and runs the
 * paired function. The delivery tests use a recording port and look at the message again once
 * HandleMessage has returned.
 */
#include "managers/GameMessages.h"

#include "foundation/core/Factory.h"
#include "foundation/messaging/Dispatcher.h"
#include "support/ClassRegistration.h"
#include "support/RecordingPort.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>

namespace {

// Every game message as the game's data, scripts and other modules name it.
const TestSupport::RegisteredClass gameMessageClasses[] = {
    {"W2DGameFeature::SetEnabledMsg", "MSED", "Messaging::Message"},
    {"W2DGameFeature::ShowNinjaParticle", "SHNP", "Messaging::Message"},
    {"W2DGameFeature::DebugShow", "DESH", "Messaging::Message"},
    {"W2DGameFeature::SetPunish", "SPSP", "Messaging::Message"},
    {"W2DGameFeature::LightedItemEqualClicked", "LIEC", "Messaging::Message"},
    {"W2DGameFeature::SetEmitterPositionMode", "SEPM", "Messaging::Message"},
    {"W2DGameFeature::StartAddingItemToInventoryMsg", "MSII", "Messaging::Message"},
    {"W2DGameFeature::EndAddingItemToInventoryMsg", "MEII", "Messaging::Message"},
    {"W2DGameFeature::RemovingItemFromInventory", "MRMI", "Messaging::Message"},
    {"W2DGameFeature::HotSpotFeeded", "MHSF", "Messaging::Message"},
    {"W2DGameFeature::WrongItemPlaced", "WIPL", "Messaging::Message"},
    {"W2DGameFeature::ConditionItemInInventory", "MCII", "Messaging::Message"},
    {"W2DGameFeature::ConditionHotSpotFeeded", "MCHF", "Messaging::Message"},
    {"W2DGameFeature::TriggerCompleted", "MTCD", "Messaging::Message"},
    {"W2DGameFeature::ItemFound", "MIFD", "Messaging::Message"},
    {"W2DGameFeature::LevelStarted", "MLSD", "Messaging::Message"},
    {"W2DGameFeature::LevelStartedAtOnce", "MLSO", "Messaging::Message"},
    {"W2DGameFeature::MiniGameStarted", "MGST", "Messaging::Message"},
    {"W2DGameFeature::MiniGameFinished", "MGFN", "Messaging::Message"},
    {"W2DGameFeature::GiveItem", "MGVI", "Messaging::Message"},
    {"W2DGameFeature::SetMovableState", "MSMS", "Messaging::Message"},
    {"W2DGameFeature::ReturnItem", "REIT", "Messaging::Message"},
    {"W2DGameFeature::ChangeCursor", "CCUR", "Messaging::Message"},
    {"W2DGameFeature::SetCursor", "SETC", "Messaging::Message"},
    {"W2DGameFeature::ScrollPressed", "SCPR", "Messaging::Message"},
    {"W2DGameFeature::Hint", "HINT", "Messaging::Message"},
    {"W2DGameFeature::SetMap", "MAPP", "Messaging::Message"},
    {"W2DGameFeature::SetInterface", "SEIF", "Messaging::Message"},
    {"W2DGameFeature::SetEscapeWindow", "SEEW", "Messaging::Message"},
    {"W2DGameFeature::SetHint", "SETH", "Messaging::Message"},
    {"W2DGameFeature::SetInfo", "SET3", "Messaging::Message"},
    {"W2DGameFeature::SetTask", "SETT", "Messaging::Message"},
    {"W2DGameFeature::SetSkip", "SHSP", "Messaging::Message"},
    {"W2DGameFeature::SetBack", "SBAC", "Messaging::Message"},
    {"W2DGameFeature::ShowMap", "SOMA", "Messaging::Message"},
    {"W2DGameFeature::SetInventory", "SETI", "Messaging::Message"},
    {"W2DGameFeature::SkipClicked", "SKCD", "Messaging::Message"},
    {"W2DGameFeature::TaskClicked", "TSCD", "Messaging::Message"},
    {"W2DGameFeature::InfoClicked", "IKCD", "Messaging::Message"},
    {"W2DGameFeature::StartMusic", "SMUS", "Messaging::Message"},
    {"W2DGameFeature::StopMusic", "STOP", "Messaging::Message"},
    {"W2DGameFeature::StopEffect", "SPEF", "Messaging::Message"},
    {"W2DGameFeature::PauseSound", "PSOU", "Messaging::Message"},
    {"W2DGameFeature::StopAmbient", "SAMI", "Messaging::Message"},
    {"W2DGameFeature::StartEffect", "SEFF", "Messaging::Message"},
    {"W2DGameFeature::StartAmbient", "SEAM", "Messaging::Message"},
    {"W2DGameFeature::InputMute", "INMU", "Messaging::Message"},
    {"W2DGameFeature::Counted", "CNTD", "Messaging::Message"},
    {"W2DGameFeature::Equal", "EQUL", "Messaging::Message"},
    {"W2DGameFeature::TaskAdded", "ADDT", "Messaging::Message"},
    {"W2DGameFeature::TaskCompleted", "COMT", "Messaging::Message"},
    {"W2DGameFeature::LoadCompleted", "BSMW", "Messaging::Message"},
    {"W2DGameFeature::ShowLoadProgress", "BSPF", "Messaging::Message"},
    {"W2DGameFeature::ShowLoadTask", "BSTS", "Messaging::Message"},
    {"W2DGameFeature::HideLoadScreen", "HLSL", "Messaging::Message"},
    {"W2DGameFeature::ShowLoadScreen", "SLSC", "Messaging::Message"},
    {"W2DGameFeature::CountDressStat", "CDST", "Messaging::Message"},
    {"W2DGameFeature::HintClicked", "HICD", "Messaging::Message"},
    {"W2DGameFeature::FindItemsHotspot", "FIHO", "Messaging::Message"},
    {"W2DGameFeature::HighLight", "HILT", "Messaging::Message"},
    {"W2DGameFeature::PartsCollected", "PACO", "Messaging::Message"},
    {"W2DGameFeature::AddGrimoirePage", "AGPT", "Messaging::Message"},
    {"W2DGameFeature::CloseCinematicWindow", "CCIW", "Messaging::Message"},
    {"W2DGameFeature::HighLightMinigameSwitchSpots", "HLMS", "Messaging::Message"},
    {"W2DGameFeature::CanShowHint", "CSHI", "Messaging::Message"},
    {"W2DGameFeature::MoveToAnchor", "MTAN", "Messaging::Message"},
    {"W2DGameFeature::UIActivate", "uiam", "Messaging::Message"},
    {"W2DGameFeature::FindZoomContainer", "FIZS", "Messaging::Message"},
    {"W2DGameFeature::CheckEntityState", "CESC", "Messaging::Message"},
    {"W2DGameFeature::SetGoHomeTime", "SGHT", "Messaging::Message"},
    {"W2DGameFeature::ShowPauseScreen", "SPSZ", "Messaging::Message"},
    {"W2DGameFeature::HidePauseScreen", "HPSZ", "Messaging::Message"},
    {"W2DGameFeature::UseItemInMinigame", "UIIM", "Messaging::Message"},
    {"W2DGameFeature::AddDossierInfo", "ADOI", "Messaging::Message"},
    {"W2DGameFeature::SetAskWindow", "SASW", "Messaging::Message"},
    {"W2DGameFeature::CheckPartsCount", "CHPC", "Messaging::Message"},
    {"W2DGameFeature::SetMinigameCounter", "SMGC", "Messaging::Message"},
    {"W2DGameFeature::CanUsePunish", "CUSP", "Messaging::Message"},
    {"W2DGameFeature::SetMenu", "SMEN", "Messaging::Message"},
    {"W2DGameFeature::CloseTutor", "CLTU", "Messaging::Message"},
    {"W2DGameFeature::SetEscape", "SEES", "Messaging::Message"},
    {"W2DGameFeature::FadeAmbient", "FADA", "Messaging::Message"},
    {"W2DGameFeature::FadeMusic", "FADM", "Messaging::Message"},
    {"W2DGameFeature::SetSurveyWindow", "SESW", "Messaging::Message"},
    {"W2DGameFeature::PlayClicked", "PLCL", "Messaging::Message"},
    {"W2DGameFeature::StartDragInInterface", "SDII", "Messaging::Message"},
    {"W2DGameFeature::StopDragInInterface", "STDI", "Messaging::Message"},
};

// The defaults that are not zero, false, empty or nil; every other field must be.
struct GameMessageNonZeroDefault {
    // The key has the form "Class.field", without the namespace, exactly as
    // ExpectGameMessageDefault puts it together.
    const char* field;
    // Held as a float for bool fields too, where true is written as 1.0.
    float value;
};
const GameMessageNonZeroDefault gameMessageNonZeroDefaults[] = {
    {"SetInterface.visible", 1.0f},
    {"SetInventory.enabled", 1.0f},
    {"HotSpotFeeded.placedNow", 1.0f},
    {"SetSkip.time", 60.0f},
    {"CountDressStat.count", 1.0f},
};

// Null means the field is not listed, which the caller takes as the demand that its default be
// zero.
const GameMessageNonZeroDefault* FindGameMessageNonZeroDefault(const std::string& field) {
    for (const GameMessageNonZeroDefault& d : gameMessageNonZeroDefaults) {
        if (field == d.field) {
            return &d;
        }
    }
    return nullptr;
}

bool GameMessageFieldIsZero(bool value) { return !value; }
bool GameMessageFieldIsZero(int32_t value) { return value == 0; }
// Negative zero compares equal to 0.0f, so the sign bit is tested as well: -0.0f does not pass as
// a zero default.
bool GameMessageFieldIsZero(float value) { return value == 0.0f && !std::signbit(value); }
bool GameMessageFieldIsZero(const Util::String& value) { return value.IsEmpty(); }
// A Guid counts as zero when it is not valid, which is how a default-constructed one reports
// itself.
bool GameMessageFieldIsZero(const Util::Guid& value) { return !value.IsValid(); }
// Goes through the float overload for each component, so a negative zero in either one is rejected
// here too.
bool GameMessageFieldIsZero(const Math::float2& value) {
    return GameMessageFieldIsZero(value.x()) && GameMessageFieldIsZero(value.y());
}
bool GameMessageFieldIsZero(const Math::float4& value) {
    return GameMessageFieldIsZero(Math::float2(value.x(), value.y())) &&
           GameMessageFieldIsZero(Math::float2(value.z(), value.w()));
}
template <class TYPE>
bool GameMessageFieldIsZero(const Util::Array<TYPE>& value) {
    // Being empty is not enough: the array must also have a grow value of 8, so a field built with
    // another grow value fails.
    return value.IsEmpty() && value.GetGrow() == 8;
}

float GameMessageFieldAsFloat(bool value) { return value ? 1.0f : 0.0f; }
float GameMessageFieldAsFloat(float value) { return value; }
template <class TYPE>
float GameMessageFieldAsFloat(const TYPE&) {
    // NaN equals nothing, itself included, so a listed field that is neither bool nor float fails
    // its comparison. An int32_t lands here as well, because the template matches it exactly while
    // the bool and float overloads would need a conversion.
    return NAN;
}

// Chooses the check by the field's key. For "SetSkip.time" the list has an entry, so the value
// must equal 60; for a field without an entry GameMessageFieldIsZero decides.
template <class TYPE>
void ExpectGameMessageDefault(const char* className, const char* fieldName, const TYPE& value) {
    const std::string field = std::string(className) + "." + fieldName;
    // One generated function checks many fields through this same code, so the trace is what tells
    // a failure's field.
    SCOPED_TRACE(field);
    if (const GameMessageNonZeroDefault* expected = FindGameMessageNonZeroDefault(field)) {
        EXPECT_EQ(GameMessageFieldAsFloat(value), expected->value);
    } else {
        EXPECT_TRUE(GameMessageFieldIsZero(value));
    }
}

// Built over memory full of a byte pattern with no zero-filling step, so a field
// the constructor leaves unset shows (a bool of 0xA5 also trips the sanitizer).
template <class MESSAGE>
Ptr<MESSAGE> CreateGameMessageOverDirtyMemory() {
    void* block = MESSAGE::RTTI.AllocInstanceMemory();
    // The fill has to come between the allocation and the constructor. Afterwards, a byte that is
    // still 0xA5 belongs to something the constructor did not set.
    std::memset(block, 0xA5, MESSAGE::RTTI.GetInstanceSize());
    // The missing parentheses matter: "MESSAGE()" would zero the object first if its default
    // constructor were not user-provided, and an unset field would then look like a proper zero
    // default.
    return new (block) MESSAGE;
}

// One entry per class of the table, made by the table itself.
struct GameMessageTableClass {
    // Qualified with the namespace, so that it can be compared directly with the names in
    // gameMessageClasses.
    const char* name;
    const Core::Rtti* rtti;
    // The address is what identifies a message type here; the registration test collects these
    // pointers to show that no two classes share one.
    const Messaging::Id* id;
    void (*expectDefaults)();
};

// Works only inside the function made by GAME_MESSAGE_TEST_CLASS, as it uses that function's
// locals "className" and "message". The type and the trailing arguments are dropped, so the
// defaults are checked against the list above and not against the declaration itself.
#define GAME_MESSAGE_TEST_FIELD(type, name, ...) ExpectGameMessageDefault(className, #name, message->name);
// For SetSkip this makes ExpectGameMessageDefaultsSetSkip(), whose body is one check per field. A
// class without fields leaves "className" unused, hence the attribute.
#define GAME_MESSAGE_TEST_CLASS(cls, fourcc, fields)                                           \
    void ExpectGameMessageDefaults##cls() {                                                    \
        [[maybe_unused]] const char* className = #cls;                                         \
        Ptr<W2DGameFeature::cls> message = CreateGameMessageOverDirtyMemory<W2DGameFeature::cls>(); \
        fields                                                                                 \
    }
// Defines the checking functions. It must stand before the table, which takes their addresses.
CORVANE_GAME_MESSAGES(GAME_MESSAGE_TEST_CLASS, GAME_MESSAGE_TEST_FIELD)
#undef GAME_MESSAGE_TEST_CLASS
#undef GAME_MESSAGE_TEST_FIELD

#define GAME_MESSAGE_TEST_ENTRY(cls, fourcc, fields)                                           \
    {"W2DGameFeature::" #cls, &W2DGameFeature::cls::RTTI, &W2DGameFeature::cls::MessageId,     \
     &ExpectGameMessageDefaults##cls},
#define GAME_MESSAGE_TEST_NO_FIELD(type, name, ...)
const GameMessageTableClass gameMessageTableClasses[] = {
    CORVANE_GAME_MESSAGES(GAME_MESSAGE_TEST_ENTRY, GAME_MESSAGE_TEST_NO_FIELD)};
#undef GAME_MESSAGE_TEST_ENTRY
#undef GAME_MESSAGE_TEST_NO_FIELD

// Compares the text, not the pointers, since the two lists hold separate literals. The result is
// null for a name that the macro does not declare.
const GameMessageTableClass* FindGameMessageTableClass(const char* name) {
    for (const GameMessageTableClass& c : gameMessageTableClasses) {
        if (std::strcmp(c.name, name) == 0) {
            return &c;
        }
    }
    return nullptr;
}

TEST(GameMessagesTest, EveryClassIsRegisteredOnceAndCreatedByClassNameAndCode) {
    // Equal sizes close the gap the loop leaves: it finds each expected class in the table, but
    // would not notice a class that the table has in addition.
    ASSERT_EQ(std::size(gameMessageTableClasses), std::size(gameMessageClasses));
    std::set<const Core::Rtti*> classObjects;
    std::set<const Messaging::Id*> ids;
    for (const TestSupport::RegisteredClass& expected : gameMessageClasses) {
        SCOPED_TRACE(expected.name);
        const GameMessageTableClass* declared = FindGameMessageTableClass(expected.name);
        ASSERT_NE(declared, nullptr) << "not declared by the table";
        const Core::Rtti* rtti = TestSupport::ExpectRegistered(expected);
        // Must stop the test on a mismatch, a null result included, because the class object is
        // used to create a message further down.
        ASSERT_EQ(rtti, declared->rtti);
        // The lookup by code has to end at the same class object as the lookup by name.
        EXPECT_EQ(Core::Factory::Instance()->GetClassRtti(Util::FourCC::FromString(expected.fourCC)), rtti);
        classObjects.insert(rtti);
        ids.insert(declared->id);

        Core::Factory* factory = Core::Factory::Instance();
        // The three ways to make a message: from the class object, by name and by code. The cast
        // is unchecked; it relies on the Messaging::Message base that the expected entry names.
        const Ptr<Messaging::Message> made[] = {
            static_cast<Messaging::Message*>(rtti->Create()),
            static_cast<Messaging::Message*>(factory->Create(Util::String(expected.name))),
            static_cast<Messaging::Message*>(factory->Create(Util::FourCC::FromString(expected.fourCC))),
        };
        for (const Ptr<Messaging::Message>& message : made) {
            EXPECT_EQ(message->GetRtti(), rtti);
            // Compares addresses: the virtual call must give the id object of the message's own
            // class, not an inherited one.
            EXPECT_EQ(message->GetId(), declared->id);
            EXPECT_TRUE(message->CheckId(*declared->id));
            EXPECT_FALSE(message->Handled());
        }
        // The defaults are checked on a separate instance built over dirty memory, as the ones
        // above may owe their zeros to the allocation.
        declared->expectDefaults();
    }
    // A set drops duplicates, so two names leading to one class object, or two classes sharing an
    // id, would leave it smaller than the list.
    EXPECT_EQ(classObjects.size(), std::size(gameMessageClasses));
    EXPECT_EQ(ids.size(), std::size(gameMessageClasses));
    // A class that declares no id of its own would show the base class's id. If just one class did
    // so, the count above would still be right, so it is looked for by itself.
    EXPECT_EQ(ids.count(&Messaging::Message::MessageId), 0u);
}

// Each statement runs in a child process, which must end with exit code 3 and print the given
// text; the test process itself goes on.
TEST(GameMessagesTest, UnknownNameOrCodeIsFatal) {
    EXPECT_EXIT(Core::Factory::Instance()->Create(Util::String("W2DGameFeature::NoSuchMessage")),
                ::testing::ExitedWithCode(3), "unknown class name");
    // The list has "uiam" in lower case for UIActivate, so this also shows that codes differ by
    // case.
    EXPECT_EXIT(Core::Factory::Instance()->Create(Util::FourCC::FromString("UIAM")),
                ::testing::ExitedWithCode(3), "unknown class FourCC code");
}

// A query through a dispatcher: the port that answers fills the result and
// claims the message; the sender reads both when HandleMessage returns.
TEST(GameMessagesTest, SenderReadsAnswerAndHandledFlagAfterDelivery) {
    Ptr<Messaging::Dispatcher> dispatcher = Messaging::Dispatcher::Create();
    // The accepted ids are fixed here. SetInventory is left out on purpose and serves below as the
    // message that is not delivered.
    Ptr<TestSupport::RecordingPort> port = new TestSupport::RecordingPort(
        {&W2DGameFeature::FindItemsHotspot::MessageId, &W2DGameFeature::SetInterface::MessageId});
    const Util::Guid hotSpot = Util::Guid::FromStringStatic("2D979219-1544-46df-BFCB-279E781B234B");
    // The answer is written only while "takes" is set, so one switch turns off both the answer and
    // the claim for the second delivery.
    port->onMessage = [&](const Ptr<Messaging::Message>& message) {
        if (message->CheckId(W2DGameFeature::FindItemsHotspot::MessageId) && port->takes) {
            // The port hands over the base type, so the cast is right only after the id has been
            // checked.
            message.Cast<W2DGameFeature::FindItemsHotspot>()->hotSpot = hotSpot;
        }
    };
    port->takes = true;
    dispatcher->AttachPort(port);

    Ptr<W2DGameFeature::FindItemsHotspot> query = W2DGameFeature::FindItemsHotspot::Create();
    dispatcher->HandleMessage(query);
    EXPECT_TRUE(query->Handled());
    EXPECT_EQ(query->hotSpot, hotSpot);

    // Sent again after the sender took the claim back, to a port that no longer answers.
    query->SetHandled(false);
    // The first answer must be cleared, or the last check on it would see the old Guid instead of
    // showing that nobody answered.
    query->hotSpot = Util::Guid();
    port->takes = false;
    dispatcher->HandleMessage(query);
    EXPECT_FALSE(query->Handled());
    EXPECT_FALSE(query->hotSpot.IsValid());

    // A message whose id the port did not accept goes nowhere.
    Ptr<W2DGameFeature::SetInventory> other = W2DGameFeature::SetInventory::Create();
    dispatcher->HandleMessage(other);
    EXPECT_FALSE(other->Handled());
    const std::vector<std::string> expected = {"W2DGameFeature::FindItemsHotspot",
                                               "W2DGameFeature::FindItemsHotspot"};
    // The query appears twice, once per delivery: the port receives it even when it does not claim
    // it. SetInventory does not appear.
    EXPECT_EQ(port->received, expected);
}

TEST(GameMessagesTest, HandlerDroppingLastOutsideReferenceLeavesMessageToSender) {
    Ptr<Messaging::Dispatcher> dispatcher = Messaging::Dispatcher::Create();
    Ptr<TestSupport::RecordingPort> port = new TestSupport::RecordingPort({&W2DGameFeature::LevelStarted::MessageId});
    Ptr<Messaging::Message> keptByHandler;
    // Drops the second reference in the middle of the delivery, while the dispatcher and the port
    // are still working with the message.
    port->onMessage = [&](const Ptr<Messaging::Message>&) { keptByHandler = nullptr; };
    dispatcher->AttachPort(port);

    Ptr<W2DGameFeature::LevelStarted> message = W2DGameFeature::LevelStarted::Create();
    message->level = "a level name longer than the local buffer";
    // From here two references exist: the sender's "message" and this one, which the handler gives
    // up.
    keptByHandler = message;
    dispatcher->HandleMessage(message);
    EXPECT_EQ(keptByHandler, nullptr);
    // Exactly the sender's reference is left; one kept by the dispatcher or the port would make
    // this 2.
    EXPECT_EQ(message->GetRefCount(), 1);
    // Reads the text after delivery to show that the message's contents outlived the dropped
    // reference.
    EXPECT_EQ(message->level, "a level name longer than the local buffer");
}

} // namespace
