#pragma once

#include "foundation/util/Array.h"
#include "foundation/util/Dictionary.h"
#include "foundation/util/Guid.h"
#include "views/ViewManager.h"

class Button;
class Element;
class EQuad;
class Text;

// The play screen's task panel: one numbered line per running task, in the
// order the tasks manager added them, opened over a dimmed screen from the
// button bar or a script. Lines that would start below the bottom of the
// "text" area go to a new page; a completed task renumbers the rest and makes
// the last page current. Any click closes the open panel once it has been
// open for a moment, so the click that opened it does not close it again.
// In easy mode a line gives its task's easy text where the task has one; the
// lines follow a switch of mode when the panel opens or, while it is open,
// at the next frame. Lines wrap short of the "close" button when it stands
// over their column, so no text runs under it.
class BaseTaskView : public ViewManager {
    CORVANE_DECLARE_CLASS(BaseTaskView);

public:
    static constexpr int kWindowOrder = 1800000;
    static constexpr double kCloseGuardSec = 0.2;
    static constexpr float kFirstLineOffset = 40.0f;
    static constexpr float kLineHeight = 100.0f;
    static constexpr const char* kFontName = "Gabriola20";
    static constexpr const char* kCompletedSound = "task_completed";
    // Between the end of the lines and a "close" button over their column.
    static constexpr float kCloseClearance = 8.0f;

    BaseTaskView();

    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    // Fatal when the window lacks "text" or the bar lacks "task".
    void OnActivate() override;
    void OnDeactivate() override;
    // The click-to-close watch.
    void OnFrame() override;
    // A player change: the lines and the pending tasks go together, so tasks
    // added again for the next player are listed once.
    void OnReset() override;
    void Show() override;
    void Hide() override;

    void OnTaskAdded(const Util::Guid& task);
    void OnTaskCompleted(const Util::Guid& task);
    void OnSetTask(bool enabled, bool opened);

    bool IsShown() const { return _shown; }
    bool IsEnabled() const { return _enabled; }
    int GetCurrentPage() const { return _currentPage; }
    int GetLastPage() const { return _lastPage; }
    const Util::Array<Ptr<Text>>& GetLines() const { return _lines; }
    const Util::Array<Util::Guid>& GetPendingTasks() const { return _pendingTasks; }
    // 0 when the task has no line.
    int GetPageOfTask(const Util::Guid& task) const;
    const Ptr<EQuad>& GetDimQuad() const { return _dimQuad; }

protected:
    ~BaseTaskView() override;

private:
    void AttachToTasksManager();
    void AddTaskLine(const Util::Guid& task);
    // The task's text in the mode the lines follow.
    Util::String TaskText(const Util::Guid& task) const;
    // Rewrites and restacks the lines when the game mode has changed since
    // they were written.
    void FollowGameMode();
    // The task whose line it is; the nil Guid for none.
    Util::Guid TaskOfLine(const Ptr<Text>& line) const;
    // Left edge and width of the lines, in pixels.
    Math::float2 LineColumn() const;
    void RemoveTaskLine(const Ptr<Text>& line, const Util::Guid& task);
    Math::float2 GetLinePosition(int number) const;
    void PlaceLine(const Ptr<Text>& line, const Util::Guid& task, int number);
    void ShowPage(int page);
    // Takes every line off the canvas and forgets them and their pages.
    void DropLines();
    void SetButtonsInputBlocked(bool blocked);
    Ptr<Element> Canvas() const;
    static double GameTime();

    bool _enabled = false;
    Util::Dictionary<Util::Guid, Ptr<Text>> _linesByTask;
    Util::Array<Ptr<Text>> _lines;
    Util::Array<Util::Guid> _pendingTasks;
    bool _shown = false;
    Ptr<EQuad> _dimQuad;
    int _currentPage = 1;
    int _lastPage = 1;
    Util::Dictionary<Util::Guid, int> _pageOfTask;
    Ptr<Button> _taskButton;
    Ptr<Element> _textArea;
    Ptr<Element> _closeButton;
    // The lines give the easy texts.
    bool _easyTexts = false;
    bool _savedScrollLock = true;
    double _shownTime = 0.0;
    // Beside the time: a panel opened at game time 0 has a shown time too.
    bool _shownTimeSet = false;
};

CORVANE_REGISTER_CLASS(BaseTaskView);
