/*
 * Checks that a feature unit makes its managers from a blueprint when it is activated, passes
 * resets on to them and holds none after deactivation. A recording manager writes its hook calls
 * to a shared log, so that one comparison shows which manager was called and in what order. The
 * tests of managers build the world from a blueprint text before they activate the unit.
 */
#include "game/W2DGameFeatureUnit.h"

#include "game/GameWorld.h"
#include "support/ClassRegistration.h"

namespace GameTest {

// Logs its activation, reset and deactivation to the hook log under its
// number, which counts the managers made.
class ResetRecorder : public Game::Manager {
    CORVANE_DECLARE_CLASS(GameTest::ResetRecorder);

public:
    ResetRecorder() : _number(++Made()) {}
    // Returned by reference so that the fixture can set the count back; after a reset to 0 the
    // next manager made is number 1.
    static int& Made() {
        static int made = 0;
        return made;
    }
    void OnActivate() override {
        Note("activate");
        Game::Manager::OnActivate();
    }
    void OnDeactivate() override {
        Note("deactivate");
        Game::Manager::OnDeactivate();
    }
    void OnReset() override { Note("reset"); }

protected:
    ~ResetRecorder() override = default;

private:
    void Note(const char* hook) const { HookLog().push_back(std::to_string(_number) + "." + hook); }
    int _number;
};

CORVANE_IMPLEMENT_CLASS(GameTest::ResetRecorder, "GTRR", Game::Manager);

} // namespace GameTest

namespace {

using Log = std::vector<std::string>;

class W2DGameFeatureUnitTest : public GameTest::GameWorld {
protected:
    // Ends the unit for a test that leaves it active, while the base fixture still stands.
    ~W2DGameFeatureUnitTest() override {
        if (_w2dGame->IsActive()) {
            _w2dGame->OnDeactivate();
        }
    }
    void BuildWith(const char* managers) {
        UseBlueprints(std::string("<BluePrints>") + managers + "</BluePrints>");
        Build(nullptr);
        // Cleared after the build, so the log and the numbering start with what the test itself
        // does.
        GameTest::HookLog().clear();
        GameTest::ResetRecorder::Made() = 0;
    }

    Ptr<W2DGameFeatureUnit> _w2dGame = W2DGameFeatureUnit::Create();
};

TEST_F(W2DGameFeatureUnitTest, IsRegisteredAsTheThreadsUnit) {
    TestSupport::ExpectRegistered({"W2DGameFeatureUnit", "FWGX", "FeatureUnit"});
    EXPECT_EQ(W2DGameFeatureUnit::Instance(), _w2dGame.Get());
}

TEST_F(W2DGameFeatureUnitTest, ManagersComeFromTheBlueprintInOrderAndResetInAttachOrder) {
    BuildWith(
        "<FeatureUnit type=\"W2DGameFeatureUnit\" cppclass=\"W2DGameFeatureUnit\">"
        "<Manager type=\"GameTest::ResetRecorder\"/><Manager type=\"GameTest::ResetRecorder\"/>"
        "</FeatureUnit>");
    _w2dGame->OnActivate();
    ASSERT_EQ(_w2dGame->GetManagers().Size(), 2);
    EXPECT_TRUE(_w2dGame->GetManagers()[1]->IsActive());
    _w2dGame->ResetManagers();
    _w2dGame->OnDeactivate();
    // Deactivation runs in attach order too, not in reverse.
    EXPECT_EQ(GameTest::HookLog(), (Log{"1.activate", "2.activate", "1.reset", "2.reset", "1.deactivate",
                                        "2.deactivate"}));
    EXPECT_TRUE(_w2dGame->GetManagers().IsEmpty());
}

TEST_F(W2DGameFeatureUnitTest, WithoutBlueprintEntryTheUnitHasNoManagers) {
    // The entry names another unit, so activation finds nothing for this one and still succeeds.
    BuildWith("<FeatureUnit type=\"OtherUnit\" cppclass=\"OtherUnit\"/>");
    _w2dGame->OnActivate();
    EXPECT_TRUE(_w2dGame->IsActive());
    EXPECT_TRUE(_w2dGame->GetManagers().IsEmpty());
    _w2dGame->ResetManagers();  // nothing to reset
    EXPECT_TRUE(GameTest::HookLog().empty());
}

} // namespace
