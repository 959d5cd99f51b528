/*
 * Declares a small family of reference-counted classes, registers them under a name and a
 * four-character code, and checks that the factory finds, creates and refuses them as it should.
 * The macros give each class a static class object, RTTI, which holds its name, code, parent,
 * creator and instance size. Registration happens during static initialisation, so the registry is
 * already filled when a test body runs. It is shared by the whole process, which is why calls that
 * end in a fatal error run inside EXPECT_EXIT, in a child process that leaves the parent's
 * registry as it was.
 */
#include "foundation/core/Factory.h"

#include "foundation/core/RefCounted.h"

#include <gtest/gtest.h>

namespace FactoryTestClasses {

class Animal : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(FactoryTestClasses::Animal);

public:
    // Being pure virtual, this makes Animal abstract: it can be looked up and derived from, but an
    // attempt to create one is fatal.
    virtual const char* Sound() const = 0;
};

class Dog : public Animal {
    CORVANE_DECLARE_CLASS(FactoryTestClasses::Dog);

public:
    const char* Sound() const override { return "woof"; }
    // The creation test reads this back as 4, which shows that the factory ran the constructor and
    // did not merely allocate memory.
    int legs = 4;
};

class Cat : public Animal {
    CORVANE_DECLARE_CLASS(FactoryTestClasses::Cat);

public:
    const char* Sound() const override { return "meow"; }
};

// Takes a code that Dog already holds: it must stay unregistered.
class Impostor : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(FactoryTestClasses::Impostor);
};

// Registered by a static initialiser that runs before its class object is
// constructed, as when an earlier module uses the class.
class Early : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(FactoryTestClasses::Early);
};

// Must stay above the implementing macro for Early. Static objects of one source file are
// initialised in the order they are defined, so here Early::RTTI has not been constructed yet;
// moved below that macro, the line would no longer test the early case.
CORVANE_REGISTER_CLASS(FactoryTestClasses::Early);

// Known to data by a name other than its C++ name.
class Puppy : public Dog {
    CORVANE_DECLARE_CLASS(FactoryTestClasses::Puppy);
};

// The last argument names the parent, and these links form the chain that IsDerivedFrom is tested
// on. The abstract variant leaves the creator null.
CORVANE_IMPLEMENT_ABSTRACT_CLASS(FactoryTestClasses::Animal, "tANI", Core::RefCounted);
CORVANE_IMPLEMENT_CLASS(FactoryTestClasses::Dog, "tDOG", FactoryTestClasses::Animal);
CORVANE_IMPLEMENT_CLASS(FactoryTestClasses::Cat, "tCAT", FactoryTestClasses::Animal);
// Has to follow Dog, because the first class to claim "tDOG" keeps it. With the two swapped, Dog
// would be the one left out and most tests here would fail.
CORVANE_IMPLEMENT_CLASS(FactoryTestClasses::Impostor, "tDOG", Core::RefCounted);
CORVANE_IMPLEMENT_CLASS(FactoryTestClasses::Early, "tEAR", Core::RefCounted);
CORVANE_IMPLEMENT_NAMED_CLASS(FactoryTestClasses::Puppy, "Puppy", "tPUP", FactoryTestClasses::Dog);

} // namespace FactoryTestClasses

namespace {

using namespace FactoryTestClasses;
using Core::Factory;
using Util::FourCC;
using Util::String;

TEST(FactoryTest, ANamedClassIsRegisteredUnderItsGivenName) {
    Puppy::RegisterWithFactory();
    EXPECT_EQ(Puppy::RTTI.GetName(), String("Puppy"));
    EXPECT_TRUE(Factory::Instance()->ClassExists(String("Puppy")));
    // The given name replaces the C++ name and is no alias for it, so data that uses the qualified
    // name does not find the class.
    EXPECT_FALSE(Factory::Instance()->ClassExists(String("FactoryTestClasses::Puppy")));
    Ptr<Core::RefCounted> made = Factory::Instance()->Create(String("Puppy"));
    ASSERT_TRUE(made.IsValid());
    EXPECT_TRUE(made->IsA(Dog::RTTI));
    Ptr<Core::RefCounted> byCode = Factory::Instance()->Create(FourCC("tPUP"));
    // A class has one class object, so comparing addresses is enough to identify it.
    EXPECT_EQ(byCode->GetRtti(), &Puppy::RTTI);
}

TEST(FactoryTest, ClassObjectsCarryTheirFacts) {
    EXPECT_EQ(Dog::RTTI.GetName(), String("FactoryTestClasses::Dog"));
    EXPECT_EQ(Dog::RTTI.GetFourCC(), FourCC("tDOG"));
    EXPECT_EQ(Dog::RTTI.GetParent(), &Animal::RTTI);
    EXPECT_EQ(Dog::RTTI.GetInstanceSize(), sizeof(Dog));
    // Animal has no creator because it is abstract; its other facts are still there.
    EXPECT_EQ(Animal::RTTI.GetCreator(), nullptr);
    EXPECT_EQ(Core::RefCounted::RTTI.GetName(), String("Core::RefCounted"));
    EXPECT_EQ(Core::RefCounted::RTTI.GetFourCC(), FourCC("REFC"));
    // RefCounted is the root: the null parent is where a walk up the chain ends.
    EXPECT_EQ(Core::RefCounted::RTTI.GetParent(), nullptr);
}

TEST(FactoryTest, CreatesByNameAndByCode) {
    Ptr<Core::RefCounted> byName = Factory::Instance()->Create(String("FactoryTestClasses::Dog"));
    ASSERT_TRUE(byName.IsValid());
    EXPECT_TRUE(byName->IsInstanceOf(Dog::RTTI));
    // The std::string on the right makes this compare text. With two plain char pointers EXPECT_EQ
    // would compare addresses.
    EXPECT_EQ(byName.Cast<Dog>()->Sound(), std::string("woof"));
    EXPECT_EQ(byName.Cast<Dog>()->legs, 4);
    // The count is exactly 1, held by byName, so the factory keeps no reference to what it
    // creates.
    EXPECT_EQ(byName->GetRefCount(), 1);

    Ptr<Core::RefCounted> byCode = Factory::Instance()->Create(FourCC("tCAT"));
    ASSERT_TRUE(byCode.IsValid());
    EXPECT_EQ(byCode->GetClassName(), String("FactoryTestClasses::Cat"));
    EXPECT_EQ(byCode.Cast<Animal>()->Sound(), std::string("meow"));

    Ptr<Core::RefCounted> root = Factory::Instance()->Create(String("Core::RefCounted"));
    EXPECT_TRUE(root->IsInstanceOf(Core::RefCounted::RTTI));
}

TEST(FactoryTest, LooksUpClassObjects) {
    const Factory* factory = Factory::Instance();
    EXPECT_TRUE(factory->ClassExists(String("FactoryTestClasses::Cat")));
    EXPECT_TRUE(factory->ClassExists(FourCC("tCAT")));
    // Lookups are the gentle way to ask about an unknown class: ClassExists answers false and
    // GetClassRtti null, whereas Create ends the process.
    EXPECT_FALSE(factory->ClassExists(String("FactoryTestClasses::Cow")));
    EXPECT_FALSE(factory->ClassExists(FourCC("tCOW")));
    EXPECT_EQ(factory->GetClassRtti(String("FactoryTestClasses::Cat")), &Cat::RTTI);
    EXPECT_EQ(factory->GetClassRtti(FourCC("tCAT")), &Cat::RTTI);
    EXPECT_EQ(factory->GetClassRtti(String("FactoryTestClasses::Cow")), nullptr);
    EXPECT_EQ(factory->GetClassRtti(FourCC("tCOW")), nullptr);
}

TEST(FactoryTest, ClassWithTakenCodeStaysUnregistered) {
    EXPECT_EQ(Factory::Instance()->GetClassRtti(FourCC("tDOG")), &Dog::RTTI);
    EXPECT_FALSE(Factory::Instance()->ClassExists(String("FactoryTestClasses::Impostor")));
    EXPECT_EXIT(Factory::Instance()->Create(String("FactoryTestClasses::Impostor")), ::testing::ExitedWithCode(3),
                "^Factory::Create\\('FactoryTestClasses::Impostor'\\): unknown class name!\n");
    // Its own Create still works: only the registry does not know it.
    Ptr<Impostor> impostor = Impostor::Create();
    EXPECT_TRUE(impostor->IsInstanceOf(Impostor::RTTI));
}

TEST(FactoryTest, FailuresAreFatal) {
    Factory* factory = Factory::Instance();
    // Each of the two Register calls breaks one rule alone. Here the name is taken but the code
    // "tNEW" is free; in the next the name Lion is free but the code "tCAT" is taken. That way
    // each message can be traced to its own check.
    EXPECT_EXIT(factory->Register(&Cat::RTTI, String("FactoryTestClasses::Dog"), FourCC("tNEW")),
                ::testing::ExitedWithCode(3), "^Class name 'FactoryTestClasses::Dog' has already been registered!\n");
    EXPECT_EXIT(factory->Register(&Cat::RTTI, String("FactoryTestClasses::Lion"), FourCC("tCAT")),
                ::testing::ExitedWithCode(3),
                "^Class fourcc 'tCAT' \\(name: FactoryTestClasses::Lion\\) has already been registered!\n");
    EXPECT_EXIT(factory->Create(String("No::Such")), ::testing::ExitedWithCode(3),
                "^Factory::Create\\('No::Such'\\): unknown class name!\n");
    EXPECT_EXIT(factory->Create(FourCC("none")), ::testing::ExitedWithCode(3),
                "^Factory::Create\\('none'\\): unknown class FourCC code!\n");
    // The name lookup succeeds this time, since Animal is registered. The failure comes one step
    // later, from the class object, which is why the message starts with Rtti::Create and not
    // Factory::Create.
    EXPECT_EXIT(factory->Create(String("FactoryTestClasses::Animal")), ::testing::ExitedWithCode(3),
                "^Rtti::Create\\(\\): Trying to create instance of abstract class 'FactoryTestClasses::Animal'!\n");
}

// The chain under test is Dog, Animal, RefCounted. A class counts as derived from itself, while a
// sibling (Cat) and the reverse direction (Animal from Dog) do not.
TEST(FactoryTest, DerivationFollowsTheParentChain) {
    EXPECT_TRUE(Dog::RTTI.IsDerivedFrom(Dog::RTTI));
    EXPECT_TRUE(Dog::RTTI.IsDerivedFrom(Animal::RTTI));
    EXPECT_TRUE(Dog::RTTI.IsDerivedFrom(Core::RefCounted::RTTI));
    EXPECT_FALSE(Dog::RTTI.IsDerivedFrom(Cat::RTTI));
    EXPECT_FALSE(Animal::RTTI.IsDerivedFrom(Dog::RTTI));
    Ptr<Dog> dog = Dog::Create();
    EXPECT_TRUE(dog->IsA(Animal::RTTI));
    EXPECT_FALSE(dog->IsA(Cat::RTTI));
    EXPECT_EQ(dog->GetClassFourCC(), FourCC("tDOG"));
}

// The registry must point to the same class object that was constructed afterwards, and that
// object must have its full name and size by now, although it was registered before its
// constructor ran.
TEST(FactoryTest, ClassRegisteredBeforeItsClassObjectIsComplete) {
    EXPECT_EQ(Factory::Instance()->GetClassRtti(String("FactoryTestClasses::Early")), &Early::RTTI);
    EXPECT_EQ(Factory::Instance()->GetClassRtti(FourCC("tEAR")), &Early::RTTI);
    Ptr<Core::RefCounted> early = Factory::Instance()->Create(String("FactoryTestClasses::Early"));
    EXPECT_EQ(early->GetClassName(), String("FactoryTestClasses::Early"));
    EXPECT_EQ(Early::RTTI.GetInstanceSize(), sizeof(Early));
}

// A repeated call reports true and keeps the existing entry. It does not end in the fatal
// duplicate error that Register gives for a taken name.
TEST(FactoryTest, RegisterWithFactoryIsHarmlessOnceRegistered) {
    EXPECT_TRUE(Dog::RegisterWithFactory());
    EXPECT_TRUE(Core::RefCounted::RegisterWithFactory());
    EXPECT_EQ(Factory::Instance()->GetClassRtti(String("FactoryTestClasses::Dog")), &Dog::RTTI);
}

} // namespace
