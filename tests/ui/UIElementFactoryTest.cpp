#include "ui/UIElementFactory.h"

#include <gtest/gtest.h>

#include "support/ClassRegistration.h"
#include "ui/Canvas.h"
#include "ui/UIEvent.h"
#include "ui/UIXmlParser.h"
#include "ui/Window.h"

namespace {

TEST(UIElementFactoryTest, ClassesAreRegistered) {
    const TestSupport::RegisteredClass classes[] = {
        {"Element", "UIEL", "Core::RefCounted"}, {"Canvas", "UICV", "Element"},
        {"Window", "UIWN", "Core::RefCounted"},  {"UIEvent", "UIEV", "Messaging::Message"},
        {"UIXmlParser", "UIPA", "Core::RefCounted"}, {"UIManager", "UISV", "Core::RefCounted"},
        {"UIRenderer", "UIRR", "Core::RefCounted"}};
    for (const TestSupport::RegisteredClass& c : classes) {
        TestSupport::ExpectRegistered(c);
    }
}

TEST(UIElementFactoryTest, KeepsTheFirstClassOfANameUntilDestroyed) {
    UIElementFactory::RegisterElementClasses();
    UIElementFactory* factory = UIElementFactory::Instance();
    EXPECT_EQ(factory->GetClassRtti("Canvas"), &Canvas::RTTI);
    factory->Register(&Element::RTTI, "Canvas");
    EXPECT_EQ(factory->GetClassRtti("Canvas"), &Canvas::RTTI);
    EXPECT_TRUE(factory->Create("Canvas")->IsInstanceOf(Canvas::RTTI));
    EXPECT_TRUE(factory->Create("Element")->IsInstanceOf(Element::RTTI));
    EXPECT_FALSE(factory->ClassExists("canvas"));

    UIElementFactory::Destroy();
    EXPECT_FALSE(UIElementFactory::Instance()->ClassExists("Element"));
    UIElementFactory::RegisterElementClasses();
    EXPECT_EQ(UIElementFactory::Instance()->GetClassRtti("Element"), &Element::RTTI);
}

TEST(UIElementFactoryDeathTest, CreatesOnlyRegisteredElements) {
    EXPECT_EXIT(UIElementFactory::Instance()->Create("Label"), ::testing::ExitedWithCode(3), "unknown element class");
    EXPECT_EXIT(
        {
            UIElementFactory::Instance()->Register(&Window::RTTI, "BaseTextWindow");
            UIElementFactory::Instance()->Create("BaseTextWindow");
        },
        ::testing::ExitedWithCode(3), "no UI element");
}

} // namespace
