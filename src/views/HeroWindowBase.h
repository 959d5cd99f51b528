#pragma once

#include "views/TextWindow.h"

// A character's line: the window slides up 200 pixels into place with a small
// bounce and slides back down when it closes. While it is shown the world gets
// no mouse input; while it slides in, the other UI windows get none either,
// unless the escape or options screen is up.
class HeroWindowBase : public TextWindow {
    CORVANE_DECLARE_CLASS(HeroWindowBase);

public:
    static constexpr float kSlideDistance = 200.0f;
    static constexpr float kSlideInSec = 0.5f;
    static constexpr float kSlideOutSec = 0.3f;

    HeroWindowBase();

    void Update() override;
    void OnSave() override;
    void Show() override;
    // The first close starts the slide-out; a second one during it hides at once.
    void Hide() override;
    // Also ends a slide-out under way: the line is gone, not closing.
    void HideNow() override;

    bool IsClosing() const { return _closing; }

protected:
    ~HeroWindowBase() override;

    // The 2D input manager's message-window block, when there is one.
    static void SetWorldInputBlocked(bool blocked);
    // The UI manager's input switch, when there is one.
    static void SetUIInputEnabled(bool enabled);

    bool _closing = false;
};

CORVANE_REGISTER_CLASS(HeroWindowBase);
