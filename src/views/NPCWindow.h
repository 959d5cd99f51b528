#pragma once

#include "views/HeroWindowBase.h"

namespace Game {
class Entity;
}

// A dialogue line (window type "NPC"). The window does not slide; instead the
// speaker's portrait, a level entity named in the message's category
// ("category=<name>,<left|right>[,<keep>]"), slides in from its screen edge
// and out again when the line closes, unless the line keeps it for the next.
// While a line is shown the parallax scrolling and the escape menu are locked.
class NPCWindow : public HeroWindowBase {
    CORVANE_DECLARE_CLASS(NPCWindow);

public:
    static constexpr float kSpeakerSlideSec = 0.5f;
    static constexpr float kRightMargin = 40.0f;
    static constexpr float kSpeakerPriority = 100000.0f;

    NPCWindow();

    // Finds the kept speaker again after a level load.
    void OnLoad() override;
    void Show() override;
    void Hide() override;

    // The speaker value of a category text: the last blank-separated part
    // holding "category=", from after that prefix; empty when none.
    static Util::String SpeakerValue(const Util::String& category);

    const Ptr<Game::Entity>& GetSpeaker() const;
    const Util::String& GetSpeakerName() const { return _speakerName; }
    const Util::String& GetSide() const { return _side; }
    bool KeepsSpeaker() const { return _keepSpeaker; }

protected:
    ~NPCWindow() override;

private:
    void SlideSpeaker(bool right, bool out);
    static void LockScroll(bool locked);

    Ptr<Game::Entity> _speaker;
    bool _keepSpeaker = false;
    Util::String _side = "left";
    Util::String _speakerName;
};

CORVANE_REGISTER_CLASS(NPCWindow);
