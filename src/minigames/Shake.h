#pragma once

#include "foundation/core/Ptr.h"
#include "foundation/math/float2.h"
#include "foundation/math/float4.h"
#include "foundation/util/Array.h"
#include "foundation/util/Guid.h"
#include "minigames/MiniGame.h"

class EQuad;
class Element;
class Text;
class Window;

// The player shakes an item ("shake_item", which follows the mouse) over a
// target ("shake_target"). Every 0.2 s of game time, more than 80 px of
// mouse travel over the target raises the progress by 4, anything less
// lowers it by 5; the target fades in with it. A bar on the play screen's
// "buttons" panel shows the progress, and the game is won once it stands at
// 100 and the bar's last animation has ended.
class Shake : public MiniGame {
    CORVANE_DECLARE_CLASS(Shake);

public:
    static constexpr float kTickSec = 0.2f;
    static constexpr float kShakeDistance = 80.0f;
    static constexpr float kRise = 4.0f;
    static constexpr float kFall = 5.0f;
    static constexpr float kMaxProgress = 100.0f;
    static constexpr float kItemDepth = 3000000.0f;
    static constexpr float kBarInset = 8.0f;
    static constexpr const char* kItemName = "shake_item";
    static constexpr const char* kTargetName = "shake_target";
    static constexpr const char* kCaptionName = "shake_text";
    static constexpr const char* kProgressName = "shake_progress";
    static constexpr const char* kGoalName = "shake_goal";

    Shake();

    // The base set-up, then the items are appended.
    void SetupFromRow(const Ptr<Db::Reader>& reader) override;
    void Start() override;
    void OnEnter() override;
    void OnFrame() override;
    // Only the skip click is heard: it wins.
    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    void Finish() override;
    // The progress is not saved; the item is let go until the next entry.
    void Save() override;
    void OnLeave() override;

    // Finds the item, the target and the caption among the items and shows them.
    void SetupEntities();
    // Moves and sizes the fill to the progress over one tick.
    void UpdateFill();

    const Util::Array<Util::Guid>& GetItems() const { return _items; }
    const Ptr<Game::Entity>& GetItem() const { return _item; }
    const Ptr<Game::Entity>& GetTarget() const { return _target; }
    const Ptr<EQuad>& GetProgressFill() const { return _progressFill; }
    const Ptr<EQuad>& GetProgressBack() const { return _progressBack; }
    const Ptr<Text>& GetGoalText() const { return _goalText; }
    const Ptr<Window>& GetWindow() const { return _window; }
    float GetProgress() const { return _progress; }
    const Math::float2& GetBarCentre() const { return _barCentre; }
    const Math::float2& GetBarInnerSize() const { return _barInnerSize; }

protected:
    ~Shake() override;

private:
    void LayOutBar();
    // The bar and the goal text, each when it exists.
    void SetElementsVisible(bool visible);
    // Takes the bar and the goal text off the window's root, each when attached.
    void DetachElements();
    static void PassSetTask(bool enabled);
    static void PassSetHint(bool enabled);
    static void SendColour(const Ptr<Game::Entity>& entity, const Math::float4& colour);
    // The window's root element; null without a window or root.
    Ptr<Element> Root() const;

    Util::Array<Util::Guid> _items;
    Ptr<Game::Entity> _item;
    Ptr<Game::Entity> _target;
    Ptr<Game::Entity> _caption;
    Ptr<Window> _window;
    Ptr<EQuad> _progressFill;
    Ptr<EQuad> _progressBack;
    Ptr<Text> _goalText;
    Math::float2 _lastMouse{0.0f, 0.0f};
    float _shakeDistance = 0.0f;
    float _tickTime = 0.0f;
    Math::float2 _barCentre{0.0f, 0.0f};
    Math::float2 _barInnerSize{0.0f, 0.0f};
    float _progress = 0.0f;
};

CORVANE_REGISTER_CLASS(Shake);
