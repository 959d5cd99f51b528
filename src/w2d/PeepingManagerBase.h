#pragma once

#include "foundation/core/Singleton.h"
#include "game/Manager.h"

namespace W2DGameFeature {
class MoveToAnchor;
}

// Scrolls wide play screens sideways. This adapter keeps the scroll offset
// and runs the border and centre moves that scripts ask for: each frame it
// steps the offset 10 units toward the target band of the move's direction
// (1: 500..512, -1: -512..-500, 0: 0..10) and, once inside, marks the message
// handled. Edge and drag scrolling and the layer entities come with the
// parallax layers. The main thread's singleton.
class PeepingManagerBase : public Game::Manager {
    CORVANE_DECLARE_CLASS(PeepingManagerBase);
    CORVANE_DECLARE_SINGLETON(PeepingManagerBase)

public:
    PeepingManagerBase();

    void OnActivate() override;
    void OnFrame() override;
    void OnSave() override;
    // Only a W2DGameFeature::MoveToAnchor is acted on; it replaces a move
    // still kept.
    virtual void MoveToAnchor(const Ptr<Messaging::Message>& message);

    void SetScrollLocked(bool locked) { _scrollLocked = locked; }
    bool IsScrollLocked() const { return _scrollLocked; }
    void SetHintFlying(bool flying) { _autoScroll = flying; }
    float GetScrollOffset() const { return _scrollOffset; }
    // No clamping.
    void ScrollBy(float dx);
    bool IsScrolling() const { return _scrolled; }
    bool IsAutoScrolling() const { return _autoScroll; }

protected:
    ~PeepingManagerBase() override;

private:
    void UpdateMoveToAnchor();

    float _scrollOffset = 0.0f;
    bool _scrollLocked = false;
    bool _autoScroll = false;
    Ptr<W2DGameFeature::MoveToAnchor> _anchorMove;
    bool _scrolled = true;
};

CORVANE_REGISTER_CLASS(PeepingManagerBase);
