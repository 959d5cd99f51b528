/*
 * Makes a text object from the entity's attributes on activation and puts it on the world stage if
 * the saved visibility and the container allow it. Messages then show, hide or shift it until
 * OnDeactivate drops it. "W2DVisible" records what was last asked for, while _visible follows what
 * the property did about it, so the two can differ while a hidden container holds the text back.
 */
#include "w2d/TextProperty.h"

#include "game/Entity.h"
#include "game/EntityManager.h"
#include "game/GameAttributes.h"
#include "managers/TextsManagerBase.h"
#include "w2d/EQuadProperty.h"
#include "w2d/W2DGraphicsFeatureUnit.h"
#include "w2d/W2DGraphicsMessages.h"
#include "w2d/W2DText.h"

namespace W2DGameFeature {

CORVANE_IMPLEMENT_CLASS(W2DGameFeature::TextProperty, "TEPR", Game::Property);

namespace GF = W2DGraphicsFeature;

TextProperty::TextProperty() = default;

TextProperty::~TextProperty() = default;

void TextProperty::SetupAcceptedMessages() {
    RegisterMessage(GF::SetVisibilityMsg::MessageId);
    RegisterMessage(GF::Blend::MessageId);
    RegisterMessage(GF::CorvaneMoveXY::MessageId);
    Game::Property::SetupAcceptedMessages();
}

void TextProperty::SetupCallbacks() {
    GetEntity()->RegisterPropertyCallback(this, Game::Entity::Render);
}

bool TextProperty::IsContainerShown(bool& found) const {
    found = false;
    const Game::Entity& entity = *GetEntity();
    if (!entity.HasAttr(Attr::Container) || !entity.GetGuid(Attr::Container).IsValid()) {
        return true;
    }
    if (!EntityManager::HasInstance()) {
        return false;
    }
    const Ptr<Game::Entity> container = EntityManager::Instance()->GetEntityByAttr(
        Attr::Attribute(Attr::Guid, entity.GetGuid(Attr::Container)), false);
    if (!container.IsValid()) {
        return false;
    }
    found = true;
    // A container without the attribute counts as hidden.
    return container->HasAttr(Attr::W2DVisible) && container->GetBool(Attr::W2DVisible);
}

void TextProperty::ShowText(bool show) {
    // The attach is guarded, so a repeated show request does not put the text on the stage twice.
    // _text must exist here, which holds from OnActivate to OnDeactivate.
    if (show && !_text->IsAttached()) {
        W2DGraphicsFeatureUnit::AttachToWorldStage(_text.Cast<W2D::W2DEntity>());
    } else if (!show) {
        W2DGraphicsFeatureUnit::RemoveFromStage(_text.Cast<W2D::W2DEntity>());
    }
    _visible = show;
}

void TextProperty::OnActivate() {
    Game::Property::OnActivate();
    const Game::Entity& entity = *GetEntity();
    const Math::float4 at = entity.GetMatrix44(Attr::Transform).row(3);
    Math::float4 size = entity.GetFloat4(Attr::NormalSize);
    size.w() = 1.0f;
    Ptr<W2D::W2DText> text = W2D::W2DText::Create();
    text->colour = EQuadProperty::ParseColour(entity.GetString(Attr::Colour),
                                              entity.HasAttr(Attr::Name) ? entity.GetString(Attr::Name).AsCharPtr()
                                                                         : "");
    text->position = Math::float4(at.x(), at.y(), at.z(), 1.0f);
    // The depth is the z cut to a whole number, while the position keeps the fraction: a z of 12.7
    // gives depth 12 and position z 12.7.
    text->depth = static_cast<int32_t>(at.z());
    text->size = size;
    if (TextsManagerBase::HasInstance()) {
        text->text = TextsManagerBase::Instance()->GetText(entity.GetGuid(Attr::TextGuid));
    }
    text->fontName = "default";
    if (entity.HasAttr(Attr::Font) && !entity.GetString(Attr::Font).IsEmpty()) {
        text->fontName = entity.GetString(Attr::Font);
    }
    text->alignment = kAlignment;
    text->rotation = entity.HasAttr(Attr::W2DItemRotation) ? entity.GetFloat(Attr::W2DItemRotation) : 0.0f;
    text->changed = true;
    _text = text;
    // The text object is complete before its visibility is decided, so a hidden text still exists
    // and can be shifted or shown later.
    _visible = entity.GetBool(Attr::W2DVisible);
    if (!_visible) {
        return;
    }
    bool found = false;
    if (IsContainerShown(found)) {
        ShowText(true);
    } else if (found) {
        // A hidden container keeps its text hidden; the entity's saved state
        // is left for the container to restore.
        _visible = false;
    }
}

void TextProperty::OnDeactivate() {
    Game::Property::OnDeactivate();
    if (_visible) {
        W2DGraphicsFeatureUnit::RemoveFromStage(_text.Cast<W2D::W2DEntity>());
    }
    _visible = false;
    // From here on a shift changes "Transform" alone, and the next OnActivate places a new text
    // from it.
    _text = nullptr;
}

void TextProperty::HandleMessage(const Ptr<Messaging::Message>& message) {
    if (message->CheckId(GF::SetVisibilityMsg::MessageId)) {
        const bool show = message.Cast<GF::SetVisibilityMsg>()->visible;
        bool found = false;
        if (IsContainerShown(found)) {
            ShowText(show);
        }
        // Recorded even when the container held the request back, so the wish is not lost; the
        // stage and _visible are then left as they were.
        GetEntity()->SetBool(Attr::W2DVisible, show);
    } else if (message->CheckId(GF::Blend::MessageId)) {
        _blend = message.Cast<GF::Blend>();
    } else if (message->CheckId(GF::CorvaneMoveXY::MessageId)) {
        // A label on a scrolled layer (its container passes the layer's shift
        // on) scrolls with what it names; hidden, it still moves, so that it
        // comes back in its place.
        const GF::CorvaneMoveXY& shift = *message.Cast<GF::CorvaneMoveXY>();
        // The attribute moves along with the text because OnActivate places a new text from it;
        // without this the text would jump back at the next activation. With a dx of -12, an x of
        // 300 becomes 288 in both.
        Math::matrix44 transform = GetEntity()->GetMatrix44(Attr::Transform);
        transform.row(3).x() += shift.dx;
        transform.row(3).y() += shift.dy;
        GetEntity()->SetMatrix44(Attr::Transform, transform);
        if (_text.IsValid()) {
            _text->position.x() += shift.dx;
            _text->position.y() += shift.dy;
            _text->changed = true;
        }
    } else {
        Game::Property::HandleMessage(message);
    }
}

void TextProperty::OnSave() {
    Game::Property::OnSave();
    // Without a blend received, or without the attribute, the stored opacity stays as it is.
    if (_blend.IsValid() && GetEntity()->HasAttr(Attr::BaseOpacity)) {
        GetEntity()->SetInt(Attr::BaseOpacity, EQuadProperty::OpacityFromPercent(_blend->toValue));
    }
}

} // namespace W2DGameFeature
