/*
 * Checks spots that lead to another level: where the tooltip goes and what it says, the colour
 * pulse under the mouse, and the level a click asks for. The fixture fills a levels table, gives
 * one display text and opens a world stage before any spot is attached. Tests then make spots with
 * SpotTo, send mouse and click messages straight to their dispatchers, and read the results from
 * the property, the next level and the recorded alphas. Items carry the derived property and the
 * hot spot its base, so the Property helper serves both by casting to the base.
 */
#include "gameplay/PointedSwitchSpotProperty.h"
#include "gameplay/W2DSwitchSpotProperty.h"

#include "db/DbServer.h"
#include "db/Database.h"
#include "db/Writer.h"
#include "game/BaseGameFeatureUnit.h"
#include "gameplay/InteractionWorld.h"
#include "managers/TextsManagerBase.h"
#include "support/ClassRegistration.h"
#include "support/EntityMessageLog.h"
#include "w2d/W2DServer.h"
#include "w2d/W2DStage.h"
#include "w2d/W2DText.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using Strings = std::vector<std::string>;
namespace GF = W2DGraphicsFeature;
using Spot = W2DGameFeature::PointedSwitchSpotProperty;

// Both ids are well formed, but only the first is given a text, so the second leads to the answer
// for a missing text.
constexpr const char* kStudyName = "4f2a6c1e-8d3b-4e5f-9a7c-1b2d3e4f5a6b";
constexpr const char* kUnknownName = "0c9b8a7d-6e5f-4a3b-8c2d-1e0f9a8b7c6d";
// Levels and their display-name ids.
constexpr const char* kLevels[][2] = {
    {"study", kStudyName}, {"garden", ""}, {"cellar", "not a guid"}, {"attic", kUnknownName}};

// Texts the test gives directly.
class GivenTexts : public TextsManagerBase {
public:
    // The _texts used here is the table inherited from the texts manager, not the fixture's
    // pointer of the same name.
    void Give(const char* id, const char* text) { _texts.Add(Util::Guid::FromStringStatic(id), text); }
};

// Items and the hot spot "lamp" are switch spots (the input property beside
// them), on a world stage, with levels whose display names are text ids.
// There is no play screen: no tooltip background, the text alone.
class PointedSwitchSpotPropertyTest : public GameplayTest::InteractionWorld {
protected:
    PointedSwitchSpotPropertyTest()
        : InteractionWorld("W2DInputFeature::W2DInputProperty;W2DGameFeature::W2DSwitchSpotProperty",
                           "W2DInputFeature::W2DInputProperty;W2DGameFeature::PointedSwitchSpotProperty") {
        // The rows must be in place before a spot is attached, because a spot already has its
        // tooltip text when SpotTo returns.
        Ptr<Db::Writer> levels = Db::Writer::Create();
        levels->SetDatabase(_dbServer->GetGameDatabase());
        levels->SetTableName("_Instance_Levels");
        levels->AddColumn(Db::Column(Attr::Id, Db::Column::Primary));
        levels->AddColumn(Db::Column(Attr::Name, Db::Column::Default));
        levels->AddColumn(Db::Column(Attr::NormalName, Db::Column::Default));
        levels->Open();
        // Each row decays to a pointer to its two strings: level[0] serves as id and raw name,
        // level[1] as display-name id. A row added to kLevels must be listed here too.
        for (const char* const* level : {kLevels[0], kLevels[1], kLevels[2], kLevels[3]}) {
            levels->BeginRow();
            levels->SetString(Attr::Id, level[0]);
            levels->SetString(Attr::Name, level[0]);
            levels->SetString(Attr::NormalName, level[1]);
            levels->EndRow();
        }
        levels->Close();
        _texts->Give(kStudyName, "The Study");
        _server->Open();
        _stage = _server->CreateStage("worldstage");
    }
    ~PointedSwitchSpotPropertyTest() override {
        // The base destructor also removes the entities, but it runs after this body, when the
        // server is already closed. They therefore have to go here, while the stage still exists.
        _entityManager->RemoveAllEntities();
        // Counting down keeps a removal from shifting the entries still to be visited.
        for (int i = _stage->GetEntities().Size() - 1; i >= 0; i--) {
            _stage->RemoveEntity(_stage->GetEntities()[i]);
        }
        _server->Close();
    }

    Ptr<Game::Entity> SpotTo(const char* category, const char* name, const char* target,
                             const char* behaviour = "", bool enabled = true) {
        // The cells are written before the entity is attached, so activation already sees the
        // target, the behaviour and the enabled state, which replaces the true that Attach sets by
        // default.
        Ptr<Game::Entity> spot = Attach(category, name, [&](Game::Entity& entity) {
            entity.SetString(Attr::W2DTargetScreen, target);
            entity.SetString(Attr::HotSpotBehaviour, behaviour);
            entity.SetBool(Attr::W2DEnabled, enabled);
        });
        TestSupport::LogEntityMessages(spot, name, {&GF::SetColour::MessageId}, _colours);
        return spot;
    }
    // The entity must carry the spot property or one derived from it, since the result is
    // dereferenced at once.
    static Spot& Property(const Ptr<Game::Entity>& entity) {
        return *entity->FindProperty(Spot::RTTI).Cast<Spot>();
    }
    // The message goes directly to the dispatcher, so the input server does no hit test and the
    // spot's position does not matter.
    static void Mouse(const Ptr<Game::Entity>& entity, bool in) {
        if (in) {
            Send(entity, Ptr<Messaging::Message>(W2DInputFeature::MouseIn::Create()));
        } else {
            Send(entity, Ptr<Messaging::Message>(W2DInputFeature::MouseOut::Create()));
        }
    }
    // The alphas of the colours sent since the last call, to two decimals.
    Strings TakeAlphas() {
        Strings alphas;
        for (const Ptr<Messaging::Message>& message : _colourMessages) {
            char text[16];
            std::snprintf(text, sizeof text, "%.2f", message.Cast<GF::SetColour>()->colour.w());
            alphas.push_back(text);
        }
        _colourMessages.clear();
        return alphas;
    }
    // Keeps the messages themselves, because the alpha is read from them later. The port is
    // attached after SpotTo, so colours sent during activation are not among them. Its callback
    // writes into this fixture, which must outlive the entity.
    void WatchColours(const Ptr<Game::Entity>& entity) {
        Ptr<TestSupport::RecordingPort> port = new TestSupport::RecordingPort({&GF::SetColour::MessageId});
        port->onMessage = [this](const Ptr<Messaging::Message>& message) { _colourMessages.push_back(message); };
        entity->GetDispatcher()->AttachPort(port);
    }

    Ptr<GivenTexts> _texts = new GivenTexts();
    Ptr<BaseGameFeatureUnit> _base = BaseGameFeatureUnit::Create();
    Ptr<W2D::W2DServer> _server = W2D::W2DServer::Create();
    Ptr<W2D::W2DStage> _stage;
    Strings _colours;
    std::vector<Ptr<Messaging::Message>> _colourMessages;
};

TEST_F(PointedSwitchSpotPropertyTest, BothNamesAreRegisteredTheSecondBelowTheFirst) {
    // Each triple is the class name, its four-character code and its parent class.
    TestSupport::ExpectRegistered({"W2DGameFeature::PointedSwitchSpotProperty", "WWS2", "Game::Property"});
    TestSupport::ExpectRegistered(
        {"W2DGameFeature::W2DSwitchSpotProperty", "W2DS", "W2DGameFeature::PointedSwitchSpotProperty"});
}

TEST_F(PointedSwitchSpotPropertyTest, TheTooltipGoesRightOfTheMouseUpTo700AndDownNearTheTop) {
    const Math::float2 size(128.0f, 32.0f);
    struct Case {
        float mx, my, x, y;
    };
    // Up to and including 700 the centre lies 114 to the right of the mouse (700 gives 814); past
    // it, 48 to the left (700.5 gives 652.5). From a mouse y of 46 on, 4 is added (46 gives 50);
    // below that value, 104 (45.9 gives 149.9).
    for (const Case c : {Case{700.0f, 300.0f, 814.0f, 304.0f}, Case{700.5f, 300.0f, 652.5f, 304.0f},
                         Case{100.0f, 45.9f, 214.0f, 149.9f}, Case{100.0f, 46.0f, 214.0f, 50.0f}}) {
        SCOPED_TRACE(std::to_string(c.mx) + " " + std::to_string(c.my));
        const Math::float2 centre = Spot::TooltipPosition(Math::float2(c.mx, c.my), size);
        EXPECT_FLOAT_EQ(centre.x(), c.x);
        EXPECT_NEAR(centre.y(), c.y, 1e-4f);
    }
    // A text that leaves 20 pixels keeps the layout's width; one pixel more widens it.
    EXPECT_EQ(Spot::TooltipWidth(108.0f, 128.0f), 128.0f);
    // The widened result is the text plus 30, not plus 20: 109 would leave only 19 of 128, so the
    // width jumps to 139.
    EXPECT_EQ(Spot::TooltipWidth(109.0f, 128.0f), 139.0f);
}

TEST_F(PointedSwitchSpotPropertyTest, TheTooltipNamesTheLevelOrFallsBackToItsRawName) {
    struct Case {
        const char* category;
        const char* name;
        const char* target;
        const char* text;
    };
    // "garden" has an empty display-name id and "cellar" a malformed one, so both show the target
    // name. "attic" has a valid id without a text and shows the texts manager's marker instead.
    // "nowhere" has no level row at all and again shows the target name.
    for (const Case c : {Case{"Item", "key", "study", "The Study"}, Case{"Item", "lamp", "garden", "garden"},
                         Case{"Item", "book", "cellar", "cellar"}, Case{"HotSpot", "lamp", "attic", "!TEXT ID NOT FOUND!"},
                         Case{"Item", "hidden", "nowhere", "nowhere"}}) {
        SCOPED_TRACE(c.target);
        Ptr<Game::Entity> spot = SpotTo(c.category, c.name, c.target);
        // Asserted rather than expected, because the next check dereferences the text.
        ASSERT_TRUE(Property(spot).GetTooltipText().IsValid());
        EXPECT_EQ(Property(spot).GetTooltipText()->text, Util::String(c.text));
        EXPECT_FALSE(Property(spot).GetTooltip().IsValid());  // no play screen
    }
}

TEST_F(PointedSwitchSpotPropertyTest, AHoveredSpotPulsesShowsItsTooltipAndAClickSwitchesLevel) {
    Ptr<Game::Entity> spot = SpotTo("Item", "key", "study");
    WatchColours(spot);
    Mouse(spot, true);
    EXPECT_TRUE(Property(spot).IsHighlighted());
    EXPECT_TRUE(Property(spot).GetTooltipText()->IsAttached());
    EXPECT_EQ(TakeAlphas(), Strings{"1.00"});
    // 35 steps of 0.05 s make 1.75 s, so a whole cycle takes 3.5 s, and the alpha falls from 1.00
    // to 0.50 in its first half.
    for (int i = 0; i < 35; i++) {
        Step(0.05);  // half the cycle: the faintest
    }
    EXPECT_EQ(TakeAlphas().back(), "0.50");
    // While the clock is paused each step still sends a colour, but with an unchanged alpha: the
    // pulse follows game time, not the number of frames.
    _clock->Pause();
    Step(0.05);
    Step(0.05);
    EXPECT_EQ(TakeAlphas(), (Strings{"0.50", "0.50"}));
    _clock->Continue();
    // Leaving detaches the tooltip and sends one more colour with the resting alpha of 0.50.
    Mouse(spot, false);
    EXPECT_FALSE(Property(spot).GetTooltipText()->IsAttached());
    EXPECT_EQ(TakeAlphas(), Strings{"0.50"});

    // The mouse has already left, so this also shows that a click needs no hover before it.
    Send(spot, ClickOn(spot));
    EXPECT_EQ(_base->GetNextLevel(), Util::String("study"));
}

TEST_F(PointedSwitchSpotPropertyTest, AZoomSpotShowsNoTooltipAndADisabledSpotOnlyLetsTheMouseGo) {
    Ptr<Game::Entity> zoom = SpotTo("Item", "key", "study", "Zoom_In");
    Mouse(zoom, true);
    EXPECT_TRUE(Property(zoom).IsHighlighted());
    // The text object exists for a zoom spot too; it is just not attached to the stage.
    EXPECT_FALSE(Property(zoom).GetTooltipText()->IsAttached());
    Send(zoom, ClickOn(zoom));
    EXPECT_EQ(_base->GetNextLevel(), Util::String("study"));

    // Clears the level the zoom spot has just set, so that a switch by a disabled spot would show
    // in the checks below.
    _base->SetNextLevel("");
    Ptr<Game::Entity> closed = SpotTo("Item", "lamp", "garden", "", false);
    WatchColours(closed);
    Mouse(closed, true);
    EXPECT_FALSE(Property(closed).IsHighlighted());
    Send(closed, ClickOn(closed));
    EXPECT_EQ(_base->GetNextLevel(), Util::String(""));
    Mouse(closed, false);
    // A single alpha means that the ignored mouse-in sent no colour; this one comes from the
    // mouse-out.
    EXPECT_EQ(TakeAlphas(), Strings{"0.50"});

    // Disabled while hovered: it pulses on until the mouse leaves, but no
    // longer switches.
    Mouse(zoom, true);
    // No SetState call follows: the message disables with the state it has when created.
    Ptr<Actions::SetEnable> disable = Actions::SetEnable::Create();
    disable->SetEntityGuid(zoom->GetGuid(Attr::Guid));
    Send(zoom, disable.Cast<Messaging::Message>());
    EXPECT_TRUE(Property(zoom).IsHighlighted());
    Send(zoom, ClickOn(zoom));
    EXPECT_EQ(_base->GetNextLevel(), Util::String(""));
}

} // namespace
