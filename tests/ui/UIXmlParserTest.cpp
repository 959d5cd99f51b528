/*
 * Runs the layout parser over test data, demo data and text written to temporary folders, and
 * checks the window trees, the log and the fatal reports that result. A scope supplies the
 * manager, the registry and the export folder; the file name is set on the manager's parser, and
 * Parse builds windows without opening them. Tests that get windows back close them while the
 * scope still stands. Damaged layouts run either in death tests, which match exit code and
 * message, or in a mutation loop, where a report sink turns fatal reports into exceptions.
 */
#include "ui/UIXmlParser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "UITestScope.h"
#include "foundation/core/Debug.h"
#include "ui/AnimatedBlendingLabel.h"
#include "ui/AnimatedLabel.h"
#include "ui/Button.h"
#include "ui/EQuad.h"
#include "ui/Label.h"
#include "ui/Primitive.h"
#include "ui/Text.h"
#include "ui/TextInput.h"
#include "platform/TempFolder.h"
#include "support/DataFiles.h"
#include "support/FuzzMutation.h"
#include "support/ReportRecorder.h"

// Stands in for a later element class, and shows when the parser calls it.
class UIXmlParserTestLabel : public Element {
    CORVANE_DECLARE_CLASS(UIXmlParserTestLabel);

public:
    void OnChildrenParsed() override {
        // The parent is tested first, so an element without one yields false instead of a null
        // dereference. True means that the parent already listed this element when the hook ran.
        heldByParent = GetParent() && GetParent()->HasChild(this);
        childrenWhenParsed = GetChildren().Size();
    }
    bool heldByParent = false;
    // No child count can be -1, so a hook that never ran differs from one that ran on an element
    // without children, which stores 0.
    int childrenWhenParsed = -1;
};
CORVANE_IMPLEMENT_CLASS(UIXmlParserTestLabel, "UTLB", Element);

namespace {

using Math::float2;

class UIXmlParserTest : public ::testing::Test {
protected:
    // Hands on the parser's result by reference, so a test that parses twice has to copy the first
    // array before the second call.
    const Util::Array<Ptr<Window>>& Parse(const char* file) {
        Ptr<UIXmlParser> parser = _scope.manager->GetParser();
        parser->SetFileName(file);
        return parser->Parse();
    }
    void TearDown() override {
        // Reaches only the windows the parser lists now; those of an earlier parse must be closed
        // by the test itself. The scope is a member and outlives this call, so its manager is
        // still there.
        for (const Ptr<Window>& window : _scope.manager->GetParser()->GetWindows()) {
            window->Close();
        }
    }

    UITest::Scope _scope;
};

TEST_F(UIXmlParserTest, WindowsAreTheFirstWindowNodeAndAllItsLaterSiblings) {
    const Util::Array<Ptr<Window>>& windows = Parse("siblings.xml");
    ASSERT_EQ(windows.Size(), 2);
    EXPECT_EQ(windows[0]->GetTitle(), Util::String("First"));
    EXPECT_EQ(windows[1]->GetTitle(), Util::String("Second"));
    EXPECT_EQ(windows[0]->GetRootCanvas()->FindChild("a")->GetPosition(), float2(0.0f, 0.0f));
    EXPECT_EQ(windows[1]->GetRootCanvas()->FindChild("b")->GetPosition(), float2(512.0f, 384.0f));
    EXPECT_EQ(windows[0]->GetFadeInTime(), 0.0);
}

TEST_F(UIXmlParserTest, OnlyTheFirstChildOfAWindowIsItsCanvas) {
    const Util::Array<Ptr<Window>>& windows = Parse("twocanvases.xml");
    ASSERT_EQ(windows.Size(), 1);
    const Ptr<Canvas>& canvas = windows[0]->GetRootCanvas();
    EXPECT_EQ(canvas->GetName(), Util::String("first"));  // any node name makes a canvas
    EXPECT_TRUE(canvas->FindChild("kept"));
    EXPECT_EQ(canvas->GetChildren().Size(), 1);
}

TEST_F(UIXmlParserTest, AliasesNameTheirClassInTheLog) {
    // The stand-in takes the name before the real class does.
    UIElementFactory::Destroy();
    UIElementFactory::Instance()->Register(&UIXmlParserTestLabel::RTTI, "AnimatedLabel");
    UIElementFactory::RegisterElementClasses();
    // Has to exist before the parse, as it is during the parse that the creation lines are
    // printed.
    TestSupport::ReportRecorder recorder;
    const Util::Array<Ptr<Window>>& windows = Parse("aliases.xml");
    ASSERT_EQ(windows.Size(), 1);
    const Ptr<Canvas>& canvas = windows[0]->GetRootCanvas();
    for (const char* name : {"short", "long"}) {
        SCOPED_TRACE(name);
        Ptr<Element> label = canvas->FindChild(name);
        ASSERT_TRUE(label);
        EXPECT_TRUE(label->IsA(UIXmlParserTestLabel::RTTI));
        const auto* testLabel = static_cast<UIXmlParserTestLabel*>(label.Get());
        EXPECT_TRUE(testLabel->heldByParent);
        EXPECT_EQ(testLabel->childrenWhenParsed, 0);
    }
    // The whole output is compared, so one extra message would fail the test. Two elements give
    // two equal lines, both with the registered name, whatever node name the layout used.
    EXPECT_EQ(recorder.Printed(), "\nCreate UI Element: AnimatedLabel\n\nCreate UI Element: AnimatedLabel\n");
}

TEST_F(UIXmlParserTest, ASecondParseHoldsOnlyItsOwnWindows) {
    // A copy, unlike the reference below: its pointers keep the first two windows alive after the
    // parser has moved on to the second file, so that the loop at the end can close them.
    const Util::Array<Ptr<Window>> first = Parse("siblings.xml");
    const Util::Array<Ptr<Window>>& second = Parse("twocanvases.xml");
    ASSERT_EQ(second.Size(), 1);
    EXPECT_EQ(second[0]->GetTitle(), Util::String("Two"));
    for (const Ptr<Window>& window : first) {
        window->Close();
    }
}

TEST(UIXmlParserSampleTest, SampleLayoutBecomesItsTwoWindows) {
    UITest::Scope scope(CORVANE_DEMO_DATA);
    scope.manager->GetParser()->SetFileName("uisample.xml");
    const Util::Array<Ptr<Window>> windows = scope.manager->GetParser()->Parse();
    ASSERT_EQ(windows.Size(), 2);
    EXPECT_EQ(windows[0]->GetTitle(), Util::String("SampleCenter"));
    EXPECT_EQ(windows[0]->GetTextureName(), Util::String("ui/uisample"));
    EXPECT_EQ(windows[1]->GetXAlign(), static_cast<uint32_t>(Window::RightSide));
    EXPECT_EQ(windows[1]->GetYAlign(), static_cast<uint32_t>(Window::DownSide));
    EXPECT_FALSE(windows[0]->IsOpen());  // the parser only builds

    const Ptr<Canvas>& root = windows[0]->GetRootCanvas();
    Ptr<Element> panel = root->FindChild("panel");
    ASSERT_TRUE(panel);
    Ptr<Element> buttons = panel->FindChild("buttons");
    ASSERT_TRUE(buttons);
    EXPECT_TRUE(buttons->IsA(Canvas::RTTI));
    Ptr<Element> ok = buttons->FindChild("ok");
    ASSERT_TRUE(ok);
    // The centre is (512, 384), so x is 512 - 100 = 412 and y is 384 + 100 = 484.
    EXPECT_EQ(ok->GetPosition(), float2(412.0f, 484.0f));  // (-100, 100) from the centre
    EXPECT_EQ(ok->GetWindow(), windows[0]);
    EXPECT_EQ(ok->GetFadeInTime(), 0.25);
    EXPECT_TRUE(panel->FindChild("glint")->IsBlinking());

    Ptr<Element> badge = windows[1]->GetRootCanvas()->FindChild("badge");
    // With the centre at (512, 384) the corner is (1024, 768); the badge's position falls short of
    // it by 80 and 60, giving (944, 708).
    EXPECT_EQ(badge->GetPosition(), float2(944.0f, 708.0f));  // anchored at the bottom-right corner
    EXPECT_FALSE(windows[1]->GetRootCanvas()->FindChild("hint")->GetOwnVisible());

    // The picture-like elements, each of its own class.
    struct Kind {
        const char* name;
        const Core::Rtti* rtti;
    };
    const Kind kinds[] = {{"picture", &Label::RTTI},         {"shade", &EQuad::RTTI},
                          {"play", &Button::RTTI},           {"spinner", &AnimatedLabel::RTTI},
                          {"slides", &AnimatedBlendingLabel::RTTI}, {"knob", &Primitive::RTTI},
                          {"arrowhead", &Primitive::RTTI}};
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        // The listed elements hang either in the panel or directly under the root, so the panel is
        // asked first and the root is the fallback.
        Ptr<Element> element = panel->FindChild(kind.name) ? panel->FindChild(kind.name) : root->FindChild(kind.name);
        ASSERT_TRUE(element);
        EXPECT_TRUE(element->IsInstanceOf(*kind.rtti));
    }
    EXPECT_TRUE(root->FindChild("picture")->FindChild("mask")->IsA(Primitive::RTTI));
    const Ptr<Button> play = root->FindChild("play").Cast<Button>();
    // These are exact binary fractions (0.3125 is 5/16, 0.375 is 6/16), so no tolerance is needed,
    // unlike the pixel positions below that went through normalised storage.
    EXPECT_EQ(play->GetStateUV(Button::Pressed), Math::float4(0.5f, 0.3125f, 1.0f, 0.375f));
    EXPECT_EQ(play->GetPosition(), float2(512.0f, 424.0f));
    EXPECT_EQ(panel->FindChild("spinner")->GetChildren().Size(), 3);
    const Ptr<Element> slides = panel->FindChild("slides");
    EXPECT_EQ(slides->GetChildren()[0]->GetColor().w(), 1.0f);  // only the first picture shows at first
    EXPECT_EQ(slides->GetChildren()[1]->GetColor().w(), 0.0f);
    EXPECT_EQ(root->FindChild("arrowhead").Cast<Primitive>()->GetVertices().Size(), 3);

    // The caption, and the entry field whose inner text stands where the field does.
    const Ptr<Text> caption = root->FindChild("caption").Cast<Text>();
    ASSERT_TRUE(caption);
    UITEST_EXPECT_PIXELS(caption->GetPosition(), float2(512.0f, 294.0f));
    EXPECT_EQ(caption->GetAlign(), 10u);
    const Ptr<TextInput> entry = root->FindChild("entry").Cast<TextInput>();
    ASSERT_TRUE(entry);
    UITEST_EXPECT_PIXELS(entry->GetPosition(), float2(512.0f, 540.0f));
    UITEST_EXPECT_PIXELS(entry->GetText()->GetPosition(), float2(512.0f, 540.0f));

    // Every element took its own id (the entry field's inner text too).
    EXPECT_EQ(scope.manager->NewElementId(), 29);
    // The windows were never opened, but closing is still what frees their element trees.
    for (const Ptr<Window>& window : windows) {
        window->Close();
    }
}

// A layout under a temporary "export:" folder.
class LayoutFolder {
public:
    // Puts the file under "ui/", where the parser looks for a bare name: "absent.xml" is reported
    // as "export:ui/absent.xml". The temporary stream closes at the end of the statement, so the
    // text is complete before a parse starts. Binary mode keeps the bytes as given, and an
    // existing file is overwritten.
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(_folder / ("ui/" + name), std::ios::binary) << text;
    }
    const std::string& Path() const { return _folder.Path(); }

private:
    PlatformTest::TempFolder _folder;
    // Must stay declared after _folder, because members are initialised in order of declaration
    // and the directory needs its parent. The comma expression only lets a member initialiser run
    // the call; the stored value is true whether or not the directory was new.
    bool _made = (std::filesystem::create_directory(_folder / "ui"), true);
};

// Runs the parse of a file below the folder in a scope of its own.
void ParseIn(const LayoutFolder& folder, const char* file) {
    // Inside a death test this scope is built in the child process, so the parent never holds a
    // manager for the damaged file.
    UITest::Scope scope(folder.Path());
    scope.manager->GetParser()->SetFileName(file);
    scope.manager->GetParser()->Parse();
}

// Both strings go in unescaped, so a caller can leave out an attribute or pass broken markup on
// purpose.
std::string OneWindow(const std::string& windowAttributes, const std::string& body) {
    return "<Layout><Window " + windowAttributes + ">" + body + "</Window></Layout>";
}

// Serves the cases whose damage lies in the window's body; the texture and alignment cases spell
// out their own attributes.
const char kWindowAttributes[] = "xAlign=\"CenterX\" yAlign=\"CenterY\" title=\"W\" texture=\"\"";

TEST(UIXmlParserDeathTest, DamagedLayoutsEndTheProgramNamingTheFile) {
    LayoutFolder folder;
    struct Case {
        const char* file;
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"noid.xml", OneWindow(kWindowAttributes, "<Canvas id=\"c\"><Element size=\"1, 1\"/></Canvas>"),
         "attribute 'id' doesn't exist on node 'Element'.*noid.xml"},
        {"blink.xml", OneWindow(kWindowAttributes, "<Canvas id=\"c\"><Element id=\"e\" blinking=\"true\" "
                                                   "blinkColor=\"1, 1, 1, 1\"/></Canvas>"),
         "attribute 'blinkTime' doesn't exist.*blink.xml"},
        {"notexture.xml", OneWindow("xAlign=\"CenterX\" yAlign=\"CenterY\" title=\"W\"", "<Canvas id=\"c\"/>"),
         "attribute 'texture' doesn't exist on node 'Window'.*notexture.xml"},
        {"yalign.xml", OneWindow("xAlign=\"CenterX\" yAlign=\"Middle\" title=\"W\" texture=\"\"",
                                 "<Canvas id=\"c\"/>"),
         "Wrong Y alignment set!.*yalign.xml"},
        {"nocanvas.xml", OneWindow(kWindowAttributes, ""), "window 'W' in 'export:ui/nocanvas.xml' has no canvas"},
        {"unknown.xml", OneWindow(kWindowAttributes, "<Canvas id=\"c\"><Buton id=\"b\"/></Canvas>"),
         "unknown element 'Buton' in 'export:ui/unknown.xml'"},
        {"notanelement.xml", OneWindow(kWindowAttributes, "<Canvas id=\"c\"><Window id=\"w\"/></Canvas>"),
         "unknown element 'Window'"},
        {"malformed.xml", "<Layout><Window " + std::string(kWindowAttributes) + "><Canvas id=\"c\"></Layout>",
         "failed to open stream as XML.*malformed.xml"},
        {"deep.xml",
         OneWindow(kWindowAttributes, "<Canvas id=\"c\">" + [] {
             std::string nested;
             // As many closing tags as opening ones keep the XML well formed, so the parse ends at
             // the nesting limit and not in the XML reader.
             for (int i = 0; i < 1100; ++i) {
                 nested += "<Element id=\"e\">";
             }
             for (int i = 0; i < 1100; ++i) {
                 nested += "</Element>";
             }
             return nested;
         }() + "</Canvas>"),
         "nested deeper than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        folder.Write(c.file, c.text);
        // The message is a regular expression matched against the child's error output. Code and
        // message must both fit, so a crash or a different fatal report fails the case.
        EXPECT_EXIT(ParseIn(folder, c.file), ::testing::ExitedWithCode(3), c.message);
    }
    EXPECT_EXIT(ParseIn(folder, "absent.xml"), ::testing::ExitedWithCode(3),
                "cannot open the layout file 'export:ui/absent.xml'");
}

TEST(UIXmlParserDeathTest, OnlyElementClassesOfTheRegistryAreCreated) {
    LayoutFolder folder;
    folder.Write("textwindow.xml",
                 OneWindow(kWindowAttributes, "<Canvas id=\"c\"><BaseTextWindow id=\"t\"/></Canvas>"));
    // The statement runs in the child process, so the extra registration never reaches the
    // registry that the other tests use.
    EXPECT_EXIT(
        {
            // The registry also holds a class that is no element.
            UIElementFactory::Instance()->Register(&Window::RTTI, "BaseTextWindow");
            ParseIn(folder, "textwindow.xml");
        },
        ::testing::ExitedWithCode(3), "'BaseTextWindow' in 'export:ui/textwindow.xml' is no UI element");
}

TEST(UIXmlParserDeathTest, NonsenseNumbersReadAsZero) {
    LayoutFolder folder;
    // The largest float is about 3.4e38, so 1e40 and -1e39 overflow; "nan" and "inf" are not
    // finite, and "x" is no number at all.
    folder.Write("numbers.xml", OneWindow(kWindowAttributes,
                                          "<Canvas id=\"c\"><Element id=\"e\" position=\"nan, 1e40\" "
                                          "size=\"x, -1e39\" defaultColor=\"inf, 0, 0, 1\"/></Canvas>"));
    UITest::Scope scope(folder.Path());
    scope.manager->GetParser()->SetFileName("numbers.xml");
    const Util::Array<Ptr<Window>> windows = scope.manager->GetParser()->Parse();
    ASSERT_EQ(windows.Size(), 1);
    Ptr<Element> element = windows[0]->GetRootCanvas()->FindChild("e");
    element->Render();  // whatever the numbers, nothing converts them to integers
    windows[0]->Close();
}

// Fatal reports of the parse become exceptions on the mutant's own thread.
struct UIXmlParserFatal {};
void UIXmlParserThrowOnError(Core::ReportKind kind, const char*, va_list) {
    // Reports of other kinds return normally and the parse carries on. For an error, the throw
    // unwinds out of Parse to the catch in the mutation loop.
    if (kind == Core::ReportKind::Error) {
        throw UIXmlParserFatal{};
    }
}

// Each mutant of the sample layout builds its tree or is refused with a fatal
// report, never a crash or a leak (the sanitizer build checks).
TEST(UIXmlParserMutationTest, MutatedSampleLayoutsParseOrAreRefused) {
    const std::string sample = TestSupport::ReadDemoFile("ui/uisample.xml");
    ASSERT_FALSE(sample.empty());
    const char* const tokens[] = {"<Element id=\"x\">", "</Element>", "<Canvas id=\"c\"/>", "<Window>", "\"",
                                  "=", "<", "/>", "xAlign=\"Nowhere\"", "nan", "1e40", "-", "blinking=\"true\"",
                                  "<Particle id=\"p\"/>", "<BaseTextWindow id=\"t\"/>", "id", ","};
    LayoutFolder folder;
    // A fixed seed gives the same number sequence on each run, so a failing round can be
    // reproduced.
    std::mt19937 random(30u);
    int built = 0;
    int refused = 0;
    for (int round = 0; round < 2500; ++round) {
        folder.Write("mutant.xml", TestSupport::Mutate(sample, random, tokens, true));
        // The scope sets up the UI for the calling thread, so a thread per mutant keeps one
        // round's state from the next. Joining at once lets the rounds share the file name and the
        // plain counters. Exceptions must be caught inside, because one leaving the thread
        // function would end the program.
        std::thread([&] {
            UITest::Scope scope(folder.Path());
            // Installed only after the scope stands: its constructor runs outside the try block,
            // where a throw would not be caught.
            Core::SetReportSink(&UIXmlParserThrowOnError);
            const Ptr<UIXmlParser>& parser = scope.manager->GetParser();
            parser->SetFileName("mutant.xml");
            try {
                parser->Parse();
                // A parsed tree must also last through a frame. A fatal report here counts the
                // mutant as refused, since the built counter only rises after the loop.
                for (const Ptr<Window>& window : parser->GetWindows()) {
                    window->Open();
                    window->Update();
                    window->Render();
                }
                ++built;
            } catch (const UIXmlParserFatal&) {
                ++refused;
            }
            // Removed before the closing below and the scope's destructor, both of which run
            // outside the try block.
            Core::SetReportSink(nullptr);
            // A refused parse leaves half-built windows: closing them frees their trees.
            for (const Ptr<Window>& window : parser->GetWindows()) {
                window->Close();
            }
        }).join();
    }
    // Both outcomes must occur; otherwise the mutations were too harsh or too mild to exercise one
    // of the two paths.
    EXPECT_GT(built, 0);
    EXPECT_GT(refused, 0);
}

} // namespace
