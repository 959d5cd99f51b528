/*
 * Sends a hint particle to an object on a scrolling screen, bringing the object's anchor into view
 * first when the hint asks for it. StartHint creates the particle and sets up the scroll;
 * OnBeginFrame then advances the scroll through ScrollStep and launches the particle once nothing
 * holds it back. _scrollPending keeps the flight waiting, while _scrollDone stops the stepping.
 * SetHintFlying tells the parallax manager when the hint has the scroll to itself.
 */
#include "gameplay/ParallaxHintProperty.h"

#include "game/Entity.h"
#include "game/EntityManager.h"
#include "game/GameAttributes.h"
#include "gameplay/PropertyCalls.h"
#include "ui/ParticleElement.h"
#include "ui/UIAnimator.h"
#include "ui/Window.h"
#include "views/BasePlayScreenView.h"
#include "w2d/PeepingManagerBase.h"

#include <cmath>

namespace Parallax {

CORVANE_IMPLEMENT_CLASS(Parallax::ParallaxHintProperty, "PSHP", Game::Property);

ParallaxHintProperty::ParallaxHintProperty() = default;

ParallaxHintProperty::~ParallaxHintProperty() = default;

void ParallaxHintProperty::SetHintFlying(bool flying) {
    if (PeepingManagerBase::HasInstance()) {
        PeepingManagerBase::Instance()->SetHintFlying(flying);
    }
}

void ParallaxHintProperty::OnActivate() {
    Game::Property::OnActivate();
    if (const BasePlayScreenView* view = BasePlayScreenView::Instance()) {
        _playScreenWindow = view->FindWindow(BasePlayScreenView::kWindowName);
    }
}

void ParallaxHintProperty::OnDeactivate() {
    // A scroll still under way holds the parallax manager's own scrolling off
    // until something clears the flag; nothing would.
    if (_hasAnchor && !_scrollDone) {
        SetHintFlying(false);
    }
    // With _scrollDone set, OnBeginFrame takes no further step until StartHint clears it again.
    _scrollDone = true;
    _scrollPending = false;
    _anchorEntity = nullptr;
    HintPropertyBase::OnDeactivate();
}

bool ParallaxHintProperty::StartHint(bool flag) {
    // Both refusals come before any member is changed, so a rejected request leaves a running hint
    // as it was.
    if (_hintState != Idle) {
        return false;
    }
    if (!WindowRoot().IsValid()) {
        return false;
    }
    const Game::Entity& entity = *GetEntity();
    if (entity.HasAttr(Attr::Anchor) && !entity.GetString(Attr::Anchor).IsEmpty()) {
        const Util::Guid guid = Util::Guid::FromStringStatic(entity.GetString(Attr::Anchor));
        _anchorEntity = EntityManager::Instance()->GetEntityByAttr(Attr::Attribute(Attr::Guid, guid), true);
        // Row 3 of the transform holds the translation; only its x is used for the scroll
        // distance.
        const Math::float4 anchor = _anchorEntity->GetMatrix44(Attr::Transform).row(3);
        _anchorPosition = Math::float2(anchor.x(), anchor.y());
        _hasAnchor = true;
    }
    _hintParticle = NewFlightParticle(EffectName("hint_fly", "hint_fly", "Item", nullptr));
    if (!flag && _hasAnchor) {
        const float offset =
            PeepingManagerBase::HasInstance() ? PeepingManagerBase::Instance()->GetScrollOffset() : 0.0f;
        // What is still to scroll, signed. With the anchor at x 700 and an offset of 100 it is 700
        // - 512 - 100 = 88; a negative value scrolls the other way.
        _scrollDistance = (_anchorPosition.x() - kHalfScreen) - offset;
        _scrolledSoFar = 0.0f;
        _scrollPending = true;
        _scrollDone = false;
        // Starting the clock here puts the first step more than kStepSpacingSec after the request.
        _lastStepTime = W2DGameFeature::PropertyCalls::TimeSec();
        SetHintFlying(true);
    } else if (flag) {
        _scrollPending = false;
    }
    return true;
}

bool ParallaxHintProperty::ScrollStep() {
    // Nothing to scroll counts as finished, and the division below would otherwise be 0 / 0.
    if (_scrollDistance == 0.0f) {
        return true;
    }
    _lastStepTime = W2DGameFeature::PropertyCalls::TimeSec();
    // Distance over its own absolute value is 1 or -1, so the step is 6 pixels toward the anchor.
    float step = kScrollStep * _scrollDistance / std::fabs(_scrollDistance);
    bool atEnd = false;
    if (PeepingManagerBase::HasInstance()) {
        // The manager's own scroll does not clamp: a step from a few pixels
        // short of an end would show what lies beyond the lawn.
        PeepingManagerBase* peeping = PeepingManagerBase::Instance();
        const float offset = peeping->GetScrollOffset();
        const float limit = PeepingManagerBase::kScrollLimit;
        const float reached = std::fmax(-limit, std::fmin(limit, offset + step));
        // The step is cut to what is left before the end: 4 pixels short of the limit, a step of 6
        // becomes 4 and atEnd is set.
        step = reached - offset;
        atEnd = std::fabs(reached) >= limit;
        peeping->ScrollBy(step);
    }
    // Counts the cut step, not the full one. For a distance of 88, the 13th step brings the sum to
    // 78; the gap of 10 is within the tolerance and the scroll ends.
    _scrolledSoFar += step;
    const long gap = std::labs(static_cast<long>(std::trunc(_scrollDistance)) -
                               static_cast<long>(std::trunc(_scrolledSoFar)));
    return gap <= kScrollTolerance || atEnd;
}

void ParallaxHintProperty::OnBeginFrame() {
    // Runs before the launch test below, so the flight can start in the same frame in which the
    // scroll ends.
    if (_hasAnchor && !_scrollDone && W2DGameFeature::PropertyCalls::TimeSec() - _lastStepTime > kStepSpacingSec) {
        if (ScrollStep()) {
            _scrollDone = true;
            SetHintFlying(false);
        }
    }
    const Game::Entity& entity = *GetEntity();
    const Math::float4 place = entity.GetMatrix44(Attr::Transform).row(3);
    // Without an input size the flight aims at the object's position itself instead of half a size
    // further on.
    const Math::float4 size = entity.HasAttr(Attr::W2DInputSize) ? entity.GetFloat4(Attr::W2DInputSize)
                                                                  : Math::float4(0.0f, 0.0f, 0.0f, 0.0f);
    // A particle that exists but has no parent has not been launched yet.
    const bool waiting = _hintParticle.IsValid() && !_hintParticle->GetParent().IsValid();
    if (_scrollPending) {
        if (waiting && _scrollDone) {
            // The scroll stops up to 10 pixels off: the flight aims at the whole pixel.
            LaunchFlight(Math::float2(std::trunc(place.x()) + size.x() / 2.0f, place.y() + size.y() / 2.0f));
            _scrollPending = false;
        }
    } else if (waiting) {
        // No scroll came first, so the fraction stays: x 300.7 with width 40 gives 320.7, where
        // the branch above gives 320.
        LaunchFlight(Math::float2(place.x() + size.x() / 2.0f, place.y() + size.y() / 2.0f));
    }
    UpdateHint();
}

Ptr<ParticleElement> ParallaxHintProperty::StartLanding(const Math::float2& landingPoint) {
    Ptr<ParticleElement> landing = NewLandingParticle(EffectName("hint_end", "hint_end", "Item", nullptr));
    Ptr<UIAnimator> circle = UIAnimator::Create();
    // Start and end are the same point; the curve set next is what makes the burst move at all.
    circle->StartMove(landingPoint.x(), landingPoint.y(), landingPoint.x(), landingPoint.y(), kLandingSec);
    circle->SetCurved(true);
    landing->SetAnimator(circle);
    SetHintFlying(false);
    return landing;
}

} // namespace Parallax
