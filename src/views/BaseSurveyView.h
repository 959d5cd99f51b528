#pragma once

#include "views/DimmedBackground.h"
#include "views/ViewContainer.h"

// The closing survey laid over the game: its one button "ok" ends the
// program, without a sound.
class BaseSurveyView : public ViewContainer {
    CORVANE_DECLARE_CLASS(BaseSurveyView);

public:
    static constexpr int kWindowOrder = 1970000;
    static constexpr int kBackgroundOrder = 1960000;
    static constexpr const char* kExitState = "Exit";

    BaseSurveyView();

    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    // The layout ("ok" must be there), the background, hidden.
    void OnActivate() override;
    void OnDeactivate() override;
    void Show() override;
    void Hide() override;

    const DimmedBackground& GetBackground() const { return _background; }

protected:
    ~BaseSurveyView() override;

private:
    DimmedBackground _background;
};

CORVANE_REGISTER_CLASS(BaseSurveyView);
