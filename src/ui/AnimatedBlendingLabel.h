#pragma once

#include "ui/Label.h"

// A label whose children are pictures that take turns: each stands still for
// a while, then fades out above the next one, which is already opaque. After
// the last picture it starts again with the first when cycled, else it stops
// once the first is back.
class AnimatedBlendingLabel : public Label {
    CORVANE_DECLARE_CLASS(AnimatedBlendingLabel);

public:
    AnimatedBlendingLabel();

    static void RegisterWithElementFactory();

    // The element's attributes, "blendingTime" and "staticShowTime" (both
    // required) and "isCycled" (false when absent).
    void ParseAttributes(const Ptr<IO::XmlReader>& reader) override;
    // Only the current picture is opaque.
    void OnChildrenParsed() override;
    // Steps the phases by the game time; nothing with fewer than two pictures
    // or while stopped. A blending time of 0 or less ends a fade at once.
    void Update() override;
    // Continues from where it stopped.
    void Play() { _playing = true; }

    int GetCurrent() const { return _current; }
    bool IsPlaying() const { return _playing; }
    bool IsBlending() const { return _blending; }
    float GetElapsed() const { return _elapsed; }
    float GetStaticShowTime() const { return _staticShowTime; }
    void SetStaticShowTime(float seconds) { _staticShowTime = seconds; }
    float GetBlendingTime() const { return _blendingTime; }
    void SetBlendingTime(float seconds) { _blendingTime = seconds; }
    bool IsCycled() const { return _isCycled; }
    void SetCycled(bool cycled) { _isCycled = cycled; }

protected:
    ~AnimatedBlendingLabel() override;

private:
    // The child keeps its red, green and blue.
    void SetChildAlpha(int index, float alpha);
    // Every picture at its computed layer, the current one above them all.
    void RaiseCurrent();

    int _current = 0;
    float _staticShowTime = 0.0f;
    float _blendingTime = 1.0f;
    bool _playing = true;
    bool _blending = false;
    bool _isCycled = false;
    float _elapsed = 0.0f;
};

CORVANE_REGISTER_CLASS(AnimatedBlendingLabel);
