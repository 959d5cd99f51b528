/*
 * Times the closing of the loading screen. A "Load" command stamps the start, OnFrame stamps the
 * moment the load is first seen as reported, and later frames compare both stamps with the clock
 * until the screen is hidden.
 */
#include "views/CorvaneLoadingView.h"

#include "ui/Element.h"
#include "ui/ParticleElement.h"
#include "ui/Text.h"

CORVANE_IMPLEMENT_CLASS(CorvaneLoadingView, "JLDV", BaseLoadingView);

CorvaneLoadingView::CorvaneLoadingView() = default;

CorvaneLoadingView::~CorvaneLoadingView() = default;

void CorvaneLoadingView::OnActivate() {
    BaseLoadingView::OnActivate();
    const Ptr<Element> root = LoadingRoot();
    if (root.IsValid()) {
        const Ptr<Element> particle = root->FindChild("particle");
        // An element of that name but another class leaves the particle null instead of being
        // cast.
        _particle = particle.IsValid() && particle->IsA(ParticleElement::RTTI) ? particle.Cast<ParticleElement>()
                                                                               : Ptr<ParticleElement>();
    }
    if (_caption.IsValid()) {
        const Math::float2 position = _caption->GetPosition();
        _caption->SetPosition(Math::float2(position.x(), position.y() - kCaptionLift));
    }
}

void CorvaneLoadingView::OnShowLoadScreen(const Util::String& command) {
    BaseLoadingView::OnShowLoadScreen(command);
    if (command == "Load") {
        _shownTime = Now();
        // A report seen for the replaced message says nothing about this one.
        _closing = false;
        _finishedTime = 0.0;
    }
}

void CorvaneLoadingView::OnFrame() {
    if (!_closing && LoadReported()) {
        _closing = true;
        _finishedTime = Now();
    }
    if (_closing) {
        const double now = Now();
        // Shown at 10.0 and reported at 12.0, the screen closes from 13.5 on. Reported at 14.0, it
        // closes just after 15.0, because the long-load limit also cuts a delay already running.
        if (now - _finishedTime >= kCloseDelay || now - _shownTime > kLongLoad) {
            _closing = false;
            _finishedTime = 0.0;
            _shownTime = 0.0;
            ReleaseLoadFinished();
            OnHideLoadScreen();
        }
    }
    // Set on each frame and after the closing above, so the hold follows the screen's state as
    // this frame leaves it.
    HoldPlayerInput(IsLoadScreenActive());
}
