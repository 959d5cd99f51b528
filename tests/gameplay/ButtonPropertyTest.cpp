/*
 * Tests a button property from its pictures and caption to its clicks and its timed Skip fill. The
 * fixture writes four model files, opens a 2D server with a stage and supplies the caption text; a
 * test then attaches an entity with chosen cells, sends it messages or steps the clock, and reads
 * back the property, the entity's attributes, the stage and the recorded sounds. Shown and Built
 * turn the four pictures into short letter strings, so one comparison covers them together. The
 * fixture's setup must be complete before a button is attached, since the button loads its
 * pictures and text from it.
 */
#include "gameplay/ButtonProperty.h"

#include "gameplay/InteractionWorld.h"
#include "io/AssignRegistry.h"
#include "managers/TextsManagerBase.h"
#include "script/SetHidden.h"
#include "script/SetVisible.h"
#include "support/ClassRegistration.h"
#include "support/NumberedGuids.h"
#include "w2d/W2DEntity.h"
#include "w2d/W2DSceneFixture.h"
#include "w2d/W2DServer.h"
#include "w2d/W2DStage.h"
#include "w2d/W2DText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

using Strings = std::vector<std::string>;
using TestSupport::NumberedGuid;
using TestSupport::NumberedGuidText;
using W2DGameFeature::ButtonProperty;

class CaptionTexts : public TextsManagerBase {
public:
    // Files the text under the guid made from the number. A button finds it when its NormalName
    // holds NumberedGuidText of the same number.
    void Set(int id, const char* text) { _texts.Add(NumberedGuid(id), text); }
};

// Buttons on the item rows (one button a row) with the mini-game "search" of the level, the
// world stage and four 200 x 50 pictures "btn/normal", "btn/over",
// "btn/clicked", "btn/disabled" (texture coordinates 0..1). Caption text 40
// is "Skip".
class ButtonPropertyTest : public GameplayTest::InteractionWorld {
protected:
    ButtonPropertyTest() : InteractionWorld("W2DGameFeature::ButtonProperty", "") {
        const std::filesystem::path folder = Path("models/btn");
        std::filesystem::create_directories(folder);
        // The four files share the same bytes, so the tests tell the pictures apart by which of
        // the property's slots holds them, not by their content.
        const std::string bytes =
            W2DTest::Bytes().Head().Rect(0, 0, 200, 50, 4, 1.0f).UVs(0.0f, 0.0f, 1.0f, 1.0f).Tag("<WMD").Get();
        for (const char* name : {"normal", "over", "clicked", "disabled"}) {
            std::ofstream(folder / (std::string(name) + ".wmdl"), std::ios::binary) << bytes;
        }
        // Points the wmdl assign at the models folder, so that a graphics name such as
        // "btn/normal" leads to models/btn/normal.wmdl. It has to be set before the first button
        // loads a picture.
        IO::AssignRegistry::Instance()->SetAssign(IO::Assign("wmdl", ("file:///" + Path("models")).c_str()));
        _server->Open();
        _stage = _server->CreateStage("worldstage");
        _texts->Set(40, "Skip");
    }
    ~ButtonPropertyTest() override {
        // The entities go first, while the stage and server their pictures belong to still exist;
        // the server closes last.
        _entityManager->RemoveAllEntities();
        // Runs from the last index down because each removal shortens the array; counting up would
        // skip entries.
        for (int i = _stage->GetEntities().Size() - 1; i >= 0; i--) {
            _stage->RemoveEntity(_stage->GetEntities()[i]);
        }
        _server->Close();
    }

    // A shown button with the pictures named (a null name: none); `setup` adds cells.
    template <class SETUP>
    Ptr<Game::Entity> Button(const char* row, bool enabled, const char* normal, const char* over, const char* clicked,
                             const char* disabled, SETUP setup) {
        // The setup callback runs after the standard cells are written, so it can override them as
        // well as add new ones.
        return Attach("Item", row, [&](Game::Entity& entity) {
            entity.SetBool(Attr::W2DEnabled, enabled);
            entity.SetString(Attr::W2DGraphics, normal == nullptr ? "" : normal);
            entity.SetString(Attr::W2DOverGraphics, over == nullptr ? "" : over);
            entity.SetString(Attr::W2DClickedGraphics, clicked == nullptr ? "" : clicked);
            entity.SetString(Attr::W2DDisabledGraphics, disabled == nullptr ? "" : disabled);
            entity.SetFloat4(Attr::W2DInputSize, Math::float4(200.0f, 50.0f, 0.0f, 0.0f));
            setup(entity);
        });
    }
    // Rows are named by the caller because a row holds one button; a test with several buttons
    // passes a different row for each.
    Ptr<Game::Entity> FullButton(const char* row = "key", bool enabled = true) {
        return Button(row, enabled, "btn/normal", "btn/over", "btn/clicked", "btn/disabled", [](Game::Entity&) {});
    }
    // A "Skip" button of all four pictures, locked, at the saved fill.
    Ptr<Game::Entity> SkipButton(int skipValue, const char* row = "key") {
        // W2DEnabled starts false here, so a later true comes from the fill reaching its end and
        // not from the stored cell.
        return Button(row, false, "btn/normal", "btn/over", "btn/clicked", "btn/disabled", [&](Game::Entity& entity) {
            entity.SetString(Attr::ButtonType, "Skip");
            entity.SetInt(Attr::SkipValue, skipValue);
        });
    }
    // The result is dereferenced unchecked, so the entity must carry a ButtonProperty, and the
    // reference is good only while the entity keeps that property.
    static ButtonProperty& Property(const Ptr<Game::Entity>& entity) {
        return *entity->FindProperty(ButtonProperty::RTTI).Cast<ButtonProperty>();
    }
    // Which pictures show, as "n o c d" letters (normal, over, clicked, disabled), "-" for hidden or none.
    static std::string Shown(const Ptr<Game::Entity>& entity) {
        const ButtonProperty& button = Property(entity);
        std::string shown;
        const char letters[] = "nocd";
        int i = 0;
        for (const Ptr<W2D::W2DEntity>& picture : {button.GetNormalEntity(), button.GetOverEntity(),
                                                    button.GetClickedEntity(), button.GetDisabledEntity()}) {
            shown += picture.IsValid() && picture->IsVisible() ? letters[i] : '-';
            i++;
        }
        return shown;
    }
    // Which pictures exist at all, in Shown's letters.
    static std::string Built(const Ptr<Game::Entity>& entity) {
        const ButtonProperty& button = Property(entity);
        std::string built;
        const char letters[] = "nocd";
        int i = 0;
        for (const Ptr<W2D::W2DEntity>& picture : {button.GetNormalEntity(), button.GetOverEntity(),
                                                    button.GetClickedEntity(), button.GetDisabledEntity()}) {
            built += picture.IsValid() ? letters[i] : '-';
            i++;
        }
        return built;
    }
    // The left texture coordinate of the disabled picture equals the filled share, 0 for empty and
    // 0.5 for half, because the models' coordinates run from 0 to 1. The button must have a
    // disabled picture.
    static float OverlayLeftU(const Ptr<Game::Entity>& entity) {
        return Property(entity).GetDisabledEntity()->GetUVs()[0].x();
    }
    // Steps in frames of 0.1 s, as the fill is advanced by frames. Adding 0.5 before the cast
    // rounds to the nearest count, so a product a hair under 52 for 5.2 s still gives 52 frames.
    void Seconds(double seconds) {
        for (int frames = static_cast<int>(seconds * 10.0 + 0.5); frames > 0; frames--) {
            Step(0.1);
        }
    }
    Ptr<CaptionTexts> _texts{new CaptionTexts()};
    Ptr<W2D::W2DServer> _server = W2D::W2DServer::Create();
    Ptr<W2D::W2DStage> _stage;
};

TEST_F(ButtonPropertyTest, IsRegistered) {
    TestSupport::ExpectRegistered({"W2DGameFeature::ButtonProperty", "BUTT", "Game::Property"});
}

TEST_F(ButtonPropertyTest, PicturesStandAtTheirDepthsAndFollowHoverAndVisibility) {
    const Ptr<Game::Entity> button = FullButton();
    const ButtonProperty& property = Property(button);
    // The pictures take x and y from the entity but use depths of their own: normal at 100000,
    // then clicked, disabled and over in steps of 10.
    EXPECT_EQ(property.GetNormalEntity()->GetTransform().row(3), Math::float4(100.0f, 200.0f, 100000.0f, 1.0f));
    EXPECT_EQ(property.GetClickedEntity()->GetTransform().row(3).z(), 100010.0f);
    EXPECT_EQ(property.GetDisabledEntity()->GetTransform().row(3).z(), 100020.0f);
    EXPECT_EQ(property.GetOverEntity()->GetTransform().row(3).z(), 100030.0f);
    EXPECT_EQ(Shown(button), "n---");
    Send(button, W2DInputFeature::MouseIn::Create());
    EXPECT_EQ(Shown(button), "no--");
    Send(button, W2DInputFeature::MouseOut::Create());
    EXPECT_EQ(Shown(button), "n---");

    // Hover is on when the button is hidden, so this also checks that hiding takes the over
    // picture down along with the normal one.
    Send(button, W2DInputFeature::MouseIn::Create());
    Send(button, Actions::SetHidden::Create());
    EXPECT_EQ(Shown(button), "----");
    EXPECT_FALSE(button->GetBool(Attr::W2DVisible));
    Send(button, W2DInputFeature::MouseIn::Create());  // hidden: no hover
    EXPECT_EQ(Shown(button), "----");

    // Enabling changes no picture until the next visibility change.
    Ptr<Actions::SetEnable> disable = Actions::SetEnable::Create();
    disable->SetState(false);
    Send(button, disable);
    EXPECT_FALSE(button->GetBool(Attr::W2DEnabled));
    EXPECT_EQ(Shown(button), "----");
    Ptr<W2DGraphicsFeature::SetVisibilityMsg> show = W2DGraphicsFeature::SetVisibilityMsg::Create();
    show->visible = true;
    Send(button, show);
    // The disabled picture is laid over the normal one and does not replace it, so both letters
    // appear.
    EXPECT_EQ(Shown(button), "n--d");
    Send(button, W2DInputFeature::MouseIn::Create());  // disabled: no hover
    EXPECT_EQ(Shown(button), "n--d");
}

TEST_F(ButtonPropertyTest, ClicksOfAnEnabledButtonReachTheGameWithTheirSound) {
    StartMiniGame();
    const Ptr<Game::Entity> button = FullButton();
    Send(button, ClickOn(button));
    EXPECT_EQ(_miniGame->received, Strings{"W2DInputFeature::Clicked"});
    EXPECT_EQ(_sounds->effects, Strings{"click_button"});
    EXPECT_EQ(Shown(button), "n---");  // a click shows no pressed picture

    // A second row, since "key" is taken. The counts checked below must stay at the 1 left by the
    // enabled button's click.
    const Ptr<Game::Entity> locked = FullButton("lamp", false);
    Send(locked, ClickOn(locked));
    EXPECT_EQ(_miniGame->received.size(), 1u);
    EXPECT_EQ(_sounds->effects.size(), 1u);
}

// Only the pictures named are built and put on the stage, and none comes
// later: hover, visibility, the fill, a click and a save work without them.
TEST_F(ButtonPropertyTest, MissingPicturesAreLeftOut) {
    // Each case names some of the four pictures, and the built string doubles as the expected
    // result and the source of the expected stage count.
    struct Case {
        const char* normal;
        const char* over;
        const char* clicked;
        const char* disabled;
        const char* built;  // as Shown writes it, for every picture made
    } const cases[] = {
        {nullptr, nullptr, nullptr, nullptr, "----"},
        {"btn/normal", nullptr, nullptr, nullptr, "n---"},
        {nullptr, "btn/over", nullptr, "btn/disabled", "-o-d"},
        {nullptr, nullptr, "btn/clicked", nullptr, "--c-"},
    };
    const char* const rows[] = {"key", "lamp", "book", "hidden"};
    for (int i = 0; i < 4; i++) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.built);
        // Taken before the button exists, so that the checks measure only what this case adds to
        // the stage and takes off again.
        const int staged = _stage->GetEntities().Size();
        const Ptr<Game::Entity> button = Button(rows[i], true, c.normal, c.over, c.clicked, c.disabled, [](Game::Entity& e) {
            // Being a Skip button makes the frame step below run the fill, including in the cases
            // with no disabled picture to draw it on.
            e.SetString(Attr::ButtonType, "Skip");
        });
        const std::string built = c.built;
        EXPECT_EQ(Built(button), built);
        // Counts the letters by subtracting the dashes from four: "-o-d" has two dashes, so two
        // entities are expected on the stage.
        EXPECT_EQ(_stage->GetEntities().Size() - staged, 4 - static_cast<int>(std::count(built.begin(), built.end(), '-')));
        Send(button, W2DInputFeature::MouseIn::Create());
        Send(button, W2DInputFeature::MouseOut::Create());
        Send(button, Actions::SetHidden::Create());
        Send(button, Actions::SetVisible::Create());
        Step(0.1);
        Send(button, ClickOn(button));
        EXPECT_EQ(Built(button), built);
        // A save takes the pictures off the stage, only those there were.
        button->OnSave();
        EXPECT_EQ(Built(button), "----");
        EXPECT_EQ(_stage->GetEntities().Size(), staged);
    }
}

TEST_F(ButtonPropertyTest, ASkipButtonFillsOverGameTimeThenUnlocks) {
    StartMiniGame();
    const Ptr<Game::Entity> skip = SkipButton(0);
    EXPECT_EQ(Property(skip).GetChargeDuration(), 180.0f);
    EXPECT_EQ(Shown(skip), "---d");
    // The clicked picture appears only with the first frame of the fill, beneath the disabled one
    // that is drawn as the overlay.
    Step(0.1);
    EXPECT_EQ(Shown(skip), "--cd");
    Seconds(90.0);
    // 90.1 s of 180 have passed, a share of 0.5006, well within the tolerance.
    EXPECT_NEAR(OverlayLeftU(skip), 0.5f, 0.01f);
    EXPECT_NEAR(Property(skip).GetPoints()[0].x(), 0.0f, 0.0f);  // the stored quad is the start
    // The overlay's left edge moves with the fill: half of the 200 wide picture puts it at x 100,
    // while the stored points checked above stay at 0.
    EXPECT_NEAR(Property(skip).GetDisabledEntity()->GetPoints()[0].x(), 100.0f, 2.0f);

    // Paused, the fill stands still; filling, clicks are dropped.
    _clock->Pause();
    // Ten counted seconds would add about 0.056 to the share, more than the 0.01 tolerance, so a
    // fill that ignored the pause would fail the check.
    Seconds(10.0);
    _clock->Continue();
    EXPECT_NEAR(OverlayLeftU(skip), 0.5f, 0.01f);
    Send(skip, ClickOn(skip));
    Send(skip, W2DInputFeature::MouseIn::Create());
    EXPECT_TRUE(_miniGame->received.empty());
    EXPECT_TRUE(_sounds->effects.empty());
    EXPECT_EQ(Shown(skip), "--cd");

    // Brings the total to 179.6 s, just short of the 180 needed; the 0.6 s after it reach 180.2
    // and end the fill.
    Seconds(89.5);
    EXPECT_TRUE(Property(skip).IsCharging());
    Seconds(0.6);
    EXPECT_FALSE(Property(skip).IsCharging());
    EXPECT_EQ(Shown(skip), "n---");
    EXPECT_EQ(skip->GetInt(Attr::SkipValue), 100);
    EXPECT_TRUE(skip->GetBool(Attr::W2DEnabled));
    // Once filled, the click arrives at the mini-game as SkipClicked and not as the Clicked
    // message an ordinary button sends.
    Send(skip, ClickOn(skip));
    EXPECT_EQ(_miniGame->received, Strings{"W2DGameFeature::SkipClicked"});
}

// A filled Skip button wins the level's running game; one still filling, or
// disabled by a script, leaves it running. The game here is a plain one,
// which has no skip of its own.
TEST_F(ButtonPropertyTest, AFilledSkipButtonWinsTheRunningGame) {
    struct Case {
        const char* row;
        int skipValue;
        bool disable;
        int expectedState;
    } const cases[] = {
        {"key", 0, false, MiniGame::Running},      // filling (W2DEnabled true as stored)
        {"lamp", 100, true, MiniGame::Running},    // filled, then disabled by a script
        {"book", 100, false, MiniGame::Completed}, // filled
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // Each case gets its own game on the level the fixture's mini-game uses. It is started
        // before the click and stopped at the end of the case, so no game is left running for the
        // next one.
        const Ptr<MiniGame> game = MiniGame::Create();
        game->SetName(c.row);
        game->SetLevel(_miniGame->GetLevel());
        _miniGames->AddMiniGame(game);
        game->Start();
        const Ptr<Game::Entity> skip =
            Button(c.row, true, "btn/normal", nullptr, nullptr, "btn/disabled", [&](Game::Entity& entity) {
                entity.SetString(Attr::ButtonType, "Skip");
                entity.SetInt(Attr::SkipValue, c.skipValue);
            });
        // Sent after the button is attached, because a stored value of 100 unlocks it on
        // activation and the script's disable has to come later to count.
        if (c.disable) {
            Ptr<Actions::SetEnable> disable = Actions::SetEnable::Create();
            disable->SetState(false);
            Send(skip, disable);
        }
        // The recorder is shared by the cases, so sounds from an earlier win must be cleared
        // before this click is judged.
        _sounds->effects.clear();
        Send(skip, ClickOn(skip));
        EXPECT_EQ(game->GetState(), c.expectedState);
        EXPECT_EQ(game->IsSaveAfterFinish(), c.expectedState == MiniGame::Completed);
        // The win sound follows the click's own.
        const Strings won{"minigame_win", "click_button"};
        EXPECT_EQ(_sounds->effects, c.expectedState == MiniGame::Completed ? won : Strings());
        game->Stop();
    }
}

TEST_F(ButtonPropertyTest, ASavedFillStartsPartwayAndTheSaveMeasuresTimeSinceActivation) {
    const Ptr<Game::Entity> skip = SkipButton(40);
    // A stored 40 uncovers 0.4 of the picture, which puts the overlay's left edge at 0.4 * 200 =
    // 80.
    EXPECT_NEAR(OverlayLeftU(skip), 0.4f, 1e-5f);
    EXPECT_NEAR(Property(skip).GetDisabledEntity()->GetPoints()[0].x(), 80.0f, 1e-3f);
    EXPECT_EQ(Shown(skip), "---d");
    Seconds(90.0);  // half a charge duration
    // The part still missing is spread over a whole charge duration, so half of it gives 0.4 + 0.6
    // * 0.5 = 0.7.
    EXPECT_NEAR(OverlayLeftU(skip), 0.7f, 0.01f);
    skip->OnSave();
    // The saved value adds the share of the duration spent since activation to the stored one: 40
    // + 50 = 90, which differs from the 70 percent drawn. The margin of 1 allows for rounding to
    // an integer.
    EXPECT_NEAR(skip->GetInt(Attr::SkipValue), 90, 1);
    EXPECT_FALSE(Property(skip).GetNormalEntity().IsValid());  // the save lets go of the pictures

    // A stored 100 or more unlocks at once; below 0 counts as empty.
    const Ptr<Game::Entity> full = SkipButton(130, "lamp");
    EXPECT_FALSE(Property(full).IsCharging());
    EXPECT_TRUE(Property(full).IsEnabled());
    EXPECT_TRUE(full->GetBool(Attr::W2DEnabled));
    EXPECT_EQ(Shown(full), "n---");
    const Ptr<Game::Entity> negative = SkipButton(-20, "book");
    EXPECT_EQ(Property(negative).GetSkipValue(), 0);
    EXPECT_EQ(OverlayLeftU(negative), 0.0f);
}

TEST_F(ButtonPropertyTest, CheatModeFillsInFiveSeconds) {
    // Must come before the button is made, since the duration is already expected to be 5 right
    // after it is attached.
    _interface->SetCheatMode(true);
    const Ptr<Game::Entity> skip = SkipButton(0);
    EXPECT_EQ(Property(skip).GetChargeDuration(), 5.0f);
    Seconds(5.2);
    EXPECT_FALSE(Property(skip).IsCharging());
}

TEST_F(ButtonPropertyTest, TheCaptionShowsWithTheButton) {
    const Ptr<Game::Entity> button = Button("key", true, "btn/normal", nullptr, nullptr, nullptr, [](Game::Entity& e) {
        e.SetString(Attr::NormalName, NumberedGuidText(40).c_str());
    });
    const Ptr<W2D::W2DText> caption = Property(button).GetCaptionText();
    ASSERT_TRUE(caption.IsValid());
    EXPECT_EQ(caption->text, Util::String("Skip"));
    // Deeper in number than the over picture's 100030, the highest of the four.
    EXPECT_EQ(caption->depth, 100060);
    EXPECT_EQ(caption->alignment, 10u);
    EXPECT_EQ(caption->fontName, Util::String("default"));
    // The caption's box has the width and height of the button's W2DInputSize.
    EXPECT_EQ(caption->size, Math::float4(200.0f, 50.0f, 0.0f, 1.0f));
    // Visibility of the caption is a matter of being on the stage or off it: hiding detaches the
    // same text object and showing attaches it again.
    EXPECT_TRUE(caption->IsAttached());
    Send(button, Actions::SetHidden::Create());
    EXPECT_FALSE(caption->IsAttached());
    Send(button, Actions::SetVisible::Create());
    EXPECT_TRUE(caption->IsAttached());

    // A text id the texts do not hold: no caption on the stage.
    const Ptr<Game::Entity> unknown = Button("lamp", true, "btn/normal", nullptr, nullptr, nullptr, [](Game::Entity& e) {
        e.SetString(Attr::NormalName, NumberedGuidText(41).c_str());
    });
    EXPECT_FALSE(Property(unknown).GetCaptionText().IsValid());
    Send(unknown, Actions::SetVisible::Create());
    // Counts the whole stage, with the first button still on it, so a caption made for the unknown
    // text would raise the number to 4.
    EXPECT_EQ(_stage->GetEntities().Size(), 3);  // two normal pictures and one caption
}

} // namespace
