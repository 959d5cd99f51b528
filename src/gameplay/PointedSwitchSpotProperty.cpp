/*
 * Runs a spot that leads to another level: it reacts to the mouse, pulses, names the target in a
 * tooltip and asks for the level switch. OnActivate fetches the tooltip's background element and
 * builds its text, which stays off the stage until ShowTooltip attaches it. Mouse messages switch
 * _highlighted and the tooltip, and OnBeginFrame uses that state to move the tooltip with the
 * mouse and send the pulse's colour. Whether the text is attached to a stage also serves as the
 * record of whether the tooltip is up.
 */
#include "gameplay/PointedSwitchSpotProperty.h"

#include "db/Database.h"
#include "db/Reader.h"
#include "game/BaseGameFeatureUnit.h"
#include "game/CategoryManager.h"
#include "game/Entity.h"
#include "game/GameAttributes.h"
#include "game/Manager.h"
#include "gameplay/PropertyCalls.h"
#include "gameplay/W2DInputMessages.h"
#include "graphics/input/InputServer.h"
#include "graphics/input/Mouse.h"
#include "managers/ConfigManager.h"
#include "managers/FontManager.h"
#include "managers/TextsManagerBase.h"
#include "script/SetEnable.h"
#include "ui/Canvas.h"
#include "ui/Element.h"
#include "ui/Window.h"
#include "views/BasePlayScreenView.h"
#include "views/ViewManager.h"
#include "w2d/W2DGraphicsMessages.h"
#include "w2d/W2DStage.h"
#include "w2d/W2DText.h"

#include <cmath>

namespace W2DGameFeature {

CORVANE_IMPLEMENT_CLASS(W2DGameFeature::PointedSwitchSpotProperty, "WWS2", Game::Property);

namespace {

Math::float2 PointedSwitchSpotMouse() {
    Input::InputServer* input = Input::InputServer::Instance();
    // Without an input server or mouse the position is the screen origin, so callers need no check
    // of their own.
    if (input == nullptr || !input->GetDefaultMouse().IsValid()) {
        return Math::float2(0.0f, 0.0f);
    }
    return input->GetDefaultMouse()->GetPixelPosition();
}

// The button bar's tooltip background; null when the play screen, its
// "buttons" panel or the element is missing.
Ptr<Element> PointedSwitchSpotTooltipElement() {
    if (!BasePlayScreenView::HasInstance()) {
        return nullptr;
    }
    const Ptr<ViewManager> panel = BasePlayScreenView::Instance()->FindPanel("buttons");
    if (!panel.IsValid() || panel->GetWindows().IsEmpty()) {
        return nullptr;
    }
    const Ptr<Window> window = panel->GetNextWindow();
    if (!window.IsValid() || !window->GetRootCanvas().IsValid()) {
        return nullptr;
    }
    return window->GetRootCanvas()->FindChild("switchlevel_tooltip");
}

} // namespace

PointedSwitchSpotProperty::PointedSwitchSpotProperty() = default;

PointedSwitchSpotProperty::~PointedSwitchSpotProperty() = default;

void PointedSwitchSpotProperty::SetupAcceptedMessages() {
    const Messaging::Id* const ids[] = {&W2DInputFeature::MouseIn::MessageId, &W2DInputFeature::MouseOut::MessageId,
                                        &W2DInputFeature::Clicked::MessageId, &Actions::SetEnable::MessageId};
    for (const Messaging::Id* id : ids) {
        // Skips ids that are already accepted, so none is registered twice.
        if (!AcceptsMessage(*id)) {
            RegisterMessage(*id);
        }
    }
    Game::Property::SetupAcceptedMessages();
}

void PointedSwitchSpotProperty::SetupDefaultAttributes() {
    Game::Property::SetupDefaultAttributes();
    CategoryManager::Instance()->AddAttr(Attr::W2DTargetScreen);
}

void PointedSwitchSpotProperty::SetupCallbacks() {
    GetEntity()->RegisterPropertyCallback(this, Game::Entity::BeginFrame);
}

bool PointedSwitchSpotProperty::IsTaskViewOpen() {
    return BasePlayScreenView::HasInstance() && BasePlayScreenView::Instance()->IsTaskPanelOpen();
}

void PointedSwitchSpotProperty::HandleMessage(const Ptr<Messaging::Message>& message) {
    // The branches below read the entity's attributes, so without an entity the message goes
    // straight to the base class.
    if (!HasEntity()) {
        Game::Property::HandleMessage(message);
        return;
    }
    Game::Entity& entity = *GetEntity();
    // A spot that lacks the attribute counts as disabled.
    const bool enabled = entity.HasAttr(Attr::W2DEnabled) && entity.GetBool(Attr::W2DEnabled);
    if (message->CheckId(W2DInputFeature::MouseIn::MessageId)) {
        if (enabled) {
            OnMouseIn();
        }
    } else if (message->CheckId(W2DInputFeature::MouseOut::MessageId)) {
        // Not tied to enabled, unlike MouseIn: a spot disabled while the mouse is over it can
        // still drop its tooltip and highlight.
        OnMouseOut();
    } else if (message->CheckId(Actions::SetEnable::MessageId)) {
        // The state is written only where the attribute already exists; the message does not add
        // it to the entity.
        if (entity.HasAttr(Attr::W2DEnabled)) {
            entity.SetBool(Attr::W2DEnabled, message.Cast<Actions::SetEnable>()->GetState());
        }
    } else if (message->CheckId(W2DInputFeature::Clicked::MessageId)) {
        const Util::String target = entity.GetString(Attr::W2DTargetScreen);
        // A click without a target, on a disabled spot or without the feature unit is consumed
        // without effect.
        if (!target.IsEmpty() && enabled && BaseGameFeatureUnit::HasInstance()) {
            BaseGameFeatureUnit::Instance()->SetNextLevel(target);
            // The loading picture comes up over this level: a name left
            // standing there would sit over it until the next level.
            HideTooltip();
        }
    } else {
        Game::Property::HandleMessage(message);
    }
}

void PointedSwitchSpotProperty::OnMouseIn() {
    if (IsTaskViewOpen()) {
        return;
    }
    const Game::Entity& entity = *GetEntity();
    if (!entity.HasAttr(Attr::HotSpotBehaviour) || entity.GetString(Attr::HotSpotBehaviour) != "Zoom_In") {
        ShowTooltip();
    }
    // Full alpha is also where the pulse begins, so a wave starting at time 0 continues from this
    // colour without a jump.
    SendColour(Math::float4(1.0f, 1.0f, 1.0f, 1.0f));
    SetHighlighted(true);
}

void PointedSwitchSpotProperty::OnMouseOut() {
    if (IsTaskViewOpen()) {
        return;
    }
    HideTooltip();
    SendColour(Math::float4(1.0f, 1.0f, 1.0f, kIdleAlpha));
    // Set directly because SetHighlighted(false) would also send a visibility message with false;
    // the spot is meant to stay visible at the idle alpha. _pulseTime is left alone, so the next
    // hover resumes the wave where it stopped.
    _highlighted = false;
}

void PointedSwitchSpotProperty::ShowTooltip() {
    if (!_tooltipText.IsValid()) {
        return;
    }
    if (_tooltip.IsValid() && FontManager::HasInstance()) {
        // The text is measured within a box of 1024 by 768, and z of the result is taken as its
        // width. The width is compared with the layout size in _tooltipSize, which HideTooltip
        // restores on the element.
        const Math::float4 extent = FontManager::Instance()->GetTextExtent(0.0f, 0.0f, 1024.0f, 768.0f, 0,
                                                                           _tooltipText->text, _tooltipText->fontName);
        const float width = TooltipWidth(extent.z(), _tooltipSize.x());
        if (width != _tooltipSize.x()) {
            _tooltip->SetSize(Math::float2(width, _tooltipSize.y()));
        }
    }
    // A repeated MouseIn finds the text attached and does not attach it again.
    if (!_tooltipText->IsAttached()) {
        const Ptr<W2D::W2DStage> stage = PropertyCalls::WorldStage();
        if (stage.IsValid()) {
            stage->AttachEntity(_tooltipText.Cast<W2D::W2DEntity>());
        }
        if (_tooltip.IsValid()) {
            _tooltip->SetVisible(true);
        }
    }
}

void PointedSwitchSpotProperty::HideTooltip() {
    if (!_tooltipText.IsValid() || !_tooltipText->IsAttached()) {
        return;
    }
    // The text is asked for the stage it is on, so removal does not depend on looking up the world
    // stage again.
    _tooltipText->GetStage()->RemoveEntity(_tooltipText.Cast<W2D::W2DEntity>());
    if (_tooltip.IsValid()) {
        _tooltip->SetVisible(false);
        // Undoes any widening by ShowTooltip.
        _tooltip->SetSize(_tooltipSize);
    }
}

float PointedSwitchSpotProperty::TooltipWidth(float textWidth, float layoutWidth) {
    // With a layout width of 200, a text of 180 still fits (200 is not above 200) and the result
    // is 200; a text of 181 gives 211.
    return textWidth + 20.0f > layoutWidth ? textWidth + 30.0f : layoutWidth;
}

Math::float2 PointedSwitchSpotProperty::TooltipPosition(const Math::float2& mouse, const Math::float2& size) {
    const float w = size.x();
    const float h = size.y();
    // For a size of 200 by 60 and the mouse at (400, 300), the centre is (550, 290), which puts
    // the left edge 50 pixels right of the mouse. At (800, 40), x becomes 680 and y is first 30,
    // then 130, because it lies above 50.
    const float x = mouse.x() <= 700.0f ? mouse.x() + w / 2.0f + 50.0f : mouse.x() - w + 80.0f;
    float y = mouse.y() - h / 2.0f + 20.0f;
    if (y < 50.0f) {
        y += 100.0f;
    }
    return Math::float2(x, y);
}

void PointedSwitchSpotProperty::PlaceTooltip() {
    // The element's current size is read, not the layout's, because ShowTooltip may have widened
    // it.
    const Math::float2 size = _tooltip.IsValid() ? _tooltip->GetSize() : _tooltipSize;
    const float w = size.x();
    const float h = size.y();
    const Math::float2 centre = TooltipPosition(PointedSwitchSpotMouse(), size);
    const float x = centre.x();
    const float y = centre.y();
    if (_tooltip.IsValid()) {
        _tooltip->SetPosition(centre);
    }
    // The element is placed by its centre but the text by its corner, hence the half size taken
    // off. For a centre of (550, 290) and a size of 200 by 60 the corner is (450, 260).
    _tooltipText->position = Math::float4(x - w / 2.0f, y - h / 2.0f, 0.0f, 1.0f);
    _tooltipText->size = Math::float4(w, h, 0.0f, 1.0f);
    _tooltipText->changed = true;
}

void PointedSwitchSpotProperty::OnBeginFrame() {
    if (IsTaskViewOpen()) {
        return;
    }
    // The tooltip is placed even while hidden, so it is already near the mouse when it comes up.
    if (_tooltipText.IsValid()) {
        PlaceTooltip();
    }
    if (!_highlighted) {
        return;
    }
    _pulseTime += PropertyCalls::FrameTimeSec();
    // Holding the time at the period keeps the sine from going negative, which would push alpha
    // above 1. The surplus is lost: 3.48 s plus 0.05 s counts as 3.5 s, and the next wave starts
    // at 0.
    if (_pulseTime > _pulsePeriod) {
        _pulseTime = _pulsePeriod;
    }
    // One half sine per period: with 3.5 s, alpha is 1 at the start, about 0.65 at 0.875 s, 0.5 at
    // 1.75 s and back to about 1 at the end. PropertyCalls::PulseStep holds the same arithmetic.
    _pulseAlpha = 1.0f - 0.5f * std::sin(3.1415927f * _pulseTime / _pulsePeriod);
    // The exact comparison works because the clamp above assigned this very value.
    if (_pulseTime == _pulsePeriod) {
        _pulseTime = 0.0f;
    }
    SendColour(Math::float4(1.0f, 1.0f, 1.0f, _pulseAlpha));
}

Util::String PointedSwitchSpotProperty::TargetLevelText() const {
    const Util::String target = GetEntity()->GetString(Attr::W2DTargetScreen);
    const Ptr<Db::Database> database = Game::Manager::GetGameDatabase();
    Util::Guid id;
    // A world without the level table names no level: the raw name stands.
    if (database.IsValid() && database->HasTable("_Instance_Levels")) {
        Ptr<Db::Reader> reader = Db::Reader::Create();
        reader->SetDatabase(database);
        reader->SetTableName("_Instance_Levels");
        // Filters by the target's name; should several rows match, the first one is used.
        reader->AddFilterAttr(Attr::Attribute(Attr::Name, target));
        if (reader->Open()) {
            if (reader->GetNumRows() > 0 && reader->HasAttr(Attr::NormalName)) {
                reader->SetToRow(0);
                const Util::String& text = reader->GetString(Attr::NormalName);
                if (!text.IsEmpty()) {
                    // "NormalName" holds a guid written as text, not the name to show; the texts
                    // manager turns that guid into the name. An empty field leaves id unset, and
                    // the result is then an empty string.
                    id = Util::Guid::FromStringStatic(text);
                }
            }
            reader->Close();
        }
    }
    if (!id.IsValid() || !TextsManagerBase::HasInstance()) {
        return Util::String();
    }
    return TextsManagerBase::Instance()->GetText(id);
}

void PointedSwitchSpotProperty::OnActivate() {
    Game::Property::OnActivate();
    // Fetched before the text is built, because the text takes its size from the element's layout
    // size.
    _tooltip = PointedSwitchSpotTooltipElement();
    if (_tooltip.IsValid()) {
        _tooltipSize = _tooltip->GetSize();
    }

    _tooltipText = W2D::W2DText::Create();
    _tooltipText->text = TargetLevelText();
    // A level without a display name is announced by the raw name from the attribute.
    if (_tooltipText->text.IsEmpty()) {
        _tooltipText->text = GetEntity()->GetString(Attr::W2DTargetScreen);
    }
    _tooltipText->size = Math::float4(_tooltipSize.x(), _tooltipSize.y(), 0.0f, 1.0f);
    _tooltipText->fontName = PropertyCalls::ConfiguredName("switchspot", "text_font", "default");
    // Colours are given on a scale of 0 to 255 and divided below: the default becomes opaque black
    // (0, 0, 0, 1), and a configured 128 becomes about 0.5.
    Math::float4 colour(0.0f, 0.0f, 0.0f, 255.0f);
    if (ConfigManager::HasInstance() && ConfigManager::Instance()->HasAttr("switchspot", "text_colour")) {
        colour = ConfigManager::Instance()->GetFloat4("switchspot", "text_colour");
    }
    _tooltipText->colour =
        Math::float4(colour.x() / 255.0f, colour.y() / 255.0f, colour.z() / 255.0f, colour.w() / 255.0f);
    _tooltipText->alignment = 10;
    _tooltipText->depth = kTextDepth;
    const Math::float2 mouse = PointedSwitchSpotMouse();
    // A first position only; PlaceTooltip overwrites it, z included, in the next frame it runs.
    _tooltipText->position = Math::float4(mouse.x() + 60.0f, mouse.y() + 30.0f, 20000.0f, 1.0f);

    if (_tooltip.IsValid()) {
        _tooltip->SetVisible(false);
        _tooltip->SetLayer(kTooltipLayer);
        _tooltip->SetRenderDirty();
    }
    SendColour(Math::float4(1.0f, 1.0f, 1.0f, kIdleAlpha));
}

void PointedSwitchSpotProperty::OnDeactivate() {
    Game::Property::OnDeactivate();
    // Has to come before the two pointers are cleared, since it needs the text to find the stage
    // and the element to hide it.
    HideTooltip();
    _tooltipText = nullptr;
    _tooltip = nullptr;
}

void PointedSwitchSpotProperty::SendColour(const Math::float4& colour) {
    if (!HasEntity()) {
        return;
    }
    Ptr<W2DGraphicsFeature::SetColour> message = W2DGraphicsFeature::SetColour::Create();
    message->colour = colour;
    GetEntity()->GetDispatcher()->HandleMessage(message.Cast<Messaging::Message>());
}

void PointedSwitchSpotProperty::SetHighlighted(bool highlighted) {
    Ptr<W2DGraphicsFeature::SetVisibilityMsg> visibility = W2DGraphicsFeature::SetVisibilityMsg::Create();
    visibility->visible = highlighted;
    // The message shows the spot, while the flag set afterwards is what makes OnBeginFrame pulse
    // it.
    GetEntity()->GetDispatcher()->HandleMessage(visibility.Cast<Messaging::Message>());
    _highlighted = highlighted;
}

} // namespace W2DGameFeature
