#pragma once

#include "foundation/math/float2.h"
#include "foundation/math/float4.h"
#include "foundation/util/Dictionary.h"
#include "foundation/util/String.h"
#include "game/Property.h"

namespace W2D {
class W2DVideoEntity;
}
namespace W2DGraphicsFeature {
class SetPosition;
class Rotate;
} // namespace W2DGraphicsFeature

namespace W2DGameFeature {

// A character on the scene: named looping clips ("VideoNames", "VideoFiles",
// "VideoTiming", split at ';'), all on the world stage and placed alike, one
// of them visible. Clips switch at once or through a short fade out and in,
// a requested clip returns to the default one when its time is up, the whole
// character fades on show and hide, and the current clip travels and turns
// on the graphics move and rotate messages. Every clip takes the entity's
// "Name" as its video name, so all clips of a character share one video
// texture. Names without a file or time of their own, and repeated names,
// are dropped with a warning; a clip whose file would leave the video folder
// is kept off the stage (it can be asked for, but shows nothing).
class W2DCharacterVideoProperty : public Game::Property {
    CORVANE_DECLARE_CLASS(W2DGameFeature::W2DCharacterVideoProperty);

public:
    static constexpr float kShowFadeSec = 0.35f;
    static constexpr float kSwitchFadeSec = 0.2f;

    W2DCharacterVideoProperty();

    void SetupAcceptedMessages() override;
    // An unknown clip name is fatal.
    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    void SetupCallbacks() override;
    void OnActivate() override;
    void OnDeactivate() override;
    // The clip timer, the turn, the move, the fades and a pending switch, by
    // game time.
    void OnBeginFrame() override;
    void OnRender() override {}

    void SetupClips();
    // The current clip visible and playing; a current name without a clip is fatal.
    void ShowCurrentClip();
    void SetCurrentClipVisible(bool visible);
    void PlayClip(const Util::String& name, bool faded);
    // Off the stage; the clips are kept.
    void DetachClips();
    // Off the stage and forgotten.
    void RemoveClips();

    // The cubic curve's point at t from start to end. Control points: the
    // curve's (first x, first y) and (second x, second y) when any of the four
    // is above 0; otherwise the defaults the moves have always used, built
    // from half of the end's x (not the middle of start and end) and 80 units
    // above the start.
    static Math::float2 CurvePoint(const Math::float2& start, const Math::float2& end, const Math::float4& curve,
                                   float t);

    float GetRotationAngle() const { return _rotationAngle; }
    const Util::String& GetCurrentClip() const { return _currentClip; }
    // Null for a name without a clip.
    Ptr<W2D::W2DVideoEntity> GetClip(const Util::String& name) const;
    int GetNumClips() const { return _clips.Size(); }
    bool IsShown() const { return _shown; }
    bool IsFading() const { return _fadingIn || _fadingOut; }
    bool IsSwitchPending() const { return _switchPending; }
    float GetFadeDuration() const { return _fadeDuration; }
    float GetClipTimer() const { return _clipTimer; }
    float GetClipDuration() const { return _clipDuration; }

protected:
    ~W2DCharacterVideoProperty() override;

private:
    void SetAllColours(const Math::float4& colour);
    void StepMove(float dt);
    // The entity's name, for messages.
    const char* EntityName() const;

    Util::Dictionary<Util::String, Ptr<W2D::W2DVideoEntity>> _clips;
    Util::Dictionary<Util::String, float> _timings;
    Util::String _currentClip;
    Util::String _defaultClip;
    bool _shown = false;
    bool _fadingOut = false;
    bool _fadingIn = false;
    bool _switchPending = false;
    Util::String _nextClip;
    float _fadeDuration = 0.5f;
    float _fadeTimer = 0.0f;
    bool _returnToDefault = false;
    float _clipTimer = 0.0f;
    float _clipDuration = 0.0f;
    float _rotationAngle = 0.0f;
    Math::float2 _size{50.0f, 50.0f};
    Ptr<W2DGraphicsFeature::SetPosition> _move;
    Ptr<W2DGraphicsFeature::Rotate> _turn;
};

} // namespace W2DGameFeature

CORVANE_REGISTER_CLASS(W2DGameFeature::W2DCharacterVideoProperty);
