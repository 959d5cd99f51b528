#pragma once

#include "views/ViewManager.h"

// A full screen with a layout file of its own.
// TODO: loading the layout's windows comes with the view framework's windows;
// until then a screen has no windows and Show and Hide only set its flag.
class ViewContainer : public ViewManager {
    CORVANE_DECLARE_CLASS(ViewContainer);

public:
    ViewContainer();

    void OnLoad() override;
    // The own windows only; child views keep their state.
    void Show() override { _visible = true; }
    void Hide() override { _visible = false; }

    void SetLayoutFile(const Util::String& file) { _layoutFile = file; }
    const Util::String& GetLayoutFile() const { return _layoutFile; }

protected:
    ~ViewContainer() override;

private:
    Util::String _layoutFile;
};

CORVANE_REGISTER_CLASS(ViewContainer);
