#pragma once

#include "foundation/util/Array.h"
#include "foundation/util/String.h"
#include "game/Manager.h"

// The base of every view: a manager that holds child views, shows and hides
// them and passes them its frame. Screens and panels derive from it.
class ViewManager : public Game::Manager {
    CORVANE_DECLARE_CLASS(ViewManager);

public:
    ViewManager();

    // The visible child views' OnFrame.
    void OnFrame() override;
    virtual void Show();
    virtual void Hide();
    virtual void EnableInput() { _inputEnabled = true; }
    virtual void DisableInput() { _inputEnabled = false; }

    void AttachChildView(const Ptr<ViewManager>& view) { _childViews.Append(view); }
    bool IsVisible() const { return _visible; }
    bool IsInputEnabled() const { return _inputEnabled; }

protected:
    ~ViewManager() override;

    Util::Array<Ptr<ViewManager>> _childViews;
    bool _visible = false;
    bool _inputEnabled = true;
};

CORVANE_REGISTER_CLASS(ViewManager);
