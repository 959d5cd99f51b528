/*
 * Plays queued animators one after another and mirrors the running one in its own fields, so the
 * whole sequence reads as a single UIAnimator. Update steps the head, drops it when it is done and
 * copies the new head's state through SyncFrom. The Start and Set overrides ignore their arguments
 * and only refresh that mirror.
 */
#include "ui/SeaquenceAnimator.h"

CORVANE_IMPLEMENT_CLASS(SeaquenceAnimator, "SVAN", UIAnimator);

SeaquenceAnimator::SeaquenceAnimator() = default;

SeaquenceAnimator::~SeaquenceAnimator() = default;

Ptr<UIAnimator> SeaquenceAnimator::GetHead() const {
    return _head < _queue.Size() ? _queue[_head] : Ptr<UIAnimator>();
}

void SeaquenceAnimator::AddAnimator(const Ptr<UIAnimator>& animator) {
    // The first animator's values show at once, before any Update has run.
    if (GetQueueSize() == 0) {
        SyncFrom(animator);
    }
    _queue.Append(animator);
}

void SeaquenceAnimator::SyncFrom(const Ptr<UIAnimator>& animator) {
    _moving = animator->IsMoving();
    // Values are copied for active channels only; an inactive one keeps its last value.
    if (_moving) {
        _positionCurrent = animator->GetPosition();
    }
    _resizing = animator->IsResizing();
    if (_resizing) {
        _sizeCurrent = animator->GetSize();
    }
    _coloring = animator->IsColoring();
    if (_coloring) {
        _colorCurrent = animator->GetColor();
    }
    _uvAnimating = animator->IsUVAnimating();
    if (_uvAnimating) {
        _uvCurrent = animator->GetUV();
    }
    _rotating = animator->IsRotating();
    if (_rotating) {
        _angleCurrent = animator->GetAngle();
    }
}

void SeaquenceAnimator::Update(float frameTime) {
    _clock += frameTime;
    // With a delay of 0.5 and frames of 0.2, two frames wait and the third, at 0.6, steps the head
    // by its full 0.2.
    if (_delay > _clock) {
        _busy = true;
        return;
    }
    _busy = false;
    const Ptr<UIAnimator> head = GetHead();
    if (!head) {
        return;
    }
    head->Update(frameTime);
    _busy = head->GetBusy();
    if (!_busy) {
        // Whatever follows, the element ends where the finished head was going.
        _positionTarget = head->GetTargetPosition();
        if (GetQueueSize() > 1) {
            const Ptr<UIAnimator>& next = _queue[_head + 1];
            // The follower takes its first step in the frame the head ends, so the handover costs
            // no frame.
            next->Update(frameTime);
            if (next->IsMoving()) {
                DropHead();
                _busy = true;
            }
        } else {
            DropHead();
        }
    }
    // Once the last animator is dropped nothing is copied, and _positionTarget holds the end
    // point.
    if (_busy) {
        SyncFromHead();
    }
}

void SeaquenceAnimator::DropHead() {
    // Finished slots are released but not erased, so indexes stay valid. With three queued, two
    // drops leave _head at 2 and the third empties the queue and resets it to 0.
    _queue[_head] = nullptr;
    ++_head;
    if (_head == _queue.Size()) {
        _queue.Clear();
        _head = 0;
    }
}

void SeaquenceAnimator::SyncFromHead() {
    if (const Ptr<UIAnimator> head = GetHead()) {
        SyncFrom(head);
    }
}

void SeaquenceAnimator::StartMove(float, float, float, float, float) {
    SyncFromHead();
}

void SeaquenceAnimator::StartResize(float, float, float, float, float) {
    SyncFromHead();
}

void SeaquenceAnimator::StartColor(const Math::float4&, const Math::float4&, float) {
    SyncFromHead();
}

void SeaquenceAnimator::StartUV(const Math::float4&, const Math::float4&) {
    SyncFromHead();
}

void SeaquenceAnimator::SetCurvePoints(float, float, float, float) {
    SyncFromHead();
}

void SeaquenceAnimator::SetAlphaFade(bool) {
    SyncFromHead();
}

void SeaquenceAnimator::SetColorFade(bool) {
    SyncFromHead();
}

void SeaquenceAnimator::SetCurved(bool) {
    SyncFromHead();
}
