/*
 * Drives Text and TextInput against faked game services and checks the records, focus, events and
 * characters that come out. TextSeams plugs fixed answers into the global UI::Seams(), and
 * TextTest owns one per test, so strings, fonts, widths and keys follow known rules. An input test
 * attaches an element, presses on it to give it focus, sets the frame's keys and then calls
 * Update, which acts on the keys as they stand at that moment. Expected pixels follow from the
 * fake measure of 10 pixels a character.
 */
#include "ui/Text.h"
#include "ui/TextInput.h"

#include <gtest/gtest.h>

#include "UITestScope.h"
#include "foundation/messaging/Dispatcher.h"
#include "foundation/messaging/Port.h"
#include "foundation/util/Guid.h"
#include "ui/UIEvent.h"

#include <string>
#include <vector>

namespace {

using Math::float2;
using Math::float4;

// The game's managers as the UI sees them: texts by id, and a measure in
// which every UTF-8 character is 10 pixels wide and a line 20 high.
class TextSeams {
public:
    // The measure and keyboard functions capture this, so the object has to stay at its address
    // while they are installed; that is why copying is deleted below.
    TextSeams() {
        UI::Seams().getText = [](const Util::Guid& id) {
            return id == Util::Guid::FromStringStatic(kKnownId) ? Util::String("Hello") : Util::String("!TEXT ID NOT FOUND!");
        };
        UI::Seams().getFont = [](const Util::Guid& id) {
            // An unknown id gets an empty font name, and the text then falls back to "default".
            return id == Util::Guid::FromStringStatic(kKnownId) ? Util::String("Aniron16") : Util::String();
        };
        UI::Seams().measureText = [this](float x, float y, float, float, uint32_t, const Util::String& text,
                                         const Util::String&) {
            ++measures;
            int characters = 0;
            for (int i = 0; i < text.Length(); ++i) {
                // Counts the bytes that do not continue a UTF-8 character: for C3 A9 the masked
                // values are C0 and 80, so the pair counts once and measures 10 pixels.
                characters += (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 ? 1 : 0;
            }
            return float4(x, y, 10.0f * static_cast<float>(characters), 20.0f);
        };
        // Hands out the address of the member, so whatever Keys writes there is seen at the next
        // reading.
        UI::Seams().keyboard = [this] { return &keyboard; };
    }
    // The seams are global and outlive this object; left in place, they would let a later test
    // call into a destroyed TextSeams.
    ~TextSeams() {
        UI::Seams().getText = nullptr;
        UI::Seams().getFont = nullptr;
        UI::Seams().measureText = nullptr;
        UI::Seams().keyboard = nullptr;
    }
    TextSeams(const TextSeams&) = delete;
    TextSeams& operator=(const TextSeams&) = delete;

    static constexpr const char* kKnownId = "01234567-89ab-cdef-0123-456789abcdef";
    UI::KeyboardReading keyboard;
    // Calls made to the measure, which lets a test tell a kept extent from one measured again.
    int measures = 0;
};

// Keeps the event types in the order of arrival. The unchecked cast in HandleMessage relies on
// UIEvent::MessageId being the one id registered here.
class UIEventRecorder : public Messaging::Port {
public:
    void SetupAcceptedMessages() override { RegisterMessage(UIEvent::MessageId); }
    void HandleMessage(const Ptr<Messaging::Message>& message) override {
        types.push_back(static_cast<const UIEvent*>(message.Get())->GetType());
    }
    std::vector<uint32_t> types;
};

class TextTest : public UITest::WindowTest {
protected:
    // Presses take fractions of a 1024 by 768 window: (300, 200) becomes about (0.293, 0.260).
    static float2 Normalised(float x, float y) { return float2(x / 1024.0f, y / 768.0f); }
    // A frame's keyboard: typed bytes and released keys.
    void Keys(const char* typed, bool back = false, bool enter = false) {
        _seams.keyboard.chars = typed;
        _seams.keyboard.backReleased = back;
        _seams.keyboard.returnReleased = enter;
    }
    // Positions are centres, so this input covers x from 200 to 400 and y from 180 to 220, and the
    // press lands in its middle.
    Ptr<TextInput> FocusedInput(const char* text = "") {
        Ptr<TextInput> input = UITest::Attach<TextInput>(_root, float2(300.0f, 200.0f), float2(200.0f, 40.0f));
        input->GetText()->SetText(text);
        input->OnButton0Down(Normalised(300.0f, 200.0f));
        EXPECT_TRUE(input->IsFocused());
        return input;
    }

    TextSeams _seams;
};

TEST_F(TextTest, ALayoutTextShowsTheTextOfItsIdInItsFont) {
    struct Case {
        const char* node;
        const char* text;
        const char* font;
        uint32_t align;
        float angle;
    } const cases[] = {
        {"<Text id='t' guid='01234567-89ab-cdef-0123-456789abcdef' align='10' angle='15'/>", "Hello", "Aniron16", 10, 15},
        {"<Text id='t' guid='11111111-2222-3333-4444-555555555555' align=''/>", "!TEXT ID NOT FOUND!", "default", 0, 0},
        {"<Text id='t' guid='' align='2'/>", "!TEXT ID NOT FOUND!", "default", 2, 0},
    };
    // The rows cover a known id, an unknown one and an empty one; an absent angle and an empty
    // align both read as 0.
    for (const Case& c : cases) {
        Ptr<Text> text = Text::Create();
        text->ParseAttributes(UITest::ReaderOn(c.node));
        EXPECT_EQ(text->GetText(), c.text) << c.node;
        EXPECT_EQ(text->GetFontName(), c.font);
        EXPECT_EQ(text->GetAlign(), c.align);
        EXPECT_EQ(text->GetTextAngle(), c.angle);
        EXPECT_FALSE(text->IgnoresInput());  // a layout text takes input unless it says otherwise
    }
    // Without a texts manager the text stays empty in "default".
    UI::Seams().getText = nullptr;
    UI::Seams().getFont = nullptr;
    Ptr<Text> text = Text::Create();
    // A text made in code starts out ignoring input. Parsing a layout node is what switches that,
    // as the loop above checks.
    EXPECT_TRUE(text->IgnoresInput());
    text->ParseAttributes(UITest::ReaderOn("<Text id='t' guid='01234567-89ab-cdef-0123-456789abcdef' align='0'/>"));
    EXPECT_TRUE(text->GetText().IsEmpty());
    EXPECT_EQ(text->GetFontName(), "default");
}

TEST_F(TextTest, RendersAboveItsLayerOnceAndIsHitOnItsMeasuredText) {
    Ptr<Text> text = UITest::Attach<Text>(_root, float2(300.0f, 200.0f), float2(200.0f, 40.0f));
    text->SetText("abcdefghij");
    text->SetFontName("default");
    text->Render();
    ASSERT_EQ(_scope.renderer->GetKnown().Size(), 1);
    const UIElementRenderData record = _scope.renderer->GetKnown().ValueAtIndex(0);
    EXPECT_EQ(record.kind, 2);
    EXPECT_EQ(record.layer, text->ComputeLayer() + 20);
    EXPECT_EQ(record.points[0].x(), 200.0f);  // the box's top-left corner
    EXPECT_EQ(record.points[0].y(), 180.0f);
    EXPECT_EQ(record.points[1].x(), 200.0f);
    EXPECT_EQ(record.text, "abcdefghij");
    // Ten characters give 100 by 20 from the top-left corner, much less than the box of 200 by 40.
    EXPECT_EQ(text->GetExtent(), float4(200.0f, 180.0f, 100.0f, 20.0f));
    // Nothing changed: neither a record nor a measure.
    _scope.renderer->Flush();
    // The flush has emptied the pending updates, so the count below comes from this second Render
    // alone.
    text->Render();
    EXPECT_EQ(_scope.renderer->GetUpdates().Size(), 0);
    EXPECT_EQ(_seams.measures, 1);

    // Hit on the measured text, edges included, not on its box.
    EXPECT_TRUE(text->InsidePixels(float2(200.0f, 180.0f)));
    EXPECT_TRUE(text->InsidePixels(float2(300.0f, 200.0f)));
    EXPECT_FALSE(text->InsidePixels(float2(300.5f, 200.0f)));
    // Inside the box, which reaches x = 400, but past the text's right edge at 300.
    EXPECT_FALSE(text->InsidePixels(float2(390.0f, 190.0f)));
    text->SetVisible(false);
    // The point lies on the text, so being hidden is what makes it miss.
    EXPECT_FALSE(text->InsidePixels(float2(250.0f, 190.0f)));
}

TEST_F(TextTest, APressFocusesTheInputAndPostsAButtonUp) {
    Ptr<UIEventRecorder> port = new UIEventRecorder();
    port->SetupAcceptedMessages();
    Ptr<Messaging::Dispatcher> dispatcher = Messaging::Dispatcher::Create();
    dispatcher->AttachPort(port);
    _window->SetDispatcher(dispatcher);
    Ptr<TextInput> input = UITest::Attach<TextInput>(_root, float2(300.0f, 200.0f), float2(200.0f, 40.0f));
    // A press outside the box gives no focus but still posts its button-up, hence two events in
    // the list below.
    input->OnButton0Down(Normalised(700.0f, 700.0f));
    EXPECT_FALSE(input->IsFocused());
    input->OnButton0Down(Normalised(300.0f, 200.0f));
    EXPECT_TRUE(input->IsFocused());
    EXPECT_EQ(port->types, (std::vector<uint32_t>{UIEvent::kButtonUp, UIEvent::kButtonUp}));
    _window->SetDispatcher(nullptr);

    Keys("", false, true);  // Return gives the focus up
    input->Update();
    EXPECT_FALSE(input->IsFocused());
}

TEST_F(TextTest, TypedCharactersAreAddedWhileTheTextFits) {
    struct Case {
        const char* before;
        const char* typed;
        bool back;
        const char* after;
    } const cases[] = {
        {"", "a1", false, "a1"},               // one accepted character lets the frame's all in
        {"", "1", false, ""},                  // digits alone are not accepted
        {"ab", "c", true, "a"},                // Backspace wins over typing
        {"", "", true, ""},                    // Backspace on nothing
        {"caf", "\xE9", false, "caf\xC3\xA9"},  // Windows-1252 arrives as UTF-8
        {"caf\xC3\xA9", "", true, "caf"},        // and goes as one character
        {"aaaaaaaaaaaaaaaa", "a", false, "aaaaaaaaaaaaaaaaa"},   // 170 of 200 - 30: taken
        {"aaaaaaaaaaaaaaaaa", "a", false, "aaaaaaaaaaaaaaaaa"},  // 180: refused
    };
    for (const Case& c : cases) {
        Ptr<TextInput> input = FocusedInput(c.before);
        Keys(c.typed, c.back);
        input->Update();
        EXPECT_EQ(std::string(input->GetText()->GetText().AsCharPtr()), c.after) << c.before << " + " << c.typed;
        // The next case puts its input at the same place under the same root, so this one is
        // closed first.
        input->Close();
    }
    // Without a font manager nothing is measured: no width test.
    UI::Seams().measureText = nullptr;
    // These 25 characters would measure 250 pixels, far over the limit of 170, yet one more is
    // taken.
    Ptr<TextInput> input = FocusedInput("aaaaaaaaaaaaaaaaaaaaaaaaa");
    Keys("a");
    input->Update();
    EXPECT_EQ(input->GetText()->GetText().Length(), 26);
}

TEST_F(TextTest, TheCaretFollowsTheTextAndBlinksEachSecond) {
    Ptr<TextInput> input = FocusedInput("abc");
    Keys("");
    _scope.input.frameTime = 0.5;
    input->Update();
    const Ptr<Element> caret = input->GetCaret();
    ASSERT_TRUE(caret.IsValid());
    // The text ends at 200 + 3 * 10 = 230, and half the caret's width of 2 puts its centre at 231.
    UITEST_EXPECT_PIXELS(caret->GetSize(), float2(2.0f, 32.0f));
    // Behind the measured text, whose box starts at 200.
    UITEST_EXPECT_PIXELS(caret->GetPosition(), float2(231.0f, 200.0f));
    EXPECT_TRUE(caret->GetOwnVisible());
    // The second half-second completes one second and hides the caret; the two updates after it
    // complete another and show it again.
    input->Update();
    EXPECT_FALSE(caret->GetOwnVisible());
    input->Update();
    input->Update();
    EXPECT_TRUE(caret->GetOwnVisible());

    // The caret keeps its place relative to the input when it moves.
    input->SetPosition(float2(400.0f, 250.0f));
    // The input went from (300, 200) to (400, 250), so caret and text both shift by (100, 50).
    UITEST_EXPECT_PIXELS(caret->GetPosition(), float2(331.0f, 250.0f));
    UITEST_EXPECT_PIXELS(input->GetText()->GetPosition(), float2(400.0f, 250.0f));
}

TEST_F(TextTest, ALayoutCaretIsTakenAndAnInputAtTheOriginDoesNotMoveIt) {
    Ptr<TextInput> input = TextInput::Create();
    input->ParseAttributes(UITest::ReaderOn("<TextInput id='name' size='200,40'/>"));
    // Neither answer of the text seam, so this string comes from the input itself.
    EXPECT_EQ(input->GetText()->GetText(), "Hello !!!");
    _root->AttachChild(input.Cast<Element>());
    Ptr<Element> caret = UITest::Attach(input.Cast<Element>(), float2(5.0f, 0.0f), float2(3.0f, 20.0f));
    caret->SetName("caret");
    // The caret is looked up among the children here, by name, so the child must be attached and
    // named before this call.
    input->OnChildrenParsed();
    EXPECT_EQ(input->GetCaret(), caret);
    input->SetPosition(float2(100.0f, 100.0f));  // from (0, 0): the caret stays
    UITEST_EXPECT_PIXELS(caret->GetPosition(), float2(5.0f, 0.0f));
}

} // namespace
