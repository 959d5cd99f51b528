/*
 * Tests the debug console's bar and text, which the manager creates on activation but doesn't put
 * on the stage. Loading a level copies the current level's name from the global attributes into
 * the text and keeps the one before it. Deactivation removes the two from the world stage if
 * someone attached them, and must leave other entities there.
 */
#include "managers/DebugConsoleManager.h"

#include <gtest/gtest.h>

#include "game/GameAttributes.h"
#include "game/GlobalAttrsManager.h"
#include "support/ClassRegistration.h"
#include "w2d/W2DGraphicsFeatureUnit.h"
#include "w2d/W2DQuad.h"
#include "w2d/W2DStage.h"
#include "w2d/W2DText.h"

namespace {

// The console of an activated manager beside an active 2D graphics unit,
// whose world stage holds one entity of its own.
class DebugConsoleManagerTest : public ::testing::Test {
protected:
    // The graphics unit is activated first because its world stage is needed on the next line. The
    // foreign entity is attached before the console starts, so the stage count begins at 1.
    DebugConsoleManagerTest() {
        _graphics->OnActivate();
        _graphics->GetWorldStage()->AttachEntity(_other.Cast<W2D::W2DEntity>());
        _console->OnActivate();
    }
    ~DebugConsoleManagerTest() override {
        // One test deactivates the console itself, so the destructor does it only if still needed.
        // The graphics unit goes last because the console's deactivation works on its stage.
        if (_console->IsActive()) {
            _console->OnDeactivate();
        }
        _graphics->OnDeactivate();
    }
    void Load(const char* level) {
        // The level name has to be set before OnLoad, which reads it from the global attributes.
        _globals->SetString(Attr::CurrentLevel, level);
        _console->OnLoad();
    }
    const Util::Array<Ptr<W2D::W2DEntity>>& Staged() const { return _graphics->GetWorldStage()->GetEntities(); }

    Ptr<GlobalAttrsManager> _globals = GlobalAttrsManager::Create();
    Ptr<W2DGraphicsFeatureUnit> _graphics = W2DGraphicsFeatureUnit::Create();
    Ptr<W2D::W2DQuad> _other = W2D::W2DQuad::Create();
    Ptr<DebugConsoleManager> _console = DebugConsoleManager::Create();
};

TEST_F(DebugConsoleManagerTest, ClassSingletonAndTheUnattachedBarAndText) {
    TestSupport::ExpectRegistered({"DebugConsoleManager", "DEBU", "Game::Manager"});
    EXPECT_EQ(DebugConsoleManager::Instance(), _console.Get());

    const W2D::W2DQuad& bar = *_console->GetConsoleBar();
    EXPECT_EQ(bar.colour, Math::float4(0.0f, 0.0f, 0.0f, 0.7f));
    EXPECT_EQ(bar.position, Math::float4(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(bar.size, Math::float4(1024.0f, 250.0f, 0.0f, 1.0f));
    EXPECT_EQ(bar.depth, 2000000);
    EXPECT_TRUE(bar.changed);
    const W2D::W2DText& text = *_console->GetConsoleText();
    EXPECT_EQ(text.colour, Math::float4(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(text.size, Math::float4(500.0f, 25.0f, 0.0f, 1.0f));
    EXPECT_EQ(text.depth, 2100000);
    EXPECT_EQ(text.fontName, Util::String("default"));
    EXPECT_FALSE(bar.IsAttached());
    EXPECT_FALSE(text.IsAttached());
    // The one entity is _other; activation added neither the bar nor the text.
    EXPECT_EQ(Staged().Size(), 1);
}

TEST_F(DebugConsoleManagerTest, TheTextNamesTheCurrentLevelAndThePreviousOneIsKept) {
    Load("hall");
    EXPECT_EQ(_console->GetConsoleText()->text, Util::String("hall"));
    EXPECT_EQ(_console->GetCurrentLevel(), Util::String("hall"));
    EXPECT_EQ(_console->GetPreviousLevel(), Util::String());
    // Cleared by hand so that the true value checked below can only come from the second load.
    _console->GetConsoleText()->changed = false;
    Load("study");
    EXPECT_EQ(_console->GetConsoleText()->text, Util::String("study"));
    EXPECT_TRUE(_console->GetConsoleText()->changed);
    EXPECT_EQ(_console->GetPreviousLevel(), Util::String("hall"));
}

TEST_F(DebugConsoleManagerTest, DeactivationTakesOnlyTheConsoleOffTheStage) {
    // Never attached: the stage keeps what it had.
    _console->OnDeactivate();
    EXPECT_EQ(Staged().Size(), 1);
    EXPECT_FALSE(_console->GetConsoleBar().IsValid());

    // Attached by hand (a debugging session): both leave, the rest stays.
    _console->OnActivate();
    _graphics->GetWorldStage()->AttachEntity(_console->GetConsoleBar().Cast<W2D::W2DEntity>());
    _graphics->GetWorldStage()->AttachEntity(_console->GetConsoleText().Cast<W2D::W2DEntity>());
    ASSERT_EQ(Staged().Size(), 3);
    _console->OnDeactivate();
    // Of the three entities, the bar and text are gone. This is an assertion because the next line
    // reads index 0.
    ASSERT_EQ(Staged().Size(), 1);
    EXPECT_EQ(Staged()[0].Get(), static_cast<W2D::W2DEntity*>(_other.Get()));
}

} // namespace
