/*
 * Drives the parts panel through a small world of levels, part pictures and sets, and compares its
 * groups, records, canvas elements and timers with expected values. A test that needs other rows
 * changes them with ExecWorld before Load, because the panel builds its group from them while
 * loading. Give then announces a found item by number: 2 and 3 are the parts of the lens, 6 and 7
 * those of the gem, and 8 the finished gem. Time moves on through Run, RunUntil and Step, so
 * flights, slides and delays are measured in simulated seconds. Tests read results from the panel,
 * the screen and the canvas, which share the fixture's state within one test.
 */
#include "views/BasePartsInventoryView.h"

#include <gtest/gtest.h>

#include "foundation/math/matrix44.h"
#include "script/SetEnable.h"
#include "ui/ParticleElement.h"
#include "ui/Text.h"
#include "views/BaseInventoryView.h"
#include "views/PartsPanelFixture.h"

namespace {

using PartsPanelTest::Fixture;
using PartsPanelTest::Strings;
using TestSupport::NumberedGuid;
using TestSupport::GuidSql;
using TestSupport::NumberedGuidText;
namespace GF = W2DGameFeature;

using PartsPanel = Fixture;

// Copies engine strings into a list that the test framework can compare and print. The order is
// kept, so a comparison checks the order of the levels or keys as well as their names.
Strings Names(const Util::Array<Util::String>& names) {
    Strings result;
    for (const Util::String& name : names) {
        result.push_back(name.AsCharPtr());
    }
    return result;
}

// A level joins its group through the text of its LevelInfo: "childs=" lists the close-ups of a
// main level, and "root=" names the main level of a close-up. Each case rewrites both texts, loads
// one level and compares the resulting group.
TEST_F(PartsPanel, LevelGroupsFollowTheLevelInfo) {
    struct Case {
        const char* level;
        const char* studyInfo;
        const char* deskInfo;
        Strings levels;
        Strings roles;  // level=role, by name
    };
    // In the expected lists the close-ups come before their main level, whichever of the two was
    // loaded. A role of 1 marks the main level and 0 the close-up; a level without a usable link
    // gets no role.
    const Case cases[] = {
        {"study", "childs=study_desk", "root=study", {"study_desk", "study"}, {"study=1", "study_desk=0"}},
        {"study_desk", "childs=study_desk", "root=study", {"study_desk", "study"}, {"study=1", "study_desk=0"}},
        {"hall", "childs=study_desk", "root=study", {"hall"}, {}},
        // Two close-ups: only the first has a role; an empty piece is skipped.
        {"study", "childs=study_desk;;hall", "root=study", {"study_desk", "hall", "study"},
         {"study=1", "study_desk=0"}},
        // No marker, or a root that names a missing level: a group of its own.
        {"study", "nothing here", "root=study", {"study"}, {}},
        {"study_desk", "childs=study_desk", "root=cupboard", {"cupboard", "study_desk"}, {"cupboard=1"}},
        {"study_desk", "childs=study_desk", "root=", {"study_desk"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.level) + " " + c.studyInfo + " " + c.deskInfo);
        ExecWorld({std::string("UPDATE _Instance_Levels SET LevelInfo = '") + c.studyInfo + "' WHERE Name = 'study'",
                   std::string("UPDATE _Instance_Levels SET LevelInfo = '") + c.deskInfo +
                       "' WHERE Name = 'study_desk'"});
        // The previous case leaves a play level current, and a reset there empties the group but
        // keeps its root. The second reset, made in the menu, lets the next Load start without
        // that leftover root.
        _screen->OnReset();  // in the menu: the group is built anew
        SetLevel("menu_final");
        _screen->OnReset();
        Load(c.level);
        EXPECT_EQ(Names(Panel().GetGroupLevels()), c.levels);
        Strings roles;
        for (int i = 0; i < Panel().GetGroupRoles().Size(); i++) {
            roles.push_back(std::string(Panel().GetGroupRoles().KeyAtIndex(i).AsCharPtr()) + "=" +
                            (Panel().GetGroupRoles().ValueAtIndex(i) ? "1" : "0"));
        }
        EXPECT_EQ(roles, c.roles);
        // The root is the level that was loaded, not the main level of the group: loading
        // study_desk gives study_desk here, although study has the main role.
        EXPECT_EQ(Panel().GetGroupRoot(), Util::String(c.level));
    }
}

// One Load creates the pictures of the whole group, and moving within the group only switches
// their visibility. The same state table is therefore checked in both levels, on the same
// elements.
TEST_F(PartsPanel, PicturesShowByRoleAndState) {
    Load("study");
    // The keys come back sorted by name. Pictures that are hidden in the current level are listed
    // too, since being in the panel and being shown are separate things.
    const Strings all = {"gem_1",  "gem_2",        "gem_2_light", "gemstone_1",
                         "lens_1", "lens_1_light", "lens_2",      "lens_2_closeup"};
    EXPECT_EQ(Names(Panel().GetPictures().KeysAsArray()), all);
    // Placed 90 below their open place, where the closed panel sits; the
    // normal picture keeps its open place as its home.
    UITEST_EXPECT_PIXELS(Picture("lens_1")->GetPosition(), Math::float2(172.0f, 810.0f));
    UITEST_EXPECT_PIXELS(Picture("lens_1").Cast<Item>()->GetHomePosition(), Math::float2(172.0f, 720.0f));
    UITEST_EXPECT_PIXELS(Picture("lens_1_light")->GetPosition(), Math::float2(172.0f, 810.0f));

    struct State {
        const char* picture;
        bool study, desk;
    };
    // The two flags are the expected visibility in the study and at the desk. For lens_2 they are
    // opposite to those of lens_2_closeup, so exactly one of that pair is shown in either level.
    const State states[] = {
        {"lens_1", true, true},
        {"lens_1_light", false, false},
        // The main level shows the close-up picture of a part at the close-up.
        {"lens_2", false, true},
        {"lens_2_closeup", true, false},
        {"gem_1", true, true},
        // gem_2 cannot be taken yet: its light picture stands in.
        {"gem_2", false, false},
        {"gem_2_light", true, true},
        // Not a visible placeholder: never shown.
        {"gemstone_1", false, false},
    };
    for (const State& s : states) {
        EXPECT_EQ(Shown(s.picture), s.study) << s.picture << " in the study";
    }
    // Holding the pointer keeps the element alive, so the later comparison proves that it is the
    // same object, and its absence from the canvas can still be checked after the group has been
    // rebuilt.
    const Ptr<Element> lens1 = Picture("lens_1");
    Load("study_desk");
    EXPECT_EQ(Picture("lens_1"), lens1) << "a level of the group keeps the pictures";
    for (const State& s : states) {
        EXPECT_EQ(Shown(s.picture), s.desk) << s.picture << " at the desk";
    }

    // A script enabling gem_2 turns its light picture off.
    const Ptr<Game::Entity> gem2 = Make("Item", "gem_2");
    Ptr<Actions::SetEnable> enable = Actions::SetEnable::Create();
    enable->SetEntityGuid(gem2->GetGuid(Attr::Guid));
    enable->SetState(true);
    Panel().HandleMessage(enable.Cast<Messaging::Message>());
    EXPECT_FALSE(Shown("gem_2_light"));
    EXPECT_TRUE(Shown("gem_2"));

    Load("hall");
    EXPECT_EQ(Names(Panel().GetPictures().KeysAsArray()), Strings{"lantern"}) << "another group: rebuilt";
    EXPECT_FALSE(OnCanvas(lens1));
}

// The set of a picture is the part of its name before the first underscore. Slots map a number to
// such a set name, and the counts tell how many pictures each set has, whether shown or not.
TEST_F(PartsPanel, SlotsAndFoundMarkersMatchSetsByName) {
    Load("study");
    // The last slot counts; "gemstone" is a set of its own, not the gem's.
    const auto& slots = Panel().GetSlotSets();
    ASSERT_EQ(slots.Size(), 3);
    EXPECT_EQ(slots[1], Util::String("lens"));
    EXPECT_EQ(slots[2], Util::String("gem"));
    EXPECT_EQ(slots[5], Util::String("gemstone"));
    const auto& counts = Panel().GetSetPictureCounts();
    // The variants count too: lens_1, lens_1_light, lens_2 and lens_2_closeup make 4. For the gem,
    // gem_1, gem_2 and gem_2_light make 3; a bare prefix match would also take in gemstone_1 and
    // give 4.
    EXPECT_EQ(counts[Util::String("lens")], 4);
    EXPECT_EQ(counts[Util::String("gem")], 3);
    EXPECT_EQ(counts[Util::String("gemstone")], 1);
    // Every picture of the gemstone is hidden: its slot shows its marker.
    for (int n = 1; n <= 5; n++) {
        // Slots 3 and 4 have no set and keep their markers hidden. Slots 1 and 2 still have
        // pictures on show, so only marker 5 is visible.
        EXPECT_EQ(Child(("found_" + std::to_string(n)).c_str())->GetOwnVisible(), n == 5) << n;
    }
    // Loads replace the counts rather than adding to them.
    Load("study_desk");
    Load("study");
    EXPECT_EQ(Panel().GetSetPictureCounts().Size(), 3);
    EXPECT_EQ(Panel().GetSetPictureCounts()[Util::String("lens")], 4);
    // A name without a slot gives -1. Since that is not a slot number, callers have to test for it
    // before using the result.
    EXPECT_EQ(Panel().FindSlot("lantern"), -1);
}

// The duration is the distance divided by 400, held between 0.5 and 1.2 seconds. So 150 units
// would give 0.375 and are raised to 0.5, 300 give 0.75, and 600 would give 1.5 and are cut to
// 1.2.
TEST_F(PartsPanel, FlightDurationsGrowWithTheDistance) {
    struct Case {
        float distance, seconds;
    };
    for (const Case& c : {Case{0.0f, 0.5f}, Case{150.0f, 0.5f}, Case{300.0f, 0.75f}, Case{480.0f, 1.2f},
                          Case{600.0f, 1.2f}}) {
        EXPECT_FLOAT_EQ(BasePartsInventoryView::ComputeFlightDuration(10.0f, 20.0f, 10.0f, 20.0f + c.distance),
                        c.seconds)
            << c.distance;
    }
}

// Follows one flight from start to finish: the big picture and its effect travel to the
// placeholder, the small picture replaces them there, and a delay of one second then closes the
// panel.
TEST_F(PartsPanel, AFoundPartFliesIntoItsSlotAndThePanelClosesASecondLater) {
    Load("study");
    Give(6);
    ASSERT_EQ(Panel().GetPartRecords().Size(), 1);
    // This is a copy, so its phase and done flag stay as they were at the start of the flight;
    // later progress has to be read from the panel. The elements it points to are shared and show
    // the current state.
    const BasePartsInventoryView::PartRecord record = Panel().GetPartRecords()[0];
    EXPECT_EQ(record.phase, BasePartsInventoryView::kPhaseFlying);
    EXPECT_FALSE(record.done);
    EXPECT_EQ(record.displayName, Util::String("Gem stone"));
    EXPECT_TRUE(_screen->IsPartsPanelShown()) << "a flight opens the panel";
    EXPECT_TRUE(OnCanvas(record.bigPicture));
    EXPECT_TRUE(OnCanvas(record.flightEffect));
    // The small picture already exists during the flight but joins the canvas only on arrival, so
    // the part is not drawn twice.
    EXPECT_FALSE(OnCanvas(record.picture));
    EXPECT_EQ(record.flightEffect.Cast<ParticleElement>()->GetEffectName(), Util::String("item_fly/item_fly"));
    const Ptr<UIAnimator> flight = record.bigPicture->GetAnimator();
    ASSERT_TRUE(flight.IsValid());
    EXPECT_TRUE(flight->IsResizing());
    // The target is the open place of gem_1, not its current one. The panel may still be sliding
    // up when the flight starts, and a target taken then would miss the slot.
    UITEST_EXPECT_PIXELS(flight->GetTargetPosition(), Math::float2(332.0f, 720.0f));  // gem_1's home

    // (360, 260) to (332, 720): 461 units, 1.15 s; the element lets go of
    // its animator a frame or two later.
    const double arrival = RunUntil([this] { return Panel().GetPartRecords()[0].done; }, 2.0);
    EXPECT_GE(arrival, 1.15);
    EXPECT_LE(arrival, 1.35);
    EXPECT_FALSE(OnCanvas(record.bigPicture));
    EXPECT_FALSE(OnCanvas(record.flightEffect));
    EXPECT_TRUE(OnCanvas(record.picture));
    EXPECT_EQ(record.picture->GetName(), Util::String("gem_1_picto"));
    UITEST_EXPECT_PIXELS(record.picture->GetPosition(), Picture("gem_1")->GetPosition());
    EXPECT_FALSE(Shown("gem_1")) << "the placeholder makes way";
    EXPECT_EQ(Heard(), (Strings{NumberedGuidText(6), NumberedGuidText(6)}));  // arrival, then the set check
    EXPECT_EQ(CanvasNames("").back(), "");  // the arrival's sparkle, nameless, last on the canvas
    EXPECT_EQ(Canvas()->GetChildren().Back().Cast<ParticleElement>()->GetEffectName(),
              Util::String("part_in_inventory/part_in_inventory"));
    EXPECT_TRUE(Panel().IsArrivalPending());

    // The time counts from the arrival found above, so the length of the flight does not enter
    // into it.
    const double closing = RunUntil([this] { return !_screen->IsPartsPanelShown(); }, 2.0);
    EXPECT_GT(closing, 1.0) << "closed 1 s after the arrival";
    EXPECT_LE(closing, 1.05);
}

TEST_F(PartsPanel, KeepOpenAndANewFlightStopTheCloseTimer) {
    Load("study");
    Give(6);
    ASSERT_GT(RunUntil([this] { return Panel().IsArrivalPending(); }, 2.0), 0.0);
    // The first arrival has started its delay. Without the cancellation the panel could close
    // while the second part is still on its way to it.
    Give(7);  // a new flight within the second cancels the timer
    EXPECT_FALSE(Panel().IsArrivalPending());
    Run(0.5);
    EXPECT_TRUE(_screen->IsPartsPanelShown());

    Panel().SetKeepOpen(true);
    // The longest flight takes 1.2 seconds, so after this the second part has landed. With the
    // panel kept open, its arrival leaves no pending close.
    Run(2.0);
    EXPECT_TRUE(Panel().GetPartRecords()[1].done);
    EXPECT_FALSE(Panel().IsArrivalPending()) << "kept open: no timer";
}

// Without a big picture there is nothing to fly, so the record is done from the start. The panel
// is neither opened nor given a close delay.
TEST_F(PartsPanel, APartWithoutABigPictureGoesStraightToThePanelOrTheMouse) {
    Load("study");
    Give(2, true);
    ASSERT_EQ(Panel().GetPartRecords().Size(), 1);
    const BasePartsInventoryView::PartRecord record = Panel().GetPartRecords()[0];
    EXPECT_TRUE(record.done);
    EXPECT_FALSE(record.bigPicture.IsValid());
    EXPECT_TRUE(OnCanvas(record.picture));
    EXPECT_EQ(_ui->GetCursorElement(), record.picture) << "it follows the mouse";
    EXPECT_FALSE(Shown("lens_1"));
    EXPECT_FALSE(Panel().IsArrivalPending());
    EXPECT_FALSE(_screen->IsPartsPanelShown());

    // Outside its group a part without a flight leaves no record.
    Load("hall");
    // Loading the other group has also dropped the record of lens_1, which is why the list is
    // empty and does not merely lack a new entry.
    Give(3);
    EXPECT_TRUE(Panel().GetPartRecords().IsEmpty());
}

// The completed lens passes through three stages: it waits at the place of its first part, leaves
// the panel while turning and shrinking, and then drops into the quest panel. Its record is
// removed only at the end of the drop.
TEST_F(PartsPanel, TheLastPartCompletesItsSetIntoTheQuestPanel) {
    Load("study");
    _screen->ShowPartsPanel();
    Panel().SetKeepOpen(true);
    // Taken before any part is given: the element and its record exist from loading on. The
    // pointer is needed later, when the record has been removed.
    const Ptr<Element> lensItem = Panel().GetCompletedItems()[Util::String("lens")].element;
    UITEST_EXPECT_PIXELS(lensItem->GetPosition(), Picture("lens_1")->GetPosition());
    Give(2);
    EXPECT_TRUE(Panel().GetCompletedItems().Contains("lens"));
    Give(3);
    // Every element of the set leaves the canvas; the gem's stay.
    EXPECT_TRUE(CanvasNames("lens_").empty());
    EXPECT_FALSE(CanvasNames("gem_").empty());
    // The whole log is compared, so the first part must not have made a sound; only completing the
    // set does.
    EXPECT_EQ(_sound->log, Strings{"effect item_completed"});
    ASSERT_TRUE(OnCanvas(lensItem));
    EXPECT_EQ(Panel().GetCompletedItems()[Util::String("lens")].state, BasePartsInventoryView::CompletedLeaving);
    Ptr<UIAnimator> leave = lensItem->GetAnimator();
    ASSERT_TRUE(leave.IsValid());
    EXPECT_TRUE(leave->IsRotating());
    // The animation changes the size, so the starting value is saved here for the comparison with
    // half of it below.
    const Math::float2 size = lensItem->GetSize();

    Run(0.6);
    UITEST_EXPECT_PIXELS(lensItem->GetPosition(), Math::float2(680.0f, 660.0f));
    // The position is reached before the element releases its animator, hence the short extra
    // wait.
    ASSERT_GT(RunUntil([&] { return !lensItem->GetAnimator().IsValid(); }, 0.2), 0.0);
    UITEST_EXPECT_PIXELS(lensItem->GetSize(), size * 0.5f);
    // The panel needs one more update to notice that the animator has gone and to start the drop.
    Step(0.05);
    EXPECT_EQ(Panel().GetCompletedItems()[Util::String("lens")].state, BasePartsInventoryView::CompletedDropping);
    EXPECT_FALSE(_screen->IsQuestPanelShown());
    Run(0.2);
    ASSERT_GT(RunUntil([this] { return !Panel().GetCompletedItems().Contains("lens"); }, 0.2), 0.0);
    EXPECT_FALSE(Panel().GetCompletedItems().Contains("lens"));
    EXPECT_FALSE(OnCanvas(lensItem));
    EXPECT_TRUE(_screen->IsQuestPanelShown()) << "the quest panel opens once the lens has dropped in";
}

// A save must not leave anything halfway. Flights are marked done without the arrival steps, and a
// completed item on its way out is removed at once instead of finishing its animation.
TEST_F(PartsPanel, SavingEndsFlightsAndAnimationsAtOnce) {
    Load("study");
    Give(6);
    const BasePartsInventoryView::PartRecord flying = Panel().GetPartRecords()[0];
    // Even the shortest flight takes 0.5 seconds, so after 0.3 the part is still in the air when
    // the save comes.
    Run(0.3);
    Save();
    EXPECT_TRUE(Panel().GetPartRecords()[0].done);
    EXPECT_FALSE(OnCanvas(flying.bigPicture));
    EXPECT_FALSE(OnCanvas(flying.flightEffect));
    EXPECT_FALSE(OnCanvas(flying.picture)) << "the picture of an ended flight is not attached";
    EXPECT_FALSE(flying.bigPicture->GetAnimator().IsValid());
    EXPECT_FALSE(_screen->IsPartsPanelShown()) << "saving closes the panel";

    // A completed item leaving the panel is handed over at once.
    Load("study");
    Give(2);
    Give(3);
    const Ptr<Element> lensItem = Panel().GetCompletedItems()[Util::String("lens")].element;
    ASSERT_TRUE(OnCanvas(lensItem));
    _screen->OnSave();
    EXPECT_FALSE(OnCanvas(lensItem));
    EXPECT_FALSE(Panel().GetCompletedItems().Contains("lens"));
    // Two similarly named tables are involved: GetCompletedItems holds the animated records,
    // GetCompleteItems the finished items waiting for their sets. A save has to clear the lens
    // from both.
    EXPECT_FALSE(Panel().GetCompleteItems().Contains("lens"));
}

// The panel and the inventory can load in either order, and the one that comes second has to find
// the held part. Both orders must draw it once and still let the set complete.
TEST_F(PartsPanel, HeldPartsAreDrawnAgainAndStillCompleteTheirSetAfterAReload) {
    for (const bool panelLast : {false, true}) {
        SCOPED_TRACE(panelLast ? "inventory first" : "panel first");
        // The second pass starts from an empty inventory, in memory and in the table. Otherwise
        // the parts held from the first pass would already complete the lens.
        _inventory->OnReset();
        ExecWorld({"DELETE FROM _Inventory"});
        SetLevel("menu_final");
        _screen->OnReset();
        Load("study");
        Give(2);
        Save();
        _screen->OnReset();
        _inventory->OnReset();
        SetLevel("menu_final");
        _screen->OnReset();
        Load("study", panelLast);
        EXPECT_FALSE(Shown("lens_1")) << "the held part stands in for its placeholder";
        // The name of the element depends on the order: part_lens_1 when the inventory loads
        // first, lens_1_picto when the panel does. Completing the set has to remove it under
        // either name, hence the two prefixes checked below.
        if (panelLast) {
            EXPECT_EQ(CanvasNames("part_"), Strings{"part_lens_1"});
        } else {
            EXPECT_EQ(CanvasNames("lens_1_picto"), Strings{"lens_1_picto"});
        }
        Load("study_desk");
        Give(3);
        EXPECT_TRUE(CanvasNames("lens_").empty()) << "the set completes with the remaining part";
        EXPECT_TRUE(CanvasNames("part_").empty());
        // Ends the lens's leaving animation, so that it does not run on into the next pass.
        _screen->OnSave();
    }
}

// After such a reset the root already equals the level about to be loaded. Comparing the two is
// therefore not enough to decide that the group is built; the empty level list has to count as
// well.
TEST_F(PartsPanel, AResetInAPlayLevelStillBuildsTheGroup) {
    // The game state left while a play level is current: the root stays set
    // while the group is empty.
    Load("study");
    _screen->OnReset();
    EXPECT_EQ(Panel().GetGroupRoot(), Util::String("study"));
    EXPECT_TRUE(Panel().GetGroupLevels().IsEmpty());
    Load("study");
    EXPECT_EQ(Names(Panel().GetGroupLevels()), (Strings{"study_desk", "study"}));
    EXPECT_TRUE(Shown("lens_1"));
    Give(6);
    UITEST_EXPECT_PIXELS(Panel().GetPartRecords()[0].bigPicture->GetAnimator()->GetTargetPosition(),
                         Math::float2(332.0f, 720.0f));
}

// The waiting item and the animated record are independent: without a picture of the first part
// there is no record, yet the item still waits. A save drops it, and the next load has to create
// it again.
TEST_F(PartsPanel, ASaveInAOneLevelGroupKeepsTheLastPartCompleting) {
    // The study alone, its gem without a first-part picture: the gem's
    // completed item waits without an animated record.
    ExecWorld({"UPDATE _Instance_Levels SET LevelInfo = '' WHERE Name = 'study'",
               "UPDATE _Instance_Picto SET _Level = 'study' WHERE Name = 'gem_2'",
               "DELETE FROM _Instance_Picto WHERE Name = 'gem_1'"});
    Load("study");
    ASSERT_TRUE(Panel().GetCompleteItems().Contains("gem"));
    EXPECT_FALSE(Panel().GetCompletedItems().Contains("gem"));
    Save();  // drops the waiting completed item of a set without a record
    EXPECT_FALSE(Panel().GetCompleteItems().Contains("gem"));
    Load("study");
    ASSERT_TRUE(Panel().GetCompleteItems().Contains("gem"));
    // With the row of gem_1 deleted, gem_2 is the only part left in the set, so this single item
    // completes it.
    Give(7);
    Run(2.0);
    EXPECT_TRUE(CanvasNames("gem_").empty()) << "the gem completes after the save";
    EXPECT_TRUE(_screen->IsQuestPanelShown());
}

// The leaving animation starts at the picture of the first part. Without that picture there is no
// starting place, so the quest panel opens in the same call, with no time passing in between.
TEST_F(PartsPanel, ASetWithoutAFirstPartPictureGoesToTheQuestPanelAtOnce) {
    ExecWorld({"DELETE FROM _Instance_Picto WHERE Name = 'lens_1'"});
    Load("study");
    Give(3);
    EXPECT_TRUE(_screen->IsQuestPanelShown());
    EXPECT_FALSE(Panel().GetCompletedItems().Contains("lens"));
}

TEST_F(PartsPanel, OddAnnouncementsAndRowsChangeNothing) {
    ExecWorld({ItemRow(30, "study", "_", "", "", "", ""), ItemRow(31, "study", "light_1", "", "", "", ""),
               ItemRow(32, "study", "", "", "", "", ""),
               PartsPanelTest::Fixture::PictoRow(33, "study", "light_1", 500, "", "", "", 1),
               PartsPanelTest::Fixture::PictoRow(34, "study", "lens_1", 500, "study/p/gem_1", "", "", 1)});
    Load("study");
    // A second row of a name keeps the first picture; a row without a model
    // leaves an element of size 0.
    UITEST_EXPECT_PIXELS(Picture("lens_1").Cast<Item>()->GetHomePosition(), Math::float2(172.0f, 720.0f));
    UITEST_EXPECT_PIXELS(Picture("light_1")->GetSize(), Math::float2(0.0f, 0.0f));
    // These names are empty or consist of underscores alone, so they yield no set name. The
    // message does give a big picture, so the name is what keeps a flight from starting.
    for (const char* name : {"", "_", "___"}) {
        Ptr<GF::StartAddingItemToInventoryMsg> odd = GF::StartAddingItemToInventoryMsg::Create();
        odd->name = name;
        odd->kind = "Item";
        odd->big = "study/gem_big";
        Panel().HandleMessage(odd.Cast<Messaging::Message>());
    }
    EXPECT_TRUE(Panel().GetPartRecords().IsEmpty());
    // A completed item already held gets nothing waiting.
    Give(8);
    Load("study_desk");
    EXPECT_FALSE(Panel().GetCompleteItems().Contains("gem"));
    // The text is still filled in for a set whose finished item is already held; only the waiting
    // item is left out.
    EXPECT_EQ(Panel().GetCompleteItemTexts()[Util::String("gem")], Util::String("Shiny gem"));
    // While the hidden-object list leads the level's games, parts fly not.
    _games->Add("search", "study_desk", 1, true);
    // The same item flies in the other tests, so the missing record here comes from the leading
    // game.
    Give(6);
    EXPECT_TRUE(Panel().GetPartRecords().IsEmpty());
}

// The panel slides 90 units up to its home, and the bar's buttons stay disabled until it gets
// there. Afterwards it closes by itself once four seconds have passed and the mouse is away from
// it.
TEST_F(PartsPanel, ShowingSlidesWithTheBarAndClosesAfterFourSecondsAwayFromThePanel) {
    Load("study");
    const Math::float2 home = Panel().GetHomePosition();
    UITEST_EXPECT_PIXELS(Canvas()->GetPosition(), Math::float2(home.x(), home.y() + 90.0f));
    _screen->ShowPartsPanel();  // with the bar's buttons rising: a slide
    EXPECT_TRUE(Panel().AreBarButtonsDisabled());
    EXPECT_FALSE(_screen->FindWindow("buttons")->GetRootCanvas()->FindChild("parts")->IsEnabled());
    // The two limits bracket the slide: it must take more than 0.4 seconds and end within 0.6.
    ASSERT_GT(RunUntil([this] { return !Panel().AreBarButtonsDisabled(); }, 0.6), 0.4);
    UITEST_EXPECT_PIXELS(Canvas()->GetPosition(), home);
    EXPECT_TRUE(_screen->FindWindow("buttons")->GetRootCanvas()->FindChild("parts")->IsEnabled());

    struct Case {
        float x, y;
        bool over;
    };
    // The points lie on either side of the edges: x = 122 and y = 679 are still inside, while 121
    // and 678 are just outside.
    for (const Case& c : {Case{122, 679, true}, Case{897, 768, true}, Case{121, 700, false},
                          Case{500, 678, false}}) {
        _input.Mouse(c.x, c.y);
        EXPECT_EQ(Panel().IsMouseOverPanelArea(), c.over) << c.x << ", " << c.y;
    }
    _input.Mouse(500, 720);
    Run(4.5);
    EXPECT_TRUE(Panel().IsShowPending()) << "the mouse over the panel keeps it open";
    _input.Mouse(500, 300);
    // One short step is enough, because the four seconds ran out while the mouse was over the
    // panel. Leaving it does not start the wait again.
    Step(0.05);
    EXPECT_FALSE(Panel().IsShowPending());
    EXPECT_FALSE(_screen->IsPartsPanelShown());
}

TEST_F(PartsPanel, TheTooltipNamesThePictureUnderTheMouse) {
    Load("study");
    _screen->ShowPartsPanel();
    Panel().SetKeepOpen(true);
    _screen->EnableInput();
    Run(0.5);
    const Ptr<Element> frame = Panel().GetTooltip();
    ASSERT_TRUE(frame.IsValid());
    struct Case {
        const char* picture;
        const char* text;  // empty: no tooltip
    };
    // The close-up and light pictures are visible in the study but have no tooltip; only the
    // normal pictures give a text.
    for (const Case& c : {Case{"lens_1", "Glass"}, Case{"lens_2_closeup", ""}, Case{"gem_1", "Gem stone"},
                          Case{"gem_2_light", ""}}) {
        SCOPED_TRACE(c.picture);
        // Read anew for each case, since the pictures move with the panel and their closed places
        // lie 90 units lower.
        const Math::float2 at = Picture(c.picture)->GetPosition();
        _input.Mouse(at.x(), at.y());
        Step(0.05);
        EXPECT_EQ(frame->GetOwnVisible(), *c.text != '\0');
        EXPECT_EQ(Panel().GetTooltipText()->GetOwnVisible(), *c.text != '\0');
        if (*c.text != '\0') {
            EXPECT_EQ(Panel().GetTooltipText()->GetText(), Util::String(c.text));
            // To the right of a pointer at x <= 700.
            UITEST_EXPECT_PIXELS(frame->GetPosition(), Math::float2(at.x() + 80.0f + 50.0f, at.y() - 16.0f + 20.0f));
        }
    }
    // Over no element of the panel: hidden.
    _input.Mouse(500.0f, 100.0f);
    Step(0.05);
    EXPECT_FALSE(frame->GetOwnVisible());
}

// The panel passes a hint on to a part only if the part is enabled, placed, and in an enabled
// container. The panel's own hint counts as handled only if the part accepts the one passed on.
TEST_F(PartsPanel, AHintPointsToAPartThatCanBeTakenNow) {
    Load("study");
    struct Case {
        const char* why;
        bool containerEnabled, itemEnabled, placed;
        bool busy;  // the part's own hint is still under way: it turns this one down
        bool asked, given;
    };
    const Case cases[] = {
        {"takeable", true, true, true, false, true, true},
        {"its container is shut", false, true, true, false, false, false},
        {"not enabled yet", true, false, true, false, false, false},
        {"not placed in the scene", true, true, false, false, false, false},
        {"its hint under way", true, true, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const Ptr<Game::Entity> drawer =
            Make("HotSpot", "drawer", {Attr::Attribute(Attr::W2DEnabled, c.containerEnabled)});
        // An identity transform stands for an item that has not been placed in the scene; a
        // translation makes it placed.
        const Ptr<Game::Entity> gem = Make(
            "Item", "gem_1",
            {Attr::Attribute(Attr::W2DEnabled, c.itemEnabled),
             Attr::Attribute(Attr::Transform, c.placed ? Math::matrix44::translation(300.0f, 200.0f, 0.0f)
                                                       : Math::matrix44::identity())});
        gem->AddGuid(Attr::Container);
        gem->SetGuid(Attr::Container, drawer->GetGuid(Attr::Guid));
        // The entity alone is not enough: this row ties its guid to the study and to the name
        // gem_1.
        ExecWorld({"INSERT INTO _Instance_Item (Guid, _Level, Name) VALUES (" + GuidSql(gem->GetGuid(Attr::Guid)) +
                   ", 'study', 'gem_1')"});
        Ptr<TestSupport::RecordingPort> heard(new TestSupport::RecordingPort({&GF::Hint::MessageId}));
        // Plays the part's side: it receives the hint and accepts it, unless the case says that it
        // is busy.
        heard->onMessage = [&c](const Ptr<Messaging::Message>& message) { message->SetHandled(!c.busy); };
        gem->GetDispatcher()->AttachPort(heard.Cast<Messaging::Port>());
        Ptr<GF::Hint> hint = GF::Hint::Create();
        Panel().HandleMessage(hint.Cast<Messaging::Message>());
        EXPECT_EQ(hint->Handled(), c.given);
        // Tells the two kinds of refusal apart: a part that cannot be taken is never asked, while
        // a busy one is asked once and declines.
        EXPECT_EQ(heard->received.size(), c.asked ? 1u : 0u);
        // Removes both entities so that the next case finds only its own gem_1 and drawer, not a
        // takeable pair left from an earlier one.
        _entities->RemoveEntity(gem);
        _entities->RemoveEntity(drawer);
    }
    // While the hidden-object list leads, the panel gives no hint at all.
    _games->Add("search", "study", 1, true);
    Ptr<GF::Hint> hint = GF::Hint::Create();
    Panel().HandleMessage(hint.Cast<Messaging::Message>());
    EXPECT_FALSE(hint->Handled());
}

} // namespace
