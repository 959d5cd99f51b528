/*
 * Checks that the UI classes are known to the runtime type system and that the element factory
 * maps names to them. The factory is one registry shared by the whole process: it is filled by
 * RegisterElementClasses, emptied by Destroy and made anew by the next Instance call, so tests
 * that change it must leave it filled.
 */
#include "ui/UIElementFactory.h"

#include <gtest/gtest.h>

#include "foundation/core/Rtti.h"
#include "support/ClassRegistration.h"
#include "ui/Canvas.h"
#include "ui/UIEvent.h"
#include "ui/UIXmlParser.h"
#include "ui/Window.h"

namespace {

TEST(UIElementFactoryTest, ClassesAreRegistered) {
    // Class name, four-character code and name of the parent class.
    const TestSupport::RegisteredClass classes[] = {
        {"Element", "UIEL", "Core::RefCounted"}, {"Canvas", "UICV", "Element"},
        {"Window", "UIWN", "Core::RefCounted"},  {"UIEvent", "UIEV", "Messaging::Message"},
        {"UIXmlParser", "UIPA", "Core::RefCounted"}, {"UIManager", "UISV", "Core::RefCounted"},
        {"UIRenderer", "UIRR", "Core::RefCounted"}, {"Label", "UILA", "Element"},
        {"EQuad", "EQUI", "Element"}, {"Button", "UIBT", "Element"}, {"AnimatedLabel", "UIAL", "Label"},
        {"AnimatedBlendingLabel", "UIBL", "Label"}, {"Rect", "RECT", "Element"}, {"Primitive", "PRIM", "Element"},
        {"DistortionMesh", "DIME", "Element"}, {"Cursor", "CURS", "Element"}};
    for (const TestSupport::RegisteredClass& c : classes) {
        TestSupport::ExpectRegistered(c);
    }
}

TEST(UIElementFactoryTest, KeepsTheFirstClassOfANameUntilDestroyed) {
    UIElementFactory::RegisterElementClasses();
    UIElementFactory* factory = UIElementFactory::Instance();
    EXPECT_EQ(factory->GetClassRtti("Canvas"), &Canvas::RTTI);
    // A second registration under a taken name is ignored without an error, so the lookup below
    // still finds Canvas.
    factory->Register(&Element::RTTI, "Canvas");
    EXPECT_EQ(factory->GetClassRtti("Canvas"), &Canvas::RTTI);
    EXPECT_TRUE(factory->Create("Canvas")->IsInstanceOf(Canvas::RTTI));
    EXPECT_TRUE(factory->Create("Element")->IsInstanceOf(Element::RTTI));
    // Names are compared with their case.
    EXPECT_FALSE(factory->ClassExists("canvas"));
    for (const char* name : {"Label", "EQuad", "Button", "AnimatedLabel", "AnimatedBlendingLabel", "Rect", "Primitive",
                             "Cursor"}) {
        EXPECT_EQ(factory->GetClassRtti(name)->GetName(), Util::String(name));
    }

    UIElementFactory::Destroy();
    // Instance makes a new, empty registry here; the classes come back with the explicit
    // registration that follows.
    EXPECT_FALSE(UIElementFactory::Instance()->ClassExists("Element"));
    UIElementFactory::RegisterElementClasses();
    // A registry made again knows every class the first one did, the
    // non-element text window included.
    for (const char* name : {"Element", "Canvas", "Item", "Label", "EQuad", "Button", "AnimatedLabel",
                             "AnimatedBlendingLabel", "Rect", "Primitive", "Cursor", "ParticleElement", "VideoElement",
                             "Text", "TextInput", "BaseTextWindow"}) {
        // A null result ends the test here, because the next line calls through the pointer.
        ASSERT_NE(UIElementFactory::Instance()->GetClassRtti(name), nullptr) << name;
        EXPECT_EQ(UIElementFactory::Instance()->GetClassRtti(name)->GetName(), Util::String(name));
    }
}

TEST(UIElementFactoryDeathTest, CreatesOnlyRegisteredElements) {
    EXPECT_EXIT(UIElementFactory::Instance()->Create("NoSuchElement"), ::testing::ExitedWithCode(3), "unknown element class");
    // The statement runs in a child process, so this registration does not reach the registry of
    // the other tests. Window derives from Core::RefCounted and not from Element, so creating it
    // ends the process with code 3.
    EXPECT_EXIT(
        {
            UIElementFactory::Instance()->Register(&Window::RTTI, "BaseTextWindow");
            UIElementFactory::Instance()->Create("BaseTextWindow");
        },
        ::testing::ExitedWithCode(3), "no UI element");
}

} // namespace
