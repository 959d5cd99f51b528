/*
 * Moves an item entity with the mouse, measures how far the mouse travels over a target entity and
 * turns that travel into a progress value drawn as a bar. Start and OnEnter both look the entities
 * up, and Start also builds or re-attaches the bar and sets the progress to 0. OnFrame then does
 * the work: it gathers travel, changes the progress once per tick and passes it to UpdateFill and
 * to the target's alpha. Finish is reached from OnFrame at full progress. Save and OnLeave let go
 * of the item and the window, which the other methods take as a sign to stay idle.
 */
#include "minigames/Shake.h"

#include "db/Reader.h"
#include "foundation/math/matrix44.h"
#include "game/BaseGameMessages.h"
#include "game/Entity.h"
#include "game/GameAttributes.h"
#include "gameplay/PropertyCalls.h"
#include "managers/GameMessages.h"
#include "minigames/MiniGamePanel.h"
#include "minigames/ScriptMiniGame.h"
#include "ui/Canvas.h"
#include "ui/EQuad.h"
#include "ui/Text.h"
#include "ui/UIAnimator.h"
#include "ui/Window.h"
#include "views/ViewManager.h"
#include "w2d/W2DGraphicsMessages.h"

#include <cmath>

CORVANE_IMPLEMENT_CLASS(Shake, "SHAK", MiniGame);

Shake::Shake() = default;

Shake::~Shake() = default;

void Shake::SetupFromRow(const Ptr<Db::Reader>& reader) {
    MiniGame::SetupFromRow(reader);
    // The attribute is optional: a row without it leaves _items as it was.
    if (reader->HasAttr(Attr::Items)) {
        _items.AppendArray(GuidsFromString(reader->GetString(Attr::Items)));
    }
}

// A null entity is ignored, so OnFrame and Finish can pass _target without checking it.
void Shake::SendColour(const Ptr<Game::Entity>& entity, const Math::float4& colour) {
    if (!entity.IsValid()) {
        return;
    }
    Ptr<W2DGraphicsFeature::SetColour> message = W2DGraphicsFeature::SetColour::Create();
    message->colour = colour;
    entity->GetDispatcher()->HandleMessage(message.Cast<Messaging::Message>());
}

// The task stays visible either way. OnEnter and Start disable it, and Finish enables it again.
void Shake::PassSetTask(bool enabled) {
    Ptr<W2DGameFeature::SetTask> task = W2DGameFeature::SetTask::Create();
    task->visible = true;
    task->enabled = enabled;
    task->opened = false;
    ScriptMiniGame::PassToInterfaceManager(task.Cast<Messaging::Message>());
}

void Shake::PassSetHint(bool enabled) {
    Ptr<W2DGameFeature::SetHint> hint = W2DGameFeature::SetHint::Create();
    hint->visible = true;
    hint->enabled = enabled;
    ScriptMiniGame::PassToInterfaceManager(hint.Cast<Messaging::Message>());
}

// Matches entities by name and leaves those with other names untouched. If two carry the same
// name, the later one is kept. It can run repeatedly, and OnEnter relies on that to get back the
// item that Save let go.
void Shake::SetupEntities() {
    for (const Ptr<Game::Entity>& entity : MiniGamePanel::NamedItemsOf(_items)) {
        const Util::Guid& guid = entity->GetGuid(Attr::Guid);
        const Util::String& name = entity->GetString(Attr::Name);
        if (name == kItemName) {
            W2DGameFeature::PropertyCalls::SendVisibility(entity, guid, true);
            _item = entity;
        } else if (name == kTargetName || name == kCaptionName) {
            W2DGameFeature::PropertyCalls::SendVisibility(entity, guid, true);
            (name == kTargetName ? _target : _caption) = entity;
            // Fully transparent: the target fades in with the progress.
            SendColour(entity, Math::float4(1.0f, 1.0f, 1.0f, 0.0f));
        }
    }
}

void Shake::OnEnter() {
    PassSetTask(false);
    PassSetHint(false);
    MiniGamePanel::SendCursor(false);
    Ptr<W2DGameFeature::SetSkip> skip = W2DGameFeature::SetSkip::Create();
    skip->visible = true;
    skip->enabled = true;
    skip->reset = ConsumeRestartPending();
    ScriptMiniGame::PassToInterfaceManager(skip.Cast<Messaging::Message>());
    SetupEntities();
    // Has to follow SetupEntities, which sets _item.
    MiniGamePanel::IgnoreInPicking(_item);
}

void Shake::Start() {
    MiniGame::Start();
    PassSetTask(false);
    PassSetHint(false);
    SetupEntities();
    MiniGamePanel::IgnoreInPicking(_item);
    Ptr<W2DGameFeature::SetInfo> info = W2DGameFeature::SetInfo::Create();
    info->visible = false;
    ScriptMiniGame::PassToInterfaceManager(info.Cast<Messaging::Message>());
    // Sets the progress back to 0, so a new start does not carry on from an earlier run.
    LayOutBar();
    ScriptMiniGame::ReleaseCursorElement();
    MiniGamePanel::SendCursor(false);
}

Ptr<Element> Shake::Root() const {
    // _window is null after OnLeave, and also after LayOutBar when the panel has no window.
    if (!_window.IsValid() || !_window->GetRootCanvas().IsValid()) {
        return nullptr;
    }
    return _window->GetRootCanvas().Cast<Element>();
}

// Picks the window, finds the bar's box and creates just the elements that do not exist yet, then
// attaches them all. _window has to be chosen before Root() is asked, since the elements hang from
// that window's canvas.
void Shake::LayOutBar() {
    const Ptr<ViewManager> panel = MiniGamePanel::FindButtonsPanel();
    _window = nullptr;
    if (panel.IsValid() && !panel->GetWindows().IsEmpty()) {
        _window = panel->GetNextWindow();
    }
    // This box is used when no entity named kProgressName exists.
    MiniGamePanel::Box bar;
    bar.centre = Math::float2(800.0f, 200.0f);
    bar.size = Math::float2(300.0f, 30.0f);
    // Read on every start, so that a bar built by an earlier start and its
    // fill keep to the same place.
    if (const Ptr<Game::Entity> progress = MiniGamePanel::FindByName(kProgressName); progress.IsValid()) {
        bar = MiniGamePanel::BoxOf(progress);
    }
    const Math::float4& colour = bar.colour;
    if (!_progressBack.IsValid()) {
        // The back has the fill's colour at half alpha, so the filled part stands out against it.
        _progressBack = MiniGamePanel::MakeQuad(bar.centre, bar.size,
                                                Math::float4(colour.x(), colour.y(), colour.z(), 0.5f));
    }
    if (!_progressFill.IsValid()) {
        _progressFill = MiniGamePanel::MakeQuad(
            Math::float2(bar.centre.x() - bar.size.x() / 2.0f + kBarInset / 2.0f, bar.centre.y()),
            Math::float2(0.0f, 0.0f), colour);
    }
    // Finish drops both quads but keeps this text, so a later start reuses it.
    if (!_goalText.IsValid()) {
        _goalText = MiniGamePanel::MakeGoalText(kGoalName, _titleTextId);
    }
    // Elements kept from an earlier run were taken off when it ended.
    const Ptr<Element> root = Root();
    MiniGamePanel::Attach(root, _progressBack.Cast<Element>());
    MiniGamePanel::Attach(root, _progressFill.Cast<Element>());
    MiniGamePanel::Attach(root, _goalText.Cast<Element>());
    _barCentre = bar.centre;
    // The inset is shared by both sides: a 300 x 30 bar leaves 292 x 22 for the fill, a margin of
    // 4 all round.
    _barInnerSize = Math::float2(bar.size.x() - kBarInset, bar.size.y() - kBarInset);
    _tickTime = 0.0f;
    _progress = 0.0f;
}

void Shake::SetElementsVisible(bool visible) {
    MiniGamePanel::SetVisible(_progressFill.Cast<Element>(), visible);
    MiniGamePanel::SetVisible(_progressBack.Cast<Element>(), visible);
    MiniGamePanel::SetVisible(_goalText.Cast<Element>(), visible);
}

void Shake::DetachElements() {
    const Ptr<Element> root = Root();
    MiniGamePanel::Remove(root, _progressBack.Cast<Element>());
    MiniGamePanel::Remove(root, _progressFill.Cast<Element>());
    MiniGamePanel::Remove(root, _goalText.Cast<Element>());
}

// Keeps the fill's left edge fixed while its width grows, by moving the centre along. With the
// default bar at progress 25 the width is 292 * 0.25 = 73 and the centre is 800 - 146 * 0.75 =
// 690.5, so the left edge stays at 654.
void Shake::UpdateFill() {
    if (!_progressFill.IsValid()) {
        return;
    }
    const float share = _progress / kMaxProgress;
    const Math::float2 position(_barCentre.x() - (_barInnerSize.x() / 2.0f) * (1.0f - share), _barCentre.y());
    const Math::float2 size(_barInnerSize.x() * share, _barInnerSize.y());
    if (!_progressFill->GetParent().IsValid()) {
        // Off every window nothing would run the animation, and the game
        // waits for its end to finish.
        _progressFill->SetAnimator(nullptr);
        _progressFill->SetPosition(position);
        _progressFill->SetSize(size);
        return;
    }
    // The animation lasts as long as a tick, so the bar glides from one progress step to the next.
    MiniGamePanel::Animate(_progressFill, position, _progressFill->GetSize(), size, kTickSec);
}

void Shake::OnFrame() {
    // True after Save or Finish, which clear _item. Neither travel nor tick time is gathered in
    // this state.
    if (!_item.IsValid() || !_item->GetBool(Attr::W2DVisible)) {
        SetElementsVisible(false);
        return;
    }
    SetElementsVisible(true);
    // A save empties the input manager's ignore list; the item under the
    // mouse would then be picked and block every click.
    MiniGamePanel::IgnoreInPicking(_item);
    const Math::float2 mouse = MousePosition();
    Math::matrix44 transform = _item->GetMatrix44(Attr::Transform);
    const Math::float4 row = transform.row(3);
    // Replaces the position alone; the rows above it keep the item's rotation and scale.
    transform.row(3) = Math::float4(mouse.x(), mouse.y(), kItemDepth, row.w());
    Ptr<BaseGameFeature::UpdateTransform> update = BaseGameFeature::UpdateTransform::Create();
    update->SetMatrix(transform);
    _item->GetDispatcher()->HandleMessage(update.Cast<Messaging::Message>());
    // The attribute has to follow the message, since the next frame reads its starting matrix from
    // it.
    _item->SetMatrix44(Attr::Transform, transform);

    // (0, 0) stands for "no position yet". The first frame just records the mouse, otherwise the
    // jump from the corner would count as travel.
    if (_lastMouse.x() == 0.0f && _lastMouse.y() == 0.0f) {
        _lastMouse = mouse;
        return;
    }
    // Without a target no travel counts.
    bool overTarget = false;
    if (_target.IsValid()) {
        const Math::float4 at = _target->GetMatrix44(Attr::Transform).row(3);
        const Math::float4 box =
            _target->HasAttr(Attr::NormalSize) ? _target->GetFloat4(Attr::NormalSize) : Math::float4(0.0f, 0.0f, 0.0f, 0.0f);
        // Tests the point where this frame's movement began, edges included. The target's position
        // is the box's low corner: at (100, 50) with size 200 x 100 it covers x 100 to 300 and y
        // 50 to 150.
        overTarget = at.x() <= _lastMouse.x() && _lastMouse.x() <= at.x() + box.x() && at.y() <= _lastMouse.y() &&
                     _lastMouse.y() <= at.y() + box.y();
    }
    if (overTarget) {
        const float dx = mouse.x() - _lastMouse.x();
        const float dy = mouse.y() - _lastMouse.y();
        // Adds up the length of the path, not the distance from the start: 30 px out and 30 px
        // back count as 60.
        _shakeDistance += std::sqrt(dx * dx + dy * dy);
    } else {
        // Slipping off the target loses the travel gathered so far in this tick.
        _shakeDistance = 0.0f;
    }
    // Time also runs while the mouse is off the target, so the progress falls there.
    _tickTime += W2DGameFeature::PropertyCalls::FrameTimeSec();
    if (_tickTime > kTickSec) {
        // The excess is dropped: a tick that ends at 0.21 s starts the next one from 0, not 0.01.
        _tickTime = 0.0f;
        const float old = _progress;
        // Exactly kShakeDistance still counts as too little.
        _progress += _shakeDistance > kShakeDistance ? kRise : -kFall;
        // Clamping makes 98 rise to 100 rather than 102, so the equality test for the win below is
        // exact. From 0 it takes at least 25 rising ticks.
        _progress = std::fmin(kMaxProgress, std::fmax(0.0f, _progress));
        // At either limit nothing changes, so the fill's last animation is not restarted and can
        // run out, which the win waits for.
        if (_progress != old) {
            UpdateFill();
            SendColour(_target, Math::float4(1.0f, 1.0f, 1.0f, _progress / kMaxProgress));
        }
        _shakeDistance = 0.0f;
    }
    if (_progress == kMaxProgress && _progressFill.IsValid() && !_progressFill->GetAnimator().IsValid()) {
        Finish();
    }
    _lastMouse = mouse;
}

// Messages go to the shared skip check and are not handed on to MiniGame from here.
void Shake::HandleMessage(const Ptr<Messaging::Message>& message) {
    ScriptMiniGame::FinishOnSkip(*this, message);
}

void Shake::Finish() {
    SetElementsVisible(false);
    // Has to come before the quads are released below, because DetachElements finds them through
    // those pointers.
    DetachElements();
    // A skip can arrive at any progress, so the target is made fully opaque here.
    SendColour(_target, Math::float4(1.0f, 1.0f, 1.0f, 1.0f));
    if (_item.IsValid()) {
        W2DGameFeature::PropertyCalls::SendVisibility(_item, _item->GetGuid(Attr::Guid), false);
    }
    _progressFill = nullptr;
    _progressBack = nullptr;
    // Without an item, later calls of OnFrame return early, so the game cannot be won twice.
    _item = nullptr;
    _caption = nullptr;
    MiniGame::Finish();
    PassSetTask(true);
    PassSetHint(true);
    MiniGamePanel::SendCursor(true);
}

void Shake::Save() {
    MiniGame::Save();
    if (_caption.IsValid()) {
        W2DGameFeature::PropertyCalls::SendVisibility(_caption, _caption->GetGuid(Attr::Guid), false);
    }
    // OnFrame hides the bar from now on, until OnEnter finds the item again.
    _item = nullptr;
}

void Shake::OnLeave() {
    MiniGame::OnLeave();
    // Needs _window to reach the root, so the window is released after it. The elements themselves
    // are kept for the next Start to attach.
    DetachElements();
    _window = nullptr;
}
