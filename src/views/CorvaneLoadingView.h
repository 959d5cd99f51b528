#pragma once

#include "views/BaseLoadingView.h"

class ParticleElement;

// The game's loading screen, the one the interface manager keeps: the
// layout's particle element animates under a caption moved up, and the screen
// closes 1.5 s after the renderer's report (at once on the first frame after
// the report when the load has taken more than 5 s) instead of fading.
class CorvaneLoadingView : public BaseLoadingView {
    CORVANE_DECLARE_CLASS(CorvaneLoadingView);

public:
    static constexpr double kCloseDelay = 1.5;
    static constexpr double kLongLoad = 5.0;
    static constexpr float kCaptionLift = 140.0f;

    CorvaneLoadingView();

    void OnActivate() override;
    void OnFrame() override;
    void OnShowLoadScreen(const Util::String& command) override;

    const Ptr<ParticleElement>& GetParticle() const { return _particle; }
    bool IsClosing() const { return _closing; }

protected:
    ~CorvaneLoadingView() override;

private:
    Ptr<ParticleElement> _particle;
    bool _closing = false;
    double _finishedTime = 0.0;
    double _shownTime = 0.0;
};

CORVANE_REGISTER_CLASS(CorvaneLoadingView);
