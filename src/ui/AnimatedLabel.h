#pragma once

#include "ui/Label.h"

// A label that flips through its children's frames: it draws its own texture
// with the current frame's UV rectangle and colour, at the current frame's
// size; the frames themselves are never drawn. Without children it has no
// size, steps no frame and draws nothing.
class AnimatedLabel : public Label {
    CORVANE_DECLARE_CLASS(AnimatedLabel);

public:
    static constexpr float kDefaultFrameTimeSec = 0.3f;

    AnimatedLabel();

    static void RegisterWithElementFactory();

    // The element's attributes and "animFadeTime" (0.3 when absent).
    void ParseAttributes(const Ptr<IO::XmlReader>& reader) override;
    // Every frame stands where the label stands.
    void SetPosition(const Math::float2& position) override;
    Math::float2 GetSize() const override;
    // The animator only advances (no channel is applied); at most one frame
    // step per update, by the game time.
    void Update() override;
    void Render() override;
    // The frames are neither laid out nor offset.
    void LayoutChildren() override;

    float GetFrameTime() const { return _frameTime; }
    void SetFrameTime(float seconds) { _frameTime = seconds; }
    int GetFrame() const { return _frame; }
    float GetFrameElapsed() const { return _frameElapsed; }

protected:
    ~AnimatedLabel() override;

private:
    // Null when there are no frames.
    Element* CurrentFrame() const;

    float _frameTime = kDefaultFrameTimeSec;
    int _frame = 0;
    float _frameElapsed = 0.0f;
};

CORVANE_REGISTER_CLASS(AnimatedLabel);
