/*
 * Builds the quads and texts that mini-games draw over the play screen and finds the scene
 * entities behind them. The steps chain: the panel gives a root element, an entity gives a box
 * with its colour, the box gives a quad or a text, and attaching that to the root puts it in the
 * window. The methods are static and keep no state of their own. A missing play screen or manager
 * ends in null, an empty result or no action, but BoxOf and Animate need a valid pointer.
 */
#include "minigames/MiniGamePanel.h"

#include "foundation/math/matrix44.h"
#include "game/Entity.h"
#include "game/EntityManager.h"
#include "game/GameAttributes.h"
#include "gameplay/W2DInputManager.h"
#include "graphics/input/InputServer.h"
#include "managers/CursorManager.h"
#include "managers/GameMessages.h"
#include "managers/TextsManagerBase.h"
#include "ui/Canvas.h"
#include "ui/EQuad.h"
#include "ui/Element.h"
#include "ui/Text.h"
#include "ui/UIAnimator.h"
#include "ui/Window.h"
#include "views/BasePlayScreenView.h"

#include <cstdlib>

// Null is an answer RootOf accepts, so the two calls can be chained without a check in between.
Ptr<ViewManager> MiniGamePanel::FindButtonsPanel() {
    if (!BasePlayScreenView::HasInstance()) {
        return nullptr;
    }
    return BasePlayScreenView::Instance()->FindPanel(kButtonsPanel);
}

Ptr<Element> MiniGamePanel::RootOf(const Ptr<ViewManager>& panel) {
    // Asked only of a panel with windows: the next-window cursor asserts on none.
    if (!panel.IsValid() || panel->GetWindows().IsEmpty()) {
        return nullptr;
    }
    const Ptr<Window> window = panel->GetNextWindow();
    if (!window.IsValid() || !window->GetRootCanvas().IsValid()) {
        return nullptr;
    }
    return window->GetRootCanvas().Cast<Element>();
}

Math::float4 MiniGamePanel::ColourOf(const Util::String& text) {
    const Util::Array<Util::String> pieces = text.Tokenize(".", ' ');
    if (pieces.Size() != 4) {
        return Math::float4(1.0f, 1.0f, 1.0f, 1.0f);
    }
    float rgb[3];
    for (int i = 0; i < 3; i++) {
        rgb[i] = static_cast<float>(std::atoi(pieces[i].AsCharPtr())) / 255.0f;
    }
    return Math::float4(rgb[0], rgb[1], rgb[2], 1.0f);
}

// The entity must be valid, as it is dereferenced at once.
MiniGamePanel::Box MiniGamePanel::BoxOf(const Ptr<Game::Entity>& entity) {
    Box box;
    Math::float4 at(0.0f, 0.0f, 0.0f, 1.0f);
    if (entity->HasAttr(Attr::Transform)) {
        // Row 3 of the matrix holds the translation.
        at = entity->GetMatrix44(Attr::Transform).row(3);
    }
    if (entity->HasAttr(Attr::W2DInputSize)) {
        const Math::float4 size = entity->GetFloat4(Attr::W2DInputSize);
        box.size = Math::float2(size.x(), size.y());
    }
    // Quads are placed by their centre, so half the size is added to the corner: a corner of (100,
    // 50) with a size of (40, 20) gives (120, 60).
    box.centre = Math::float2(at.x() + box.size.x() / 2.0f, at.y() + box.size.y() / 2.0f);
    box.depth = static_cast<int32_t>(at.z());
    if (entity->HasAttr(Attr::Colour)) {
        box.colour = ColourOf(entity->GetString(Attr::Colour));
    }
    return box;
}

// The quad takes no input and cannot be picked. It is returned unattached and without a depth, so
// a caller that needs Box::depth applies it.
Ptr<EQuad> MiniGamePanel::MakeQuad(const Math::float2& centre, const Math::float2& size,
                                   const Math::float4& colour) {
    Ptr<EQuad> quad = EQuad::Create();
    quad->SetPosition(centre);
    quad->SetSize(size);
    quad->SetColor(colour);
    quad->SetIgnoreInput(true);
    quad->SetPickable(false);
    return quad;
}

Ptr<Text> MiniGamePanel::MakeGoalText(const char* placeName, const Util::Guid& textId) {
    Box box;
    box.centre = Math::float2(200.0f, 200.0f);
    box.size = Math::float2(200.0f, 200.0f);
    if (const Ptr<Game::Entity> place = FindByName(placeName); place.IsValid()) {
        // Replaces the whole fallback box, size included: a place without an input size gives a
        // text of zero size, not 200 px.
        box = BoxOf(place);
    }
    Ptr<Text> text = Text::Create();
    text->SetPosition(box.centre);
    text->SetSize(box.size);
    text->SetFontName("default");
    // Without a texts manager the text element is still made, with an empty string.
    text->SetText(TextsManagerBase::HasInstance() ? TextsManagerBase::Instance()->GetText(textId) : Util::String());
    text->SetAlign(10);
    text->SetColor(Math::float4(1.0f, 1.0f, 1.0f, 1.0f));
    return text;
}

// The start position is read from the quad, while the start size comes from the caller. Move and
// resize share one duration, so they end together.
void MiniGamePanel::Animate(const Ptr<EQuad>& quad, const Math::float2& to, const Math::float2& sizeFrom,
                            const Math::float2& sizeTo, float durationSec) {
    const Math::float2 from = quad->GetPosition();
    Ptr<UIAnimator> animator = UIAnimator::Create();
    animator->StartMove(from.x(), from.y(), to.x(), to.y(), durationSec);
    animator->StartResize(sizeFrom.x(), sizeFrom.y(), sizeTo.x(), sizeTo.y(), durationSec);
    quad->SetAnimator(animator);
}

// The child check lets callers repeat the call, and a null root or element is ignored.
void MiniGamePanel::Attach(const Ptr<Element>& root, const Ptr<Element>& element) {
    if (root.IsValid() && element.IsValid() && !root->HasChild(element)) {
        root->AttachChild(element);
    }
}

void MiniGamePanel::Remove(const Ptr<Element>& root, const Ptr<Element>& element) {
    if (root.IsValid() && element.IsValid() && root->HasChild(element)) {
        root->RemoveChild(element);
    }
}

void MiniGamePanel::SetVisible(const Ptr<Element>& element, bool visible) {
    if (element.IsValid()) {
        element->SetVisible(visible);
    }
}

Util::Array<Ptr<Game::Entity>> MiniGamePanel::NamedItemsOf(const Util::Array<Util::Guid>& items) {
    Util::Array<Ptr<Game::Entity>> entities;
    if (!EntityManager::HasInstance()) {
        return entities;
    }
    for (const Util::Guid& guid : items) {
        // One look-up by Guid for each entry, so a Guid listed twice gives its entity twice.
        const Ptr<Game::Entity> entity =
            EntityManager::Instance()->GetEntityByAttr(Attr::Attribute(Attr::Guid, guid), false);
        if (entity.IsValid() && entity->HasAttr(Attr::Name)) {
            entities.Append(entity);
        }
    }
    return entities;
}

// NamedItemsOf has already dropped entities without a Name, so the attribute can be read directly.
// The loop runs to the end, which is why a later duplicate wins.
Ptr<Game::Entity> MiniGamePanel::FindListedByName(const Util::Array<Util::Guid>& items, const char* name) {
    Ptr<Game::Entity> found;
    for (const Ptr<Game::Entity>& entity : NamedItemsOf(items)) {
        if (entity->GetString(Attr::Name) == name) {
            found = entity;
        }
    }
    return found;
}

Ptr<Game::Entity> MiniGamePanel::FindByName(const Util::String& name) {
    if (!EntityManager::HasInstance()) {
        return nullptr;
    }
    return EntityManager::Instance()->GetEntityByAttr(Attr::Attribute(Attr::Name, name), false);
}

void MiniGamePanel::IgnoreInPicking(const Ptr<Game::Entity>& entity) {
    if (!entity.IsValid() || !W2DInputManager::HasInstance()) {
        return;
    }
    // Taken by reference, as the append must reach the manager's own list. Nothing in this class
    // takes the entity off again.
    Util::Array<Ptr<Game::Entity>>& ignored = W2DInputManager::Instance()->ignoredEntities;
    if (ignored.FindIndex(entity) == -1) {
        ignored.Append(entity);
    }
}

// The message goes straight to the cursor manager and names the default cursor even when hiding
// it.
void MiniGamePanel::SendCursor(bool visible) {
    if (!CursorManager::HasInstance()) {
        return;
    }
    Ptr<W2DGameFeature::SetCursor> cursor = W2DGameFeature::SetCursor::Create();
    cursor->type = "default";
    cursor->visible = visible;
    CursorManager::Instance()->HandleMessage(cursor.Cast<Messaging::Message>());
}

// A missing input server or mouse reads as not pressed. Button 0 is the left one.
bool MiniGamePanel::LeftButtonWentDown() {
    Input::InputServer* input = Input::InputServer::Instance();
    return input != nullptr && input->GetDefaultMouse().IsValid() && input->GetDefaultMouse()->ButtonWentDown(0);
}
