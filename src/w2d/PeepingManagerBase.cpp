#include "w2d/PeepingManagerBase.h"

#include "managers/GameMessages.h"

CORVANE_IMPLEMENT_CLASS(PeepingManagerBase, "PBMA", Game::Manager);

PeepingManagerBase::PeepingManagerBase() {
    CORVANE_CONSTRUCT_SINGLETON;
}

PeepingManagerBase::~PeepingManagerBase() {
    CORVANE_DESTRUCT_SINGLETON;
}

void PeepingManagerBase::OnActivate() {
    Game::Manager::OnActivate();
    if (!AcceptsMessage(W2DGameFeature::MoveToAnchor::MessageId)) {
        RegisterMessage(W2DGameFeature::MoveToAnchor::MessageId);
    }
}

void PeepingManagerBase::OnFrame() {
    Game::Manager::OnFrame();
    UpdateMoveToAnchor();
}

void PeepingManagerBase::OnSave() {
    _autoScroll = false;
    _scrolled = true;
}

void PeepingManagerBase::MoveToAnchor(const Ptr<Messaging::Message>& message) {
    if (!message->CheckId(W2DGameFeature::MoveToAnchor::MessageId)) {
        return;
    }
    _autoScroll = true;
    _anchorMove = message.Cast<W2DGameFeature::MoveToAnchor>();
}

void PeepingManagerBase::ScrollBy(float dx) {
    _scrollOffset += dx;
}

void PeepingManagerBase::UpdateMoveToAnchor() {
    if (!_anchorMove.IsValid()) {
        return;
    }
    const int direction = _anchorMove->target;
    float low = 0.0f;
    float high = 10.0f;
    if (direction == 1) {
        low = 500.0f;
        high = 512.0f;
    } else if (direction == -1) {
        low = -512.0f;
        high = -500.0f;
    }
    if (_autoScroll && _scrollOffset >= low && _scrollOffset <= high) {
        _autoScroll = false;
        _anchorMove->SetHandled(true);
        _anchorMove = nullptr;
        return;
    }
    if (!_autoScroll) {
        return;
    }
    if (direction == 0) {
        ScrollBy(_scrollOffset > 0.0f ? -10.0f : 10.0f);
    } else {
        ScrollBy(10.0f * static_cast<float>(direction));
    }
}
