#include "views/BaseLoadingView.h"

#include "foundation/core/Debug.h"
#include "managers/GameMessages.h"

CORVANE_IMPLEMENT_CLASS(BaseLoadingView, "BLDV", ViewContainer);

BaseLoadingView::BaseLoadingView() = default;

BaseLoadingView::~BaseLoadingView() = default;

void BaseLoadingView::OnActivate() {
    LoadHidden(kWindowName);
}

void BaseLoadingView::HandleMessage(const Ptr<Messaging::Message>& message) {
    if (message->CheckId(W2DGameFeature::ShowLoadProgress::MessageId)) {
        Core::Printf("OnShowLoadPriogress(\"%.2f\");\n",
                     static_cast<double>(message.Cast<W2DGameFeature::ShowLoadProgress>()->progress));
    } else if (message->CheckId(W2DGameFeature::ShowLoadTask::MessageId)) {
        Core::Printf("OnShowLoadTask(\"%s\");\n", message.Cast<W2DGameFeature::ShowLoadTask>()->task.AsCharPtr());
    } else if (message->CheckId(W2DGameFeature::ShowLoadScreen::MessageId)) {
        OnShowLoadScreen(message.Cast<W2DGameFeature::ShowLoadScreen>()->mode);
    } else if (message->CheckId(W2DGameFeature::HideLoadScreen::MessageId)) {
        OnHideLoadScreen();
    }
}

void BaseLoadingView::OnShowLoadScreen(const Util::String& mode) {
    if (mode == "Load") {
        _loadScreenActive = true;
        Show();
    } else if (mode == "Clean") {
        _loadScreenActive = false;
        Hide();
    }
}
