/*
 * Takes one scheme registry through its whole life, from creation and setup through changes to
 * discard and release. Each step works on the entries the previous one left, so the order of the
 * calls matters.
 */
#include "io/SchemeRegistry.h"

#include <gtest/gtest.h>

#include "foundation/core/Ptr.h"
#include "io/FileStream.h"
#include "io/MemoryStream.h"

namespace {

using IO::SchemeRegistry;
using Util::String;

TEST(SchemeRegistryTest, RegistersReplacesAndUnregisters) {
    Ptr<SchemeRegistry> schemes = SchemeRegistry::Create();
    EXPECT_EQ(SchemeRegistry::Instance(), schemes.Get());
    schemes->Setup();
    EXPECT_TRUE(schemes->IsValid());
    // Setup itself registers this scheme; the test has added nothing yet.
    EXPECT_EQ(schemes->GetStreamClassByUriScheme("file"), &IO::FileStream::RTTI);
    EXPECT_EQ(schemes->GetStreamClassByUriScheme("zip"), nullptr);
    EXPECT_FALSE(schemes->IsUriSchemeRegistered("FILE"));  // case-sensitive

    // Registering a known scheme again replaces its class and adds no second entry, as the list of
    // two below confirms.
    schemes->RegisterUriScheme("file", &IO::MemoryStream::RTTI);
    EXPECT_EQ(schemes->GetStreamClassByUriScheme("file"), &IO::MemoryStream::RTTI);
    schemes->RegisterUriScheme("zip", &IO::FileStream::RTTI);
    EXPECT_EQ(schemes->GetRegisteredUriSchemes(), (Util::Array<String>{"file", "zip"}));

    schemes->UnregisterUriScheme("zip");
    // Removing a scheme that was not registered must leave the others alone.
    schemes->UnregisterUriScheme("never");
    EXPECT_FALSE(schemes->IsUriSchemeRegistered("zip"));
    EXPECT_EQ(schemes->GetRegisteredUriSchemes().Size(), 1);

    schemes->Discard();
    EXPECT_FALSE(schemes->IsValid());
    EXPECT_TRUE(schemes->GetRegisteredUriSchemes().IsEmpty());
    // Drops the last reference, which destroys the registry and clears the singleton.
    schemes = nullptr;
    EXPECT_FALSE(SchemeRegistry::HasInstance());
}

} // namespace
