#include "foundation/core/Factory.h"
#include "foundation/core/RefCounted.h"

#include <gtest/gtest.h>

namespace {

// Nothing in this binary refers to the message classes: they register
// themselves from the library during static initialisation.
TEST(LinkageTest, ClassDefinedOnlyInLibraryIsCreatedByName) {
    Core::Factory* factory = Core::Factory::Instance();
    ASSERT_TRUE(factory->ClassExists(Util::String("Messaging::Dispatcher")));
    Ptr<Core::RefCounted> dispatcher = factory->Create(Util::String("Messaging::Dispatcher"));
    ASSERT_TRUE(dispatcher.IsValid());
    EXPECT_EQ(dispatcher->GetClassName(), Util::String("Messaging::Dispatcher"));
    EXPECT_EQ(dispatcher->GetClassFourCC(), Util::FourCC("MDIS"));
    const Core::Rtti* port = factory->GetClassRtti(Util::String("Messaging::Port"));
    ASSERT_NE(port, nullptr);
    EXPECT_TRUE(dispatcher->IsA(*port));

    Ptr<Core::RefCounted> byCode = factory->Create(Util::FourCC("MHDL"));
    EXPECT_EQ(byCode->GetClassName(), Util::String("Messaging::Handler"));
}

} // namespace
