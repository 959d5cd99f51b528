/*
 * Checks how a hot spot takes dropped items, reacts to clicks and hovering, and shows its
 * particles and messages. A test builds items and the spot "lamp", sends messages to them, and
 * compares the sounds, sent messages, message windows and attributes that result. The Take helpers
 * empty their record as they read it, so a check covers just what happened since the last one.
 * Particles live on a real world stage, and their end is played by hand through Finish. Time
 * passes only through Step, which the reminder and highlight tests count out in seconds.
 */
#include "gameplay/W2DHotSpotProperty.h"

#include "game/GlobalAttrsManager.h"
#include "gameplay/InteractionWorld.h"
#include "support/ClassRegistration.h"
#include "support/ReportRecorder.h"
#include "ui/ParticleFinished.h"
#include "views/MessageManagerBase.h"
#include "w2d/W2DParticleEntity.h"
#include "w2d/W2DServer.h"
#include "w2d/W2DStage.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Strings = std::vector<std::string>;
using W2DGameFeature::HotSpotPropertyBase;
using W2DGameFeature::W2DHotSpotProperty;

// Lists the message windows asked for: "open <id> <delay>" and
// "show <id> <x> <y> <kind>".
class RecordingMessageManager : public MessageManagerBase {
public:
    // The category is left out of the record, so no test here can notice a wrong one. The %g
    // format prints 400.0 as "400", which is how the expected texts are written.
    int32_t ShowMessage(const Util::Guid& textId, float x, float y, const Util::String& tail,
                        const Util::String& category) override {
        char text[160];
        std::snprintf(text, sizeof(text), "show %s %g %g %s", textId.AsString().AsCharPtr(), x, y, tail.AsCharPtr());
        windows.push_back(text);
        return 1;
    }
    int32_t OpenMessageWindow(const Util::Guid& textId, float delaySec) override {
        char text[160];
        std::snprintf(text, sizeof(text), "open %s %g", textId.AsString().AsCharPtr(), delaySec);
        windows.push_back(text);
        return 1;
    }
    std::vector<std::string> windows;
};

// The hot spot "lamp" with the property under test, the items key, lamp,
// book and hidden without one, a world stage for the particles and a
// message manager that lists its windows.
class W2DHotSpotPropertyTest : public GameplayTest::InteractionWorld {
protected:
    // The server has to be open before a stage can be made on it. The members below are already
    // built at this point, since their initializers run before this body.
    W2DHotSpotPropertyTest() : InteractionWorld("", "W2DGameFeature::W2DHotSpotProperty") {
        _server->Open();
        _stage = _server->CreateStage("worldstage");
        _globals->OnActivate();
    }
    ~W2DHotSpotPropertyTest() override {
        // Entities go first, while the stage and server that their particles use still exist.
        _entityManager->RemoveAllEntities();
        // Runs from the end so that a removal doesn't shift the entries still to be visited.
        for (int i = _stage->GetEntities().Size() - 1; i >= 0; i--) {
            _stage->RemoveEntity(_stage->GetEntities()[i]);
        }
        _server->Close();
        _globals->OnDeactivate();
    }

    Ptr<Game::Entity> Item(const char* name) { return Attach("Item", name); }
    // Runs setup after the defaults, so a test can overwrite them. The attributes are in place
    // when the property starts: the zoom tests set HotSpotBehaviour here and find the particle
    // ready as soon as Spot returns.
    template <class SETUP>
    Ptr<Game::Entity> Spot(const Util::String& wanted, SETUP setup) {
        return Attach("HotSpot", "lamp", [&](Game::Entity& entity) {
            entity.SetString(Attr::ItemsToBeFeeded, wanted);
            // The reminder test finds this 120 by 300 again as the size of the particle's shape.
            entity.SetFloat4(Attr::W2DInputSize, Math::float4(120.0f, 300.0f, 0.0f, 0.0f));
            setup(entity);
        });
    }
    Ptr<Game::Entity> Spot(const Util::String& wanted = Util::String()) {
        return Spot(wanted, [](Game::Entity&) {});
    }
    // Returns the base class; tests that need highlight or zoom state cast it down to
    // ZoomHotSpotPropertyBase. The spot must still exist, as the lookup is not checked.
    static HotSpotPropertyBase& Property(const Ptr<Game::Entity>& entity) {
        return *entity->FindProperty(W2DHotSpotProperty::RTTI).Cast<W2DHotSpotProperty>();
    }
    static Util::String GuidOf(const Ptr<Game::Entity>& entity) { return entity->GetGuid(Attr::Guid).AsString(); }
    // The target guid matters as well as the receiver: a spot also hears drops on the entity it
    // links to and tells the two apart by it.
    static Ptr<W2DInputFeature::Drop> DropOn(const Ptr<Game::Entity>& target, const Ptr<Game::Entity>& item) {
        Ptr<W2DInputFeature::Drop> drop = W2DInputFeature::Drop::Create();
        drop->itemGuid = item->GetGuid(Attr::Guid);
        drop->targetGuid = target->GetGuid(Attr::Guid);
        return drop;
    }
    // The render side reports the particle's end, and the frame sees it.
    static void Finish(const Ptr<W2D::W2DParticleEntity>& particle) {
        // The order is fixed: the first OnFrame puts out the question, the message is then
        // answered as the render side would, and the second OnFrame reads the answer. Both callers
        // have checked that the particle is attached.
        particle->Render();
        particle->OnFrame();  // asks for the end
        particle->GetFinishedMessage()->SetFinished(true);
        particle->GetFinishedMessage()->SetHandled();
        particle->OnFrame();
    }
    // Swapping with an empty list hands over the sounds and clears the record in one step.
    std::vector<std::string> TakeEffects() {
        std::vector<std::string> effects;
        effects.swap(_sounds->effects);
        return effects;
    }

    Ptr<W2D::W2DServer> _server = W2D::W2DServer::Create();
    Ptr<W2D::W2DStage> _stage;
    Ptr<GlobalAttrsManager> _globals = GlobalAttrsManager::Create();
    Ptr<RecordingMessageManager> _messages = new RecordingMessageManager();
};

TEST_F(W2DHotSpotPropertyTest, IsRegistered) {
    TestSupport::ExpectRegistered({"W2DGameFeature::W2DHotSpotProperty", "WHSP", "Game::Property"});
}

// A list is split at semicolons, and the pieces that are no Guid are dropped without spoiling the
// others.
TEST_F(W2DHotSpotPropertyTest, GuidListsSkipWhatIsNoGuid) {
    Util::Guid a;
    Util::Guid b;
    a.Generate();
    b.Generate();
    const Util::String both = a.AsString() + ";" + b.AsString();
    // Has to exist before the parsing, whose complaints it collects.
    TestSupport::ReportRecorder reports;
    struct Case {
        Util::String text;
        int expected;
    };
    // Empty pieces count as nothing, so ";;junk;" gives 0, and "hall_key;" before a real Guid
    // gives 1.
    const Case cases[] = {
        {"", 0},
        {a.AsString(), 1},
        {both, 2},
        {"hall_key;" + b.AsString(), 1},  // a name, not a Guid
        {";;junk;", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.AsCharPtr());
        EXPECT_EQ(HotSpotPropertyBase::ParseGuidList(c.text, "door").Size(), c.expected);
    }
    EXPECT_NE(reports.Printed().find("'hall_key' in the item list of hot spot 'door' is no Guid"), std::string::npos);
    // Joining gives back the same text, so order and separator survive a round trip through the
    // attribute.
    EXPECT_EQ(HotSpotPropertyBase::JoinGuidList(HotSpotPropertyBase::ParseGuidList(both, "door")), both);
    EXPECT_EQ(HotSpotPropertyBase::JoinGuidList({}), Util::String());
}

// The fed list is kept in the order of the drops, and the spot is complete when it has as many
// entries as the wanted list.
TEST_F(W2DHotSpotPropertyTest, TwoWantedItemsCompleteTheSpotOneRightDropAtATime) {
    Ptr<Game::Entity> key = Item("key");
    Ptr<Game::Entity> book = Item("book");
    Ptr<Game::Entity> spot = Spot(GuidOf(key) + ";" + GuidOf(book));
    TakeSent();

    // One of two: the item is entered and announced, but the spot stays enabled for the second.
    Send(spot, DropOn(spot, key));
    EXPECT_EQ(spot->GetString(Attr::ItemsAlreadyFeeded), GuidOf(key));
    EXPECT_FALSE(Property(spot).IsComplete());
    EXPECT_TRUE(spot->GetBool(Attr::W2DEnabled));
    EXPECT_EQ(TakeEffects(), Strings{"placed_right"});
    EXPECT_EQ(TakeSent(), Strings{"lamp W2DGameFeature::HotSpotFeeded"});

    // The same item again is refused, although it is wanted.
    Send(spot, DropOn(spot, key));
    // A refusal sends StopDrag to the item, which is what makes it go back, and leaves the fed
    // list as it was.
    EXPECT_EQ(TakeEffects(), Strings{"placed_wrong"});
    EXPECT_EQ(TakeSent(), Strings{"key W2DInputFeature::StopDrag"});

    Send(spot, DropOn(spot, book));
    EXPECT_EQ(spot->GetString(Attr::ItemsAlreadyFeeded), GuidOf(key) + ";" + GuidOf(book));
    EXPECT_TRUE(Property(spot).IsComplete());
    EXPECT_TRUE(spot->GetBool(Attr::HotSpotFeeded));
    // Listeners that react to the last announcement thus already find a spot that takes nothing
    // more.
    EXPECT_FALSE(spot->GetBool(Attr::W2DEnabled));  // disabled before the announcement
    // Disabling takes the highlight picture down too.
    EXPECT_EQ(TakeSent(), (Strings{"lamp Actions::SetEnable off", "lamp W2DGraphicsFeature::SetVisibilityMsg off",
                                   "lamp W2DGameFeature::HotSpotFeeded"}));
    EXPECT_EQ(TakeEffects(), Strings{"placed_right"});
}

// The key itself is not wanted, but its container, the book, is. Both are entered in the fed list,
// which makes two for two wanted entries. Completion goes by that number, so the spot is complete
// although the lamp was not dropped.
TEST_F(W2DHotSpotPropertyTest, AnItemFitsThroughItsContainerAndBothCount) {
    Ptr<Game::Entity> book = Item("book");
    Ptr<Game::Entity> key = Attach("Item", "key", [&](Game::Entity& e) { e.SetGuid(Attr::Container, book->GetGuid(Attr::Guid)); });
    Ptr<Game::Entity> lamp = Item("lamp");
    Ptr<Game::Entity> spot = Spot(GuidOf(book) + ";" + GuidOf(lamp));
    Send(spot, DropOn(spot, key));
    EXPECT_EQ(Property(spot).GetItemsFed().Size(), 2);
    EXPECT_TRUE(Property(spot).IsComplete());
    EXPECT_EQ(TakeEffects(), (Strings{"placed_right", "placed_right"}));  // the item and its container
}

// None of the three lists holds a usable Guid, so the spot wants nothing and even an item without
// a container has to be refused.
TEST_F(W2DHotSpotPropertyTest, JunkOrAnEmptyListRefusesEveryDrop) {
    Ptr<Game::Entity> lamp = Item("lamp");  // no container: a nil Guid in the list would let it fit
    for (const char* wanted : {"", "hall_key", "not-a-guid-at-all;;"}) {
        SCOPED_TRACE(wanted);
        Ptr<Game::Entity> spot = Spot(wanted);
        TakeSent();
        Ptr<W2DGameFeature::StartDragInInterface> drag = W2DGameFeature::StartDragInInterface::Create();
        Send(spot, drag);  // no highlight for a spot that wants nothing
        Send(spot, DropOn(spot, lamp));
        EXPECT_EQ(TakeEffects(), Strings{"placed_wrong"});
        // This "lamp" is the item, which happens to share its name with the spot. The list would
        // also show a highlight, had the drag start caused one.
        EXPECT_EQ(TakeSent(), Strings{"lamp W2DInputFeature::StopDrag"});
        EXPECT_TRUE(Property(spot).GetItemsFed().IsEmpty());
        // Takes the spot away so that the next round can attach a new "lamp".
        _entityManager->RemoveEntity(spot);
    }
}

// The key is wanted and a wrong-drop message is set, so neither a missing wish nor a missing text
// explains the silence: the target of the drop is the cover, not the spot.
TEST_F(W2DHotSpotPropertyTest, ADropOnTheLinkedEntityGivesTheItemBackSilently) {
    Ptr<Game::Entity> key = Item("key");
    Ptr<Game::Entity> cover = Item("book");
    Ptr<Game::Entity> spot = Spot(GuidOf(key), [&](Game::Entity& e) {
        e.SetGuid(Attr::Link, cover->GetGuid(Attr::Guid));
        e.SetString(Attr::MessageOnWrongPlaced, GuidOf(key));
    });
    Step();
    TakeSent();
    Send(cover, DropOn(cover, key));  // reaches the spot through its port on the cover
    EXPECT_TRUE(TakeEffects().empty());
    EXPECT_TRUE(_messages->windows.empty());
    EXPECT_EQ(TakeSent(), Strings{"key W2DInputFeature::StopDrag"});
}

// The spot does want the key. Without the game's block this drop would sound "placed_right" and
// enter the key in the fed list.
TEST_F(W2DHotSpotPropertyTest, ADropTheRunningGameTakesEndsThere) {
    Ptr<Game::Entity> key = Item("key");
    Ptr<Game::Entity> spot = Spot(GuidOf(key));
    StartMiniGame();
    _miniGame->blockDrops = true;
    Send(spot, DropOn(spot, key));
    EXPECT_EQ(_miniGame->received, Strings{"W2DInputFeature::Drop"});
    EXPECT_TRUE(TakeEffects().empty());
    EXPECT_TRUE(Property(spot).GetItemsFed().IsEmpty());
}

// The attribute holds "guid;x;y;kind". A Guid alone opens a plain window with delay 0, while
// further fields show a message at a place.
TEST_F(W2DHotSpotPropertyTest, ClicksPlayTheZoneAndOpenTheirTexts) {
    Util::Guid text;
    Util::Guid easy;
    text.Generate();
    easy.Generate();
    struct Case {
        Util::String onClick;
        Util::String onClickEasy;
        bool easyMode;
        std::string expected;
    };
    const std::string id = text.AsString().AsCharPtr();
    // In the third case "x" is no number and reads as 0, the missing y becomes -1 and the missing
    // kind "not". The kind is put in lower case for clicks, so "Hint" arrives as "hint".
    const Case cases[] = {
        {text.AsString(), "", false, "open " + id + " 0"},
        {text.AsString() + ";400;300;Hint", "", false, "show " + id + " 400 300 hint"},
        {text.AsString() + ";x", "", false, "show " + id + " 0 -1 not"},
        {text.AsString(), "", true, "open " + id + " 0"},  // an empty easy text: the normal one
        {text.AsString(), easy.AsString(), true, "open " + std::string(easy.AsString().AsCharPtr()) + " 0"},
        {"junk", "", false, ""},
        {"", "", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.onClick.AsCharPtr());
        // Set for each case, since the mode stays in the shared attributes and would carry over to
        // the next one.
        _globals->attributes.SetAttr(Attr::Attribute(Attr::GameMode, c.easyMode ? "EasyMode" : "ExpertMode"));
        Ptr<Game::Entity> spot = Spot("", [&](Game::Entity& e) {
            e.SetString(Attr::MessageOnClick, c.onClick);
            e.SetString(Attr::MessageOnClickEasy, c.onClickEasy);
        });
        Send(spot, ClickOn(spot));
        // The zone sounds even when there is no text to open, as with "junk" and the empty value.
        EXPECT_EQ(TakeEffects(), Strings{"activezone"});
        EXPECT_EQ(_messages->windows, c.expected.empty() ? Strings{} : Strings{c.expected});
        _messages->windows.clear();
        _entityManager->RemoveEntity(spot);
    }

    // A disabled spot has a valid text here, so the missing window comes from being disabled.
    Ptr<Game::Entity> off = Spot("", [&](Game::Entity& e) {
        e.SetBool(Attr::W2DEnabled, false);
        e.SetString(Attr::MessageOnClick, text.AsString());
    });
    Send(off, ClickOn(off));
    EXPECT_EQ(TakeEffects(), Strings{"click_empty_2"});
    EXPECT_TRUE(_messages->windows.empty());
}

// The spot wants nothing, so the key is wrong in each case and just the message value varies.
TEST_F(W2DHotSpotPropertyTest, AWrongDropShowsItsMessageOrNamesTheSpot) {
    Util::Guid text;
    text.Generate();
    const std::string id = text.AsString().AsCharPtr();
    struct Case {
        Util::String value;
        std::string expected;
    };
    // All four fields are needed to show a message at a place; with "400" alone the plain window
    // opens instead. Unlike on a click, the kind keeps its capital letter.
    const Case cases[] = {
        {text.AsString() + ";400;300;Hint", "show " + id + " 400 300 Hint"},
        {text.AsString() + ";400", "open " + id + " 0"},
        {text.AsString(), "open " + id + " 0"},
        {"nonsense;1;2;hint", ""},
    };
    Ptr<Game::Entity> key = Item("key");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.AsCharPtr());
        // A new recorder for each case keeps the report of one from counting for the next.
        TestSupport::ReportRecorder reports;
        Ptr<Game::Entity> spot = Spot("", [&](Game::Entity& e) { e.SetString(Attr::MessageOnWrongPlaced, c.value); });
        Send(spot, DropOn(spot, key));
        EXPECT_EQ(_messages->windows, c.expected.empty() ? Strings{} : Strings{c.expected});
        // The report must appear exactly when no window does, so both sides of the comparison are
        // yes or no.
        EXPECT_EQ(reports.Printed().find("Default message ONWRONGPLACED not set for hotspot: lamp") !=
                      std::string::npos,
                  c.expected.empty());
        _messages->windows.clear();
        _entityManager->RemoveEntity(spot);
    }
}

// Listeners must learn of the items placed before the load, but the player should not hear the
// placing again. The fed list is in reverse of the wanted one, to show that the announcements
// follow the fed list.
TEST_F(W2DHotSpotPropertyTest, LoadingAnnouncesFedItemsSilentlyInOrder) {
    Ptr<Game::Entity> key = Item("key");
    Ptr<Game::Entity> book = Item("book");
    std::vector<Util::Guid> announced;
    Ptr<TestSupport::RecordingPort> listener = new TestSupport::RecordingPort({&W2DGameFeature::HotSpotFeeded::MessageId});
    listener->onMessage = [&](const Ptr<Messaging::Message>& m) {
        announced.push_back(m.Cast<W2DGameFeature::HotSpotFeeded>()->item);
    };
    // Attached before OnLoad, since the announcements are sent during that call.
    _inventory->AttachPort(listener);
    Ptr<Game::Entity> spot = Spot(GuidOf(key) + ";" + GuidOf(book),
                                  [&](Game::Entity& e) { e.SetString(Attr::ItemsAlreadyFeeded, GuidOf(book) + ";" + GuidOf(key)); });
    spot->OnLoad();
    EXPECT_EQ(announced, (std::vector<Util::Guid>{book->GetGuid(Attr::Guid), key->GetGuid(Attr::Guid)}));
    EXPECT_TRUE(TakeEffects().empty());
    // The callback refers to a local list that ends with this test, while the inventory lives on
    // in the fixture.
    _inventory->RemovePort(listener);
}

TEST_F(W2DHotSpotPropertyTest, TheFirstSpotThatWantsAnItemAnswers) {
    Ptr<Game::Entity> key = Item("key");
    Ptr<Game::Entity> spot = Spot(GuidOf(key));
    // The message is question and answer in one: it carries the item, and the spot fills in its
    // own Guid and marks it handled.
    Ptr<W2DGameFeature::FindItemsHotspot> find = W2DGameFeature::FindItemsHotspot::Create();
    find->item = key->GetGuid(Attr::Guid);
    Send(spot, find);
    EXPECT_TRUE(find->Handled());
    EXPECT_EQ(find->hotSpot, spot->GetGuid(Attr::Guid));
    // A made-up Guid serves as a marker. If the spot answered again, it would overwrite it with
    // its own.
    Util::Guid other;
    other.Generate();
    find->hotSpot = other;
    Send(spot, find);  // answered already: left alone
    EXPECT_EQ(find->hotSpot, other);
}

TEST_F(W2DHotSpotPropertyTest, AFinishedPlacementParticleIsReplacedSoTheNextDropShowsOne) {
    Ptr<Game::Entity> key = Item("key");
    Ptr<Game::Entity> book = Item("book");
    Ptr<Game::Entity> spot = Spot(GuidOf(key) + ";" + GuidOf(book), [](Game::Entity& e) { e.SetBool(Attr::UseParticle, true); });
    Send(spot, DropOn(spot, key));
    // Holding a pointer keeps the old particle alive, so its address can't be reused and the
    // comparison with its replacement means something.
    const Ptr<W2D::W2DParticleEntity> first = Property(spot).GetPlacedParticle();
    ASSERT_TRUE(first->IsAttached());
    EXPECT_EQ(first->GetParticlePath(), Util::String("itemplaced/itemplaced"));
    EXPECT_EQ(first->GetTransform().row(3).z(), 20000.0f);
    Finish(first);
    EXPECT_FALSE(first->IsAttached());
    // The swap happens in the spot's frame and not at the moment the particle ends.
    Step();  // the spot replaces it
    EXPECT_NE(Property(spot).GetPlacedParticle(), first);
    Send(spot, DropOn(spot, book));
    EXPECT_TRUE(Property(spot).GetPlacedParticle()->IsAttached());
}

// With the behaviour "Default" the particle is made at once but stays off the stage until the
// reminder is due.
TEST_F(W2DHotSpotPropertyTest, TheReminderPlaysEveryFifteenSecondsAfterTheLastOneFinished) {
    Ptr<Game::Entity> key = Item("key");
    Ptr<Game::Entity> spot = Spot(GuidOf(key), [](Game::Entity& e) { e.SetString(Attr::HotSpotBehaviour, "Default"); });
    auto& property = static_cast<W2DGameFeature::ZoomHotSpotPropertyBase&>(Property(spot));
    ASSERT_TRUE(property.GetZoomParticle().IsValid());
    EXPECT_EQ(property.GetZoomParticle()->GetParticlePath(), Util::String("hotspot_use_highlight/hotspot_use_highlight"));
    // Fifteen steps of one second are not enough; the particle goes on stage with the sixteenth.
    // Its shape is checked in between, so it is ready before the particle plays.
    for (int i = 0; i < 15; i++) {
        Step(1.0);
    }
    EXPECT_FALSE(property.GetZoomParticle()->IsAttached());
    // No click mask: the whole input rectangle is the particle's shape.
    const UIParticleImage& shape = property.GetZoomParticle()->changeImage;
    EXPECT_EQ(shape.width, 120);
    EXPECT_EQ(shape.height, 300);
    ASSERT_NE(shape.pixels, nullptr);
    // Index 35999 is the last of the 120 * 300 = 36000 pixels, so the shape is filled right to its
    // end.
    EXPECT_EQ(shape.pixels.get()[120 * 300 - 1], 0xFF);
    Step(1.0);
    EXPECT_TRUE(property.GetZoomParticle()->IsAttached());
    Finish(property.GetZoomParticle());
    // This step lets the spot notice the end. The waiting begins anew from here, with another
    // fifteen steps and the one that plays it.
    Step(1.0);
    EXPECT_FALSE(property.IsReminderDue());
    for (int i = 0; i < 15; i++) {
        Step(1.0);
    }
    Step(1.0);
    EXPECT_TRUE(property.GetZoomParticle()->IsAttached());  // a fresh one plays again

    // A level named in the reminder-free fragments never plays it.
    _entityManager->RemoveEntity(spot);
    // The entries are fragments of level names, and "some" is part of "somewhere". Both values are
    // set before the new spot is attached.
    _config->SetString("content", "hotspot_reminder_off", "some;", false);
    GlobalAttrsManager::Instance()->attributes.SetAttr(Attr::Attribute(Attr::CurrentLevel, "somewhere"));
    Ptr<Game::Entity> quiet = Spot(GuidOf(key), [](Game::Entity& e) { e.SetString(Attr::HotSpotBehaviour, "Default"); });
    // Twenty steps are well past the sixteen after which the first spot played its reminder.
    for (int i = 0; i < 20; i++) {
        Step(1.0);
    }
    auto& quietProperty = static_cast<W2DGameFeature::ZoomHotSpotPropertyBase&>(Property(quiet));
    EXPECT_FALSE(quietProperty.GetZoomParticle()->IsAttached());
}

TEST_F(W2DHotSpotPropertyTest, HoverPulsesThePictureAndDisablingEndsIt) {
    Ptr<Game::Entity> spot = Spot();
    auto& property = static_cast<W2DGameFeature::ZoomHotSpotPropertyBase&>(Property(spot));
    Ptr<W2DInputFeature::MouseIn> in = W2DInputFeature::MouseIn::Create();
    // The message names the entity the mouse entered, and the spot compares it with its own Guid.
    in->guid = spot->GetGuid(Attr::Guid);
    Send(spot, in);
    EXPECT_TRUE(property.IsHighlighted());
    // Hovering puts the reminder off: starting from -10, the timer takes ten seconds longer than
    // from zero.
    EXPECT_EQ(property.GetReminderTimer(), -10.0f);
    for (int i = 1; i <= 7; i++) {
        SCOPED_TRACE(i);
        Step(0.5);
        const float t = 0.5f * static_cast<float>(i);
        // One pulse takes 3.5 seconds and dips to half: at 0.5 seconds alpha is about 0.78, at 1.5
        // about 0.51, and at 3.5 it is back at 1.
        EXPECT_NEAR(property.GetHighlightAlpha(), 1.0f - 0.5f * std::sin(3.14159265f * t / 3.5f), 1e-5);
    }
    EXPECT_NEAR(property.GetHighlightAlpha(), 1.0f, 1e-5);

    TakeSent();
    // Builds the message in place, as it needs its entity Guid set before it is sent.
    Send(spot, Ptr<Messaging::Message>([&] {
             Ptr<Actions::SetEnable> off = Actions::SetEnable::Create();
             off->SetEntityGuid(spot->GetGuid(Attr::Guid));
             return off;
         }()));
    EXPECT_FALSE(property.IsHighlighted());
    EXPECT_FALSE(spot->GetBool(Attr::W2DEnabled));
    EXPECT_EQ(TakeSent(), (Strings{"lamp Actions::SetEnable off", "lamp W2DGraphicsFeature::SetVisibilityMsg off"}));

    // Without graphics nothing is ever highlighted.
    _entityManager->RemoveEntity(spot);
    Ptr<Game::Entity> bare = Spot("", [](Game::Entity& e) { e.SetString(Attr::W2DGraphics, ""); });
    // Goes out first with the Guid of the removed spot and then with its own, so the empty
    // graphics are what keeps it dark in the second case.
    Send(bare, in);
    in->guid = bare->GetGuid(Attr::Guid);
    Send(bare, in);
    EXPECT_FALSE(static_cast<W2DGameFeature::ZoomHotSpotPropertyBase&>(Property(bare)).IsHighlighted());
}

// A picture inside a closed container can't be seen, so the request is left unhandled, which
// leaves it open for another receiver.
TEST_F(W2DHotSpotPropertyTest, AHighlightIsRefusedInsideAHiddenContainer) {
    Ptr<Game::Entity> box = Attach("Item", "book", [](Game::Entity& e) { e.SetBool(Attr::W2DVisible, false); });
    Ptr<Game::Entity> spot = Spot("", [&](Game::Entity& e) { e.SetGuid(Attr::Container, box->GetGuid(Attr::Guid)); });
    Ptr<W2DGameFeature::HighLight> light = W2DGameFeature::HighLight::Create();
    Send(spot, light);
    EXPECT_FALSE(light->Handled());
    box->SetBool(Attr::W2DVisible, true);
    // The same message can be sent again because the refusal did not mark it.
    Send(spot, light);
    EXPECT_TRUE(light->Handled());
    auto& property = static_cast<W2DGameFeature::ZoomHotSpotPropertyBase&>(Property(spot));
    EXPECT_TRUE(property.IsHighlighted());
    // The two steps add up to 3.9 and 4.1 seconds, clear of the limit of four on either side, so
    // rounding can't decide the result.
    Step(3.9);
    EXPECT_TRUE(property.IsHighlighted());
    Step(0.2);  // four seconds after it began
    EXPECT_FALSE(property.IsHighlighted());
}

// Unlike the reminder of a "Default" spot, this particle is on stage from the start, without a
// frame having to pass.
TEST_F(W2DHotSpotPropertyTest, AZoomInSpotShowsItsParticleWhileEnabled) {
    Ptr<Game::Entity> spot = Spot("", [](Game::Entity& e) { e.SetString(Attr::HotSpotBehaviour, "Zoom_In"); });
    auto& property = static_cast<W2DGameFeature::ZoomHotSpotPropertyBase&>(Property(spot));
    // Kept as its own pointer, so the old particle stays alive for the comparison after the spot
    // has let go of it.
    const Ptr<W2D::W2DParticleEntity> first = property.GetZoomParticle();
    EXPECT_TRUE(first->IsAttached());
    EXPECT_EQ(first->GetParticlePath(), Util::String("hotspot_zoom_in/hotspot_zoom_in"));
    // Disabling takes the particle off the stage within the call itself.
    property.SetEnabled(false);
    EXPECT_FALSE(first->IsAttached());
    property.SetEnabled(true);
    EXPECT_NE(property.GetZoomParticle(), first);  // made anew on each enable
    EXPECT_TRUE(property.GetZoomParticle()->IsAttached());
}

} // namespace
