#pragma once

#include "views/ViewContainer.h"

// The loading screen over a level switch. "Load" puts it up and "Clean"
// (the old level left, the new one set up) takes it down; it is always
// ready for the switch.
// TODO: the picture of the level being left, the caption and the wait for the
// renderer's report that the new level is on screen come with the loading
// screen's own issue; until then "Clean" ends the load screen at once.
class BaseLoadingView : public ViewContainer {
    CORVANE_DECLARE_CLASS(BaseLoadingView);

public:
    static constexpr const char* kWindowName = "levelswitch";

    BaseLoadingView();

    // Loads the layout and starts hidden.
    void OnActivate() override;

    // W2DGameFeature::ShowLoadScreen, HideLoadScreen, ShowLoadTask and
    // ShowLoadProgress; anything else is ignored.
    void HandleMessage(const Ptr<Messaging::Message>& message) override;

    virtual bool IsLoadScreenActive() const { return _loadScreenActive; }
    virtual bool IsReadyForLevelSwitch() const { return true; }
    virtual void OnShowLoadScreen(const Util::String& mode);
    virtual void OnHideLoadScreen() { Hide(); }

protected:
    ~BaseLoadingView() override;

private:
    bool _loadScreenActive = false;
};

CORVANE_REGISTER_CLASS(BaseLoadingView);
