#pragma once

#include "foundation/core/RefCounted.h"
#include "foundation/math/float2.h"
#include "foundation/math/float4.h"

// Changes one element's position (straight, along a curve, with a bounce at
// the end), size, colour, texture rectangle and angle over time, after an
// optional delay. Positions and sizes are virtual-screen pixels, angles
// degrees, times seconds. Each channel runs once: its clock is never reset,
// so a new animation takes a new animator. An element copies the values of
// the channels that were started (Is*) into itself every frame and drops the
// animator once it is no longer busy or has finished.
class UIAnimator : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(UIAnimator);

public:
    UIAnimator();

    // Queries and channel steps are final: elements ask them of every animator
    // in every frame, and a sequence presents its values in these same fields,
    // so the calls compile to plain reads.
    virtual bool& GetBusy() final { return _busy; }
    virtual bool& GetFinished() final { return _finished; }
    // Advances every running channel by the frame time (seconds).
    virtual void Update(float frameTime);
    // A negative delay is stored as 0.
    virtual void SetDelay(float seconds);
    virtual void SetBounce(bool bounce) { _bounce = bounce; }
    virtual void StartAngle(float delta, float duration, float start);
    virtual float GetAngle() const final { return _angleCurrent; }
    virtual void StartMove(float x0, float y0, float x1, float y1, float duration);
    virtual Math::float2 GetTargetPosition() const final { return _positionTarget; }
    virtual Math::float2 GetPosition() const final { return _positionCurrent; }
    // A duration of 0 keeps the previous resize duration (by default: the move's).
    virtual void StartResize(float w0, float h0, float w1, float h1, float duration);
    virtual Math::float2 GetSize() const final { return _sizeDeferred ? SizeAtResizeClock() : _sizeCurrent; }
    // Sets the colours only; SetAlphaFade and SetColorFade choose what changes.
    virtual void StartColor(const Math::float4& from, const Math::float4& to, float duration);
    virtual Math::float4 GetColor() const final { return _colorCurrent; }
    // Runs with the move's clock and duration.
    virtual void StartUV(const Math::float4& from, const Math::float4& to);
    virtual Math::float4 GetUV() const final { return _uvCurrent; }
    // The curve's inner control points; none above 0 means the default curve.
    virtual void SetCurvePoints(float x1, float y1, float x2, float y2);
    virtual void SetAlphaFade(bool on) { _alphaFade = on; }
    virtual void SetColorFade(bool on) { _colorFade = on; }
    virtual void SetCurved(bool curved) { _curved = curved; }
    virtual bool IsAlphaFade() const final { return _alphaFade; }
    virtual bool IsColorFade() const final { return _colorFade; }
    // The channel was started; stays true after it ended.
    virtual bool IsMoving() const final { return _moving; }
    virtual bool IsResizing() const final { return _resizing; }
    virtual bool IsColoring() const final { return _coloring; }
    virtual bool IsUVAnimating() const final { return _uvAnimating; }
    virtual bool IsRotating() const final { return _rotating; }
    virtual void UpdatePosition(float step) final;
    virtual void UpdateUV() final;
    virtual void UpdateAngle() final;
    virtual void UpdateSize(float step) final;
    virtual void UpdateAlpha() final;
    virtual void UpdateColor() final;

    float GetDelay() const { return _delay; }
    bool IsBusy() const { return _busy; }
    bool IsFinished() const { return _finished; }

protected:
    ~UIAnimator() override;

    // A resize without a duration of its own runs for as long as the move.
    void TakeMoveDurationForResize() {
        if (_resizeDuration == -1.0f) {
            _resizeDuration = _moveDuration;
        }
    }
    // The size UpdateSize sets for the resize clock as it stands.
    Math::float2 SizeAtResizeClock() const {
        return _resizeDuration == 0.0f ? _sizeTarget
                                       : _sizeStart + (_sizeTarget - _sizeStart) * (_resizeTime / _resizeDuration);
    }
    // The rare shapes of a move, kept out of the straight move's frame step.
    [[gnu::noinline]] void UpdateBounce();
    [[gnu::noinline]] void UpdateCurve(float u);

    Math::float2 _sizeStart{1.0f, 1.0f};
    Math::float2 _sizeTarget{2.0f, 2.0f};
    Math::float2 _sizeCurrent{1.0f, 1.0f};
    Math::float2 _positionStart;
    Math::float2 _positionTarget;
    Math::float2 _positionCurrent;
    Math::float4 _colorFrom{0.0f, 0.0f, 0.0f, 0.0f};
    Math::float4 _colorTo{0.0f, 0.0f, 0.0f, 0.0f};
    Math::float4 _colorCurrent{0.0f, 0.0f, 0.0f, 0.0f};
    Math::float4 _uvFrom{0.0f, 0.0f, 0.0f, 0.0f};
    Math::float4 _uvTo{0.0f, 0.0f, 0.0f, 0.0f};
    Math::float4 _uvCurrent{0.0f, 0.0f, 0.0f, 0.0f};
    float _angleStart = 0.0f;
    float _angleDelta = 0.0f;
    float _angleCurrent = 0.0f;
    bool _finished = false;
    float _angleDuration = 0.0f;
    float _moveDuration = 0.0f;
    float _colorDuration = 0.0f;
    float _angleTime = 0.0f;
    float _moveTime = 0.0f;
    float _alphaTime = 0.0f;
    float _colorTime = 0.0f;
    bool _busy = false;
    bool _curved = false;
    Math::float4 _curvePoints{0.0f, 0.0f, 0.0f, 0.0f};
    bool _resizing = false;
    bool _moving = false;
    bool _coloring = false;
    bool _uvAnimating = false;
    bool _rotating = false;
    bool _alphaFade = false;
    bool _colorFade = false;
    bool _bounce = false;
    float _delay = 0.0f;
    float _clock = 0.0f;
    float _resizeDuration = -1.0f;
    float _resizeTime = 0.0f;
    // The size of an animator whose resize was never started changes with the
    // resize clock all the same, but nobody applies it: a step leaves it to
    // GetSize to work out on request instead of setting it in every frame.
    bool _sizeDeferred = false;
};

CORVANE_REGISTER_CLASS(UIAnimator);
