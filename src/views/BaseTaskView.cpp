/*
 * Keeps the task list as numbered text lines on the first window's canvas, stacked by their
 * measured height and split into pages. Messages add and complete tasks and open or close the
 * list. The line order, the line of a task and the page of a task live in three containers that
 * must agree. Each line is placed from the one before it, so placing runs from top to bottom.
 * Showing dims the screen, blocks the button bar and locks scrolling; hiding undoes this.
 * Activation needs the play screen's "buttons" window to exist already.
 */
#include "views/BaseTaskView.h"

#include "game/GameAttributes.h"
#include "game/GameTimeSource.h"
#include "game/GlobalAttrsManager.h"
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

#include <algorithm>

CORVANE_IMPLEMENT_CLASS(BaseTaskView, "CTVI", ViewManager);

namespace {

const Math::float4 kLineColour(0.0f, 0.0f, 0.0f, 1.0f);

Ptr<Window> ButtonsWindow() {
    BasePlayScreenView* screen = BasePlayScreenView::Instance();
    return screen != nullptr ? screen->FindWindow("buttons") : Ptr<Window>();
}

// Without a game mode the game counts as hard.
bool IsEasyMode() {
    const GlobalAttrsManager* globals = GlobalAttrsManager::Instance();
    return globals != nullptr && globals->attributes.HasAttr(Attr::GameMode) &&
           globals->attributes.GetAttr(Attr::GameMode).GetString() == "EasyMode";
}

} // namespace

BaseTaskView::BaseTaskView() = default;

BaseTaskView::~BaseTaskView() = default;

double BaseTaskView::GameTime() {
    // Without a time source the clock stands at 0, so the time since showing, which OnFrame
    // compares with the guard, stays 0 too.
    return GameTimeSource::HasInstance() ? GameTimeSource::Instance()->GetTime() : 0.0;
}

Ptr<Element> BaseTaskView::Canvas() const {
    return _windows.IsEmpty() ? Ptr<Element>() : _windows[0]->GetRootCanvas().Cast<Element>();
}

int BaseTaskView::GetPageOfTask(const Util::Guid& task) const {
    const int index = _pageOfTask.FindIndex(task);
    // Pages count from 1, so the 0 for an unlisted task matches no page and ShowPage passes over
    // it.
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
        // A message id already accepted, for instance from an earlier activation, is not
        // registered a second time.
        if (!AcceptsMessage(*id)) {
            RegisterMessage(*id);
        }
    }
    const Ptr<Window> window = GetNextWindow();
    window->SetLayer(kWindowOrder);
    // The quad is only prepared here; Show attaches it to the canvas and Hide takes it off. Its
    // layer is ten below the window's order, so that it darkens what lies behind the list and not
    // the list.
    _dimQuad = EQuad::Create();
    _dimQuad->SetColor(Math::float4(0.0f, 0.0f, 0.0f, 0.7f));
    _dimQuad->SetPosition(Math::float2(512.0f, 384.0f));
    _dimQuad->SetLayer(kWindowOrder - 10);
    _dimQuad->SetSize(Math::float2(Element::kScreenWidth, Element::kScreenHeight));
    AttachToTasksManager();
    window->GetRootCanvas()->SetUpdateWhenHidden(true);
    _textArea = BasePlayScreenView::RequireElement(*this, window, "text");
    _textArea->SetVisible(_shown);
    _closeButton = window->GetRootCanvas()->FindChild("close");
    // The task button belongs to the play screen's bar and not to this view's layout.
    // RequireElement is fatal on a missing window, so this view cannot be activated before that
    // bar is loaded.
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
    // The quad and the lines leave the canvas before the base class deactivates, because Canvas()
    // reaches it through the window list.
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
    _closeButton = nullptr;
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
    // All three containers are emptied together: a line left in one of them would be renumbered,
    // shown or looked up without its partners.
    _linesByTask.Clear();
    _lines.Clear();
    _pageOfTask.Clear();
}

void BaseTaskView::OnFrame() {
    // The options may switch the mode while the panel stays open under them.
    if (_shown) {
        FollowGameMode();
    }
    if (!_shown || !_shownTimeSet) {
        return;
    }
    const UI::MouseReading* mouse = UI::Mouse();
    if (mouse == nullptr || !mouse->wentUp[0]) {
        return;
    }
    // Any release of the left button closes the list, wherever the mouse is. The guard time keeps
    // the release of the very click that opened the list from closing it at once.
    if (GameTime() - _shownTime >= kCloseGuardSec) {
        Hide();
        _shownTime = 0.0;
        _shownTimeSet = false;
    }
}

void BaseTaskView::OnTaskAdded(const Util::Guid& task) {
    // A task announced twice keeps its first line and number.
    if (_linesByTask.Contains(task)) {
        return;
    }
    AddTaskLine(task);
}

void BaseTaskView::AddTaskLine(const Util::Guid& task) {
    if (!_textArea.IsValid()) {
        return;  // not activated: no window to list it in
    }
    // The older lines change to the current mode's texts first, so that the new line is placed
    // below their final heights.
    FollowGameMode();
    const int number = _lines.Size() + 1;
    Ptr<Text> line = Text::Create();
    line->SetName(task.AsString());
    line->SetText(Util::String::FromInt(number) + ". " + TaskText(task));
    line->SetFontName(kFontName);
    line->SetAlign(0);
    line->SetColor(kLineColour);
    _linesByTask.Add(task, line);
    _lines.Append(line);
    PlaceLine(line, task, number);
    // LineColumn returns the left edge in x and the width in y, so y() is a width here. The size
    // set now is what the next line is measured with.
    line->SetSize(Math::float2(LineColumn().y(), kLineHeight));
    Canvas()->AttachChild(line.Cast<Element>());
    if (_pendingTasks.FindIndex(task) == -1) {
        _pendingTasks.Append(task);
    }
}

Util::String BaseTaskView::TaskText(const Util::Guid& task) const {
    TasksManager* tasks = TasksManager::Instance();
    const Ptr<Script::GameTask> gameTask = tasks != nullptr ? tasks->FindTask(task) : Ptr<Script::GameTask>();
    TextsManagerBase* texts = TextsManagerBase::Instance();
    if (!gameTask.IsValid() || texts == nullptr) {
        return Util::String();
    }
    // The easy text is used only where the task has one; other tasks show their ordinary text in
    // easy mode too.
    const bool easy = _easyTexts && gameTask->GetEasyTextGuid().IsValid();
    return texts->GetText(easy ? gameTask->GetEasyTextGuid() : gameTask->GetTextGuid());
}

Util::Guid BaseTaskView::TaskOfLine(const Ptr<Text>& line) const {
    // The table is keyed by task, so the way back from a line is a linear search comparing
    // pointers. A line not in the table gives a default Guid.
    for (int i = 0; i < _linesByTask.Size(); i++) {
        if (_linesByTask.ValueAtIndex(i) == line) {
            return _linesByTask.KeyAtIndex(i);
        }
    }
    return Util::Guid();
}

void BaseTaskView::FollowGameMode() {
    const bool easy = IsEasyMode();
    if (easy == _easyTexts) {
        return;
    }
    _easyTexts = easy;
    // Texts of another height stack anew, and may fill fewer or more pages.
    _lastPage = 1;
    for (int i = 0; i < _lines.Size(); i++) {
        const Ptr<Text>& line = _lines[i];
        const Util::Guid task = TaskOfLine(line);
        // The text is set before the next pass of the loop measures this line to place its
        // successor. Numbers follow the list order, so index 0 becomes "1. ".
        line->SetText(Util::String::FromInt(i + 1) + ". " + TaskText(task));
        PlaceLine(line, task, i + 1);
    }
    // If the new texts fill fewer pages, the open page moves back with them: page 3 of a list that
    // now ends at page 2 becomes page 2.
    _currentPage = std::min(_currentPage, _lastPage);
    // PlaceLine turns lines on without hiding those of other pages, so the visibility of every
    // line is settled here, once all pages are known.
    for (const Ptr<Text>& line : _lines) {
        line->SetVisible(_shown && GetPageOfTask(TaskOfLine(line)) == _currentPage);
    }
}

Math::float2 BaseTaskView::LineColumn() const {
    const float width = _textArea->GetSize().x();
    // Positions are centres, so an area centred at x 500 and 400 wide spans 300 to 700. If a close
    // button's left edge at 670 cuts into it and the clearance were 10, the column would end at
    // 660 and be 360 wide.
    const float left = _textArea->GetPosition().x() - width / 2.0f;
    float right = left + width;
    if (!_closeButton.IsValid()) {
        return Math::float2(left, width);
    }
    // A close button that reaches into the column below the first line's top
    // would cover the end of a long line: the lines end short of it. One at
    // the column's left edge leaves nothing to wrap in and is the layout's
    // to avoid.
    const Math::float2 centre = _closeButton->GetPosition();
    const Math::float2 half = _closeButton->GetSize() * 0.5f;
    const float linesTop =
        _textArea->GetPosition().y() + kFirstLineOffset - _textArea->GetSize().y() / 2.0f - kLineHeight / 2.0f;
    const float end = centre.x() - half.x() - kCloseClearance;
    if (centre.x() - half.x() < right && centre.x() + half.x() > left && centre.y() + half.y() > linesTop &&
        end > left) {
        right = std::min(right, end);
    }
    return Math::float2(left, right - left);
}

Math::float2 BaseTaskView::GetLinePosition(int number) const {
    const Math::float2 area = _textArea->GetPosition();
    // The first line depends only on the text area, which is why PlaceLine can also ask for number
    // 1 to start a new page at the top.
    if (number <= 1) {
        const Math::float2 column = LineColumn();
        return Math::float2(column.x() + column.y() / 2.0f,
                            area.y() + kFirstLineOffset - _textArea->GetSize().y() / 2.0f);
    }
    const Ptr<Text>& previous = _lines[number - 2];
    const Math::float2 position = previous->GetPosition();
    const Math::float2 size = previous->GetSize();
    float height = 0.0f;
    if (FontManager* fonts = FontManager::Instance()) {
        // The w component of the extent is the height of the wrapped text: a previous line at y
        // 200 that measures 40 puts this one at 240. Without a font manager the height is 0 and
        // both share one position.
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
    // Only the line's own position is tested against the area's lower edge: with a centre at y 400
    // and a height of 300 the edge is 550, so a line at 550 stays and one at 560 opens the next
    // page at the top. Later lines then stack below that one.
    if (position.y() > _textArea->GetPosition().y() + _textArea->GetSize().y() / 2.0f) {
        position = GetLinePosition(1);
        line->SetVisible(false);
        _lastPage++;
    }
    if (_shown) {
        ShowPage(_currentPage);
    }
    line->SetPosition(position);
    // A line placed again overwrites its page, so a task has just one entry however often the list
    // is laid out.
    const int index = _pageOfTask.FindIndex(task);
    if (index == -1) {
        _pageOfTask.Add(task, _lastPage);
    } else {
        _pageOfTask.ValueAtIndex(index) = _lastPage;
    }
}

void BaseTaskView::ShowPage(int page) {
    // Lines are only switched on here; those of other pages keep their state, so a caller changing
    // pages must hide them itself.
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
        // The table entry goes last, as the lines that follow are still being placed meanwhile.
        // ShowPage may then meet the removed task, but its page entry is already erased, so it
        // counts as page 0 and is not shown.
        RemoveTaskLine(line, task);
        _linesByTask.EraseAtIndex(_linesByTask.FindIndex(task));
    }
    // The sound plays for every completed task, even one that never had a line.
    if (SoundManager* sound = SoundManager::Instance()) {
        Ptr<W2DGameFeature::StartEffect> effect = W2DGameFeature::StartEffect::Create();
        effect->sound = kCompletedSound;
        sound->HandleMessage(effect.Cast<Messaging::Message>());
    }
    const int pending = _pendingTasks.FindIndex(task);
    if (pending != -1) {
        _pendingTasks.EraseIndex(pending);
    }
    // The button's highlight goes out once no listed task is left uncompleted.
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
        // The first dot is the one after the number, so dots in the task's own text do no harm.
        // "3. Find it" leaves " Find it" with its space, and becomes "2. Find it".
        const int dot = text.FindCharIndex('.', 0);
        const Util::String rest = dot == -1 ? text : text.ExtractRange(dot + 1, text.Length() - dot - 1);
        const Util::String renumbered = Util::String::FromInt(i + 1) + "." + rest;
        PlaceLine(next, TaskOfLine(next), i + 1);
        next->SetText(renumbered);
    }
    _currentPage = _lastPage;
}

void BaseTaskView::OnSetTask(bool enabled, bool opened) {
    _enabled = enabled;
    // An opening request while not enabled only records the flag; a closing request works in
    // either case, provided the view is visible.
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
    // While the list is hidden OnFrame does not follow the mode, so a change made meanwhile is
    // caught up with here, before ShowPage relies on the page numbers.
    FollowGameMode();
    SetButtonsInputBlocked(true);
    _taskButton->SetShowMouseOver(true);
    ShowPage(_currentPage);
    // The earlier lock state is saved only on the change from hidden to shown. A repeated Show
    // would otherwise save the list's own lock, and Hide would leave scrolling locked.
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
    // The play screen took the inventory panels' input when it opened the list, and this call
    // gives it back.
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
    // Scrolling that was already locked before the list opened stays locked, and a Hide without a
    // Show before it leaves the lock alone.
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
    // Lines of all pages are hidden, so that the next Show starts from none and turns on just the
    // current page.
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
