/*
 * Once a frame OnBeginFrame runs through early returns for lost focus, blocked input, message
 * windows and UI elements, and only a mouse that gets past them reaches the world. PickEntities
 * then names the entity under the mouse, which drives the hover change first, then the left
 * button, then the place of the dragged entity. The hovered, pressed and dragged entities carry
 * over between frames. A click takes a press and a later release on the same entity; on a
 * draggable entity it starts a drag, which a later press or release ends.
 */
#include "gameplay/W2DInputManager.h"

#include "game/BaseGameFeatureUnit.h"
#include "game/BaseGameMessages.h"
#include "db/Dataset.h"
#include "foundation/core/Debug.h"
#include "db/ValueTable.h"
#include "game/CategoryManager.h"
#include "game/EntityManager.h"
#include "game/GameAttributes.h"
#include "gameplay/W2DInputMessages.h"
#include "graphics/input/InputServer.h"
#include "graphics/input/Keyboard.h"
#include "graphics/input/Mouse.h"
#include "managers/ConfigManager.h"
#include "managers/CursorManager.h"
#include "managers/GameMessages.h"
#include "managers/MaskManager.h"
#include "managers/SoundManager.h"
#include "ui/Canvas.h"
#include "ui/Element.h"
#include "ui/Item.h"
#include "ui/UIManager.h"
#include "ui/Window.h"
#include "views/InterfaceManagerBase.h"
#include "views/MessageManagerBase.h"

#include <algorithm>
#include <cmath>
#include <cstring>

CORVANE_IMPLEMENT_CLASS(W2DInputManager, "W2IM", Game::Manager);

namespace {

constexpr int kW2DInputManagerEscapeKey = 9;
// Where a dragged entity is drawn: in front of everything in the scene.
constexpr float kW2DInputManagerDragDepth = 1.51e6f;

// Categories that never take the mouse.
bool W2DInputManagerIsUnpickableCategory(const Util::String& category) {
    static const char* const categories[] = {"Particle", "Container", "Hint", "Anchor", "Closeup", "Picto"};
    for (const char* name : categories) {
        if (category == name) {
            return true;
        }
    }
    return false;
}

bool W2DInputManagerIsPointInMask(float x, float y, const Util::String& maskName) {
    // Without a mask manager each point counts as inside, so picking rests on the rectangle alone.
    // The point is relative to the rectangle's top left corner, not to the screen.
    return !MaskManager::HasInstance() || MaskManager::Instance()->IsPointInMask(Math::float2(x, y), maskName);
}

void W2DInputManagerSetUIHasMouse(bool has) {
    if (CursorManager::HasInstance()) {
        CursorManager::Instance()->uiHasMouse = has;
    }
}

void W2DInputManagerUpdateCursor(const Ptr<Game::Entity>& entity) {
    if (CursorManager::HasInstance()) {
        CursorManager::Instance()->UpdateCursorForEntity(entity);
    }
}

// True while an open message window lies under the mouse.
bool W2DInputManagerMessageWindowAt(float x, float y, bool pressed) {
    return MessageManagerBase::HasInstance() && MessageManagerBase::Instance()->HandleMouse(Math::float2(x, y), pressed);
}

bool W2DInputManagerIsIgnored(const Util::Array<Ptr<Game::Entity>>& ignored, const Game::Entity* entity) {
    for (const Ptr<Game::Entity>& each : ignored) {
        if (each.Get() == entity) {
            return true;
        }
    }
    return false;
}

const Util::String& W2DInputManagerNoMask() {
    static const Util::String empty;
    return empty;
}

void W2DInputManagerSend(Game::Entity& entity, const Ptr<Messaging::Message>& message) {
    entity.GetDispatcher()->HandleMessage(message);
}

void W2DInputManagerSendClicked(Game::Entity& entity, const Util::Guid& guid) {
    Ptr<W2DInputFeature::Clicked> clicked = W2DInputFeature::Clicked::Create();
    clicked->guid = guid;
    W2DInputManagerSend(entity, clicked.Cast<Messaging::Message>());
}

void W2DInputManagerSendTransform(Game::Entity& entity, const Math::matrix44& transform) {
    Ptr<BaseGameFeature::UpdateTransform> update = BaseGameFeature::UpdateTransform::Create();
    update->SetMatrix(transform);
    W2DInputManagerSend(entity, update.Cast<Messaging::Message>());
}

bool W2DInputManagerAcceptsDrop(const Game::Entity& entity) {
    return entity.GetDispatcher()->AcceptsMessage(W2DInputFeature::Drop::MessageId);
}

Util::Guid W2DInputManagerGuidOf(const Game::Entity& entity) {
    return entity.HasAttr(Attr::Guid) ? entity.GetGuid(Attr::Guid) : Util::Guid();
}

void W2DInputManagerToInterface(const Ptr<Messaging::Message>& message) {
    if (InterfaceManagerBase::HasInstance()) {
        InterfaceManagerBase::Instance()->HandleMessage(message);
    }
}

// In the levels the configuration names ("content", "drag_depth_levels",
// names split by ";" or ","), a dropped entity keeps the drag depth.
bool W2DInputManagerKeepsDragDepth(const Util::String& level) {
    if (!ConfigManager::HasInstance() || !ConfigManager::Instance()->HasAttr("content", "drag_depth_levels")) {
        return false;
    }
    // A list of "attic;cellar,garden" gives three names, and the level has to equal one of them in
    // full.
    const Util::String list = ConfigManager::Instance()->GetString("content", "drag_depth_levels");
    for (const Util::String& name : list.ExtractTokens(";,")) {
        if (name == level) {
            return true;
        }
    }
    return false;
}

} // namespace

W2DInputManager::W2DInputManager() {
    CORVANE_CONSTRUCT_SINGLETON;
}

W2DInputManager::~W2DInputManager() {
    CORVANE_DESTRUCT_SINGLETON;
}

void W2DInputManager::OnDeactivate() {
    Game::Manager::OnDeactivate();
    // Dropping the references keeps the manager from holding entities alive once it is inactive.
    // The two input blocks and the message window flag stay as they are.
    _draggedEntity = nullptr;
    _hoverEntity = nullptr;
    _pressedEntity = nullptr;
    ignoredEntities.Clear();
}

void W2DInputManager::OnSave() {
    // StopDragging would also let go of an item carried on the cursor, so it runs only for a
    // dragged entity; an item carried alone is left in place.
    if (_draggedEntity.IsValid()) {
        StopDragging(true);
    }
    ignoredEntities.Clear();
}

void W2DInputManager::SetInputEnabled(bool enabled) {
    // The old state is read before the change because two flags block the input. With _dragHold
    // already set, SetInputEnabled(false) finds it blocked before and after, so no second MouseOut
    // goes out.
    const bool wasBlocked = IsInputBlocked();
    _inputBlocked = !enabled;
    SayMouseOutOnBlock(wasBlocked);
}

void W2DInputManager::SetDragHold(bool held) {
    const bool wasBlocked = IsInputBlocked();
    _dragHold = held;
    SayMouseOutOnBlock(wasBlocked);
}

void W2DInputManager::SayMouseOutOnBlock(bool wasBlocked) {
    // Only the step from enabled to blocked says mouse-out: callers that block
    // every frame (a drag scroll, a punishment) would otherwise repeat it.
    if (IsInputBlocked() && !wasBlocked && _hoverEntity.IsValid()) {
        W2DInputManagerSend(*_hoverEntity, W2DInputFeature::MouseOut::Create());
    }
}

void W2DInputManager::HoverOut() {
    if (_hoverEntity.IsValid()) {
        // The field is cleared before the message goes out, so a receiver that asks for the
        // hovered entity gets null. The local Ptr keeps the entity alive for the send.
        const Ptr<Game::Entity> left = _hoverEntity;
        _hoverEntity = nullptr;
        W2DInputManagerSend(*left, W2DInputFeature::MouseOut::Create());
    }
}

void W2DInputManager::OnBeginFrame() {
    Input::InputServer* input = Input::InputServer::Instance();
    if (input == nullptr || !input->GetDefaultMouse().IsValid()) {
        return;
    }
    const Input::Mouse& mouse = *input->GetDefaultMouse();
    const Ptr<Input::Keyboard>& keyboard = input->GetDefaultKeyboard();

    // Read ahead of the blocking checks, so the key ends a drag even while input is blocked or a
    // load screen is up. StopDrag then carries the dragged entity's Guid.
    if (keyboard.IsValid() && keyboard->KeyWentDown(kW2DInputManagerEscapeKey)) {
        StopDragging(false);
    }
    const bool loadScreen =
        InterfaceManagerBase::HasInstance() && InterfaceManagerBase::Instance()->IsLoadScreenActive();
    W2DInputManagerSetUIHasMouse(IsInputBlocked());
    if (mouse.IsFocusLost() && !loadScreen) {
        W2DInputManagerToInterface(W2DGameFeature::ShowPauseScreen::Create());
        return;
    }
    W2DInputManagerToInterface(W2DGameFeature::HidePauseScreen::Create());
    if (IsInputBlocked() || loadScreen) {
        W2DInputManagerUpdateCursor(nullptr);
        return;
    }

    const float x = mouse.GetPixelPosition().x();
    const float y = mouse.GetPixelPosition().y();
    const bool wentDown = mouse.ButtonWentDown(0);
    const bool wentUp = mouse.ButtonWentUp(0);

    bool pressConsumed = false;
    // The press goes to the message window first. The return for it comes only after the window
    // checks below, which can still send MouseOut to the hovered entity.
    if (wentDown && W2DInputManagerMessageWindowAt(x, y, true)) {
        W2DInputManagerSetUIHasMouse(true);
        pressConsumed = true;
    }
    if (_messageWindowHasMouse) {
        W2DInputManagerSetUIHasMouse(true);
        HoverOut();
        return;
    }

    Ptr<Window> window;
    if (UIManager::HasInstance()) {
        // Where the mouse is now: the UI reads it later in the frame.
        window = UIManager::Instance()->FindWindowAt(Math::float2(x / 1024.0f, y / 768.0f));
        // A window with this title counts as no window, so the world beneath it can be hovered and
        // clicked.
        if (window.IsValid() && window->GetTitle() == "Secondary") {
            window = nullptr;
        }
    }
    if (window.IsValid()) {
        // The coordinates are fractions of the screen: pixel (512, 384) becomes (0.5, 0.5). The
        // element held by the cursor must not count as UI, or it could hide the entity an item is
        // to be dropped on. When no element blocks, the window stays set and sends the button to
        // HandleEmptyButton.
        const Ptr<Element> element = window->FindTopElementAt(Math::float2(x / 1024.0f, y / 768.0f));
        const bool rootIgnoresInput = window->GetRootCanvas().IsValid() && window->GetRootCanvas()->IgnoresInput();
        if (element.IsValid() && element != UIManager::Instance()->GetCursorElement() && !rootIgnoresInput) {
            W2DInputManagerSetUIHasMouse(true);
            HoverOut();
            return;
        }
    }
    if (!pressConsumed) {
        W2DInputManagerSetUIHasMouse(false);
    }
    if (pressConsumed) {
        return;
    }

    Ptr<Game::Entity> picked = PickEntities(x, y);
    W2DInputManagerUpdateCursor(picked);
    // Over a message window the world has nothing under the mouse: without
    // this the hovered entity would leave and come back every frame.
    const bool overMessageWindow = W2DInputManagerMessageWindowAt(x, y, false);
    if (overMessageWindow) {
        picked = nullptr;
    }
    if (picked != _hoverEntity) {
        // The old entity gets MouseOut before the new one gets MouseIn. With nothing picked,
        // _hoverEntity stays null and later frames over empty ground skip this block.
        HoverOut();
        if (picked.IsValid()) {
            _hoverEntity = picked;
            Ptr<W2DInputFeature::MouseIn> in = W2DInputFeature::MouseIn::Create();
            in->guid = W2DInputManagerGuidOf(*picked);
            W2DInputManagerSend(*picked, in.Cast<Messaging::Message>());
            const Util::String name = picked->HasAttr(Attr::Name) ? picked->GetString(Attr::Name) : Util::String();
            Core::Printf("ENT - %s cat: %s is mouse in\n", name.AsCharPtr(), picked->GetCategory().AsCharPtr());
        } else {
            Core::Printf("UNDER MOUSE ISNT VALID\n");
        }
    }

    // The button over a message window is the window's, as is its press.
    if (picked.IsValid() && !window.IsValid()) {
        HandlePickedButton(picked, wentDown, wentUp);
    } else if (!overMessageWindow) {
        // Reached with no entity picked, or with a window under the mouse that had no blocking
        // element. In the second case an entity may be hovered yet takes no click.
        HandleEmptyButton(window.IsValid(), wentDown, wentUp);
    }

    if (_draggedEntity.IsValid()) {
        // The size centres the entity on the mouse: 64 by 32 at mouse (200, 100) gives the
        // position (168, 84). Without the attribute the position is the mouse's own.
        const Math::float4 size = _draggedEntity->HasAttr(Attr::NormalSize) ? _draggedEntity->GetFloat4(Attr::NormalSize)
                                                                           : Math::float4(0.0f, 0.0f, 0.0f, 0.0f);
        // Rotation and scale give way to the identity while dragged.
        W2DInputManagerSendTransform(*_draggedEntity,
                                     Math::matrix44::translation(x - size.x() / 2.0f, y - size.y() / 2.0f,
                                                                 kW2DInputManagerDragDepth));
    }
}

void W2DInputManager::HandlePickedButton(const Ptr<Game::Entity>& picked, bool wentDown, bool wentUp) {
    if (wentDown) {
        // A press and a release in one frame count as a press only.
        _pressedEntity = picked;
        return;
    }
    if (!wentUp) {
        return;
    }
    // PickEntities skips the dragged entity, so during a drag picked is what lies beneath it. A
    // release on an entity other than the pressed one is no click and ends whatever is carried or
    // dragged.
    if (_pressedEntity.IsValid() && _pressedEntity == picked) {
        const Ptr<Element> carried =
            UIManager::HasInstance() ? UIManager::Instance()->GetCursorElement() : Ptr<Element>();
        if (carried.IsValid()) {
            if (W2DInputManagerAcceptsDrop(*picked)) {
                Ptr<W2DInputFeature::Drop> drop = W2DInputFeature::Drop::Create();
                if (carried->IsA(Item::RTTI)) {
                    drop->itemGuid = carried.Cast<Item>()->GetGuid();
                }
                drop->targetGuid = W2DInputManagerGuidOf(*picked);
                W2DInputManagerSend(*picked, drop.Cast<Messaging::Message>());
            } else if (picked->GetCategory() == "SwitchSpot") {
                // The click leaves the item on the cursor, while other entities that refuse the
                // drop make the cursor let go of it.
                SendClick();
            } else {
                UIManager::Instance()->ReleaseCursorElement();
            }
        } else if (_draggedEntity.IsValid()) {
            // The depth goes back before Drop or StopDrag is sent, and RestoreDraggedDepth reads
            // _draggedEntity, so the field must still be set here. When the target takes the drop,
            // the dragged entity gets no StopDrag from this branch.
            const Ptr<Game::Entity> dragged = _draggedEntity;
            RestoreDraggedDepth();
            if (W2DInputManagerAcceptsDrop(*picked)) {
                Ptr<W2DInputFeature::Drop> drop = W2DInputFeature::Drop::Create();
                drop->itemGuid = W2DInputManagerGuidOf(*dragged);
                drop->itemName = dragged->HasAttr(Attr::Name) ? dragged->GetString(Attr::Name) : Util::String();
                drop->targetGuid = W2DInputManagerGuidOf(*picked);
                W2DInputManagerSend(*picked, drop.Cast<Messaging::Message>());
            } else {
                Ptr<W2DInputFeature::StopDrag> stop = W2DInputFeature::StopDrag::Create();
                stop->guid = W2DInputManagerGuidOf(*dragged);
                W2DInputManagerSend(*dragged, stop.Cast<Messaging::Message>());
            }
            _draggedEntity = nullptr;
        } else if (picked->HasAttr(Attr::Draggable) && picked->GetBool(Attr::Draggable)) {
            _draggedEntity = picked;
            // The depth has to be saved now: OnBeginFrame moves the entity to the drag depth later
            // in this same frame.
            _savedDepth = picked->HasAttr(Attr::Transform) ? picked->GetMatrix44(Attr::Transform).row(3).z() : 0.0f;
            W2DInputManagerSend(*picked, W2DInputFeature::StartDrag::Create());
            // This category is clicked as well as dragged, after its StartDrag. SendClick works on
            // _pressedEntity, which is why that field is cleared only at the end of the release.
            if (picked->GetCategory() == "HOItem") {
                SendClick();
            }
        } else {
            SendClick();
        }
    } else {
        StopDragging(true);
    }
    _pressedEntity = nullptr;
}

void W2DInputManager::HandleEmptyButton(bool windowUnderMouse, bool wentDown, bool wentUp) {
    if (wentDown) {
        // With no entity here to drop on, the press itself ends the drag or lets the carried item
        // go, without waiting for the release.
        StopDragging(true);
        if (!windowUnderMouse) {
            lastPressEmpty = true;
        }
    }
    if (wentUp) {
        OnEmptyClick();
    }
}

Ptr<Game::Entity> W2DInputManager::PickAtMouse() const {
    Input::InputServer* input = Input::InputServer::Instance();
    if (input == nullptr || !input->GetDefaultMouse().IsValid()) {
        return nullptr;
    }
    const Math::float2& position = input->GetDefaultMouse()->GetPixelPosition();
    // The window and blocking checks of OnBeginFrame don't apply here, so the result may be an
    // entity that a window covers.
    return PickEntities(position.x(), position.y());
}

Ptr<Game::Entity> W2DInputManager::PickEntities(float x, float y) const {
    if (!CategoryManager::HasInstance()) {
        return nullptr;
    }
    // The candidates are those the entity manager's queries would list: the
    // enabled entities, then the disabled but visible ones, each in category
    // and row order, the later of equal depths winning. One pass over the
    // rows keeps the best of each group: a disabled one wins when at least as
    // deep as the best enabled one. Read straight from the rows, a pick
    // allocates nothing.
    const CategoryManager& categories = *CategoryManager::Instance();
    Game::Entity* bestEnabled = nullptr;
    float enabledDepth = -1e6f;
    Game::Entity* bestDisabled = nullptr;
    float disabledDepth = -1e6f;
    for (int c = 0; c < categories.GetNumCategories(); c++) {
        const Ptr<Db::Dataset>& dataset = categories.GetCategoryByIndex(c).instanceDataset;
        if (!dataset.IsValid()) {
            continue;
        }
        const Db::ValueTable& values = *dataset->GetValueTable();
        if (!values.HasColumn(Attr::W2DEnabled) || !values.HasColumn(Attr::Transform) ||
            !values.HasColumn(Attr::W2DInputSize)) {
            continue;
        }
        const int enabledColumn = values.GetColumnIndex(Attr::W2DEnabled);
        const int visibleColumn = values.HasColumn(Attr::W2DVisible) ? values.GetColumnIndex(Attr::W2DVisible) : -1;
        const int transformColumn = values.GetColumnIndex(Attr::Transform);
        const int sizeColumn = values.GetColumnIndex(Attr::W2DInputSize);
        const int maskColumn =
            values.HasColumn(Attr::W2DInputClickMask) ? values.GetColumnIndex(Attr::W2DInputClickMask) : -1;
        for (int row = 0; row < values.GetNumRows(); row++) {
            const bool enabled = values.GetBool(enabledColumn, row);
            if (!enabled && (visibleColumn < 0 || !values.GetBool(visibleColumn, row))) {
                continue;
            }
            // The translation row alone, not the whole matrix.
            Math::float4 position;
            // Skips three rows of the matrix to reach the fourth, which holds x, y and the depth
            // in z.
            std::memcpy(static_cast<void*>(&position),
                        static_cast<const unsigned char*>(values.GetValuePtr(transformColumn, row)) +
                            3 * sizeof(Math::float4),
                        sizeof(Math::float4));
            // A later enabled one can only raise the bar. Written so that a
            // NaN depth is skipped too.
            if (!(position.z() >= (enabled ? enabledDepth : std::max(enabledDepth, disabledDepth)))) {
                continue;
            }
            const Math::float4 size = values.GetFloat4(sizeColumn, row);
            // The right and bottom edges lie outside: a left of 100 and a width of 50 take x from
            // 100 up to, but not including, 150, so touching rectangles share no point.
            const float left = position.x();
            const float top = position.y();
            const float right = left + size.x();
            const float bottom = top + size.y();
            // A NaN or non-positive size, NaN or infinite corners fail these.
            if (!(size.x() > 0.0f) || !(size.y() > 0.0f) || !(left <= x && x < right && top <= y && y < bottom) ||
                !std::isfinite(right) || !std::isfinite(bottom) || values.IsRowDeleted(row)) {
                continue;
            }
            auto* owner = static_cast<Core::RefCounted*>(values.GetRowUserData(row));
            if (owner == nullptr || !owner->IsA(Game::Entity::RTTI)) {
                continue;
            }
            auto* candidate = static_cast<Game::Entity*>(owner);
            // The dragged entity sits under the mouse at a depth in front of the scene; if it
            // weren't skipped, it would hide the drop target beneath it.
            if (candidate == _draggedEntity.Get() || W2DInputManagerIsUnpickableCategory(candidate->GetCategory()) ||
                W2DInputManagerIsIgnored(ignoredEntities, candidate)) {
                continue;
            }
            const Util::String& mask = maskColumn >= 0 ? values.GetString(maskColumn, row) : W2DInputManagerNoMask();
            if (!W2DInputManagerIsPointInMask(x - left, y - top, mask)) {
                continue;
            }
            // The bar rises only after the mask test, so a rejected row can't hide one behind it.
            if (enabled) {
                bestEnabled = candidate;
                enabledDepth = position.z();
            } else {
                bestDisabled = candidate;
                disabledDepth = position.z();
            }
        }
    }
    // At equal depths the disabled entity wins: a disabled 5 beats an enabled 5, and a disabled 4
    // loses to it. With neither found the result is null.
    if (bestDisabled != nullptr && (bestEnabled == nullptr || disabledDepth >= enabledDepth)) {
        return bestDisabled;
    }
    return bestEnabled;
}

void W2DInputManager::SendClick() {
    if (!_pressedEntity.IsValid()) {
        return;
    }
    // Held: a receiver may change the pressed entity.
    const Ptr<Game::Entity> entity = _pressedEntity;
    // Treated like empty ground: no Clicked goes out and lastPressEmpty keeps its value.
    if (entity->GetCategory() == "Quad") {
        OnEmptyClick();
        return;
    }
    lastPressEmpty = false;
    W2DInputManagerSendClicked(*entity, W2DInputManagerGuidOf(*entity));
    if (!entity->HasAttr(Attr::Container) || !EntityManager::HasInstance()) {
        return;
    }
    // The attribute holds the container's Guid. The container's click follows the entity's own and
    // carries the container's Guid.
    const Ptr<Game::Entity> container = EntityManager::Instance()->GetEntityByAttr(
        Attr::Attribute(Attr::Guid, entity->GetGuid(Attr::Container)), false);
    if (container.IsValid()) {
        W2DInputManagerSendClicked(*container, W2DInputManagerGuidOf(*container));
    }
}

void W2DInputManager::OnEmptyClick() {
    HandleMessage(W2DInputFeature::EmptyClick::Create());
    PlayEmptyClickEffect();
}

void W2DInputManager::PlayEmptyClickEffect() {
    // This name is used unless the configuration has its own. Without a sound manager nothing
    // plays, though EmptyClick has already been handled by then.
    Util::String effect("click_empty_2");
    if (ConfigManager::HasInstance() && ConfigManager::Instance()->HasAttr("sounds", "empty_click")) {
        effect = ConfigManager::Instance()->GetString("sounds", "empty_click");
    }
    if (!SoundManager::HasInstance()) {
        return;
    }
    Ptr<W2DGameFeature::StartEffect> start = W2DGameFeature::StartEffect::Create();
    start->sound = effect;
    start->flag = false;
    SoundManager::Instance()->HandleMessage(start.Cast<Messaging::Message>());
}

void W2DInputManager::StopDragging(bool clearGuid) {
    // Done ahead of the drag check, so a carried item is let go even when no entity is dragged.
    if (UIManager::HasInstance()) {
        UIManager::Instance()->ReleaseCursorElement();
    }
    if (!_draggedEntity.IsValid()) {
        return;
    }
    // The order matters: the depth goes back while the field is still set, then the field is
    // cleared, then StopDrag goes out. A receiver that calls StopDragging again finds no drag, so
    // no second message follows.
    const Ptr<Game::Entity> dragged = _draggedEntity;
    RestoreDraggedDepth();
    Ptr<W2DInputFeature::StopDrag> stop = W2DInputFeature::StopDrag::Create();
    stop->guid = clearGuid ? Util::Guid() : W2DInputManagerGuidOf(*dragged);
    _draggedEntity = nullptr;
    W2DInputManagerSend(*dragged, stop.Cast<Messaging::Message>());
}

void W2DInputManager::RestoreDraggedDepth() {
    if (!_draggedEntity.IsValid() || !_draggedEntity->HasAttr(Attr::Transform) ||
        W2DInputManagerKeepsDragDepth(BaseGameFeatureUnit::GetCurrentLevel())) {
        return;
    }
    // Only the depth changes: an entity dragged to (168, 84, 1510000) with a saved depth of 40 is
    // sent (168, 84, 40).
    Math::matrix44 transform = _draggedEntity->GetMatrix44(Attr::Transform);
    transform.row(3).z() = _savedDepth;
    W2DInputManagerSendTransform(*_draggedEntity, transform);
}
