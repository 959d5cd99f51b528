#pragma once

#include "foundation/core/Singleton.h"
#include "foundation/util/Dictionary.h"
#include "foundation/util/String.h"
#include "views/ViewContainer.h"

// The play screen: the view that hosts the panels (button bar, inventories,
// task list) around the scene. The thread's singleton while it exists;
// callers test for null, since there is no play screen outside a level.
// TODO: its panels, panel switching and edge markers come with the play
// screen's own issue; until then it loads its layout, starts hidden and
// answers the scene's questions from the state it is given.
class BasePlayScreenView : public ViewContainer {
    CORVANE_DECLARE_CLASS(BasePlayScreenView);
    CORVANE_DECLARE_SINGLETON(BasePlayScreenView)

public:
    // The layout's window the screen cannot work without.
    static constexpr const char* kWindowName = "playscreen";

    BasePlayScreenView();

    void OnActivate() override;

    // Files a panel under its name and attaches it as a child view.
    void AddPanel(const Util::String& name, const Ptr<ViewManager>& panel);
    // Null when no panel has the name (the switch spots ask for "buttons").
    Ptr<ViewManager> FindPanel(const Util::String& name) const;
    // From the player opening the task list until the task view hides.
    bool IsTaskPanelOpen() const { return _taskPanelOpen; }
    void SetTaskPanelOpen(bool open) { _taskPanelOpen = open; }
    // The play screen's left and right edge markers.
    void ShowLights(bool left, bool right);
    bool IsLeftLightShown() const { return _leftLight; }
    bool IsRightLightShown() const { return _rightLight; }

protected:
    ~BasePlayScreenView() override;

private:
    Util::Dictionary<Util::String, Ptr<ViewManager>> _panels;
    bool _taskPanelOpen = false;
    bool _leftLight = false;
    bool _rightLight = false;
};

CORVANE_REGISTER_CLASS(BasePlayScreenView);
