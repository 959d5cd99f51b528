#include "views/BaseTaskView.h"

#include "game/GameTimeSource.h"
#include "managers/FontManager.h"
#include "managers/GameMessages.h"
#include "managers/SoundManager.h"
#include "managers/TasksManager.h"
#include "managers/TextsManagerBase.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/EQuad.h"
#include "ui/Text.h"
#include "ui/UIEvent.h"
#include "ui/UISeams.h"
#include "ui/Window.h"
#include "views/BasePlayScreenView.h"
#include "w2d/PeepingManagerBase.h"

CORVANE_IMPLEMENT_CLASS(BaseTaskView, "CTVI", ViewManager);

namespace {

const Math::float4 kLineColour(0.0f, 0.0f, 0.0f, 1.0f);

Ptr<Window> ButtonsWindow() {
    BasePlayScreenView* screen = BasePlayScreenView::Instance();
    return screen != nullptr ? screen->FindWindow("buttons") : Ptr<Window>();
}

} // namespace

BaseTaskView::BaseTaskView() = default;

BaseTaskView::~BaseTaskView() = default;

double BaseTaskView::GameTime() {
    return GameTimeSource::HasInstance() ? GameTimeSource::Instance()->GetTime() : 0.0;
}

Ptr<Element> BaseTaskView::Canvas() const {
    return _windows.IsEmpty() ? Ptr<Element>() : _windows[0]->GetRootCanvas().Cast<Element>();
}

int BaseTaskView::GetPageOfTask(const Util::Guid& task) const {
    const int index = _pageOfTask.FindIndex(task);
    return index == -1 ? 0 : _pageOfTask.ValueAtIndex(index);
}

void BaseTaskView::HandleMessage(const Ptr<Messaging::Message>& message) {
    using namespace W2DGameFeature;
    if (message->CheckId(UIEvent::MessageId)) {
        const Ptr<UIEvent> event = message.Cast<UIEvent>();
        const Ptr<Element>& element = event->GetElement();
        if (element.IsValid() && element->GetName() == "close" && event->GetType() == UIEvent::kButtonDown &&
            event->GetButton() == 0) {
            Hide();
        }
    } else if (message->CheckId(TaskAdded::MessageId)) {
        OnTaskAdded(message.Cast<TaskAdded>()->task);
    } else if (message->CheckId(TaskCompleted::MessageId)) {
        OnTaskCompleted(message.Cast<TaskCompleted>()->task);
    } else if (message->CheckId(SetTask::MessageId)) {
        const auto& setTask = *message.Cast<SetTask>();
        OnSetTask(setTask.visible, setTask.opened);
    }
}

void BaseTaskView::OnActivate() {
    ViewManager::OnActivate();
    for (const Messaging::Id* id : {&W2DGameFeature::TaskAdded::MessageId,
                                    &W2DGameFeature::TaskCompleted::MessageId,
                                    &W2DGameFeature::SetTask::MessageId}) {
        if (!AcceptsMessage(*id)) {
            RegisterMessage(*id);
        }
    }
    const Ptr<Window> window = GetNextWindow();
    window->SetLayer(kWindowOrder);
    _dimQuad = EQuad::Create();
    _dimQuad->SetColor(Math::float4(0.0f, 0.0f, 0.0f, 0.7f));
    _dimQuad->SetPosition(Math::float2(512.0f, 384.0f));
    _dimQuad->SetLayer(kWindowOrder - 10);
    _dimQuad->SetSize(Math::float2(Element::kScreenWidth, Element::kScreenHeight));
    AttachToTasksManager();
    window->GetRootCanvas()->SetUpdateWhenHidden(true);
    _textArea = BasePlayScreenView::RequireElement(*this, window, "text");
    _textArea->SetVisible(_shown);
    _taskButton = BasePlayScreenView::RequireElement(*this, ButtonsWindow(), "task").Cast<Button>();
}

void BaseTaskView::AttachToTasksManager() {
    TasksManager* tasks = TasksManager::Instance();
    if (tasks != nullptr && !tasks->HasPort(Ptr<Messaging::Port>(this))) {
        tasks->AttachPort(Ptr<Messaging::Port>(this));
    }
}

void BaseTaskView::OnDeactivate() {
    TasksManager* tasks = TasksManager::Instance();
    if (tasks != nullptr && tasks->HasPort(Ptr<Messaging::Port>(this))) {
        tasks->RemovePort(Ptr<Messaging::Port>(this));
    }
    const Ptr<Element> canvas = Canvas();
    if (canvas.IsValid() && _dimQuad.IsValid() && canvas->HasChild(_dimQuad.Cast<Element>())) {
        canvas->RemoveChild(_dimQuad.Cast<Element>());
    }
    DropLines();
    _pendingTasks.Clear();
    ViewManager::OnDeactivate();
    _dimQuad = nullptr;
    _taskButton = nullptr;
    _textArea = nullptr;
}

void BaseTaskView::OnReset() {
    DropLines();
    _pendingTasks.Clear();
    _currentPage = 1;
    _lastPage = 1;
}

void BaseTaskView::DropLines() {
    const Ptr<Element> canvas = Canvas();
    for (const Ptr<Text>& line : _lines) {
        if (canvas.IsValid() && canvas->HasChild(line.Cast<Element>())) {
            canvas->RemoveChild(line.Cast<Element>());
        }
    }
    _linesByTask.Clear();
    _lines.Clear();
    _pageOfTask.Clear();
}

void BaseTaskView::OnFrame() {
    if (!_shown || !_shownTimeSet) {
        return;
    }
    const UI::MouseReading* mouse = UI::Mouse();
    if (mouse == nullptr || !mouse->wentUp[0]) {
        return;
    }
    if (GameTime() - _shownTime >= kCloseGuardSec) {
        Hide();
        _shownTime = 0.0;
        _shownTimeSet = false;
    }
}

void BaseTaskView::OnTaskAdded(const Util::Guid& task) {
    if (_linesByTask.Contains(task)) {
        return;
    }
    AddTaskLine(task);
}

void BaseTaskView::AddTaskLine(const Util::Guid& task) {
    if (!_textArea.IsValid()) {
        return;  // not activated: no window to list it in
    }
    Util::String taskText;
    TasksManager* tasks = TasksManager::Instance();
    const Ptr<Script::GameTask> gameTask = tasks != nullptr ? tasks->FindTask(task) : Ptr<Script::GameTask>();
    if (gameTask.IsValid() && TextsManagerBase::Instance() != nullptr) {
        taskText = TextsManagerBase::Instance()->GetText(gameTask->GetTextGuid());
    }
    const int number = _lines.Size() + 1;
    Ptr<Text> line = Text::Create();
    line->SetName(task.AsString());
    line->SetText(Util::String::FromInt(number) + ". " + taskText);
    line->SetFontName(kFontName);
    line->SetAlign(0);
    line->SetColor(kLineColour);
    _linesByTask.Add(task, line);
    _lines.Append(line);
    PlaceLine(line, task, number);
    line->SetSize(Math::float2(_textArea->GetSize().x(), kLineHeight));
    Canvas()->AttachChild(line.Cast<Element>());
    if (_pendingTasks.FindIndex(task) == -1) {
        _pendingTasks.Append(task);
    }
}

Math::float2 BaseTaskView::GetLinePosition(int number) const {
    const Math::float2 area = _textArea->GetPosition();
    if (number <= 1) {
        return Math::float2(area.x(), area.y() + kFirstLineOffset - _textArea->GetSize().y() / 2.0f);
    }
    const Ptr<Text>& previous = _lines[number - 2];
    const Math::float2 position = previous->GetPosition();
    const Math::float2 size = previous->GetSize();
    float height = 0.0f;
    if (FontManager* fonts = FontManager::Instance()) {
        height = fonts->GetTextExtent(position.x(), position.y(), size.x(), size.y(),
                                      static_cast<int32_t>(previous->GetAlign()), previous->GetText(),
                                      previous->GetFontName())
                     .w();
    }
    return Math::float2(position.x(), position.y() + height);
}

void BaseTaskView::PlaceLine(const Ptr<Text>& line, const Util::Guid& task, int number) {
    Math::float2 position = GetLinePosition(number);
    line->SetVisible(_shown);
    if (position.y() > _textArea->GetPosition().y() + _textArea->GetSize().y() / 2.0f) {
        position = GetLinePosition(1);
        line->SetVisible(false);
        _lastPage++;
    }
    if (_shown) {
        ShowPage(_currentPage);
    }
    line->SetPosition(position);
    const int index = _pageOfTask.FindIndex(task);
    if (index == -1) {
        _pageOfTask.Add(task, _lastPage);
    } else {
        _pageOfTask.ValueAtIndex(index) = _lastPage;
    }
}

void BaseTaskView::ShowPage(int page) {
    for (int i = 0; i < _linesByTask.Size(); i++) {
        if (GetPageOfTask(_linesByTask.KeyAtIndex(i)) == page) {
            _linesByTask.ValueAtIndex(i)->SetVisible(true);
        }
    }
}

void BaseTaskView::OnTaskCompleted(const Util::Guid& task) {
    const int index = _linesByTask.FindIndex(task);
    if (index != -1) {
        const Ptr<Text> line = _linesByTask.ValueAtIndex(index);
        const Ptr<Element> canvas = Canvas();
        if (canvas.IsValid() && canvas->HasChild(line.Cast<Element>())) {
            canvas->RemoveChild(line.Cast<Element>());
        }
        RemoveTaskLine(line, task);
        _linesByTask.EraseAtIndex(_linesByTask.FindIndex(task));
    }
    if (SoundManager* sound = SoundManager::Instance()) {
        Ptr<W2DGameFeature::StartEffect> effect = W2DGameFeature::StartEffect::Create();
        effect->sound = kCompletedSound;
        sound->HandleMessage(effect.Cast<Messaging::Message>());
    }
    const int pending = _pendingTasks.FindIndex(task);
    if (pending != -1) {
        _pendingTasks.EraseIndex(pending);
    }
    if (_pendingTasks.IsEmpty() && _taskButton.IsValid()) {
        _taskButton->SetShowMouseOver(false);
    }
}

void BaseTaskView::RemoveTaskLine(const Ptr<Text>& line, const Util::Guid& task) {
    const int first = _lines.FindIndex(line);
    if (first == -1) {
        return;
    }
    _lines.EraseIndex(first);
    _lastPage = GetPageOfTask(task);
    _pageOfTask.EraseAtIndex(_pageOfTask.FindIndex(task));
    for (int i = first; i < _lines.Size(); i++) {
        const Ptr<Text>& next = _lines[i];
        const Util::String& text = next->GetText();
        const int dot = text.FindCharIndex('.', 0);
        const Util::String rest = dot == -1 ? text : text.ExtractRange(dot + 1, text.Length() - dot - 1);
        const Util::String renumbered = Util::String::FromInt(i + 1) + "." + rest;
        for (int k = 0; k < _linesByTask.Size(); k++) {
            if (_linesByTask.ValueAtIndex(k) == next) {
                PlaceLine(next, _linesByTask.KeyAtIndex(k), i + 1);
                break;
            }
        }
        next->SetText(renumbered);
    }
    _currentPage = _lastPage;
}

void BaseTaskView::OnSetTask(bool enabled, bool opened) {
    _enabled = enabled;
    if (_enabled && opened) {
        Show();
    } else if (!opened && IsVisible()) {
        Hide();
    }
}

void BaseTaskView::SetButtonsInputBlocked(bool blocked) {
    if (const Ptr<Window> buttons = ButtonsWindow(); buttons.IsValid()) {
        buttons->SetInputBlocked(blocked);
    }
}

void BaseTaskView::Show() {
    ViewManager::Show();
    const Ptr<Element> canvas = Canvas();
    if (!canvas.IsValid() || !_textArea.IsValid()) {
        return;
    }
    if (!canvas->HasChild(_dimQuad.Cast<Element>())) {
        canvas->AttachChild(_dimQuad.Cast<Element>());
    }
    canvas->SetEnabled(true);
    canvas->SetVisible(true);
    _textArea->SetVisible(true);
    _textArea->SetEnabled(true);
    SetButtonsInputBlocked(true);
    _taskButton->SetShowMouseOver(true);
    ShowPage(_currentPage);
    if (PeepingManagerBase* peeping = PeepingManagerBase::Instance(); peeping != nullptr && !_shown) {
        _savedScrollLock = peeping->IsScrollLocked();
        peeping->SetScrollLocked(true);
    }
    _shown = true;
    _shownTime = GameTime();
    _shownTimeSet = true;
}

void BaseTaskView::Hide() {
    ViewManager::Hide();
    if (BasePlayScreenView* screen = BasePlayScreenView::Instance(); screen != nullptr && screen->IsTaskPanelOpen()) {
        screen->ShowTaskPanel(false);
    }
    const Ptr<Element> canvas = Canvas();
    if (!canvas.IsValid()) {
        return;
    }
    if (_dimQuad.IsValid() && canvas->HasChild(_dimQuad.Cast<Element>())) {
        canvas->RemoveChild(_dimQuad.Cast<Element>());
    }
    if (PeepingManagerBase* peeping = PeepingManagerBase::Instance(); peeping != nullptr && _shown && !_savedScrollLock) {
        peeping->SetScrollLocked(false);
    }
    _shownTime = 0.0;
    _shownTimeSet = false;
    canvas->SetEnabled(false);
    _enabled = false;
    _shown = false;
    canvas->SetVisible(false);
    if (_textArea.IsValid()) {
        _textArea->SetVisible(false);
        _textArea->SetEnabled(false);
    }
    for (const Ptr<Text>& line : _lines) {
        line->SetColor(kLineColour);
        line->SetVisible(false);
    }
    if (_taskButton.IsValid()) {
        _taskButton->SetShowMouseOver(false);
        _taskButton->SetEnabled(true);
    }
    SetButtonsInputBlocked(false);
}
