/*
 * Moves an element's animated values from a start to an end as time passes. The Start operations
 * store the ends and durations but reset no clock; Update waits out the delay, advances the clock
 * of each running channel and then recomputes the current values that the getters return. The
 * texture rectangle shares the move's clock, and the two fades share one duration but have a clock
 * each. Once an Update finds no channel left to advance, the animator is finished.
 */
#include "ui/UIAnimator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

CORVANE_IMPLEMENT_CLASS(UIAnimator, "ANIM", Core::RefCounted);

UIAnimator::UIAnimator() = default;

UIAnimator::~UIAnimator() = default;

void UIAnimator::Update(float frameTime) {
    _clock += frameTime;
    // Waiting counts as busy, so the owner keeps the animator. The frame that passes the delay is
    // used in full: with a delay of 0.5, a clock of 0.45 and a frame of 0.1, the channels advance
    // by 0.1.
    if (_delay > _clock) {
        _busy = true;
        return;
    }
    _busy = false;
    // A fade that ends within the frame shortens the step of every later channel.
    float step = frameTime;
    if (_alphaFade && _alphaTime < _colorDuration) {
        // With a duration of 1 and the clock at 0.95, a frame of 0.1 is cut to 0.05, and the move
        // below also gets only 0.05.
        if (_alphaTime + step > _colorDuration) {
            step = _colorDuration - _alphaTime;
        }
        _alphaTime += step;
        _busy = true;
        UpdateAlpha();
    }
    if (_colorFade && _colorTime < _colorDuration) {
        if (step + _colorTime > _colorDuration) {
            step = _colorDuration - _colorTime;
        }
        _colorTime += step;
        _busy = true;
        UpdateColor();
    }
    // With a bounce the move clock runs on past the duration, since UpdateBounce works from the
    // time beyond it. The channel stays busy until UpdateBounce clears the flag.
    if (_moveTime < _moveDuration || _bounce) {
        _moveTime += step;
        if (!_bounce) {
            _moveTime = std::min(_moveTime, _moveDuration);
        }
        _busy = true;
    }
    if (_angleTime < _angleDuration) {
        _angleTime = std::min(_angleTime + step, _angleDuration);
        _busy = true;
    }
    // A resize duration still at -1 fails this test; the move's duration is taken further down, so
    // this clock starts with the next step.
    if (_resizeTime < _resizeDuration) {
        _resizeTime = std::min(_resizeTime + step, _resizeDuration);
        _busy = true;
    }
    // A channel that has ended is recomputed with its clock held at the duration, so it keeps its
    // end value while others run.
    if (_busy) {
        UpdatePosition(step);
        if (_resizing) {
            UpdateSize(step);
        } else {
            // Nobody applies a size that was never started: GetSize works it out when asked.
            TakeMoveDurationForResize();
            _sizeDeferred = true;
        }
        UpdateUV();
        // Never started, the angle stays at 0 whatever the step: nothing to compute.
        if (_rotating) {
            UpdateAngle();
        }
    } else {
        // The step that reaches the end values still reports busy, which gives the owner a frame
        // to copy them; this branch comes one Update later.
        _finished = true;
    }
}

void UIAnimator::SetDelay(float seconds) {
    _delay = seconds < 0.0f ? 0.0f : seconds;
}

void UIAnimator::StartAngle(float delta, float duration, float start) {
    _angleDelta = delta;
    _angleDuration = duration;
    _angleStart = start;
    _angleCurrent = 0.0f;
    _rotating = true;
}

void UIAnimator::StartMove(float x0, float y0, float x1, float y1, float duration) {
    _positionStart = Math::float2(x0, y0);
    // The start is current at once, so GetPosition returns it during the delay.
    _positionCurrent = _positionStart;
    _positionTarget = Math::float2(x1, y1);
    _moveDuration = duration;
    _moving = true;
}

void UIAnimator::StartResize(float w0, float h0, float w1, float h1, float duration) {
    _sizeStart = Math::float2(w0, h0);
    _sizeCurrent = _sizeStart;
    // Otherwise GetSize would work the size out from the resize clock instead of returning the
    // start set here.
    _sizeDeferred = false;
    _sizeTarget = Math::float2(w1, h1);
    if (duration != 0.0f) {
        _resizeDuration = duration;
    }
    _resizing = true;
}

void UIAnimator::StartColor(const Math::float4& from, const Math::float4& to, float duration) {
    _colorFrom = from;
    _colorCurrent = from;
    _colorTo = to;
    _colorDuration = duration;
    _coloring = true;
}

void UIAnimator::StartUV(const Math::float4& from, const Math::float4& to) {
    _uvFrom = from;
    _uvCurrent = from;
    _uvTo = to;
    _uvAnimating = true;
}

void UIAnimator::SetCurvePoints(float x1, float y1, float x2, float y2) {
    _curvePoints = Math::float4(x1, y1, x2, y2);
}

void UIAnimator::UpdatePosition(float /*step*/) {
    if (_bounce && _moveTime >= _moveDuration) {
        UpdateBounce();
        return;
    }
    // A move without duration is at its end: no 0 / 0 reaches the element.
    const float u = _moveDuration > 0.0f ? std::min(_moveTime / _moveDuration, 1.0f) : 1.0f;
    if (_curved) {
        UpdateCurve(u);
        return;
    }
    _positionCurrent = _positionStart + (_positionTarget - _positionStart) * u;
}

void UIAnimator::UpdateBounce() {
    const Math::float2 d = _positionTarget - _positionStart;
    // The bounce overshoots the target by up to 5 percent of the way and returns in half a sine
    // wave. A move of 100 pixels in 1 second has a period of 0.4: it is 5 pixels past the target
    // after 0.2 and back on it after 0.4. A short move of 0.3 seconds gets the minimum period of
    // 0.2.
    const float period = std::max(0.4f * _moveDuration, 0.2f);
    const float t = std::min(_moveTime - _moveDuration, period);
    _positionCurrent = _positionTarget + d * (0.05f * std::sin(std::numbers::pi_v<float> * t / period));
    if (t >= period) {
        _bounce = false;
    }
}

void UIAnimator::UpdateCurve(float u) {
    const Math::float2 p0 = _positionStart;
    const Math::float2 p3 = _positionTarget;
    Math::float2 p1(_curvePoints.x(), _curvePoints.y());
    Math::float2 p2(_curvePoints.z(), _curvePoints.w());
    if (!(_curvePoints.x() > 0.0f || _curvePoints.y() > 0.0f || _curvePoints.z() > 0.0f || _curvePoints.w() > 0.0f)) {
        // The default curve rises 80 pixels above the start on its way.
        const float middle = p0.x() - (p0.x() - p3.x()) / 2.0f;
        // From (100, 300) to (300, 300) the middle is 200, p1 is (50, 220) and p2 is (200, 300),
        // so the path first pulls away from the target.
        p1 = Math::float2(p0.x() - (middle - p0.x()) / 2.0f, p0.y() - 80.0f);
        p2 = Math::float2(middle, p0.y());
    }
    const float v = 1.0f - u;
    // Cubic Bezier curve: the four weights add up to 1, giving exactly the start at u = 0 and the
    // target at u = 1.
    _positionCurrent = p0 * (v * v * v) + p1 * (3.0f * u * v * v) + p2 * (3.0f * u * u * v) + p3 * (u * u * u);
}

void UIAnimator::UpdateUV() {
    // Never started, both ends are 0 and so is the current rectangle: nothing to divide.
    if (_uvAnimating && _moveTime < _moveDuration) {
        _uvCurrent = _uvFrom + (_uvTo - _uvFrom) * (_moveTime / _moveDuration);
    }
}

void UIAnimator::UpdateAngle() {
    const float share = _angleDuration > 0.0f ? _angleTime / _angleDuration : 1.0f;
    // The delta is relative to the start: start 30, delta 90 and half the duration give 75.
    _angleCurrent = _angleStart + _angleDelta * share;
}

void UIAnimator::UpdateSize(float /*step*/) {
    // This must come first, as the size is divided by the duration and -1 only marks it as unset.
    // The duration is taken once; a later StartMove does not change it.
    TakeMoveDurationForResize();
    _sizeCurrent = SizeAtResizeClock();
    _sizeDeferred = false;
}

void UIAnimator::UpdateAlpha() {
    // Only alpha changes: from 0 to 1 over 2 seconds, it is 0.25 after 0.5.
    _colorCurrent = Math::float4(_colorFrom.x(), _colorFrom.y(), _colorFrom.z(),
                                 _colorFrom.w() + (_colorTo.w() - _colorFrom.w()) * _alphaTime / _colorDuration);
}

void UIAnimator::UpdateColor() {
    // Update calls this only after advancing a clock that was below the duration, so the divisor
    // is above 0 there.
    const float share = _colorTime / _colorDuration;
    _colorCurrent = Math::float4(_colorFrom.x() + (_colorTo.x() - _colorFrom.x()) * share,
                                 _colorFrom.y() + (_colorTo.y() - _colorFrom.y()) * share,
                                 _colorFrom.z() + (_colorTo.z() - _colorFrom.z()) * share, _colorFrom.w());
}
