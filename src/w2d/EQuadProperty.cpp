/*
 * Shows a coloured rectangle for an entity and fades it on request. OnActivate builds the quad
 * from the entity's attributes, and visibility messages then put it on the world stage or take it
 * off. A Blend message is stored in _blend with _busy set, and OnBeginFrame advances it through
 * StepBlend, which writes both the quad's alpha and the BaseOpacity attribute. Opacity therefore
 * has three scales: percent in the blend, 0 to 255 in the attribute and 0 to 1 in the quad.
 */
#include "w2d/EQuadProperty.h"

#include "foundation/core/Debug.h"
#include "game/Entity.h"
#include "game/GameAttributes.h"
#include "game/GameTimeSource.h"
#include "gameplay/W2DInputMessages.h"
#include "minigames/MiniGamesManagerBase.h"
#include "script/SetEnable.h"
#include "w2d/W2DGraphicsFeatureUnit.h"
#include "w2d/W2DGraphicsMessages.h"
#include "w2d/W2DQuad.h"

#include <algorithm>
#include <cmath>

namespace W2DGameFeature {

CORVANE_IMPLEMENT_CLASS(W2DGameFeature::EQuadProperty, "EQPR", Game::Property);

namespace GF = W2DGraphicsFeature;

EQuadProperty::EQuadProperty() = default;

EQuadProperty::~EQuadProperty() = default;

Math::float4 EQuadProperty::ParseColour(const Util::String& text, const char* entityName) {
    const Util::Array<Util::String> parts = text.ExtractTokens(".");
    if (parts.Size() < 4) {
        Core::Error("Your text color's bad: '%s' of entity '%s'", text.AsCharPtr(), entityName);
    }
    return Math::float4(static_cast<float>(parts[0].AsInt()) / 255.0f, static_cast<float>(parts[1].AsInt()) / 255.0f,
                        static_cast<float>(parts[2].AsInt()) / 255.0f, static_cast<float>(parts[3].AsInt()) / 255.0f);
}

// 50 percent is 127.5 and becomes 127; 120 percent is 306 and becomes 255. Clamping comes before
// the cast, since converting a float beyond the range of int is undefined.
int EQuadProperty::OpacityFromPercent(float percent) {
    return static_cast<int>(std::clamp(std::trunc(255.0f * percent / 100.0f), 0.0f, 255.0f));
}

void EQuadProperty::SetupAcceptedMessages() {
    RegisterMessage(GF::SetVisibilityMsg::MessageId);
    RegisterMessage(GF::Blend::MessageId);
    RegisterMessage(Actions::SetEnable::MessageId);
    RegisterMessage(W2DInputFeature::Clicked::MessageId);
    Game::Property::SetupAcceptedMessages();
}

void EQuadProperty::SetupCallbacks() {
    GetEntity()->RegisterPropertyCallback(this, Game::Entity::BeginFrame);
    GetEntity()->RegisterPropertyCallback(this, Game::Entity::Render);
}

void EQuadProperty::OnActivate() {
    Game::Property::OnActivate();
    const Game::Entity& entity = *GetEntity();
    _visible = entity.GetBool(Attr::W2DVisible);
    Math::float4 colour(0.0f, 0.0f, 0.0f, 1.0f);
    if (entity.HasAttr(Attr::Colour) && !entity.GetString(Attr::Colour).IsEmpty()) {
        colour = ParseColour(entity.GetString(Attr::Colour),
                             entity.HasAttr(Attr::Name) ? entity.GetString(Attr::Name).AsCharPtr() : "");
    }
    const Math::float4 at = entity.GetMatrix44(Attr::Transform).row(3);
    Ptr<W2D::W2DQuad> quad = W2D::W2DQuad::Create();
    quad->colour = colour;
    quad->position = Math::float4(at.x(), at.y(), at.z(), 1.0f);
    // The transform's z serves twice: as the position's z and, cut to a whole number, as the
    // drawing depth.
    quad->depth = static_cast<int32_t>(at.z());
    quad->size = entity.GetFloat4(Attr::NormalSize);
    quad->changed = true;
    _quad = quad;
    if (_visible) {
        W2DGraphicsFeatureUnit::AttachToWorldStage(quad.Cast<W2D::W2DEntity>());
    }
    // BaseOpacity replaces the colour's own alpha only when it is below 255: 51 gives 0.2, while
    // 255 leaves the alpha from Colour as it was.
    if (entity.HasAttr(Attr::BaseOpacity)) {
        const float alpha = static_cast<float>(entity.GetInt(Attr::BaseOpacity)) / 255.0f;
        if (alpha < 1.0f) {
            quad->colour.w() = alpha;
            quad->changed = true;
        }
    }
}

void EQuadProperty::OnDeactivate() {
    Game::Property::OnDeactivate();
    // _visible mirrors whether the quad was put on the stage, and the removal needs _quad, so both
    // are reset only afterwards.
    if (_visible) {
        W2DGraphicsFeatureUnit::RemoveFromStage(_quad.Cast<W2D::W2DEntity>());
    }
    _visible = false;
    _quad = nullptr;
}

void EQuadProperty::HandleMessage(const Ptr<Messaging::Message>& message) {
    Game::Entity& entity = *GetEntity();
    if (message->CheckId(GF::SetVisibilityMsg::MessageId)) {
        const bool visible = message.Cast<GF::SetVisibilityMsg>()->visible;
        if (!visible) {
            W2DGraphicsFeatureUnit::RemoveFromStage(_quad.Cast<W2D::W2DEntity>());
        } else if (!_quad->IsAttached()) {
            W2DGraphicsFeatureUnit::AttachToWorldStage(_quad.Cast<W2D::W2DEntity>());
        }
        _visible = visible;
        entity.SetBool(Attr::W2DVisible, visible);
    } else if (message->CheckId(GF::Blend::MessageId)) {
        // A new blend replaces a running one at once, without finishing it. The message is kept
        // and its fields are changed as the blend runs.
        _blend = message.Cast<GF::Blend>();
        _busy = true;
    } else if (message->CheckId(Actions::SetEnable::MessageId)) {
        // Only the attribute is recorded; the quad's look and its stage do not change.
        entity.SetBool(Attr::W2DEnabled, message.Cast<Actions::SetEnable>()->GetState());
    } else if (message->CheckId(W2DInputFeature::Clicked::MessageId)) {
        if (MiniGamesManagerBase::HasInstance()) {
            MiniGamesManagerBase::Instance()->HandleMessage(message);
        }
    } else {
        Game::Property::HandleMessage(message);
    }
}

void EQuadProperty::OnBeginFrame() {
    // The finished blend stays in _blend for one more frame with _busy already false, so IsIdle
    // can be true while OnSave still sees the blend.
    if (_busy) {
        _busy = StepBlend();
    } else {
        _blend = nullptr;
    }
}

bool EQuadProperty::StepBlend() {
    GF::Blend& blend = *_blend;
    // A zero duration is raised to 0.01 so that the division below is defined; the blend is then
    // over within a few frames at most.
    if (blend.duration == 0.0f) {
        blend.duration = 0.01f;
    }
    if (blend.elapsed > blend.duration) {
        return false;
    }
    float dt = GameTimeSource::HasInstance() ? static_cast<float>(GameTimeSource::Instance()->GetFrameTime()) : 0.0f;
    // A frame time above 0.1 counts as 0.01, so a stall does not skip the fade.
    if (dt > 0.1f) {
        dt = 0.01f;
    }
    blend.elapsed += dt;
    // A negative start means from the present opacity. It is stored back, so it is read from the
    // quad only on the first step.
    if (blend.fromValue < 0.0f) {
        blend.fromValue = _quad->colour.w() * 100.0f;
    }
    // Straight line in percent: from 40 to 100 over 2.0, at elapsed 0.5, gives 60 * 0.25 + 40 =
    // 55, which is 140 in BaseOpacity.
    const float value = (blend.toValue - blend.fromValue) * blend.elapsed / blend.duration + blend.fromValue;
    Game::Entity& entity = *GetEntity();
    if (entity.HasAttr(Attr::BaseOpacity)) {
        const int opacity = OpacityFromPercent(value);
        // The attribute is written only when the whole number changes, which small steps often do
        // not cause.
        if (opacity != entity.GetInt(Attr::BaseOpacity)) {
            entity.SetInt(Attr::BaseOpacity, opacity);
        }
    }
    // A blend paints the quad black, whatever its colour was.
    _quad->colour = Math::float4(0.0f, 0.0f, 0.0f, value / 100.0f);
    _quad->changed = true;
    return true;
}

void EQuadProperty::OnSave() {
    Game::Property::OnSave();
    // A save in mid-blend stores the end value, because the blend itself is not written here: a
    // fade to 60 percent is saved as 153 wherever it stands.
    if (_blend.IsValid() && GetEntity()->HasAttr(Attr::BaseOpacity)) {
        GetEntity()->SetInt(Attr::BaseOpacity, OpacityFromPercent(_blend->toValue));
    }
}

} // namespace W2DGameFeature
