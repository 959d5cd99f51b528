/*
 * Plays the named video clips of one entity, with one of them current at a time. OnActivate builds
 * the clips from the entity's lists; messages then switch clips at once or leave flags and
 * requests for OnBeginFrame, which steps the clip timer, the turn, the move and the fades in that
 * order. A faded switch runs as a fade-out, a change of the current clip and a fade-in. Both fade
 * directions share _fadeTimer and _fadeDuration, and the clips share one colour.
 */
#include "w2d/W2DCharacterVideoProperty.h"

#include "foundation/core/Debug.h"
#include "game/Entity.h"
#include "game/GameAttributes.h"
#include "game/GameTimeSource.h"
#include "io/PathComponent.h"
#include "w2d/W2DGraphicsFeatureUnit.h"
#include "w2d/W2DGraphicsMessages.h"
#include "w2d/W2DVideoEntity.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace W2DGameFeature {

CORVANE_IMPLEMENT_CLASS(W2DGameFeature::W2DCharacterVideoProperty, "WVCP", Game::Property);

namespace GF = W2DGraphicsFeature;

W2DCharacterVideoProperty::W2DCharacterVideoProperty() = default;

W2DCharacterVideoProperty::~W2DCharacterVideoProperty() = default;

Math::float2 W2DCharacterVideoProperty::CurvePoint(const Math::float2& start, const Math::float2& end,
                                                   const Math::float4& curve, float t) {
    Math::float2 c1;
    Math::float2 c2;
    // One component above zero is enough for the curve to supply both control points, as (x, y)
    // and (z, w). A curve whose components are all zero or negative selects the built-in ones.
    if (curve.x() > 0.0f || curve.y() > 0.0f || curve.z() > 0.0f || curve.w() > 0.0f) {
        c1 = Math::float2(curve.x(), curve.y());
        c2 = Math::float2(curve.z(), curve.w());
    } else {
        const float m = start.x() - (start.x() - end.x() / 2.0f);
        c1 = Math::float2(start.x() - (m - start.x()) / 2.0f, start.y() - 80.0f);
        c2 = Math::float2(m, start.y());
    }
    const float u = 1.0f - t;
    const float a = u * u * u;
    const float b = 3.0f * t * u * u;
    const float c = 3.0f * t * t * u;
    const float d = t * t * t;
    return Math::float2(a * start.x() + b * c1.x() + c * c2.x() + d * end.x(),
                        a * start.y() + b * c1.y() + c * c2.y() + d * end.y());
}

const char* W2DCharacterVideoProperty::EntityName() const {
    const Game::Entity& entity = *GetEntity();
    return entity.HasAttr(Attr::Name) ? entity.GetString(Attr::Name).AsCharPtr() : "";
}

void W2DCharacterVideoProperty::SetupAcceptedMessages() {
    const Messaging::Id* const ids[] = {
        &GF::SetVisibilityMsg::MessageId, &GF::SetVideo::MessageId,    &GF::StartVideo::MessageId,
        &GF::StopVideo::MessageId,        &GF::PauseVideo::MessageId,  &GF::ResumeVideo::MessageId,
        &GF::SetPosition::MessageId,      &GF::Rotate::MessageId,      &GF::CorvaneMoveXY::MessageId};
    for (const Messaging::Id* id : ids) {
        RegisterMessage(*id);
    }
    Game::Property::SetupAcceptedMessages();
}

void W2DCharacterVideoProperty::SetupCallbacks() {
    GetEntity()->RegisterPropertyCallback(this, Game::Entity::BeginFrame);
    GetEntity()->RegisterPropertyCallback(this, Game::Entity::Render);
}

void W2DCharacterVideoProperty::OnActivate() {
    Game::Property::OnActivate();
    SetupClips();
}

void W2DCharacterVideoProperty::OnDeactivate() {
    Game::Property::OnDeactivate();
    // The timings are filled together with the clips under the same names, so both are emptied
    // together.
    _timings.Clear();
    RemoveClips();
}

// An unknown name gives a null pointer, which callers can test for.
Ptr<W2D::W2DVideoEntity> W2DCharacterVideoProperty::GetClip(const Util::String& name) const {
    const int index = _clips.FindIndex(name);
    return index == -1 ? Ptr<W2D::W2DVideoEntity>() : _clips.ValueAtIndex(index);
}

// Pairs the three lists by position, with the names leading. Names "idle;walk" with two files but
// the single time "4" give the clip "idle" with time 4, and "walk" is dropped for want of a time.
void W2DCharacterVideoProperty::SetupClips() {
    Game::Entity& entity = *GetEntity();
    const Util::Array<Util::String> files = entity.GetString(Attr::VideoFiles).Tokenize(";", ' ');
    const Util::Array<Util::String> names = entity.GetString(Attr::VideoNames).Tokenize(";", ' ');
    const Util::Array<Util::String> times = entity.GetString(Attr::VideoTiming).Tokenize(";", ' ');
    Math::float4 colour = entity.GetFloat4(Attr::DefaultColor);
    if (entity.HasAttr(Attr::NormalSize)) {
        const Math::float4 size = entity.GetFloat4(Attr::NormalSize);
        _size = Math::float2(size.x(), size.y());
    }
    const Math::matrix44 transform = entity.GetMatrix44(Attr::Transform);
    for (int i = 0; i < names.Size(); i++) {
        const Util::String& name = names[i];
        if (i >= files.Size() || i >= times.Size()) {
            Core::Warning("W2DCharacterVideoProperty::SetupClips: entity '%s': clip '%s' has no file or time; "
                          "dropped\n",
                          EntityName(), name.AsCharPtr());
            continue;
        }
        if (_clips.Contains(name)) {
            Core::Warning("W2DCharacterVideoProperty::SetupClips: entity '%s' names the clip '%s' twice; the "
                          "first one is kept\n",
                          EntityName(), name.AsCharPtr());
            continue;
        }
        // A clip with a refused path stays off the stage but is still entered under its name with
        // its time, so a later switch to it finds an entry.
        const bool safe = IO::PathComponent::IsSafePath(files[i]);
        if (!safe) {
            Core::Warning("W2DCharacterVideoProperty::SetupClips: entity '%s': the file '%s' of clip '%s' would "
                          "leave the video folder; the clip shows nothing\n",
                          EntityName(), files[i].AsCharPtr(), name.AsCharPtr());
        }
        Ptr<W2D::W2DVideoEntity> clip = W2D::W2DVideoEntity::Create();
        clip->SetColour(colour);
        clip->modelName = safe ? Util::String("video:") + files[i] : Util::String();
        // Clips start unseen; ShowCurrentClip or a fade-in reveals the one that is wanted.
        clip->SetVisible(false);
        // This is the entity's name, not the clip's, so the clips of one entity all carry the same
        // videoName.
        clip->videoName = entity.GetString(Attr::Name);
        clip->SetTransform(transform);
        clip->size = _size;
        clip->changed = true;
        _clips.Add(name, clip);
        _timings.Add(name, times[i].AsFloat());
        if (safe) {
            W2DGraphicsFeatureUnit::AttachToWorldStage(clip.Cast<W2D::W2DEntity>());
        }
    }
    _defaultClip = entity.GetString(Attr::DefaultVideo);
    _currentClip = _defaultClip;
    _shown = entity.GetBool(Attr::W2DVisible);
    if (!_shown) {
        // The clips of a hidden entity wait fully transparent, so the first fade-in has nothing to
        // flash up before it starts.
        colour.w() = 0.0f;
        SetAllColours(colour);
    } else {
        ShowCurrentClip();
    }
}

// Also undoes a pause, which is how StartVideo plays on. It leaves "W2DVisible" and the colour
// alone; SetCurrentClipVisible is the one that keeps the attribute in step.
void W2DCharacterVideoProperty::ShowCurrentClip() {
    const Ptr<W2D::W2DVideoEntity> clip = GetClip(_currentClip);
    if (!clip.IsValid()) {
        Core::Error("ERROR: W2DCharacterVideoProperty: entity '%s' has no clip '%s'", EntityName(),
                    _currentClip.AsCharPtr());
    }
    clip->SetVisible(true);
    clip->paused = false;
    clip->changed = true;
}

void W2DCharacterVideoProperty::SetCurrentClipVisible(bool visible) {
    const Ptr<W2D::W2DVideoEntity> clip = GetClip(_currentClip);
    if (!clip.IsValid()) {
        Core::Error("ERROR: W2DCharacterVideoProperty: entity '%s' has no clip '%s'", EntityName(),
                    _currentClip.AsCharPtr());
    }
    clip->SetVisible(visible);
    GetEntity()->SetBool(Attr::W2DVisible, visible);
    if (visible) {
        ShowCurrentClip();
    }
}

// Switches at once or by fading. The faded way just records the wish: _currentClip keeps its old
// value until OnBeginFrame has faded the old clip out. The direct way is also how OnBeginFrame
// returns to the default clip.
void W2DCharacterVideoProperty::PlayClip(const Util::String& name, bool faded) {
    if (!_clips.Contains(name)) {
        Core::Error("Error in W2DCharacterVideoProperty::HandleMessage: unknown video name! (entity '%s', clip "
                    "'%s')",
                    EntityName(), name.AsCharPtr());
    }
    if (faded) {
        _fadeDuration = kSwitchFadeSec;
        // Asking for the clip that is already current starts no fade.
        if (name != _currentClip) {
            _fadingOut = true;
            _switchPending = true;
            _nextClip = name;
        }
        return;
    }
    _clipDuration = _timings[name];
    if (name != _currentClip) {
        // The old clip has to be hidden before _currentClip changes, since SetCurrentClipVisible
        // acts on whichever clip is current. The second call sets "W2DVisible" back to true.
        SetCurrentClipVisible(false);
        _currentClip = name;
        SetCurrentClipVisible(true);
    }
}

// Takes the clips off the stage but keeps them in _clips.
void W2DCharacterVideoProperty::DetachClips() {
    for (int i = 0; i < _clips.Size(); i++) {
        const Ptr<W2D::W2DVideoEntity>& clip = _clips.ValueAtIndex(i);
        W2DGraphicsFeatureUnit::RemoveFromStage(clip.Cast<W2D::W2DEntity>());
    }
}

void W2DCharacterVideoProperty::RemoveClips() {
    // Detaching walks _clips, so it must come before the list is cleared; otherwise the clips
    // would stay on the stage.
    DetachClips();
    _clips.Clear();
}

// Hidden clips get the colour too, so the clip that follows in a faded switch takes over the
// opacity at which the fade-out ended.
void W2DCharacterVideoProperty::SetAllColours(const Math::float4& colour) {
    for (int i = 0; i < _clips.Size(); i++) {
        _clips.ValueAtIndex(i)->SetColour(colour);
    }
}

void W2DCharacterVideoProperty::HandleMessage(const Ptr<Messaging::Message>& message) {
    Game::Entity& entity = *GetEntity();
    if (message->CheckId(GF::SetVisibilityMsg::MessageId)) {
        const bool visible = message.Cast<GF::SetVisibilityMsg>()->visible;
        // A request for the state that already holds starts no new fade. Otherwise _shown and the
        // attribute change at once, and OnBeginFrame does the fading over the next frames.
        _fadeDuration = kShowFadeSec;
        if (visible && !_shown) {
            _fadingIn = true;
            _fadingOut = false;
            _shown = true;
            // Seen from the first step of its fade-in, as a faded switch shows it.
            if (const Ptr<W2D::W2DVideoEntity> clip = GetClip(_currentClip); clip.IsValid()) {
                clip->SetVisible(true);
            }
        } else if (!visible && _shown) {
            _shown = false;
            _fadingOut = true;
            _fadingIn = false;
        }
        entity.SetBool(Attr::W2DVisible, _shown);
    } else if (message->CheckId(GF::SetVideo::MessageId)) {
        const GF::SetVideo& request = *message.Cast<GF::SetVideo>();
        _returnToDefault = request.returnToIdle;
        // SetupClips reads this attribute, so the next activation starts with "idle" or with the
        // clip asked for here. _defaultClip itself keeps its value until then.
        entity.SetString(Attr::DefaultVideo, request.returnToIdle ? Util::String("idle") : request.videoName);
        PlayClip(request.videoName, request.faded);
    } else if (message->CheckId(GF::StartVideo::MessageId)) {
        ShowCurrentClip();
    } else if (message->CheckId(GF::StopVideo::MessageId)) {
        DetachClips();
    } else if (message->CheckId(GF::PauseVideo::MessageId)) {
        if (const Ptr<W2D::W2DVideoEntity> clip = GetClip(_currentClip); clip.IsValid()) {
            clip->paused = true;
            clip->changed = true;
        }
    } else if (message->CheckId(GF::SetPosition::MessageId)) {
        // The message is kept as the state of the running move, including its elapsed time. A new
        // request replaces one that is still under way.
        _move = message.Cast<GF::SetPosition>();
    } else if (message->CheckId(GF::Rotate::MessageId)) {
        _turn = message.Cast<GF::Rotate>();
    } else if (message->CheckId(GF::CorvaneMoveXY::MessageId)) {
        const GF::CorvaneMoveXY& shift = *message.Cast<GF::CorvaneMoveXY>();
        // Clips that are not current are shifted as well, so a later switch shows the next clip on
        // the scrolled layer's place and not on the old one.
        for (int i = 0; i < _clips.Size(); i++) {
            const Ptr<W2D::W2DVideoEntity>& clip = _clips.ValueAtIndex(i);
            const Math::float4& at = clip->GetTransform().row(3);
            clip->SetTransform(Math::matrix44::translation(at.x() + shift.dx, at.y() + shift.dy, at.z()));
        }
    } else if (!message->CheckId(GF::ResumeVideo::MessageId)) {
        // A resume request is taken without effect: StartVideo or a show plays on.
        Game::Property::HandleMessage(message);
    }
}

void W2DCharacterVideoProperty::StepMove(float dt) {
    const Ptr<W2D::W2DVideoEntity> clip = GetClip(_currentClip);
    if (!clip.IsValid()) {
        // No clip to carry: the move waits for one.
        return;
    }
    GF::SetPosition& move = *_move;
    // The move supplies x and y; z is carried over so that the clip keeps its layer.
    const float z = clip->GetTransform().row(3).z();
    // Stopping at the duration makes the last step land exactly on the end: with duration 2,
    // elapsed 1.99 and dt 0.02, e becomes 2 and t becomes 1.
    const float e = std::min(move.elapsed + dt, move.duration);
    move.elapsed = e;
    // A move without duration jumps to its end.
    const float t = move.duration > 0.0f ? e / move.duration : 1.0f;
    Math::matrix44 m;
    if (move.isCurve) {
        Game::Entity& entity = *GetEntity();
        if (entity.HasAttr(Attr::NormalSize)) {
            const Math::float4 size = entity.GetFloat4(Attr::NormalSize);
            _size = Math::float2(size.x(), size.y());
        }
        // The curve is followed by the clip's centre, while start and end name its corner, so half
        // the size is added to both. Control points given by the request are used as they are and
        // thus count as centre positions.
        const float w = _size.x() / 2.0f;
        const float h = _size.y() / 2.0f;
        const Math::float2 start(move.start.x() + w, move.start.y() + h);
        const Math::float2 end(move.end.x() + w, move.end.y() + h);
        const Math::float2 b = CurvePoint(start, end, move.curve, t);
        const float r = _rotationAngle * std::numbers::pi_v<float> / 180.0f;
        const float c = std::cos(r);
        const float s = std::sin(r);
        m.row(0) = Math::float4(c, s, 0.0f, 0.0f);
        m.row(1) = Math::float4(-s, c, 0.0f, 0.0f);
        // Goes back from the centre to the corner by taking off the turned half size. For a 200 by
        // 100 clip with its centre at (500, 300), angle 0 puts the corner at (400, 250) and 90
        // degrees puts it at (550, 200); in both cases the centre stays on the curve.
        m.row(3) = Math::float4(b.x() - w * c + h * s, b.y() - w * s - h * c, z, 1.0f);
    } else {
        // From 100 to 300 at t = 0.25 this gives 100 - (100 - 300) * 0.25 = 150.
        const float x = move.start.x() - (move.start.x() - move.end.x()) * t;
        const float y = move.start.y() - (move.start.y() - move.end.y()) * t;
        m = Math::matrix44::translation(x, y, z);
    }
    // The attribute gets the same matrix, so the entity's stored place follows the clip.
    clip->SetTransform(m);
    GetEntity()->SetMatrix44(Attr::Transform, m);
    // With a duration of 0, e is 0 as well, so the move ends in its first step.
    if (move.duration <= e) {
        _move = nullptr;
    }
}

void W2DCharacterVideoProperty::OnBeginFrame() {
    const float frameDt = GameTimeSource::HasInstance() ? static_cast<float>(GameTimeSource::Instance()->GetFrameTime())
                                                        : 0.0f;
    // A frame longer than 0.1 counts as 0.01, so a hitch does not make the clip leap along its
    // path. The fades below use the real frame time: a frame of 0.25 advances the move by 0.01 and
    // a fade by 0.25.
    const float dt = frameDt > 0.1f ? 0.01f : frameDt;

    _clipTimer += dt;
    if (_clipDuration < _clipTimer) {
        _clipTimer = 0.0f;
        // The timer starts over whenever the clip's time is exceeded, but a change follows only
        // for a clip that was requested with a return and is not the default already.
        if (_currentClip != _defaultClip && _returnToDefault) {
            PlayClip(_defaultClip, false);
        }
    }

    // The turn is stepped before the move because StepMove uses _rotationAngle for the curve,
    // which then has this frame's angle.
    if (_turn.IsValid()) {
        GF::Rotate& turn = *_turn;
        // Keeps the division below from dividing by zero; such a turn is finished within a frame
        // or two of normal length.
        if (turn.duration == 0.0f) {
            turn.duration = 0.01f;
        }
        const float e = std::min(turn.elapsed + dt, turn.duration);
        turn.elapsed = e;
        // The angle counts from 0 for each turn, not from the angle reached before: 90 degrees
        // over 2 seconds stand at 22.5 after 0.5. The last value stays in force when the turn
        // ends.
        _rotationAngle = turn.angle * e / turn.duration;
        // The exact comparison works because std::min returns the duration itself once it is
        // reached.
        if (e == turn.duration) {
            _turn = nullptr;
        }
    }

    if (_move.IsValid()) {
        StepMove(dt);
    }

    Math::float4 colour = GetEntity()->GetFloat4(Attr::DefaultColor);
    const float alpha = colour.w();
    if (_fadingOut) {
        _fadeTimer += frameDt;
        colour.w() = 1.0f - alpha * _fadeTimer / _fadeDuration;
        SetAllColours(colour);
        if (_fadeDuration <= _fadeTimer) {
            _fadeTimer = 0.0f;
            _fadingOut = false;
            // This also sets "W2DVisible" to false; in a faded switch the end of the fade-in sets
            // it to true again.
            SetCurrentClipVisible(false);
        }
    }
    if (_fadingIn) {
        _fadeTimer += frameDt;
        // Rises to the entity's own opacity, not to 1: with an alpha of 0.8 the clip stands at 0.4
        // halfway through.
        colour.w() = alpha * _fadeTimer / _fadeDuration;
        SetAllColours(colour);
        if (_fadeDuration <= _fadeTimer) {
            _fadeTimer = 0.0f;
            _fadingIn = false;
            SetCurrentClipVisible(true);
        }
    }
    // Placed after both fades, so the switch happens in the very frame that ends the fade-out,
    // when the old clip has been hidden under its own name. The new clip's fade-in takes its first
    // step in the next frame.
    if (_switchPending && !_fadingOut && !_fadingIn) {
        _currentClip = _nextClip;
        _clipDuration = _timings[_currentClip];
        GetClip(_currentClip)->SetVisible(true);
        _fadingIn = true;
        _switchPending = false;
    }
}

} // namespace W2DGameFeature
