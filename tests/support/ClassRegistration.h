#pragma once

#include "foundation/core/Factory.h"
#include "foundation/core/Rtti.h"
#include "foundation/util/FourCC.h"
#include "foundation/util/String.h"

#include <gtest/gtest.h>

namespace TestSupport {

// A class as the factory should know it.
struct RegisteredClass {
    const char* name;
    const char* fourCC;
    const char* parent;
};

// Checks that the factory knows the class by its name, under its code and with
// its parent. Returns the class object; null, after a failure, when the name
// is unknown.
inline const Core::Rtti* ExpectRegistered(const RegisteredClass& c) {
    SCOPED_TRACE(c.name);
    const Core::Rtti* rtti = Core::Factory::Instance()->GetClassRtti(Util::String(c.name));
    if (rtti == nullptr) {
        ADD_FAILURE() << "the factory does not know the class";
        return nullptr;
    }
    EXPECT_EQ(rtti->GetFourCC(), Util::FourCC::FromString(c.fourCC));
    if (rtti->GetParent() == nullptr) {
        ADD_FAILURE() << "the class has no parent";
        return rtti;
    }
    EXPECT_EQ(rtti->GetParent()->GetName(), Util::String(c.parent));
    return rtti;
}

} // namespace TestSupport
