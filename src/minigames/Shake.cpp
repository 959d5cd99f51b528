#include "minigames/Shake.h"

#include "db/Reader.h"
#include "foundation/math/matrix44.h"
#include "game/BaseGameMessages.h"
#include "game/Entity.h"
#include "game/EntityManager.h"
#include "game/GameAttributes.h"
#include "gameplay/PropertyCalls.h"
#include "gameplay/W2DInputManager.h"
#include "managers/CursorManager.h"
#include "managers/GameMessages.h"
#include "managers/TextsManagerBase.h"
#include "minigames/NamedItems.h"
#include "minigames/ScriptMiniGame.h"
#include "ui/Canvas.h"
#include "ui/EQuad.h"
#include "ui/Text.h"
#include "ui/UIAnimator.h"
#include "ui/Window.h"
#include "views/BasePlayScreenView.h"
#include "w2d/W2DGraphicsMessages.h"

#include <cmath>

CORVANE_IMPLEMENT_CLASS(Shake, "SHAK", MiniGame);

Shake::Shake() = default;

Shake::~Shake() = default;

void Shake::SetupFromRow(const Ptr<Db::Reader>& reader) {
    MiniGame::SetupFromRow(reader);
    if (reader->HasAttr(Attr::Items)) {
        _items.AppendArray(GuidsFromString(reader->GetString(Attr::Items)));
    }
}

Ptr<Window> Shake::FindPanelWindow() {
    if (!BasePlayScreenView::HasInstance()) {
        return nullptr;
    }
    const Ptr<ViewManager> panel = BasePlayScreenView::Instance()->FindPanel(kPanelName);
    if (!panel.IsValid() || panel->GetWindows().IsEmpty()) {
        return nullptr;
    }
    return panel->GetNextWindow();
}

Math::float4 Shake::BarColourOf(const Util::String& text) {
    const Util::Array<Util::String> parts = text.ExtractTokens(".");
    if (parts.Size() != 4) {
        return Math::float4(1.0f, 1.0f, 1.0f, 1.0f);
    }
    return Math::float4(static_cast<float>(parts[0].AsInt()) / 255.0f, static_cast<float>(parts[1].AsInt()) / 255.0f,
                        static_cast<float>(parts[2].AsInt()) / 255.0f, 1.0f);
}

Ptr<Game::Entity> Shake::FindNamed(const char* name) {
    if (!EntityManager::HasInstance()) {
        return nullptr;
    }
    return EntityManager::Instance()->GetEntityByAttr(Attr::Attribute(Attr::Name, Util::String(name)), false);
}

void Shake::SendColour(const Ptr<Game::Entity>& entity, const Math::float4& colour) {
    if (!entity.IsValid()) {
        return;
    }
    Ptr<W2DGraphicsFeature::SetColour> message = W2DGraphicsFeature::SetColour::Create();
    message->colour = colour;
    entity->GetDispatcher()->HandleMessage(message.Cast<Messaging::Message>());
}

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

void Shake::SendCursor(bool visible) {
    if (!CursorManager::HasInstance()) {
        return;
    }
    Ptr<W2DGameFeature::SetCursor> cursor = W2DGameFeature::SetCursor::Create();
    cursor->type = "default";
    cursor->visible = visible;
    CursorManager::Instance()->HandleMessage(cursor.Cast<Messaging::Message>());
}

void Shake::SetupEntities() {
    for (const Ptr<Game::Entity>& entity : NamedItems::Collect(_items)) {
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

void Shake::IgnoreItem() const {
    if (!_item.IsValid() || !W2DInputManager::HasInstance()) {
        return;
    }
    Util::Array<Ptr<Game::Entity>>& ignored = W2DInputManager::Instance()->ignoredEntities;
    if (ignored.FindIndex(_item) < 0) {
        ignored.Append(_item);
    }
}

void Shake::OnEnter() {
    PassSetTask(false);
    PassSetHint(false);
    SendCursor(false);
    Ptr<W2DGameFeature::SetSkip> skip = W2DGameFeature::SetSkip::Create();
    skip->visible = true;
    skip->enabled = true;
    skip->reset = ConsumeRestartPending();
    ScriptMiniGame::PassToInterfaceManager(skip.Cast<Messaging::Message>());
    SetupEntities();
    IgnoreItem();
}

void Shake::Start() {
    MiniGame::Start();
    PassSetTask(false);
    PassSetHint(false);
    SetupEntities();
    IgnoreItem();
    Ptr<W2DGameFeature::SetInfo> info = W2DGameFeature::SetInfo::Create();
    info->visible = false;
    ScriptMiniGame::PassToInterfaceManager(info.Cast<Messaging::Message>());
    LayOutBar();
    ScriptMiniGame::ReleaseCursorElement();
    SendCursor(false);
}

Ptr<Element> Shake::Root() const {
    if (!_window.IsValid() || !_window->GetRootCanvas().IsValid()) {
        return nullptr;
    }
    return _window->GetRootCanvas().Cast<Element>();
}

void Shake::AttachToRoot(const Ptr<Element>& element) const {
    const Ptr<Element> root = Root();
    if (element.IsValid() && root.IsValid() && !root->HasChild(element)) {
        root->AttachChild(element);
    }
}

void Shake::LayOutBar() {
    _window = FindPanelWindow();
    Math::float2 centre(800.0f, 200.0f);
    Math::float2 size(300.0f, 30.0f);
    Math::float4 colour(1.0f, 1.0f, 1.0f, 1.0f);
    // Read on every start, so that a bar built by an earlier start and its
    // fill keep to the same place.
    if (const Ptr<Game::Entity> progress = FindNamed(kProgressName); progress.IsValid()) {
        if (progress->HasAttr(Attr::Colour)) {
            colour = BarColourOf(progress->GetString(Attr::Colour));
        }
        const Math::float4 box = progress->GetFloat4(Attr::W2DInputSize);
        const Math::float4 at = progress->GetMatrix44(Attr::Transform).row(3);
        size = Math::float2(box.x(), box.y());
        centre = Math::float2(at.x() + box.x() / 2.0f, at.y() + box.y() / 2.0f);
    }
    if (!_progressBack.IsValid()) {
        _progressBack = EQuad::Create();
        _progressBack->SetPosition(centre);
        _progressBack->SetSize(size);
        _progressBack->SetColor(Math::float4(colour.x(), colour.y(), colour.z(), 0.5f));
    }
    if (!_progressFill.IsValid()) {
        _progressFill = EQuad::Create();
        _progressFill->SetPosition(Math::float2(centre.x() - size.x() / 2.0f + kBarInset / 2.0f, centre.y()));
        _progressFill->SetSize(Math::float2(0.0f, 0.0f));
        _progressFill->SetColor(Math::float4(colour.x(), colour.y(), colour.z(), 1.0f));
    }
    if (!_goalText.IsValid()) {
        Math::float2 goalCentre(200.0f, 200.0f);
        Math::float2 goalSize(200.0f, 200.0f);
        if (const Ptr<Game::Entity> goal = FindNamed(kGoalName); goal.IsValid()) {
            const Math::float4 box = goal->GetFloat4(Attr::W2DInputSize);
            const Math::float4 at = goal->GetMatrix44(Attr::Transform).row(3);
            goalSize = Math::float2(box.x(), box.y());
            goalCentre = Math::float2(at.x() + box.x() / 2.0f, at.y() + box.y() / 2.0f);
        }
        _goalText = Text::Create();
        _goalText->SetPosition(goalCentre);
        _goalText->SetSize(goalSize);
        _goalText->SetFontName("default");
        _goalText->SetText(TextsManagerBase::HasInstance() ? TextsManagerBase::Instance()->GetText(_titleTextId)
                                                           : Util::String());
        _goalText->SetAlign(10);
        _goalText->SetColor(Math::float4(1.0f, 1.0f, 1.0f, 1.0f));
    }
    // Elements kept from an earlier run were taken off when it ended.
    AttachToRoot(_progressBack.Cast<Element>());
    AttachToRoot(_progressFill.Cast<Element>());
    AttachToRoot(_goalText.Cast<Element>());
    _barCentre = centre;
    _barInnerSize = Math::float2(size.x() - kBarInset, size.y() - kBarInset);
    _tickTime = 0.0f;
    _progress = 0.0f;
}

void Shake::SetElementsVisible(bool visible) {
    if (_progressFill.IsValid()) {
        _progressFill->SetVisible(visible);
    }
    if (_progressBack.IsValid()) {
        _progressBack->SetVisible(visible);
    }
    if (_goalText.IsValid()) {
        _goalText->SetVisible(visible);
    }
}

void Shake::DetachElements() {
    const Ptr<Element> root = Root();
    if (!root.IsValid()) {
        return;
    }
    for (const Ptr<Element>& element :
         {_progressBack.Cast<Element>(), _progressFill.Cast<Element>(), _goalText.Cast<Element>()}) {
        if (element.IsValid() && root->HasChild(element)) {
            root->RemoveChild(element);
        }
    }
}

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
    const Math::float2 from = _progressFill->GetPosition();
    const Math::float2 fromSize = _progressFill->GetSize();
    Ptr<UIAnimator> animator = UIAnimator::Create();
    animator->StartMove(from.x(), from.y(), position.x(), position.y(), kTickSec);
    animator->StartResize(fromSize.x(), fromSize.y(), size.x(), size.y(), kTickSec);
    _progressFill->SetAnimator(animator);
}

void Shake::OnFrame() {
    if (!_item.IsValid() || !_item->GetBool(Attr::W2DVisible)) {
        SetElementsVisible(false);
        return;
    }
    SetElementsVisible(true);
    // A save empties the input manager's ignore list; the item under the
    // mouse would then be picked and block every click.
    IgnoreItem();
    const Math::float2 mouse = MousePosition();
    Math::matrix44 transform = _item->GetMatrix44(Attr::Transform);
    const Math::float4 row = transform.row(3);
    transform.row(3) = Math::float4(mouse.x(), mouse.y(), kItemDepth, row.w());
    Ptr<BaseGameFeature::UpdateTransform> update = BaseGameFeature::UpdateTransform::Create();
    update->SetMatrix(transform);
    _item->GetDispatcher()->HandleMessage(update.Cast<Messaging::Message>());
    _item->SetMatrix44(Attr::Transform, transform);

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
        overTarget = at.x() <= _lastMouse.x() && _lastMouse.x() <= at.x() + box.x() && at.y() <= _lastMouse.y() &&
                     _lastMouse.y() <= at.y() + box.y();
    }
    if (overTarget) {
        const float dx = mouse.x() - _lastMouse.x();
        const float dy = mouse.y() - _lastMouse.y();
        _shakeDistance += std::sqrt(dx * dx + dy * dy);
    } else {
        _shakeDistance = 0.0f;
    }
    _tickTime += W2DGameFeature::PropertyCalls::FrameTimeSec();
    if (_tickTime > kTickSec) {
        _tickTime = 0.0f;
        const float old = _progress;
        _progress += _shakeDistance > kShakeDistance ? kRise : -kFall;
        _progress = std::fmin(kMaxProgress, std::fmax(0.0f, _progress));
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

void Shake::HandleMessage(const Ptr<Messaging::Message>& message) {
    if (message->CheckId(W2DGameFeature::SkipClicked::MessageId)) {
        Finish();
    }
}

void Shake::Finish() {
    SetElementsVisible(false);
    DetachElements();
    SendColour(_target, Math::float4(1.0f, 1.0f, 1.0f, 1.0f));
    if (_item.IsValid()) {
        W2DGameFeature::PropertyCalls::SendVisibility(_item, _item->GetGuid(Attr::Guid), false);
    }
    _progressFill = nullptr;
    _progressBack = nullptr;
    _item = nullptr;
    _caption = nullptr;
    MiniGame::Finish();
    PassSetTask(true);
    PassSetHint(true);
    SendCursor(true);
}

void Shake::Save() {
    MiniGame::Save();
    if (_caption.IsValid()) {
        W2DGameFeature::PropertyCalls::SendVisibility(_caption, _caption->GetGuid(Attr::Guid), false);
    }
    _item = nullptr;
}

void Shake::OnLeave() {
    MiniGame::OnLeave();
    DetachElements();
    _window = nullptr;
}
