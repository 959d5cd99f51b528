#pragma once

#include "foundation/core/Singleton.h"
#include "foundation/util/String.h"
#include "game/Manager.h"

namespace W2D {
class W2DQuad;
class W2DText;
} // namespace W2D

// An on-screen console prepared for debugging: a translucent bar across the
// top of the screen with a line of text that names the current level. The
// bar and the text are made but never put on a stage, so nothing is drawn;
// the level names follow every level load.
class DebugConsoleManager : public Game::Manager {
    CORVANE_DECLARE_CLASS(DebugConsoleManager);
    CORVANE_DECLARE_SINGLETON(DebugConsoleManager)

public:
    static constexpr int kBarOrder = 2000000;
    static constexpr int kTextOrder = 2100000;
    static constexpr const char* kFontName = "default";

    DebugConsoleManager();

    // Makes the bar and the text, unattached.
    void OnActivate() override;
    // Takes whichever of the two is on the world stage off it, then drops them.
    void OnDeactivate() override;
    // The level left becomes the previous one; the text names the current one.
    void OnLoad() override;

    const Ptr<W2D::W2DQuad>& GetConsoleBar() const { return _consoleBar; }
    const Ptr<W2D::W2DText>& GetConsoleText() const { return _consoleText; }
    const Util::String& GetPreviousLevel() const { return _previousLevel; }
    const Util::String& GetCurrentLevel() const { return _currentLevel; }

protected:
    ~DebugConsoleManager() override;

private:
    Ptr<W2D::W2DQuad> _consoleBar;
    Ptr<W2D::W2DText> _consoleText;
    Util::String _previousLevel;
    Util::String _currentLevel;
};

CORVANE_REGISTER_CLASS(DebugConsoleManager);
