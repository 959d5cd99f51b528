#include "views/CorvaneSecondaryInventoryView.h"

#include "views/PartsPanelFixture.h"
#include "w2d/PeepingManagerBase.h"

namespace {

using namespace PartsPanelTest;
using TestSupport::GuidSql;

// The play screen with its panels over the managers' world in "hall", and
// the scroll manager whose lock the panel takes.
class SecondaryPanel : public Fixture {
protected:
    SecondaryPanel() { Load("hall"); }

    void SetInventory(const char* name, bool enabled) {
        Ptr<GF::SetInventory> message = GF::SetInventory::Create();
        message->inventory = name;
        message->enabled = enabled;
        _interface->HandleMessage(message.Cast<Messaging::Message>());
    }
    std::string KindName() const {
        const int32_t kind = _screen->GetInventoryKind();
        return kind == BasePlayScreenView::NoKind ? "none" : BasePlayScreenView::GetInventoryKindName(kind).AsCharPtr();
    }
    CorvaneSecondaryInventoryView& Panel() const {
        return *_screen->FindPanel("Secondary").Cast<CorvaneSecondaryInventoryView>();
    }
    // Visible and enabled, per bar button, as "inventory parts task".
    std::string BarButtons() const {
        std::string state;
        for (const char* name : {"inventory", "parts", "task"}) {
            const Ptr<Element> button = _screen->FindWindow("buttons")->GetRootCanvas()->FindChild(name);
            state += std::string(state.empty() ? "" : " ") + (button->GetOwnVisible() ? "v" : "-") +
                     (button->IsEnabled() ? "e" : "-");
        }
        return state;
    }
    std::string Lights() const {
        return std::string(_screen->IsLeftLightShown() ? "on" : "off") + "/" +
               (_screen->IsRightLightShown() ? "on" : "off");
    }
    bool AskHint() {
        Ptr<GF::Hint> hint = GF::Hint::Create();
        Panel().HandleMessage(hint.Cast<Messaging::Message>());
        return hint->Handled();
    }
    // A hot spot of the level whose port notes the hints that reach it.
    Ptr<Game::Entity> Spot(const char* name, bool enabled) {
        const Ptr<Game::Entity> spot = Make("HotSpot", name, {Attr::Attribute(Attr::W2DEnabled, enabled)});
        Ptr<TestSupport::RecordingPort> port(new TestSupport::RecordingPort({&GF::Hint::MessageId}));
        port->onMessage = [this, name](const Ptr<Messaging::Message>& message) {
            _hinted.push_back(std::string(name) + (message.Cast<GF::Hint>()->flag ? " flag" : " plain"));
        };
        spot->GetDispatcher()->AttachPort(port.Cast<Messaging::Port>());
        return spot;
    }

    Ptr<PeepingManagerBase> _peeping = PeepingManagerBase::Create();
    Strings _hinted;
};

TEST_F(SecondaryPanel, ShowTakesTheBarButtonsLightsAndScrollingAndHideGivesThemBack) {
    // After activation: hidden, the bar whole, the lights on.
    EXPECT_FALSE(Panel().IsVisible());
    EXPECT_EQ(BarButtons(), "ve ve ve");
    EXPECT_EQ(Lights(), "on/on");

    SetInventory("Secondary", true);
    EXPECT_EQ(KindName(), "Secondary");
    EXPECT_TRUE(Panel().IsVisible());
    EXPECT_TRUE(Panel().IsShown());
    EXPECT_FALSE(_screen->IsPartsPanelShown());  // no slide, no parts-panel flag
    EXPECT_EQ(BarButtons(), "-- -- --");
    EXPECT_EQ(Lights(), "off/off");
    EXPECT_TRUE(_peeping->IsScrollLocked());
    EXPECT_EQ(_screen->FindWindow("Secondary")->GetLayer(), 1000000);
    EXPECT_EQ(_screen->FindWindow("playscreen")->GetLayer(), 1000000);

    // A script disables the task button: hiding enables it all the same.
    Ptr<GF::SetTask> task = GF::SetTask::Create();
    task->visible = true;
    task->enabled = false;
    _interface->HandleMessage(task.Cast<Messaging::Message>());
    ASSERT_FALSE(_screen->FindWindow("buttons")->GetRootCanvas()->FindChild("task")->IsEnabled());
    SetInventory("Quest", true);
    Run(1.0);  // the quest panel's slide holds the panel buttons until it ends
    EXPECT_FALSE(Panel().IsVisible());
    EXPECT_EQ(BarButtons(), "ve ve ve");
    EXPECT_EQ(Lights(), "on/on");
    EXPECT_FALSE(_peeping->IsScrollLocked());
    // The draw orders stay where Show put them.
    EXPECT_EQ(_screen->FindWindow("Secondary")->GetLayer(), 1000000);
    EXPECT_EQ(_screen->FindWindow("playscreen")->GetLayer(), 1000000);
}

TEST_F(SecondaryPanel, HideWhileHiddenRestoresTheBarButLeavesAnotherLockAlone) {
    _peeping->SetScrollLocked(true);  // someone else's lock
    _screen->FindWindow("buttons")->GetRootCanvas()->FindChild("task")->SetEnabled(false);
    _screen->ShowLights(false, false);
    Panel().Hide();
    EXPECT_EQ(BarButtons(), "ve ve ve");
    EXPECT_EQ(Lights(), "on/on");
    EXPECT_TRUE(_peeping->IsScrollLocked());
}

TEST_F(SecondaryPanel, TheHintGoesToTheFirstEnabledHotSpotOnlyWhileShown) {
    Spot("gate", false);
    const Ptr<Game::Entity> door = Spot("door", true);
    Spot("chest", true);
    EXPECT_FALSE(AskHint());  // hidden: no answer from this panel
    EXPECT_TRUE(_hinted.empty());

    SetInventory("Secondary", true);
    EXPECT_TRUE(AskHint());
    EXPECT_EQ(_hinted, Strings{"door flag"});
    EXPECT_EQ(Panel().GetLastHintedSpot(), door->GetGuid(Attr::Guid));

    // A search list leading the level's running games answers for itself.
    _hinted.clear();
    _games->Add("search", "hall", 1, true);
    EXPECT_FALSE(AskHint());
    EXPECT_TRUE(_hinted.empty());
}

TEST_F(SecondaryPanel, OnePressOfTheHintButtonGivesOneHintWhileTheScreenIsUp) {
    const Ptr<Game::Entity> door = Spot("door", true);
    // The parts panel under the screen would point to the gem in the door.
    const Ptr<Game::Entity> gem = Make("Item", "gem_1",
                                       {Attr::Attribute(Attr::W2DEnabled, true),
                                        Attr::Attribute(Attr::Transform, Math::matrix44::translation(300, 200, 0))});
    gem->AddGuid(Attr::Container);
    gem->SetGuid(Attr::Container, door->GetGuid(Attr::Guid));
    ExecWorld({"INSERT INTO _Instance_Item (Guid, _Level, Name) VALUES (" + GuidSql(gem->GetGuid(Attr::Guid)) +
               ", 'hall', 'gem_1')"});
    Ptr<TestSupport::RecordingPort> port(new TestSupport::RecordingPort({&GF::Hint::MessageId}));
    port->onMessage = [this](const Ptr<Messaging::Message>& message) {
        _hinted.push_back("gem");
        message->SetHandled(true);
    };
    gem->GetDispatcher()->AttachPort(port.Cast<Messaging::Port>());
    SetInventory("Secondary", true);
    Ptr<GF::Hint> hint = GF::Hint::Create();
    _interface->HandleMessage(hint.Cast<Messaging::Message>());
    EXPECT_TRUE(hint->Handled());
    EXPECT_EQ(_hinted, Strings{"door flag"});
}

TEST_F(SecondaryPanel, NoEnabledHotSpotGivesNoHintAndAnnouncedItemsFlyNowhere) {
    Spot("gate", false);
    SetInventory("Secondary", true);
    EXPECT_FALSE(AskHint());
    EXPECT_TRUE(_hinted.empty());

    Ptr<GF::StartAddingItemToInventoryMsg> adding = GF::StartAddingItemToInventoryMsg::Create();
    adding->guid = NumberedGuid(1);
    adding->name = "key_1";
    Panel().HandleMessage(adding.Cast<Messaging::Message>());
    Run(1.0);
    EXPECT_TRUE(Panel().GetPartRecords().IsEmpty());
    EXPECT_TRUE(Panel().GetPictures().IsEmpty());
    // A level change loads nothing into it and a reset leaves it shown.
    Load("hall");
    Panel().OnReset();
    EXPECT_TRUE(Panel().IsShown());
    EXPECT_TRUE(Panel().GetPictures().IsEmpty());
}

} // namespace
