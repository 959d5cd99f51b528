#pragma once

#include "foundation/util/Array.h"
#include "ui/UIAnimator.h"

// Plays a queue of animators one after the other and presents the current
// one's values as its own. It is built with AddAnimator; its own Start
// operations only take the current animator's values again. With an empty
// queue it does nothing and reports itself not busy.
class SeaquenceAnimator : public UIAnimator {
    CORVANE_DECLARE_CLASS(SeaquenceAnimator);

public:
    SeaquenceAnimator();

    void Update(float frameTime) override;
    void StartMove(float x0, float y0, float x1, float y1, float duration) override;
    void StartResize(float w0, float h0, float w1, float h1, float duration) override;
    void StartColor(const Math::float4& from, const Math::float4& to, float duration) override;
    void StartUV(const Math::float4& from, const Math::float4& to) override;
    void SetCurvePoints(float x1, float y1, float x2, float y2) override;
    void SetAlphaFade(bool on) override;
    void SetColorFade(bool on) override;
    void SetCurved(bool curved) override;

    // The first animator of an empty queue also gives the sequence its values.
    void AddAnimator(const Ptr<UIAnimator>& animator);
    // Takes the animator's current value of every channel it started.
    void SyncFrom(const Ptr<UIAnimator>& animator);
    // The animators still to play, the current one included.
    int GetQueueSize() const { return _queue.Size() - _head; }
    // Null when the queue is empty.
    Ptr<UIAnimator> GetHead() const;

protected:
    ~SeaquenceAnimator() override;

private:
    void DropHead();
    void SyncFromHead();

    // Played animators are dropped by moving _head on, so a long queue is not
    // shifted once per animator; the array is emptied when the queue is.
    Util::Array<Ptr<UIAnimator>> _queue;
    int _head = 0;
};

CORVANE_REGISTER_CLASS(SeaquenceAnimator);
