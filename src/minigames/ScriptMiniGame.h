#pragma once

#include "minigames/MiniGame.h"

// A game without play of its own: the level's scripts decide it. Entering
// offers the skip button; a script's finish request or a skip ends it. Rows
// name it "Script", which in C++ is the script engine's namespace, so the
// class registers under that name and is called otherwise here.
class ScriptMiniGame : public MiniGame {
    CORVANE_DECLARE_CLASS(ScriptMiniGame);

public:
    static constexpr const char* kRegisteredName = "Script";

    ScriptMiniGame();

    // The base start, then any UI element carried at the cursor is let go.
    void Start() override;
    // A skip click finishes the game; nothing else is heard.
    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    void OnEnter() override;

    // The skip button for the interface manager; the game's pending restart
    // becomes its reset flag and is consumed.
    static Ptr<Messaging::Message> MakeSkipMessage(MiniGame& game);
    static void PassToInterfaceManager(const Ptr<Messaging::Message>& message);
    static void ReleaseCursorElement();
    // True when the message is a skip click, which then finishes the game.
    static bool FinishOnSkip(MiniGame& game, const Ptr<Messaging::Message>& message);

protected:
    ~ScriptMiniGame() override;
};

CORVANE_REGISTER_CLASS(ScriptMiniGame);
