/*
 * Checks the property that draws a counter as two texts on the world stage, a label and
 * "value/maximum". The fixture prepares a game database, fonts, label texts and a stage, and each
 * view is an entity on its own row of one shared value table. Activation builds the texts when the
 * counter is found and not full; rendering then attaches them, follows the value and removes them
 * once the maximum is reached. Counters and fonts must be loaded before a view is made, and views
 * must be deactivated before the 2D server closes.
 */
#include "w2d/CounterViewProperty.h"

#include "db/ValueTable.h"
#include "game/Entity.h"
#include "game/GameAttributes.h"
#include "game/GameDbFixture.h"
#include "io/AssignRegistry.h"
#include "managers/ConfigManager.h"
#include "managers/CounterManager.h"
#include "managers/FontManager.h"
#include "managers/TextsManagerBase.h"
#include "script/Counter.h"
#include "support/ClassRegistration.h"
#include "support/NumberedGuids.h"
#include "w2d/W2DGraphicsMessages.h"
#include "w2d/W2DServer.h"
#include "w2d/W2DStage.h"
#include "w2d/W2DText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using TestSupport::NumberedGuid;
using TestSupport::NumberedGuidSql;
using TestSupport::NumberedGuidText;
using W2DGameFeature::CounterViewProperty;

// Fills the base class's text table directly, so no texts have to be loaded from a database.
class LabelTexts : public TextsManagerBase {
public:
    // The key is the numbered guid, so a view finds the text when its label is NumberedGuidText of
    // the same number.
    void Set(int id, const char* text) { _texts.Add(NumberedGuid(id), text); }
};

// Counters 1 (3 of 20), 2 (20 of 20) and 3 (0 of 0) in the game database,
// the world stage, a label text 50 "Coins:" and fonts of fixed-width glyphs:
// "Aniron16" 10 pixels a glyph, "Small" 5, both 20 high.
class CounterViewPropertyTest : public GameTest::GameDbFixture {
protected:
    CounterViewPropertyTest() {
        MakeDb("game.db4", {"CREATE TABLE _Instance_Counters (Guid BLOB PRIMARY KEY, Name TEXT, Value INTEGER, "
                            "Maximum INTEGER)",
                            "INSERT INTO _Instance_Counters VALUES (" + NumberedGuidSql(1) + ", 'a', 3, 20)",
                            "INSERT INTO _Instance_Counters VALUES (" + NumberedGuidSql(2) + ", 'full', 20, 20)",
                            "INSERT INTO _Instance_Counters VALUES (" + NumberedGuidSql(3) + ", 'none', 0, 0)"});
        // The counters are read from the open database, so this has to come before OnLoad.
        OpenGameDb("game.db4");
        _counters->OnLoad();
        WriteFont("Aniron16", 10);
        WriteFont("Small", 5);
        // Points "fnt" at the directory the two fonts were just written to, before the font
        // manager is activated.
        IO::AssignRegistry::Instance()->SetAssign(IO::Assign("fnt", ("file:///" + Path("fnt")).c_str()));
        _fonts->OnActivate();
        _texts->Set(50, "Coins:");
        _w2d->Open();
        _stage = _w2d->CreateStage("worldstage");
        _table->BeginAddColumns();
        // These are the columns View fills for each row; an attribute added there needs its column
        // here as well.
        for (const Attr::AttributeDefinition* column : {&Attr::Guid, &Attr::Counter, &Attr::CounterText, &Attr::Font,
                                                         &Attr::W2DVisible, &Attr::Transform}) {
            _table->AddColumn(*column, false);
        }
        _table->EndAddColumns();
    }
    ~CounterViewPropertyTest() override {
        // Deactivating takes the texts off the stage, so it has to happen while the server and the
        // fonts are still up.
        for (const Ptr<Game::Entity>& entity : _made) {
            entity->OnDeactivate();
        }
        _w2d->Close();
        _fonts->OnDeactivate();
    }

    void WriteFont(const std::string& name, int width) {
        std::filesystem::create_directories(Path("fnt"));
        std::ofstream font(Path("fnt/" + name + ".fnt"));
        font << "Bitmap=" << name << ".dds\nwidth=256\nheight=32\n";
        // Some letters occur twice, in "Coinsuter" and again in the alphabet, both times with the
        // same width.
        const std::string glyphs = " 0123456789/:CoinsuterabcdefghijklmnopqrstuvwxyzA";
        for (size_t i = 0; i < glyphs.size(); i++) {
            // Glyphs lie side by side from x = 0. The "3" is at index 4, so "Aniron16" gets
            // Char="3";40,0,10,20,0,0 and "Small" gets x = 20 and width 5.
            font << "Char=\"" << glyphs[i] << "\";" << i * width << ",0," << width << ",20,0,0\n";
        }
    }
    // An active counter view of the counter, at (500, 300).
    Ptr<Game::Entity> View(int counter, const char* label = "", const char* font = "", bool visible = true) {
        const int row = _table->AddRow();
        // Starting at 100 keeps the entities' guids apart from those of the counters and the
        // texts: row 2 gets number 102.
        _table->SetGuid(Attr::Guid, row, NumberedGuid(100 + row));
        _table->SetGuid(Attr::Counter, row, NumberedGuid(counter));
        // This is the id of a text in written form, not the words to show.
        _table->SetString(Attr::CounterText, row, label);
        _table->SetString(Attr::Font, row, font);
        _table->SetBool(Attr::W2DVisible, row, visible);
        _table->SetMatrix44(Attr::Transform, row, Math::matrix44::translation(500.0f, 300.0f, 0.0f));
        Ptr<Game::Entity> entity = Game::Entity::Create();
        entity->SetCategory("CounterView");
        entity->SetValueTable(_table);
        entity->SetRow(row);
        entity->AttachProperty(Ptr<Game::Property>(CounterViewProperty::Create()));
        // Comes last because the property takes its counter, label and font from the entity's row,
        // which must be complete by then.
        entity->OnActivate();
        _made.push_back(entity);
        return entity;
    }
    // The reference is good only as long as something holds the property; a test that looks at it
    // after deactivation takes its own Ptr.
    static CounterViewProperty& Property(const Ptr<Game::Entity>& entity) {
        return *entity->FindProperty(CounterViewProperty::RTTI).Cast<CounterViewProperty>();
    }
    // Goes through the entity's dispatcher, so the property receives it as a message rather than
    // as a direct call.
    static void SetVisible(const Ptr<Game::Entity>& entity, bool visible) {
        Ptr<W2DGraphicsFeature::SetVisibilityMsg> message = W2DGraphicsFeature::SetVisibilityMsg::Create();
        message->visible = visible;
        entity->GetDispatcher()->HandleMessage(message.Cast<Messaging::Message>());
    }

    Ptr<CounterManager> _counters = CounterManager::Create();
    Ptr<FontManager> _fonts = FontManager::Create();
    Ptr<LabelTexts> _texts{new LabelTexts()};
    Ptr<W2D::W2DServer> _w2d = W2D::W2DServer::Create();
    Ptr<W2D::W2DStage> _stage;
    Ptr<Db::ValueTable> _table = Db::ValueTable::Create();
    std::vector<Ptr<Game::Entity>> _made;
};

TEST_F(CounterViewPropertyTest, IsRegistered) {
    TestSupport::ExpectRegistered({"W2DGameFeature::CounterViewProperty", "CVPR", "Game::Property"});
}

TEST_F(CounterViewPropertyTest, ShowsLabelAndValueAsOneCentredLineFromTheFirstRender) {
    const Ptr<Game::Entity> view = View(1, NumberedGuidText(50).c_str());
    const CounterViewProperty& property = Property(view);
    const Ptr<W2D::W2DText> label = property.GetLabelText();
    const Ptr<W2D::W2DText> value = property.GetValueText();
    ASSERT_TRUE(label.IsValid() && value.IsValid());
    EXPECT_FALSE(label->IsAttached());  // built, shown only by the render callback
    view->OnRender();
    EXPECT_TRUE(label->IsAttached() && value->IsAttached());
    // The two spaces after "Coins:" are added to the stored text and separate the label from the
    // value.
    EXPECT_EQ(label->text, Util::String("Coins:  "));
    EXPECT_EQ(value->text, Util::String("3/20"));

    // One line "Coins:   20/20" centred on (500, 300), the value where the label ends.
    const Math::float4 labelExtent = _fonts->GetTextExtent(0.0f, 0.0f, 1024.0f, 0.0f, 0, "Coins:  ", "Aniron16");
    // The line is measured with the maximum in place of the value, "20/20" and not "3/20", which
    // keeps the layout fixed while the value grows. At a plain 10 pixels a glyph its 14 characters
    // take 140 and the label's 8 take 80, so the label starts at 430 and the value at 510.
    const Math::float4 lineExtent =
        _fonts->GetTextExtent(0.0f, 0.0f, 1024.0f, 0.0f, 0, "Coins:   20/20", "Aniron16");
    // If the fonts had not loaded, zero extents could let the position checks pass without proving
    // anything.
    ASSERT_GT(labelExtent.z(), 0.0f);
    ASSERT_GT(lineExtent.z(), labelExtent.z());
    const float left = 500.0f - lineExtent.z() / 2.0f;
    const float top = 300.0f - lineExtent.w() / 4.0f;
    EXPECT_EQ(label->position, Math::float4(left, top, CounterViewProperty::kTextZ, 1.0f));
    EXPECT_EQ(value->position, Math::float4(left + labelExtent.z(), top, CounterViewProperty::kTextZ, 1.0f));
    EXPECT_EQ(label->depth, CounterViewProperty::kTextDepth);
    EXPECT_EQ(value->fontName, Util::String("Aniron16"));
    EXPECT_EQ(label->colour, Math::float4(0.0f, 0.0f, 0.0f, 1.0f));  // no configuration: black

    // More digits run to the right; the label stays.
    _counters->SetCounterValue(NumberedGuid(1), 13);
    // The value text is brought up to date by rendering, so the new value is checked only after
    // this call.
    view->OnRender();
    EXPECT_EQ(value->text, Util::String("13/20"));
    EXPECT_EQ(label->position.x(), left);
}

TEST_F(CounterViewPropertyTest, BothTextsTakeTheConfiguredColourInBytes) {
    Ptr<ConfigManager> config = ConfigManager::Create();
    // Set before the view is made, because the texts take their colour on activation; this test
    // never renders.
    config->SetFloat4("texts", "defaultColour", Math::float4(255.0f, 51.0f, 0.0f, 255.0f), false);
    const Ptr<Game::Entity> view = View(1, NumberedGuidText(50).c_str());
    // The configured bytes are divided by 255, so 51 becomes 0.2. The division is why the
    // comparison allows a small tolerance.
    const Math::float4 expected(1.0f, 0.2f, 0.0f, 1.0f);
    for (const Ptr<W2D::W2DText>& text : {Property(view).GetLabelText(), Property(view).GetValueText()}) {
        ASSERT_TRUE(text.IsValid());
        EXPECT_NEAR(text->colour.x(), expected.x(), 1e-6f);
        EXPECT_NEAR(text->colour.y(), expected.y(), 1e-6f);
        EXPECT_NEAR(text->colour.z(), expected.z(), 1e-6f);
        EXPECT_NEAR(text->colour.w(), expected.w(), 1e-6f);
    }
}

// The texts can be read without a render, as activation builds them. Id 51 was never stored, so
// the text manager's not-found message appears, followed by the same two spaces a found text gets.
TEST_F(CounterViewPropertyTest, LabelAndFontChoices) {
    struct Case {
        std::string counterText;
        const char* font;
        const char* label;
        const char* fontName;
    } const cases[] = {
        {"", "", "Counter:   ", "Aniron16"},                       // defaults
        {"not a guid", "Small", "Counter:   ", "Small"},           // unreadable id keeps the default
        {NumberedGuidText(51), "", "!TEXT ID NOT FOUND!  ", "Aniron16"},
    };
    for (const Case& c : cases) {
        const Ptr<Game::Entity> view = View(1, c.counterText.c_str(), c.font);
        EXPECT_EQ(Property(view).GetLabelText()->text, Util::String(c.label)) << c.counterText;
        EXPECT_EQ(Property(view).GetValueText()->fontName, Util::String(c.fontName)) << c.font;
    }
}

TEST_F(CounterViewPropertyTest, AFullCounterIsNeverShownAndAReachedMaximumRemovesTheTextsForGood) {
    // Both are at their maximum from the start, 0 of 0 included, so no text is built and nothing
    // reaches the stage.
    for (int counter : {2, 3}) {  // 20 of 20, 0 of 0
        const Ptr<Game::Entity> view = View(counter);
        view->OnRender();
        EXPECT_FALSE(Property(view).GetLabelText().IsValid()) << counter;
        EXPECT_TRUE(_stage->GetEntities().IsEmpty()) << counter;
    }
    const Ptr<Game::Entity> view = View(1);
    view->OnRender();
    // The two entries are the label and the value.
    EXPECT_EQ(_stage->GetEntities().Size(), 2);
    _counters->SetCounterValue(NumberedGuid(1), 20);
    view->OnRender();
    EXPECT_TRUE(_stage->GetEntities().IsEmpty());
    // Back at 5 of 20 the counter is below its maximum again, yet the texts do not return: for
    // this view the removal is final.
    _counters->SetCounterValue(NumberedGuid(1), 5);
    view->OnRender();
    EXPECT_TRUE(_stage->GetEntities().IsEmpty());
}

TEST_F(CounterViewPropertyTest, HidingAndShowingKeepsTheTextsAndTheirLayout) {
    const Ptr<Game::Entity> view = View(1);
    view->OnRender();
    const Ptr<W2D::W2DText> label = Property(view).GetLabelText();
    const Math::float4 position = label->position;
    // The message takes the texts off the stage at once and writes the entity's attribute, without
    // waiting for a render.
    SetVisible(view, false);
    EXPECT_FALSE(label->IsAttached());
    EXPECT_FALSE(view->GetBool(Attr::W2DVisible));
    // Rendering must respect the hidden state, even though the counter is still short of its
    // maximum.
    view->OnRender();
    EXPECT_FALSE(label->IsAttached());
    SetVisible(view, true);
    // Showing needs a render to attach the texts. It is the same text object as before, at the
    // same place, not a rebuilt one.
    view->OnRender();
    EXPECT_TRUE(label->IsAttached());
    EXPECT_EQ(Property(view).GetLabelText(), label);
    EXPECT_EQ(label->position, position);
}

TEST_F(CounterViewPropertyTest, AnUnknownCounterStaysSilentAndIsLookedUpAgainEachFrame) {
    // No counter 7 is in the database yet, so activation finds nothing to build texts for.
    const Ptr<Game::Entity> view = View(7);
    view->OnRender();
    EXPECT_FALSE(Property(view).GetCounter().IsValid());
    EXPECT_TRUE(_stage->GetEntities().IsEmpty());
    // The counter arrives with a later load.
    _server->CloseGameDatabase();
    // Adds a row to the table the constructor created in the same file; counters 1 to 3 are still
    // there.
    MakeDb("game.db4", {"INSERT INTO _Instance_Counters VALUES (" + NumberedGuidSql(7) + ", 'late', 1, 2)"});
    OpenGameDb("game.db4");
    // The manager already holds the counters of the first load, so it is reset before reading the
    // table again.
    _counters->OnReset();
    _counters->OnLoad();
    // This render repeats the lookup, finds the counter and builds the texts that activation could
    // not.
    view->OnRender();
    ASSERT_TRUE(Property(view).GetCounter().IsValid());
    EXPECT_EQ(Property(view).GetValueText()->text, Util::String("1/2"));
}

TEST_F(CounterViewPropertyTest, DeactivationTakesTheTextsOffTheStage) {
    const Ptr<Game::Entity> view = View(1);
    // A reference of its own keeps the property alive for the checks after the entity's
    // deactivation.
    const Ptr<CounterViewProperty> property(&Property(view));
    view->OnRender();
    view->OnDeactivate();
    // Keeps the fixture's destructor from deactivating the entity a second time.
    _made.clear();
    EXPECT_TRUE(_stage->GetEntities().IsEmpty());
    EXPECT_FALSE(property->GetLabelText().IsValid());
    EXPECT_FALSE(property->GetCounter().IsValid());
}

} // namespace
