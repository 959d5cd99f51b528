/*
 * Draws a counter's label and its value as two separate texts on the world stage. Activation
 * builds and places both texts but attaches neither; OnRender finds the counter, refreshes the
 * value and attaches whatever is not yet on the stage. Hiding takes the texts off at once, while
 * showing only sets _visible and leaves the attaching to the next OnRender. When the counter is
 * full the texts are dropped, and null text pointers then stop all later drawing until the
 * property is activated again.
 */
#include "w2d/CounterViewProperty.h"

#include "foundation/util/Guid.h"
#include "game/Entity.h"
#include "game/GameAttributes.h"
#include "managers/ConfigManager.h"
#include "managers/CounterManager.h"
#include "managers/FontManager.h"
#include "managers/TextsManagerBase.h"
#include "script/Counter.h"
#include "w2d/W2DGraphicsFeatureUnit.h"
#include "w2d/W2DGraphicsMessages.h"
#include "w2d/W2DStage.h"
#include "w2d/W2DText.h"

namespace W2DGameFeature {

CORVANE_IMPLEMENT_CLASS(W2DGameFeature::CounterViewProperty, "CVPR", Game::Property);

CounterViewProperty::CounterViewProperty() = default;

CounterViewProperty::~CounterViewProperty() = default;

void CounterViewProperty::SetupAcceptedMessages() {
    if (!AcceptsMessage(W2DGraphicsFeature::SetVisibilityMsg::MessageId)) {
        RegisterMessage(W2DGraphicsFeature::SetVisibilityMsg::MessageId);
    }
    Game::Property::SetupAcceptedMessages();
}

void CounterViewProperty::SetupCallbacks() {
    GetEntity()->RegisterPropertyCallback(this, Game::Entity::Render);
    GetEntity()->RegisterPropertyCallback(this, Game::Entity::BeginFrame);
}

void CounterViewProperty::OnActivate() {
    Game::Property::OnActivate();
    _visible = GetEntity()->GetBool(Attr::W2DVisible);
    CreateCounterTexts();
}

// The texts must leave the stage before the pointers are cleared, because RemoveTexts reaches them
// only through these members.
void CounterViewProperty::OnDeactivate() {
    Game::Property::OnDeactivate();
    RemoveTexts();
    _counter = nullptr;
    _labelText = nullptr;
    _valueText = nullptr;
}

namespace {

Ptr<W2D::W2DText> NewCounterText(const Util::String& font, const Math::float4& position,
                                 const Math::float4& colour) {
    Ptr<W2D::W2DText> text = W2D::W2DText::Create();
    text->fontName = font;
    text->alignment = 0;
    text->depth = CounterViewProperty::kTextDepth;
    text->position = position;
    text->colour = colour;
    // The width matches the 1024 that CreateCounterTexts passes when it measures, so measuring and
    // drawing work with the same line width.
    text->size = Math::float4(1024.0f, 100.0f, 0.0f, 1.0f);
    text->changed = true;
    return text;
}

} // namespace

// Fixes font, colour and position for as long as the texts live; later changes to the entity's
// attributes or transform are not picked up. The value text stays empty of numbers until OnRender
// fills it.
void CounterViewProperty::CreateCounterTexts() {
    const Ptr<Game::Entity>& entity = GetEntity();
    Util::String label = kDefaultLabel;
    if (entity->HasAttr(Attr::CounterText) && !entity->GetString(Attr::CounterText).IsEmpty()) {
        const Util::Guid id = Util::Guid::FromStringStatic(entity->GetString(Attr::CounterText));
        // CounterText holds the id of a text, not the text itself. An id that does not parse, or a
        // missing texts manager, leaves the default label in place.
        if (id.IsValid() && TextsManagerBase::HasInstance()) {
            label = TextsManagerBase::Instance()->GetText(id);
        }
    }
    Util::String font = kDefaultFont;
    if (entity->HasAttr(Attr::Font) && !entity->GetString(Attr::Font).IsEmpty()) {
        font = entity->GetString(Attr::Font);
    }
    // The suffix is added before measuring, so the gap between label and value is part of the
    // label's width.
    label.Append(kLabelSuffix);

    Math::float4 labelExtent(0.0f, 0.0f, 0.0f, 0.0f);
    Math::float4 lineExtent(0.0f, 0.0f, 0.0f, 0.0f);
    // Without a font manager both extents stay zero, and label and value start at the same point.
    if (FontManager::HasInstance()) {
        Util::String line = label;
        line.Append(kLayoutSample);
        labelExtent = FontManager::Instance()->GetTextExtent(0.0f, 0.0f, 1024.0f, 0.0f, 0, label, font);
        lineExtent = FontManager::Instance()->GetTextExtent(0.0f, 0.0f, 1024.0f, 0.0f, 0, line, font);
    }
    const Math::float4 p = entity->GetMatrix44(Attr::Transform).row(3);

    Math::float4 colour(0.0f, 0.0f, 0.0f, 1.0f);
    if (ConfigManager::HasInstance() && ConfigManager::Instance()->HasAttr("texts", "defaultColour")) {
        // The configured colour uses 0 to 255 per channel and the text wants fractions of 1, so 51
        // becomes 0.2. This includes alpha.
        colour = ConfigManager::Instance()->GetFloat4("texts", "defaultColour") * (1.0f / 255.0f);
    }

    // One line centred on the position: the label, then the value where the label ends.
    const float left = p.x() - lineExtent.z() / 2.0f;
    const float top = p.y() - lineExtent.w() / 4.0f;
    _labelText = NewCounterText(font, Math::float4(left, top, kTextZ, 1.0f), colour);
    _labelText->text = label;
    _valueText = NewCounterText(font, Math::float4(left + labelExtent.z(), top, kTextZ, 1.0f), colour);
    _stage = W2DGraphicsFeatureUnit::FindWorldStage();
}

void CounterViewProperty::RemoveTexts() {
    for (const Ptr<W2D::W2DText>& text : {_labelText, _valueText}) {
        // Safe to call repeatedly: null texts and texts already off the stage are skipped. Each
        // text is removed from the stage it reports, not from _stage.
        if (text.IsValid() && text->IsAttached()) {
            text->GetStage()->RemoveEntity(text.Cast<W2D::W2DEntity>());
        }
    }
}

void CounterViewProperty::OnRender() {
    if (!_counter.IsValid() && CounterManager::HasInstance()) {
        _counter = CounterManager::Instance()->FindCounter(GetEntity()->GetGuid(Attr::Counter));
    }
    // The counter is looked up before this test, so a hidden view still finds its counter. Null
    // texts mean the counter has already been shown full.
    if (!_visible || !_counter.IsValid() || !_valueText.IsValid() || !_labelText.IsValid()) {
        return;
    }
    const Util::String value = Util::String::FromInt(_counter->GetValue());
    const Util::String maximum = Util::String::FromInt(_counter->GetMaximum());
    Util::String shown = value;
    shown.Append("/");
    shown.Append(maximum);
    // An unchanged value keeps the record the renderer already holds: no new
    // measurement and hand-over every frame.
    if (shown != _valueText->text) {
        _valueText->text = shown;
        _valueText->changed = true;
    }
    if (_stage.IsValid()) {
        // Attaching is repeated here because a hide message detaches the texts without dropping
        // them; this brings them back after the view is shown again.
        for (const Ptr<W2D::W2DText>& text : {_labelText, _valueText}) {
            if (!text->IsAttached()) {
                _stage->AttachEntity(text.Cast<W2D::W2DEntity>());
            }
        }
    }
    // Full, for example 20/20. The texts are taken off in the same call that wrote this value, and
    // letting them go makes the test at the top return from now on, even if the counter falls
    // again.
    if (value == maximum) {
        RemoveTexts();
        _labelText = nullptr;
        _valueText = nullptr;
    }
}

void CounterViewProperty::HandleMessage(const Ptr<Messaging::Message>& message) {
    if (message->CheckId(W2DGraphicsFeature::SetVisibilityMsg::MessageId)) {
        _visible = message.Cast<W2DGraphicsFeature::SetVisibilityMsg>()->visible;
        GetEntity()->SetBool(Attr::W2DVisible, _visible);
        // Only the hiding side acts here.
        if (!_visible) {
            RemoveTexts();
        }
        return;
    }
    Game::Property::HandleMessage(message);
}

} // namespace W2DGameFeature
