#include "views/BaseInventoryView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PlayScreenFixture.h"
#include "managers/ConfigManager.h"
#include "managers/InventoryManager.h"
#include "managers/LevelsManager.h"
#include "managers/ManagersWorld.h"
#include "support/MessageWindows.h"
#include "support/NumberedGuids.h"
#include "support/RecordingPort.h"
#include "ui/Item.h"
#include "ui/Text.h"
#include "ui/UIManager.h"
#include "ui/UITestScope.h"
#include "ui/Window.h"
#include "views/MessageManagerBase.h"

namespace {

namespace GF = W2DGameFeature;
using TestSupport::NumberedGuid;

// The message manager's part the panel reaches: the texts it opens.
class RecordingMessages : public MessageManagerBase {
public:
    int32_t OpenMessageWindow(const Util::Guid& textId, float delaySec) override {
        opened.push_back(textId.AsString().AsCharPtr() + std::string(" ") + std::to_string(static_cast<int>(delaySec)));
        return -1;
    }
    std::vector<std::string> opened;
};

std::string Lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// Element geometry is kept normalised: pixels come back within a rounding.
::testing::AssertionResult Near(const Math::float2& actual, const Math::float2& expected) {
    if (std::abs(actual.x() - expected.x()) < 0.01f && std::abs(actual.y() - expected.y()) < 0.01f) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << actual.x() << ", " << actual.y() << ") is not (" << expected.x()
                                         << ", " << expected.y() << ")";
}

Ptr<Item> MakeItem(int n, float w = 100.0f, float h = 50.0f) {
    Ptr<Item> item = Item::Create();
    item->SetGuid(NumberedGuid(n));
    item->SetName(("item" + std::to_string(n)).c_str());
    item->SetSize(Math::float2(w, h));
    return item;
}

// The play screen of the view tests with an inventory manager; the quest
// panel is the current kind, shown straight (no slide) unless a test slides.
class QuestPanel : public PlayScreenTest::Fixture {
protected:
    QuestPanel() {
        Activate();
        _screen->SetPanelSwitching(false);
        _screen->SetInventoryKind(BasePlayScreenView::Quest);
        _scope.input.Mouse(10.0f, 10.0f);
        _screen->EnableInput();
    }

    BaseInventoryView* Panel() const { return _screen->GetQuestPanel().Get(); }
    Ptr<Element> Root() const { return _screen->FindWindow("inventory")->GetRootCanvas().Cast<Element>(); }
    Ptr<Item> Add(int n, float w = 100.0f, float h = 50.0f) {
        Ptr<Item> item = MakeItem(n, w, h);
        EXPECT_TRUE(Panel()->AddItem(item.Cast<Element>(), ("tip " + std::to_string(n)).c_str()));
        Panel()->ShowAddedItem(item.Cast<Element>());
        return item;
    }
    void PressArrow(const char* name) {
        Ptr<UIEvent> event = UIEvent::Create();
        event->SetElement(Root()->FindChild(name));
        event->SetType(UIEvent::kButtonDown);
        event->SetButton(0);
        Panel()->HandleMessage(event.Cast<Messaging::Message>());
    }
    void Remove(int n) {
        Ptr<GF::RemovingItemFromInventory> removing = GF::RemovingItemFromInventory::Create();
        removing->guid = NumberedGuid(n);
        _inventory->HandleMessage(removing.Cast<Messaging::Message>());
    }
    std::vector<bool> Visibility() const {
        std::vector<bool> shown;
        for (const Ptr<Element>& slot : Panel()->GetSlots()) {
            shown.push_back(slot->GetOwnVisible());
        }
        return shown;
    }
    std::vector<float> Xs() const {
        std::vector<float> xs;
        for (const Ptr<Element>& slot : Panel()->GetSlots()) {
            xs.push_back(std::round(slot->GetPosition().x()));
        }
        return xs;
    }

    Ptr<InventoryManager> _inventory = InventoryManager::Create();
};

TEST_F(QuestPanel, ActivationAttachesToTheInventoryAndLaysOutTheTooltip) {
    EXPECT_TRUE(Panel()->IsAttachedToInventoryManager());
    EXPECT_TRUE(_inventory->HasPort(Ptr<Messaging::Port>(Panel())));
    EXPECT_EQ(_screen->FindWindow("inventory")->GetLayer(), 1060000);
    EXPECT_EQ(Root()->FindChild("back")->GetLayer(), 1050000);
    ASSERT_TRUE(Panel()->GetTooltipText().IsValid());
    EXPECT_EQ(Panel()->GetTooltipText()->GetLayer(), 2000001);
    EXPECT_EQ(Panel()->GetTooltipText()->GetFontName(), Util::String("default"));
    EXPECT_EQ(Panel()->GetTooltipText()->GetColor(), Math::float4(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(Panel()->GetTooltipBackground()->GetLayer(), 2000000);

    // Leaving takes the panel off the inventory's ports.
    const Ptr<BaseInventoryView> panel = _screen->GetQuestPanel();
    _screen->OnDeactivate();
    EXPECT_FALSE(_inventory->HasPort(panel.Cast<Messaging::Port>()));
    Renew();
}

TEST_F(QuestPanel, SlotsLieAlongTheRowAndNarrowToTheSlotWidth) {
    const struct {
        float w, h;
        float x;
        float expectW, expectH;
        bool visible;
    } cases[] = {
        {100, 50, 245, 100, 50, true},  {240, 60, 375, 120, 30, true}, {121, 33, 505, 120, 32, true},
        {120, 90, 635, 120, 90, true},  {60.7f, 20.9f, 765, 60, 20, true}, {80, 80, 895, 80, 80, false},
    };
    int n = 1;
    for (const auto& c : cases) {
        const Ptr<Item> item = Add(n++, c.w, c.h);
        EXPECT_TRUE(Near(item->GetPosition(), Math::float2(c.x, 725.0f))) << c.x;
        EXPECT_TRUE(Near(item->GetHomePosition(), Math::float2(c.x, 725.0f))) << c.x;
        EXPECT_TRUE(Near(item->GetSize(), Math::float2(c.expectW, c.expectH))) << c.x;
        EXPECT_EQ(item->GetOwnVisible(), c.visible) << c.x;
        EXPECT_TRUE(item->IsPickable());
    }
    EXPECT_EQ(Panel()->GetItemNames().Size(), 6);
    EXPECT_EQ(Panel()->GetItemNames()[5], Util::String("item6"));

    // The same Guid again is refused and the switch buttons stay off until a frame.
    EXPECT_FALSE(Panel()->AddItem(MakeItem(3).Cast<Element>(), "again"));
    EXPECT_FALSE(BarElement("inventory")->IsEnabled());
    Step(0.05);
    EXPECT_TRUE(BarElement("inventory")->IsEnabled());
    EXPECT_TRUE(BarElement("parts")->IsEnabled());
}

TEST_F(QuestPanel, AnItemWithoutAPictureWearsTheStandIn) {
    // The layout's stand-in itself is never seen, not even when the play
    // screen shows all its panels' elements at once.
    _screen->SetScreenElementsVisible(true);
    for (const Ptr<Element>& child : Root()->GetChildren()) {
        EXPECT_FALSE(child->GetName() == "stand_in" && child->GetOwnVisible());
    }

    const Ptr<Item> pictured = Add(1, 96.0f, 96.0f);
    pictured->SetTextureName("items/ribbon");
    const Ptr<Item> lost = Add(2, 0.0f, 0.0f);
    EXPECT_TRUE(Near(lost->GetSize(), Math::float2(64.0f, 48.0f)));
    EXPECT_EQ(lost->GetUVRect(), Math::float4(0.5f, 0.25f, 0.75f, 0.5f));
    EXPECT_TRUE(lost->GetTextureName().IsEmpty()) << "drawn from the panel's own picture";
    EXPECT_TRUE(Near(lost->GetPosition(), Math::float2(375.0f, 725.0f)));
    EXPECT_TRUE(lost->GetOwnVisible());
    EXPECT_TRUE(lost->IsPickable());
    EXPECT_TRUE(Near(pictured->GetSize(), Math::float2(96.0f, 96.0f)));

    // Under the mouse it names its item, as any slot does.
    _scope.input.Mouse(375.0f, 725.0f);
    Step(0.05);
    EXPECT_TRUE(Panel()->GetTooltipText()->GetOwnVisible());
    EXPECT_EQ(Panel()->GetTooltipText()->GetText(), Util::String("tip 2"));
}

TEST_F(QuestPanel, ArrowsPageOneSlotAtATimeAndWaitForFlyingItems) {
    for (int n = 1; n <= 6; n++) {
        Add(n);
    }
    PressArrow("arrow_right");
    Step(0.05);
    EXPECT_EQ(Panel()->GetFirstVisible(), 1);
    EXPECT_EQ(Visibility(), (std::vector<bool>{false, true, true, true, true, true}));
    EXPECT_EQ(Xs(), (std::vector<float>{115, 245, 375, 505, 635, 765}));
    PressArrow("arrow_right");  // no seventh slot to bring in
    Step(0.05);
    EXPECT_EQ(Panel()->GetFirstVisible(), 1);

    // A slot on its way home holds the request back until it is there.
    const Ptr<Item> flying = Panel()->GetSlots()[2].Cast<Item>();
    flying->SetPosition(Math::float2(500.0f, 300.0f));
    flying->ReturnHome();
    PressArrow("arrow_left");
    Step(0.05);
    Step(0.05);
    EXPECT_EQ(Panel()->GetFirstVisible(), 1);
    EXPECT_FALSE(BarElement("inventory")->IsEnabled());  // held while an item flies
    Run(0.6);
    EXPECT_EQ(Panel()->GetFirstVisible(), 0);
    EXPECT_EQ(Visibility(), (std::vector<bool>{true, true, true, true, true, false}));
    EXPECT_TRUE(Near(flying->GetPosition(), Math::float2(505.0f, 725.0f)));
    EXPECT_TRUE(BarElement("inventory")->IsEnabled());
}

TEST_F(QuestPanel, RemovalsCloseTheGapAndScrollBackFromAnEmptyPlace) {
    for (int n = 1; n <= 6; n++) {
        Add(n);
    }
    PressArrow("arrow_right");
    Step(0.05);
    ASSERT_EQ(Panel()->GetFirstVisible(), 1);

    Remove(6);  // the last of the second page
    EXPECT_FALSE(_inventory->HasItem(NumberedGuid(6)));
    Step(0.05);
    EXPECT_EQ(Panel()->GetFirstVisible(), 0);
    EXPECT_EQ(Visibility(), (std::vector<bool>(5, true)));
    EXPECT_EQ(Xs(), (std::vector<float>{245, 375, 505, 635, 765}));
    EXPECT_EQ(Panel()->GetRemovedItemNames().Size(), 1);
    EXPECT_EQ(Panel()->GetRemovedItemNames()[0], Util::String("item6"));

    // A hot spot fed with a middle item: the later ones move down a place.
    Ptr<GF::HotSpotFeeded> fed = GF::HotSpotFeeded::Create();
    fed->item = NumberedGuid(2);
    _inventory->HandleMessage(fed.Cast<Messaging::Message>());
    Step(0.05);
    EXPECT_EQ(Xs(), (std::vector<float>{245, 375, 505, 635}));
    EXPECT_EQ(Panel()->GetItemNames()[1], Util::String("item3"));
    EXPECT_EQ(Panel()->GetSlotGuids()[1], NumberedGuid(3).AsString());
    const Ptr<Item> moved = Panel()->GetSlots()[1].Cast<Item>();
    EXPECT_TRUE(Near(moved->GetHomePosition(), Math::float2(375.0f, 725.0f)));
    EXPECT_TRUE(moved->GetUpdateWhenHidden());
    EXPECT_FALSE(Root()->HasChild(MakeItem(2).Cast<Element>()));

    // Unknown Guids are dropped; the queue is empty again.
    Remove(77);
    Step(0.05);
    EXPECT_TRUE(Panel()->GetRemovalQueue().IsEmpty());
}

TEST_F(QuestPanel, ARemovalWaitingForItsElementLetsLaterOnesPass) {
    Add(1);
    Add(2);
    // Accepted, but not put into the window yet.
    const Ptr<Item> coming = MakeItem(3);
    ASSERT_TRUE(Panel()->AddItem(coming.Cast<Element>(), "tip 3"));
    Remove(3);
    Remove(1);
    Step(0.05);
    EXPECT_EQ(Panel()->GetItemNames().Size(), 2);
    EXPECT_EQ(Panel()->GetItemNames()[0], Util::String("item2"));
    ASSERT_EQ(Panel()->GetRemovalQueue().Size(), 1);
    EXPECT_EQ(Panel()->GetRemovalQueue()[0], NumberedGuid(3));

    Panel()->ShowAddedItem(coming.Cast<Element>());
    Step(0.05);
    EXPECT_TRUE(Panel()->GetRemovalQueue().IsEmpty());
    EXPECT_EQ(Panel()->GetItemNames().Size(), 1);
}

TEST_F(QuestPanel, NothingChangesWhileThePauseOrEscapeScreenIsUpOrInputIsBlocked) {
    Add(1);
    Remove(1);
    _interface->SetInputBlocked(true);
    Run(5.0);
    EXPECT_EQ(Panel()->GetRemovalQueue().Size(), 1);
    EXPECT_TRUE(_screen->IsQuestPanelShown());
    _interface->SetInputBlocked(false);
    Step(0.05);
    EXPECT_TRUE(Panel()->GetRemovalQueue().IsEmpty());
}

TEST_F(QuestPanel, TheRowDropsWithThePanelAndComesBackAfterTheSlideIn) {
    _screen->SetPanelSwitching(false);
    _screen->HideQuestPanel(true);
    const Ptr<Item> item = Add(1);
    EXPECT_TRUE(Near(item->GetPosition(), Math::float2(245.0f, 815.0f)));
    EXPECT_TRUE(Near(item->GetHomePosition(), Math::float2(245.0f, 725.0f)));
    EXPECT_NEAR(Root()->GetPosition().y(), Panel()->GetHomePosition().y() + 90.0f, 0.01f);

    _screen->SetPanelSwitching(true);
    _screen->ShowQuestPanel();
    EXPECT_FALSE(BarElement("parts")->IsEnabled());
    Run(0.6);
    EXPECT_TRUE(Near(Root()->GetPosition(), Panel()->GetHomePosition()));
    EXPECT_TRUE(Near(item->GetPosition(), Math::float2(245.0f, 725.0f)));
    EXPECT_TRUE(BarElement("parts")->IsEnabled());

    // Sliding out leaves the row 90 pixels down.
    _screen->HideQuestPanel(false);
    Run(0.6);
    EXPECT_TRUE(Near(item->GetPosition(), Math::float2(245.0f, 815.0f)));
    EXPECT_FALSE(Panel()->IsShown());
}

TEST_F(QuestPanel, APanelCaughtSlidingRestsWhereItsStateSays) {
    // Each case starts a slide, cuts it short a tenth of a second in, and
    // then lets a second pass: the panel and its row must rest where the
    // state says, not where the cut slide was going.
    enum Start { SlideIn, SlideOut };
    struct Case {
        const char* name;
        Start start;
        std::function<void(PlayScreenTest::Fixture&)> cut;
        bool shown;
    };
    const Case cases[] = {
        {"slide-in, closed at once", SlideIn,
         [](PlayScreenTest::Fixture& f) {
             f._screen->SetPanelSwitching(false);
             f._screen->HideQuestPanel(true);
         },
         false},
        {"slide-in, the level saved", SlideIn, [](PlayScreenTest::Fixture& f) { f._screen->OnSave(); }, false},
        {"slide-out, opened at once", SlideOut,
         [](PlayScreenTest::Fixture& f) {
             f._screen->SetPanelSwitching(false);
             f._screen->SetInventoryKind(BasePlayScreenView::Quest);
         },
         true},
        {"slide-out, the level saved", SlideOut, [](PlayScreenTest::Fixture& f) { f._screen->OnSave(); }, false},
    };
    const Ptr<Item> item = Add(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // From rest, open for a slide-out and closed for a slide-in.
        _screen->SetPanelSwitching(false);
        _screen->SetInventoryKind(c.start == SlideIn ? BasePlayScreenView::NoKind : BasePlayScreenView::Quest);
        _screen->SetPanelSwitching(true);
        if (c.start == SlideIn) {
            _screen->ShowQuestPanel();
        } else {
            _screen->HideQuestPanel(false);
        }
        Run(0.1);
        ASSERT_TRUE(Root()->GetAnimator().IsValid());
        c.cut(*this);
        Run(1.0);
        const float drop = c.shown ? 0.0f : 90.0f;
        EXPECT_TRUE(Near(Root()->GetPosition(), Panel()->GetHomePosition() + Math::float2(0.0f, drop)));
        EXPECT_TRUE(Near(item->GetPosition(), Math::float2(245.0f, 725.0f + drop)));
        EXPECT_EQ(_screen->IsQuestPanelShown(), c.shown);
        EXPECT_EQ(Panel()->IsShown(), c.shown);
        EXPECT_TRUE(BarElement("inventory")->IsEnabled());
    }
}

TEST_F(QuestPanel, AnItemArrivingWhileThePanelSlidesRidesWithIt) {
    _screen->SetPanelSwitching(false);
    _screen->HideQuestPanel(true);
    _screen->SetPanelSwitching(true);
    _screen->ShowQuestPanel();
    Run(0.1);
    const Ptr<Item> item = Add(1);
    // Its place in the row, wherever the sliding panel has got to.
    for (int frame = 0; frame < 12; frame++) {
        SCOPED_TRACE(frame);
        const float rowDrop = Root()->GetPosition().y() - Panel()->GetHomePosition().y();
        EXPECT_NEAR(item->GetPosition().y(), 725.0f + rowDrop, 0.01f);
        Step(0.05);
    }
    EXPECT_TRUE(Near(item->GetPosition(), Math::float2(245.0f, 725.0f)));
}

TEST_F(QuestPanel, ThePanelClosesItselfUnlessKeptOpenOrUnderTheMouse) {
    struct Case {
        const char* name;
        float mouseX, mouseY;
        bool keepOpen;
        double closedAfter;  // 0: stays open for 10 s
    };
    const Case cases[] = {
        {"mouse away", 10, 10, false, 4.0},     {"mouse inside", 500, 700, false, 0},
        {"left bound", 122, 679, false, 0},     {"right bound", 897, 768, false, 0},
        {"just outside", 898, 700, false, 4.0}, {"just above", 500, 678, false, 4.0},
        {"kept open", 10, 10, true, 0},
    };
    for (const Case& c : cases) {
        _screen->SetInventoryKind(BasePlayScreenView::NoKind);
        _screen->SetPanelSwitching(false);
        _scope.input.Mouse(c.mouseX, c.mouseY);
        Panel()->SetKeepOpen(c.keepOpen);
        _screen->SetInventoryKind(BasePlayScreenView::Quest);
        Panel()->SetKeepOpen(c.keepOpen);  // Show keeps what was set before it
        if (c.keepOpen) {
            // Set before the opening, as the play screen does.
            _screen->SetInventoryKind(BasePlayScreenView::NoKind);
            Panel()->SetKeepOpen(true);
            _screen->ShowQuestPanel();
        }
        Run(3.9);
        EXPECT_TRUE(_screen->IsQuestPanelShown()) << c.name;
        Run(c.closedAfter > 0 ? 0.2 : 6.1);
        EXPECT_EQ(_screen->IsQuestPanelShown(), c.closedAfter == 0) << c.name;
    }
    // Inside at first, then away: it closes as soon as the mouse leaves.
    _screen->SetInventoryKind(BasePlayScreenView::NoKind);
    _scope.input.Mouse(500, 700);
    _screen->SetInventoryKind(BasePlayScreenView::Quest);
    Run(6.0);
    EXPECT_TRUE(_screen->IsQuestPanelShown());
    _scope.input.Mouse(10, 10);
    Step(0.05);
    EXPECT_FALSE(_screen->IsQuestPanelShown());
}

TEST_F(QuestPanel, AnItemArrivingWhileShownClosesThePanelASecondLater) {
    _scope.input.Mouse(500, 700);  // the four seconds do not count under the mouse
    Run(0.5);
    Add(1);
    EXPECT_TRUE(Panel()->IsCloseAfterAddArmed());
    Run(0.9);
    EXPECT_TRUE(_screen->IsQuestPanelShown());
    Run(0.2);
    EXPECT_FALSE(_screen->IsQuestPanelShown());

    // Hidden, or kept open: no timer, and the switch buttons come back at once.
    Add(2);
    EXPECT_FALSE(Panel()->IsCloseAfterAddArmed());
    EXPECT_TRUE(BarElement("inventory")->IsEnabled());
}

TEST_F(QuestPanel, TheTooltipFollowsTheMouseOverASlotAndFlipsPastX700) {
    Add(1);
    Add(2);
    Add(3);
    Add(4);
    const Math::float2 size = Panel()->GetTooltipBackground()->GetSize();
    const struct {
        float mouseX;
        float tipX;
        const char* text;
    } cases[] = {
        {300, 300 + size.x() / 2 + 50, "tip 4"},
        {700, 700 + size.x() / 2 + 50, "tip 4"},
        {701, 701 - size.x() + 70, "tip 4"},
    };
    _scope.input.Mouse(245, 730);
    Step(0.05);
    EXPECT_EQ(Panel()->GetTooltipText()->GetText(), Util::String("tip 1"));
    for (const auto& c : cases) {
        // The fourth slot goes under the mouse, over the others.
        Panel()->GetSlots()[3]->SetPosition(Math::float2(c.mouseX, 725.0f));
        _scope.input.Mouse(c.mouseX, 730.0f);
        Step(0.05);
        EXPECT_TRUE(Panel()->GetTooltipBackground()->GetOwnVisible()) << c.mouseX;
        EXPECT_TRUE(Near(Panel()->GetTooltipBackground()->GetPosition(),
                         Math::float2(c.tipX, 730.0f - size.y() / 2.0f + 10.0f)))
            << c.mouseX;
        EXPECT_EQ(Panel()->GetTooltipText()->GetText(), Util::String(c.text)) << c.mouseX;
        EXPECT_EQ(Panel()->GetTooltipText()->GetAlign(), 10u);
    }
    _scope.input.Mouse(10, 10);
    Step(0.05);
    EXPECT_FALSE(Panel()->GetTooltipBackground()->GetOwnVisible());
    EXPECT_FALSE(Panel()->GetTooltipText()->GetOwnVisible());
}

// The screen leaves with the mouse still over an item (a level switch): no
// frame runs to take the tooltip away, so hiding must, frame and text alike.
TEST_F(QuestPanel, HidingTheScreenUnderTheMouseTakesTheWholeTooltipDown) {
    Add(1);
    _scope.input.Mouse(245, 730);
    Step(0.05);
    ASSERT_TRUE(Panel()->GetTooltipBackground()->GetOwnVisible());
    ASSERT_TRUE(Panel()->GetTooltipText()->GetOwnVisible());
    _screen->Hide();
    EXPECT_FALSE(Panel()->GetTooltipBackground()->GetOwnVisible());
    EXPECT_FALSE(Panel()->GetTooltipText()->GetOwnVisible());
}

TEST_F(QuestPanel, AWrongDropSendsTheCarriedItemHome) {
    const Ptr<Item> item = Add(1);
    _scope.manager->SetCursorElement(item.Cast<Element>());
    _screen->HideQuestPanel(true);
    Ptr<GF::WrongItemPlaced> wrong = GF::WrongItemPlaced::Create();
    _inventory->HandleMessage(wrong.Cast<Messaging::Message>());
    EXPECT_FALSE(_scope.manager->HasCursorElement());
    EXPECT_TRUE(item->IsReturning());
    EXPECT_TRUE(_screen->IsQuestPanelShown());  // the flight home reopens the panel
    EXPECT_EQ(Panel()->GetItemNames().Size(), 1);
}

// The hint chain on a game world: a levels manager that answers the queries
// as scripted, hot spots, containers and zoom spots as entities whose ports
// record what reaches them, and recording message and sound managers. The
// panel holds items without a window; hints are asked through its
// HandleMessage, as the play screen does.
class QuestHint : public ManagersTest::ManagersWorld {
protected:
    class ScriptedLevels : public LevelsManager {
    public:
        void HandleMessage(const Ptr<Messaging::Message>& message) override {
            if (message->CheckId(GF::FindItemsHotspot::MessageId)) {
                const auto& find = *message.Cast<GF::FindItemsHotspot>();
                log.push_back("find " + Lower(find.item.AsString().AsCharPtr()));
                for (const auto& [item, spot] : hotSpots) {
                    if (item == find.item) {
                        message.Cast<GF::FindItemsHotspot>()->hotSpot = spot;
                        message->SetHandled();
                    }
                }
            } else if (message->CheckId(GF::FindZoomContainer::MessageId)) {
                log.push_back("zoom?");
                if (zoomSpot.IsValid()) {
                    message.Cast<GF::FindZoomContainer>()->zoomSpot = zoomSpot;
                    message->SetHandled();
                }
            } else if (message->CheckId(GF::HighLight::MessageId)) {
                log.push_back("switch spots lit");
            }
        }
        std::vector<std::pair<Util::Guid, Util::Guid>> hotSpots;
        Util::Guid zoomSpot;
        std::vector<std::string> log;
    };

    QuestHint() {
        MakeWorld({"ALTER TABLE _Instance_HotSpot ADD COLUMN Container BLOB",
                   "ALTER TABLE _Instance_HotSpot ADD COLUMN ItemsToBeFeeded TEXT"});
        Reopen();
        _panel->AddItem(MakeItem(1).Cast<Element>(), "one");
        _panel->AddItem(MakeItem(2).Cast<Element>(), "two");
    }

    // An entity of the category whose port records what reaches it under the
    // name, and takes what it is told to.
    Ptr<Game::Entity> Spot(const char* category, const char* name, Util::Array<Attr::Attribute> attrs,
                           std::vector<const Messaging::Id*> takes = {}, int n = 0) {
        Util::Guid guid = NumberedGuid(n);
        if (n == 0) {
            guid.Generate();
        }
        attrs.Append(Attr::Attribute(Attr::Guid, guid));
        attrs.Append(Attr::Attribute(Attr::Name, Util::String(name)));
        attrs.Append(Attr::Attribute(Attr::Level, Util::String("hall")));
        const CategoryManager::Entry entry = _categories->CreateInstanceFromAttrs(category, attrs);
        Ptr<Game::Entity> entity = Game::Entity::Create();
        entity->SetCategory(category);
        entity->SetValueTable(entry.valueTable);
        entity->SetRow(entry.row);
        _categories->SetInstanceEntity(entry, entity.Get());
        _entities->AttachEntity(entity);
        Ptr<TestSupport::RecordingPort> port(new TestSupport::RecordingPort(
            {&GF::HighLight::MessageId, &GF::Hint::MessageId, &GF::CheckEntityState::MessageId}));
        port->onMessage = [this, name, takes](const Ptr<Messaging::Message>& message) {
            _reached.push_back(std::string(name) + " " + (message->GetClassName().AsCharPtr() + 16));
            for (const Messaging::Id* id : takes) {
                if (message->CheckId(*id)) {
                    message->SetHandled();
                }
            }
            if (message->CheckId(GF::CheckEntityState::MessageId)) {
                message.Cast<GF::CheckEntityState>()->enabled = _containerEnabled;
            }
        };
        entity->GetDispatcher()->AttachPort(port.Cast<Messaging::Port>());
        return entity;
    }
    Ptr<Game::Entity> Container(const char* name) {
        return Spot("SwitchSpot", name, {}, {&GF::CheckEntityState::MessageId});
    }
    // A hot spot for item n in the container, lighting up when lights is set.
    Ptr<Game::Entity> HotSpotFor(int n, const Ptr<Game::Entity>& container, const char* name, bool lights) {
        const Ptr<Game::Entity> spot =
            Spot("HotSpot", name,
                 {Attr::Attribute(Attr::Container,
                                  container.IsValid() ? container->GetGuid(Attr::Guid) : Util::Guid())},
                 lights ? std::vector<const Messaging::Id*>{&GF::HighLight::MessageId}
                        : std::vector<const Messaging::Id*>{});
        _levels->hotSpots.emplace_back(NumberedGuid(n), spot->GetGuid(Attr::Guid));
        return spot;
    }
    bool AskHint(bool alreadyHandled = false) {
        _reached.clear();
        _levels->log.clear();
        _messages->opened.clear();
        _sound->log.clear();
        Ptr<GF::Hint> hint = GF::Hint::Create();
        hint->SetHandled(alreadyHandled);
        _panel->HandleMessage(hint.Cast<Messaging::Message>());
        return hint->Handled();
    }
    // The server reads a table's columns when it opens the file.
    void Reopen() {
        _dbServer->CloseGameDatabase();
        EXPECT_TRUE(_dbServer->OpenGameDatabase("home:world.db4"));
    }
    static std::string Text(const char* id, int value) { return Lower(id) + " " + std::to_string(value); }

    Ptr<ScriptedLevels> _levels{new ScriptedLevels()};
    Ptr<RecordingMessages> _messages{new RecordingMessages()};
    Ptr<PlayScreenTest::RecordingSound> _sound{new PlayScreenTest::RecordingSound()};
    Ptr<BaseInventoryView> _panel = BaseInventoryView::Create();
    std::vector<std::string> _reached;
    bool _containerEnabled = true;
    uint32_t _frame = 0;
};

using Strings = std::vector<std::string>;

TEST_F(QuestHint, AHotSpotThatLightsUpIsTheHint) {
    const Ptr<Game::Entity> box = Container("box");
    HotSpotFor(2, box, "door", true);
    EXPECT_TRUE(AskHint());
    EXPECT_EQ(_levels->log, (Strings{"find " + Lower(NumberedGuid(1).AsString().AsCharPtr()),
                                     "find " + Lower(NumberedGuid(2).AsString().AsCharPtr()), "zoom?"}));
    EXPECT_EQ(_reached, (Strings{"box CheckEntityState", "door HighLight", "door Hint"}));
    EXPECT_EQ(_messages->opened, Strings{Text(BaseInventoryView::kHotSpotHintText, 0)});
    EXPECT_EQ(_sound->log, Strings{"effect hint"});

    // Already answered elsewhere: nothing is asked.
    EXPECT_TRUE(AskHint(true));
    EXPECT_TRUE(_reached.empty());
    EXPECT_TRUE(_levels->log.empty());
}

TEST_F(QuestHint, AZoomSpotLeadsToAHotSpotThatCannotLightUp) {
    const Ptr<Game::Entity> box = Container("box");
    HotSpotFor(1, box, "door", false);
    const Ptr<Game::Entity> zoom = Spot("ZoomSpot", "desk", {}, {&GF::HighLight::MessageId});
    _levels->zoomSpot = zoom->GetGuid(Attr::Guid);
    EXPECT_TRUE(AskHint());
    EXPECT_EQ(_reached, (Strings{"box CheckEntityState", "door HighLight", "desk HighLight"}));
    EXPECT_EQ(_messages->opened, Strings{Text(BaseInventoryView::kZoomSpotHintText, 2)});
    EXPECT_EQ(_sound->log, Strings{"effect hint"});
}

TEST_F(QuestHint, AHotSpotInADisabledStateOrWithoutContainerGivesNoItemHint) {
    Ptr<ConfigManager> config = ConfigManager::Create();
    config->SetString("sounds", "hint", "bell", false);
    // The first item's hot spot names no container: skipped with a warning,
    // never the end of the game.
    HotSpotFor(1, Ptr<Game::Entity>(), "gate", true);
    const Ptr<Game::Entity> box = Container("box");
    HotSpotFor(2, box, "door", true);
    _containerEnabled = false;
    EXPECT_FALSE(AskHint());
    EXPECT_EQ(_reached, (Strings{"box CheckEntityState"}));
    EXPECT_EQ(_levels->log.back(), "switch spots lit");
    EXPECT_EQ(_messages->opened, Strings{Text(BaseInventoryView::kNoHintText, 0)});
    EXPECT_EQ(_sound->log, Strings{"effect bell"});
}

TEST_F(QuestHint, AHotSpotThatNeedsNoItemIsTheNextBestHint) {
    // Rows of the level in order: a row without entity, one in a disabled
    // container, one at the origin, one that needs an item, then the one.
    Spot("SwitchSpot", "closed", {Attr::Attribute(Attr::W2DEnabled, false)}, {}, 40);
    Spot("SwitchSpot", "open", {Attr::Attribute(Attr::W2DEnabled, true)}, {}, 41);
    const Math::matrix44 placed = Math::matrix44::translation(200.0f, 200.0f, 5.0f);
    struct Row {
        const char* name;
        int container;  // -1: none
        Math::matrix44 transform;
        const char* needs;
        bool entity;
    };
    const Row rows[] = {
        {"ghost", -1, placed, "", false},
        {"in_closed", 40, placed, "", true},
        {"no_container", 49, placed, "", true},
        {"at_origin", -1, Math::matrix44::identity(), "", true},
        {"wants_key", -1, placed, "key", true},
        {"window", 41, placed, "", true},
        {"later", -1, placed, "", true},
    };
    std::vector<std::string> sql;
    int n = 50;
    for (const Row& row : rows) {
        n++;
        if (row.entity) {
            Spot("HotSpot", row.name,
                 {Attr::Attribute(Attr::W2DEnabled, true), Attr::Attribute(Attr::Transform, row.transform),
                  Attr::Attribute(Attr::ItemsToBeFeeded, Util::String(row.needs))},
                 {}, n);
        }
        sql.push_back("INSERT INTO _Instance_HotSpot (Guid, _Level, Name, Container) VALUES (" +
                      TestSupport::NumberedGuidSql(n) + ", 'hall', '" + row.name + "', " +
                      (row.container >= 0 ? TestSupport::NumberedGuidSql(row.container) : std::string("NULL")) +
                      ")");
    }
    MakeWorld(sql);
    Reopen();
    EXPECT_TRUE(AskHint());
    EXPECT_EQ(_reached, Strings{"window Hint"});
    EXPECT_TRUE(_messages->opened.empty());
}

TEST_F(QuestHint, NoHintDuringAHiddenByNameGameOrInAListedLevel) {
    const Ptr<Game::Entity> box = Container("box");
    HotSpotFor(1, box, "door", true);
    {
        Ptr<PlayScreenTest::RecordingGames> games(new PlayScreenTest::RecordingGames());
        games->Add("search", "hall", MiniGame::HiddenByName, true);
        EXPECT_FALSE(AskHint());
        EXPECT_TRUE(_reached.empty());
    }
    {
        Ptr<PlayScreenTest::RecordingGames> games(new PlayScreenTest::RecordingGames());
        games->Add("lock", "hall", MiniGame::HiddenByType, true);
        EXPECT_TRUE(AskHint());
    }
    Ptr<ConfigManager> config = ConfigManager::Create();
    config->SetString("content", "no_hint_levels", "cellar;hall", false);
    EXPECT_FALSE(AskHint());
    EXPECT_TRUE(_reached.empty());
    config->SetString("content", "no_hint_levels", "", false);
    EXPECT_TRUE(AskHint());
}

TEST_F(QuestHint, TheReminderOpensEvery40SecondsWhenNothingIsLeftToDo) {
    const Ptr<Game::Entity> item = Make("Item", "coin", {Attr::Attribute(Attr::W2DEnabled, true)});
    Ptr<InterfaceManagerBase> interface = InterfaceManagerBase::Create();
    const auto frames = [this](double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 10.0 + 0.5); i++) {
            _time->UpdateTime(0.1, ++_frame);
            _panel->OnFrame();
        }
    };
    frames(1.0);
    EXPECT_TRUE(_messages->opened.empty());  // an item still to find
    item->SetBool(Attr::W2DEnabled, false);
    frames(38.0);
    EXPECT_TRUE(_messages->opened.empty());  // the period that began with the item runs on
    frames(1.5);
    EXPECT_EQ(_messages->opened, Strings{Text(BaseInventoryView::kReminderText, 0)});
    frames(39.5);
    EXPECT_EQ(_messages->opened.size(), 1u);
    frames(0.8);
    EXPECT_EQ(_messages->opened.size(), 2u);
    // Blocked input holds the reminder with every other step of the frame.
    interface->SetInputBlocked(true);
    frames(100.0);
    EXPECT_EQ(_messages->opened.size(), 2u);
}

// The reminder in a level whose one game is a running search list: the list
// hides the level's items until it is won, and what it asks for are no items.
// The reminder told the player to leave while the list still waited.
TEST_F(QuestHint, ARunningGameOfTheLevelIsLeftToDo) {
    const struct {
        const char* level;
        bool running;
        bool reminded;
    } cases[] = {
        {"hall", true, false},
        {"study", true, true},  // another level's game
        {"hall", false, true},  // won, or not begun
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.level) + (c.running ? " running" : " stopped"));
        Ptr<PlayScreenTest::RecordingGames> games(new PlayScreenTest::RecordingGames());
        games->Add("search", c.level, MiniGame::HiddenByName, c.running);
        Make("Item", "lens", {Attr::Attribute(Attr::W2DEnabled, false)});
        _messages->opened.clear();
        Ptr<BaseInventoryView> panel = BaseInventoryView::Create();
        _time->UpdateTime(0.1, ++_frame);
        panel->OnFrame();
        EXPECT_EQ(_messages->opened.size(), c.reminded ? 1u : 0u);
    }
}

// The quest hint's world with message windows that show lines: a hero's line
// and a hint, the reminder being a hint.
class QuestReminder : public QuestHint {
protected:
    QuestReminder() {
        UIElementFactory::RegisterElementClasses();
        _ui->Open();
        TestSupport::AddMessageWindow(*_messages, "Hero");
        TestSupport::AddMessageWindow(*_messages, "Hint");
        _texts->Add(NumberedGuid(70), "line", "Hero");
        _texts->Add(Util::Guid::FromStringStatic(BaseInventoryView::kReminderText), "nothing more", "Hint");
    }
    ~QuestReminder() override {
        _ui->Close();
        UIElementFactory::RegisterElementClasses();
    }
    // Shown for real, as the message manager shows a script's line; the
    // panel's own openings are only recorded.
    void Show(const Util::Guid& text) { ASSERT_GE(_messages->MessageManagerBase::OpenMessageWindow(text, 0.0f), 0); }
    void Frames(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 10.0 + 0.5); i++) {
            _time->UpdateTime(0.1, ++_frame);
            _panel->OnFrame();
        }
    }

    UITest::GraphicsRecorder _graphics;
    UITest::ScriptedInput _mouse;
    Ptr<UIManager> _ui = UIManager::Create();
    Ptr<UIRenderer> _renderer = UIRenderer::Create();
    Ptr<TestSupport::MemoryTexts> _texts = new TestSupport::MemoryTexts();
};

// Under a line the room is not played yet, and the reminder took the line's
// place: the hero's greeting of a room gave way to "nothing more to do".
TEST_F(QuestReminder, ALineBeingReadHoldsTheReminderUntilItIsClosed) {
    Show(NumberedGuid(70));
    Frames(50.0);
    EXPECT_TRUE(_messages->opened.empty());
    _messages->CloseCurrentWindow();
    Frames(0.1);
    EXPECT_EQ(_messages->opened, Strings{Text(BaseInventoryView::kReminderText, 0)});

    // The reminder's own window holds nothing: the next period asks again.
    Show(Util::Guid::FromStringStatic(BaseInventoryView::kReminderText));
    Frames(40.5);
    EXPECT_EQ(_messages->opened.size(), 2u);
}

} // namespace
