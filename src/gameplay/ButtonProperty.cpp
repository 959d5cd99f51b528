/*
 * Runs a button made of up to four pictures, one per state, and an optional caption. Activation
 * builds the pictures, then applies the stored skip level, then makes the caption; after that
 * messages switch the enabled, visible and hover states, while the frame callback fills a Skip
 * button until it can be clicked. The fill works from a reference quad in _uvs and _points, which
 * is taken from a picture, shifted by the stored level and read again when saving. Saving and
 * deactivating both take the pictures off the stage.
 */
#include "gameplay/ButtonProperty.h"

#include "foundation/util/Guid.h"
#include "game/Entity.h"
#include "game/GameAttributes.h"
#include "gameplay/PropertyCalls.h"
#include "gameplay/W2DInputMessages.h"
#include "managers/ConfigManager.h"
#include "managers/GameMessages.h"
#include "managers/TextsManagerBase.h"
#include "minigames/MiniGamesManagerBase.h"
#include "script/SetEnable.h"
#include "script/SetHidden.h"
#include "script/SetVisible.h"
#include "views/InterfaceManagerBase.h"
#include "w2d/W2DEntity.h"
#include "w2d/W2DGraphicsMessages.h"
#include "w2d/W2DStage.h"
#include "w2d/W2DText.h"

#include <cmath>

namespace W2DGameFeature {

CORVANE_IMPLEMENT_CLASS(W2DGameFeature::ButtonProperty, "BUTT", Game::Property);

namespace {

const char* const kNotFoundText = "!TEXT ID NOT FOUND!";

void ShowIf(const Ptr<W2D::W2DEntity>& entity, bool visible) {
    if (entity.IsValid()) {
        entity->SetVisible(visible);
    }
}

// Null and unattached entities are passed over, so a second call for the same entity does nothing.
void Detach(const Ptr<W2D::W2DEntity>& entity) {
    if (entity.IsValid() && entity->IsAttached()) {
        entity->GetStage()->RemoveEntity(entity);
    }
}

// The attribute's text when the entity has it, else empty.
Util::String StringOf(const Game::Entity& entity, const Attr::AttributeDefinition& attr) {
    return entity.HasAttr(attr) ? entity.GetString(attr) : Util::String();
}

} // namespace

ButtonProperty::ButtonProperty() {
    // Read once, at construction: cheat mode switched on later does not reach a button that
    // already exists.
    if (InterfaceManagerBase::HasInstance() && InterfaceManagerBase::Instance()->IsCheatMode()) {
        _chargeDuration = kCheatChargeSec;
    }
}

ButtonProperty::~ButtonProperty() = default;

void ButtonProperty::SetupAcceptedMessages() {
    const Messaging::Id* const ids[] = {
        &W2DGraphicsFeature::SetVisibilityMsg::MessageId, &Actions::SetVisible::MessageId,
        &Actions::SetHidden::MessageId,                   &Actions::SetEnable::MessageId,
        &W2DInputFeature::Clicked::MessageId,             &W2DInputFeature::MouseIn::MessageId,
        &W2DInputFeature::MouseOut::MessageId};
    for (const Messaging::Id* id : ids) {
        // An id that is already accepted is not registered a second time.
        if (!AcceptsMessage(*id)) {
            RegisterMessage(*id);
        }
    }
    Game::Property::SetupAcceptedMessages();
}

void ButtonProperty::SetupCallbacks() {
    GetEntity()->RegisterPropertyCallback(this, Game::Entity::BeginFrame);
}

void ButtonProperty::OnActivate() {
    Game::Property::OnActivate();
    // The order matters: SetupSkip needs the pictures, the quad and the flags that SetupGraphics
    // sets, and SetupCaption needs the visible flag.
    SetupGraphics();
    SetupSkip();
    SetupCaption();
    if (GetEntity()->HasAttr(Attr::Sound)) {
        _clickSound = GetEntity()->GetString(Attr::Sound);
    }
}

// An empty model name gives null, which the helpers above treat as a picture the button does not
// have. Without a world stage the entity is still made and returned, but stays unattached.
Ptr<W2D::W2DEntity> ButtonProperty::MakeGraphic(const Util::String& model, float z) const {
    if (model.IsEmpty()) {
        return Ptr<W2D::W2DEntity>();
    }
    Math::matrix44 transform = GetEntity()->GetMatrix44(Attr::Transform);
    // Row 3 holds the translation. The pictures share the entity's place and differ in z alone,
    // which sets their depth order.
    transform.row(3).z() = z;
    Ptr<W2D::W2DEntity> entity = W2D::W2DEntity::Create();
    entity->modelName = model;
    entity->SetTransform(transform);
    if (const Ptr<W2D::W2DStage> stage = PropertyCalls::WorldStage()) {
        stage->AttachEntity(entity);
    }
    return entity;
}

void ButtonProperty::SetupGraphics() {
    const Game::Entity& entity = *GetEntity();
    _visible = entity.GetBool(Attr::W2DVisible);
    _enabled = entity.GetBool(Attr::W2DEnabled);
    _clickedEntity = MakeGraphic(StringOf(entity, Attr::W2DClickedGraphics), kClickedZ);
    _normalEntity = MakeGraphic(StringOf(entity, Attr::W2DGraphics), kNormalZ);
    _overEntity = MakeGraphic(StringOf(entity, Attr::W2DOverGraphics), kOverZ);
    _disabledEntity = MakeGraphic(StringOf(entity, Attr::W2DDisabledGraphics), kDisabledZ);
    ShowIf(_clickedEntity, false);
    ShowIf(_overEntity, false);
    ShowIf(_normalEntity, _visible && _enabled);
    ShowIf(_disabledEntity, _visible && !_enabled);
    // The quad the fill moves: the disabled picture's when there is one.
    for (const Ptr<W2D::W2DEntity>& source : {_normalEntity, _disabledEntity}) {
        // A picture without a model has no quad to offer, so the arrays keep what they held.
        if (source.IsValid() && source->GetModel().IsValid()) {
            _uvs = source->GetUVs();
            _points = source->GetPoints();
        }
    }
}

// Picks the picture whose edge the fill moves, in step with the quad choice in SetupGraphics. The
// result can be null or lack a model, so callers check both before they touch its points.
const Ptr<W2D::W2DEntity>& ButtonProperty::FillTarget() const {
    return _disabledEntity.IsValid() ? _disabledEntity : _normalEntity;
}

void ButtonProperty::SetupSkip() {
    const Game::Entity& entity = *GetEntity();
    // A Skip button starts out charging; a stored level of 100 or more ends that below.
    if (StringOf(entity, Attr::ButtonType) == "Skip") {
        _skipButton = true;
        _charging = true;
    }
    if (!entity.HasAttr(Attr::SkipValue)) {
        return;
    }
    // A hand-edited negative level counts as an empty one.
    _skipValue = entity.GetInt(Attr::SkipValue) < 0 ? 0 : entity.GetInt(Attr::SkipValue);
    if (_skipValue > 0 && _skipValue < 100) {
        if (!HasQuad()) {
            return;
        }
        // A level of 40 on a quad with u from 0 to 1 and a width of 200 moves corners 0 and 3 by
        // 0.4 in u and by 80 in x. The shifted quad becomes the reference, so the fill goes on
        // from there.
        const float share = static_cast<float>(_skipValue) / 100.0f;
        const float uvWidth = std::fabs(_uvs[0].x() - _uvs[1].x());
        _uvs[0].x() += share * uvWidth;
        _uvs[3].x() += share * uvWidth;
        const float width = entity.HasAttr(Attr::W2DInputSize) ? entity.GetFloat4(Attr::W2DInputSize).x() : 0.0f;
        _points[0].x() += share * width;
        _points[3].x() += share * width;
        // Shown even if the button is enabled, because this is the picture the fill moves.
        ShowIf(_disabledEntity, _visible);
        const Ptr<W2D::W2DEntity>& target = FillTarget();
        if (target.IsValid() && target->GetModel().IsValid()) {
            target->SetPoints(_points);
            target->SetUVs(_uvs);
        }
    } else if (_skipValue >= 100) {
        // A full level skips the charge: the button is ready at once. A hidden one keeps its
        // pictures off until it is shown.
        if (_visible) {
            ShowIf(_normalEntity, true);
        }
        ShowIf(_disabledEntity, false);
        GetEntity()->SetBool(Attr::W2DEnabled, true);
        _enabled = true;
        _charging = false;
    }
}

// Leaves _captionText null when the name is empty, is no valid id or has no text; the other
// methods take null as no caption.
void ButtonProperty::SetupCaption() {
    const Game::Entity& entity = *GetEntity();
    const Util::String idText = StringOf(entity, Attr::NormalName);
    if (idText.IsEmpty()) {
        return;
    }
    const Util::Guid id = Util::Guid::FromStringStatic(idText);
    if (!id.IsValid()) {
        return;
    }
    _captionText = W2D::W2DText::Create();
    // Without a texts manager the not-found marker stands in, so this case takes the same exit as
    // an unknown id.
    const Util::String text =
        TextsManagerBase::HasInstance() ? TextsManagerBase::Instance()->GetText(id) : Util::String(kNotFoundText);
    if (text == kNotFoundText) {
        // An unconfigured caption would come on stage with the next show as an empty text.
        _captionText = nullptr;
        return;
    }
    const Math::float4 position = entity.GetMatrix44(Attr::Transform).row(3);
    const Math::float4 size = entity.HasAttr(Attr::W2DInputSize) ? entity.GetFloat4(Attr::W2DInputSize)
                                                                  : Math::float4(0.0f, 0.0f, 0.0f, 0.0f);
    _captionText->colour = Math::float4(1.0f, 1.0f, 1.0f, 1.0f);
    _captionText->position = Math::float4(position.x(), position.y(), position.z(), 1.0f);
    _captionText->depth = kCaptionDepth;
    _captionText->size = Math::float4(size.x(), size.y(), size.z(), 1.0f);
    _captionText->text = text;
    _captionText->alignment = 10;
    // The entity's own font comes first, then the configured button font, then "default".
    Util::String font = StringOf(entity, Attr::Font);
    if (font.IsEmpty()) {
        font = PropertyCalls::ConfiguredName("default", "buttonfont", "");
    }
    _captionText->fontName = font.IsEmpty() ? Util::String("default") : font;
    _captionText->changed = true;
    _captionText->SetVisible(_visible);
    // The caption of a hidden button stays off the stage; SetButtonVisible attaches it.
    if (_visible) {
        if (const Ptr<W2D::W2DStage> stage = PropertyCalls::WorldStage()) {
            stage->AttachEntity(_captionText.Cast<W2D::W2DEntity>());
        }
    }
}

// The three visibility messages all end in SetButtonVisible, so that pictures, caption and
// attribute change together. Messages not named here go to the base class.
void ButtonProperty::HandleMessage(const Ptr<Messaging::Message>& message) {
    if (message->CheckId(W2DInputFeature::Clicked::MessageId)) {
        OnClicked(message);
    } else if (message->CheckId(Actions::SetEnable::MessageId)) {
        _enabled = message.Cast<Actions::SetEnable>()->GetState();
        GetEntity()->SetBool(Attr::W2DEnabled, _enabled);
    } else if (message->CheckId(W2DInputFeature::MouseIn::MessageId)) {
        OnMouseIn();
    } else if (message->CheckId(W2DInputFeature::MouseOut::MessageId)) {
        OnMouseOut();
    } else if (message->CheckId(Actions::SetVisible::MessageId)) {
        SetButtonVisible(true);
    } else if (message->CheckId(Actions::SetHidden::MessageId)) {
        SetButtonVisible(false);
    } else if (message->CheckId(W2DGraphicsFeature::SetVisibilityMsg::MessageId)) {
        SetButtonVisible(message.Cast<W2DGraphicsFeature::SetVisibilityMsg>()->visible);
    } else {
        Game::Property::HandleMessage(message);
    }
}

void ButtonProperty::OnClicked(const Ptr<Messaging::Message>& message) {
    // A filling button takes no click, even one that arrives before its
    // first frame or after a script enabled it.
    if (!_enabled || _charging) {
        return;
    }
    if (MiniGamesManagerBase::HasInstance()) {
        // A filled Skip button skips the running game: the games and the
        // skip conditions listen for the skip, not for a click on an entity.
        const Ptr<Messaging::Message> handed =
            _skipButton ? Ptr<Messaging::Message>(SkipClicked::Create()) : message;
        MiniGamesManagerBase::Instance()->HandleMessage(handed);
    }
    // Played with or without a mini-games manager; a button without a sound of its own uses the
    // default.
    PropertyCalls::PlayEffect(_clickSound.IsEmpty() ? Util::String(kDefaultSound) : _clickSound);
}

void ButtonProperty::OnMouseIn() {
    // A disabled or hidden button shows no hover picture. OnMouseOut needs no such check, since
    // hiding is right in either state.
    if (_enabled && GetEntity()->GetBool(Attr::W2DVisible)) {
        ShowIf(_overEntity, true);
    }
}

void ButtonProperty::OnMouseOut() {
    ShowIf(_overEntity, false);
}

// Showing does not bring back the hover picture; that waits for the next MouseIn. Hiding also
// halts a running charge, because OnBeginFrame does nothing while _visible is false.
void ButtonProperty::SetButtonVisible(bool visible) {
    ShowIf(_normalEntity, visible);
    _visible = visible;
    ShowIf(_disabledEntity, visible && !_enabled);
    if (visible) {
        // The check keeps repeated shows from attaching the caption twice.
        if (_captionText.IsValid() && !_captionText->IsAttached()) {
            if (const Ptr<W2D::W2DStage> stage = PropertyCalls::WorldStage()) {
                stage->AttachEntity(_captionText.Cast<W2D::W2DEntity>());
            }
        }
    } else {
        Detach(_captionText.Cast<W2D::W2DEntity>());
        ShowIf(_clickedEntity, false);
        ShowIf(_overEntity, false);
        ShowIf(_disabledEntity, false);
    }
    // OnMouseIn reads this attribute, so it has to follow the flag.
    GetEntity()->SetBool(Attr::W2DVisible, visible);
}

void ButtonProperty::OnBeginFrame() {
    // A charge halted by hiding keeps its elapsed time and goes on when the button is shown again.
    if (!_charging || !_visible) {
        return;
    }
    ShowIf(_clickedEntity, true);
    // Set again in every charging frame, which undoes a SetEnable that arrives during the fill.
    _enabled = false;
    if (UpdateSkipCharge()) {
        return;
    }
    _charging = false;
    _enabled = true;
    // The stored 100 makes the next activation take the full-level branch of SetupSkip instead of
    // charging again.
    _skipValue = 100;
    GetEntity()->SetInt(Attr::SkipValue, 100);
    GetEntity()->SetBool(Attr::W2DEnabled, true);
    ShowIf(_normalEntity, true);
    ShowIf(_clickedEntity, false);
    ShowIf(_disabledEntity, false);
}

// Advances the fill by one frame and returns true while it runs. The end is tested before the time
// is added, so the frame that reaches the full duration is still drawn and the next call returns
// false.
bool ButtonProperty::UpdateSkipCharge() {
    const Ptr<W2D::W2DEntity>& target = FillTarget();
    const bool drawn = HasQuad() && target.IsValid() && target->GetModel().IsValid();
    if (_chargeElapsed >= _chargeDuration) {
        // At the end of the fill the moved edge lies on the opposite one and the quad has no
        // width. The reference quad is put back, since without a disabled picture the target is
        // the normal one, which stays in use.
        if (drawn) {
            target->SetUVs(_uvs);
            target->SetPoints(_points);
        }
        _chargeElapsed = 0.0f;
        return false;
    }
    _chargeElapsed = std::fmin(_chargeElapsed + PropertyCalls::FrameTimeSec(), _chargeDuration);
    // The time has already been added, so a button without a drawable picture still becomes ready.
    if (!drawn) {
        return true;
    }
    const float f = _chargeElapsed / _chargeDuration;
    Util::FixedArray<Math::float2> uvs = target->GetUVs();
    // Corners 0 and 3 move towards 1 and 2. At f = 0.25, u from 0 to 1 gives d = -0.25 and a new u
    // of 0.25; x from 100 to 300 gives e = -50 and a new x of 150. Working from the reference quad
    // keeps rounding from building up.
    const float d = (_uvs[0].x() - _uvs[1].x()) * f;
    uvs[0] = Math::float2(_uvs[0].x() - d, _uvs[0].y());
    uvs[3] = Math::float2(_uvs[3].x() - d, _uvs[3].y());
    target->SetUVs(uvs);
    Util::FixedArray<Math::float4> points = target->GetPoints();
    const float e = (_points[0].x() - _points[1].x()) * f;
    points[0] = Math::float4(_points[0].x() - e, _points[0].y(), _points[0].z(), 1.0f);
    points[3] = Math::float4(_points[3].x() - e, _points[3].y(), _points[3].z(), 1.0f);
    target->SetPoints(points);
    return true;
}

void ButtonProperty::OnSave() {
    // The level is read off the picture's moved edge, so this has to come before ReleaseGraphics.
    // Afterwards the picture is null, and a second save does not add the same share again.
    if (_charging && _disabledEntity.IsValid() && _disabledEntity->GetModel().IsValid() && HasQuad()) {
        const float span = _uvs[1].x() - _uvs[0].x();
        // A quad without width in u would divide by zero. From level 0, with u from 0 to 1, an
        // edge at 0.256 stores 25.
        if (span != 0.0f) {
            // The share of one charge duration filled since activation, whole percent toward zero.
            const float u = _disabledEntity->GetUVs()[0].x();
            _skipValue += static_cast<int32_t>(std::trunc(100.0f * (u - _uvs[0].x()) / span));
        }
        GetEntity()->SetInt(Attr::SkipValue, _skipValue);
    }
    ReleaseGraphics();
}

void ButtonProperty::ReleaseGraphics() {
    // Loops over the addresses of the members, so that the members themselves become null and not
    // copies of them.
    for (Ptr<W2D::W2DEntity>* graphic : {&_normalEntity, &_overEntity, &_clickedEntity, &_disabledEntity}) {
        Detach(*graphic);
        *graphic = nullptr;
    }
}

void ButtonProperty::OnDeactivate() {
    Game::Property::OnDeactivate();
    // After a save the pictures are already gone and this finds nothing to detach; the caption is
    // still there and is released here.
    ReleaseGraphics();
    Detach(_captionText.Cast<W2D::W2DEntity>());
    _captionText = nullptr;
    // Emptied because SetupGraphics fills the quad only from a picture with a model; an old quad
    // would otherwise last into the next activation.
    _uvs.SetSize(0);
    _points.SetSize(0);
}

} // namespace W2DGameFeature
