/*
 * Runs a scene spot that takes in dropped items, reacts to the mouse and shows particles and
 * message windows. OnActivate fills the wanted and delivered Guid lists from the entity's
 * attributes, and HandleMessage then routes input and game messages to the On... handlers. A drop
 * goes through OnDrop, which either records and announces the item or hands over to OnWrongDrop;
 * both results come back as messages through the entity's dispatcher, and that is where the
 * placement sounds are played. OnBeginFrame retires finished particles and keeps trying to attach
 * the linked entity. The two lists, _complete and _hoverState carry the state between these calls.
 */
#include "gameplay/HotSpotPropertyBase.h"

#include "foundation/core/Debug.h"
#include "game/CategoryManager.h"
#include "game/Entity.h"
#include "game/EntityManager.h"
#include "game/GameAttributes.h"
#include "game/GlobalAttrsManager.h"
#include "gameplay/PropertyCalls.h"
#include "gameplay/W2DInputMessages.h"
#include "graphics/input/InputServer.h"
#include "graphics/input/Mouse.h"
#include "managers/GameMessages.h"
#include "managers/InventoryManagerBase.h"
#include "managers/SoundManager.h"
#include "minigames/MiniGamesManagerBase.h"
#include "script/SetEnable.h"
#include "script/SetVisible.h"
#include "ui/UIManager.h"
#include "views/MessageManagerBase.h"
#include "w2d/W2DGraphicsFeatureUnit.h"
#include "w2d/W2DGraphicsMessages.h"
#include "w2d/W2DParticleEntity.h"
#include "w2d/W2DStage.h"

namespace W2DGameFeature {

namespace {

// The z at which the burst of a right drop is placed; x and y come from the mouse.
constexpr float kPlacedParticleDepth = 20000.0f;
// Added to the z of the hot spot's own placement, so the hint particle's depth stays relative to
// the spot, unlike the fixed depth above.
constexpr float kHintParticleRaise = 1500000.0f;

bool HotSpotContains(const Util::Array<Util::Guid>& guids, const Util::Guid& guid) {
    return guids.FindIndex(guid) != -1;
}

// Without an inventory manager the message is simply not delivered there; callers still send it to
// their own entity.
void HotSpotToInventory(const Ptr<Messaging::Message>& message) {
    if (InventoryManagerBase::HasInstance()) {
        InventoryManagerBase::Instance()->HandleMessage(message);
    }
}

} // namespace

HotSpotPropertyBase::HotSpotPropertyBase() = default;

HotSpotPropertyBase::~HotSpotPropertyBase() = default;

// Every id registered here has a branch in HandleMessage; a new id needs both, or it falls through
// to the base class there.
void HotSpotPropertyBase::SetupAcceptedMessages() {
    const Messaging::Id* const ids[] = {
        &W2DInputFeature::MouseIn::MessageId, &W2DInputFeature::MouseOut::MessageId,
        &W2DInputFeature::Clicked::MessageId, &W2DInputFeature::Drop::MessageId,
        &WrongItemPlaced::MessageId,          &HotSpotFeeded::MessageId,
        &FindItemsHotspot::MessageId,         &HighLight::MessageId,
        &Actions::SetEnable::MessageId,       &Actions::SetVisible::MessageId,
        &StartDragInInterface::MessageId,     &StopDragInInterface::MessageId};
    for (const Messaging::Id* id : ids) {
        // Ids that were registered before this call, for example by a derived class, are not
        // registered a second time.
        if (!AcceptsMessage(*id)) {
            RegisterMessage(*id);
        }
    }
    Game::Property::SetupAcceptedMessages();
}

void HotSpotPropertyBase::SetupDefaultAttributes() {
    Game::Property::SetupDefaultAttributes();
    CategoryManager::Instance()->AddAttr(Attr::W2DTargetScreen);
    // This is the attribute that OnDrop sets to true on completion; the message class
    // HotSpotFeeded shares its name but is a separate thing.
    CategoryManager::Instance()->AddAttr(Attr::HotSpotFeeded);
}

void HotSpotPropertyBase::SetupCallbacks() {
    GetEntity()->RegisterPropertyCallback(this, Game::Entity::BeginFrame);
}

// MouseIn, SetEnable and WrongItemPlaced are filtered by _ownGuid, while SetVisible and MouseOut
// are acted on whichever entity they concern. An override that needs the distinction has to make
// it itself.
void HotSpotPropertyBase::HandleMessage(const Ptr<Messaging::Message>& message) {
    // Stays null while the property has no entity; the checks below then treat the spot as
    // disabled instead of reading attributes.
    const Game::Entity* entity = HasEntity() ? GetEntity().Get() : nullptr;
    if (message->CheckId(W2DInputFeature::MouseIn::MessageId)) {
        if (message.Cast<W2DInputFeature::MouseIn>()->guid == _ownGuid && !_draggingInInterface) {
            OnMouseIn();
        }
    } else if (message->CheckId(Actions::SetVisible::MessageId)) {
        OnSetVisible();
    } else if (message->CheckId(W2DInputFeature::MouseOut::MessageId)) {
        if (!_draggingInInterface) {
            OnMouseOut();
        }
    } else if (message->CheckId(W2DInputFeature::Clicked::MessageId)) {
        const Util::Guid& clicked = message.Cast<W2DInputFeature::Clicked>()->guid;
        if (clicked == _ownGuid) {
            if (entity != nullptr && entity->GetBool(Attr::W2DEnabled)) {
                OnClick();
            } else {
                // A disabled spot still answers a click on itself, but only with the empty-click
                // effect and without any message window.
                PropertyCalls::PlayEmptyClick();
            }
        } else {
            bool away = false;
            // A click on another entity matters only if that entity is the linked one; its away
            // state then becomes this spot's enabled and visible state.
            if (_link.IsLinked(clicked, away)) {
                SetLinkedState(away);
            }
        }
    } else if (message->CheckId(Actions::SetEnable::MessageId)) {
        const Ptr<Actions::SetEnable> enable = message.Cast<Actions::SetEnable>();
        if (enable->GetEntityGuid() == _ownGuid) {
            SetEnabled(enable->GetState());
        }
    } else if (message->CheckId(W2DInputFeature::Drop::MessageId)) {
        OnDrop(message.Cast<W2DInputFeature::Drop>());
    } else if (message->CheckId(WrongItemPlaced::MessageId)) {
        const Ptr<WrongItemPlaced> wrong = message.Cast<WrongItemPlaced>();
        // OnWrongDrop also reports drops aimed at other targets, so the Guid test keeps this spot
        // silent for those. The handled mark keeps the sound and the window from coming twice for
        // one message.
        if (!wrong->Handled() && wrong->hotSpot == _ownGuid) {
            SoundManager::PlayPlacementEffect("placed_wrong", "wrong_placed");
            wrong->SetHandled();
            ShowWrongPlacedMessage(wrong);
        }
    } else if (message->CheckId(HotSpotFeeded::MessageId)) {
        OnHotSpotFeeded(message);
    } else if (message->CheckId(FindItemsHotspot::MessageId)) {
        if (!message->Handled()) {
            OnFindItemsHotspot(message.Cast<FindItemsHotspot>());
        }
    } else if (message->CheckId(HighLight::MessageId)) {
        OnHighLight(message.Cast<HighLight>());
    } else if (message->CheckId(StartDragInInterface::MessageId) ||
               message->CheckId(StopDragInInterface::MessageId)) {
        const bool start = message->CheckId(StartDragInInterface::MessageId);
        // While the flag is set, MouseIn and MouseOut are ignored, so the hover state stays as it
        // was when the interface drag began.
        _draggingInInterface = start;
        // Only a spot that can still take something lights up: it must be enabled, not complete
        // and have a list of wanted items. The same test guards switching the highlight off.
        if (entity != nullptr && entity->GetBool(Attr::W2DEnabled) && !_complete && !_itemsToBeFed.IsEmpty()) {
            SetDragHighlight(start);
        }
    } else {
        Game::Property::HandleMessage(message);
    }
}

// Prepares the particles, the item lists and the link. Attributes that the entity lacks leave the
// lists and the mouse-in flag as they were.
void HotSpotPropertyBase::OnActivate() {
    Game::Property::OnActivate();
    SetDragHighlight(false);
    SetupCallbacks();
    CreatePlacedParticle();
    CreateMouseInParticle();
    const Game::Entity& entity = *GetEntity();
    const Util::String owner = EntityName();
    if (entity.HasAttr(Attr::ItemsToBeFeeded)) {
        _itemsToBeFed = ParseGuidList(entity.GetString(Attr::ItemsToBeFeeded), owner);
    }
    if (entity.HasAttr(Attr::ItemsAlreadyFeeded)) {
        _itemsFed = ParseGuidList(entity.GetString(Attr::ItemsAlreadyFeeded), owner);
    }
    if (entity.HasAttr(Attr::UseMouseInParticle)) {
        _useMouseInParticle = entity.GetBool(Attr::UseMouseInParticle);
    }
    _link.Read(entity);
    // HandleMessage compares message Guids with this copy, so input aimed at the spot is
    // recognised only from here on.
    _ownGuid = entity.GetGuid(Attr::Guid);
}

// The pointers are cleared after the Show calls, not before: taking off a placed or mouse-in
// particle creates its replacement at once, and that replacement has to be dropped too.
void HotSpotPropertyBase::OnDeactivate() {
    ShowPlacedParticle(false);
    ShowMouseInParticle(false);
    ShowHintParticle(false);
    _placedParticle = nullptr;
    _mouseInParticle = nullptr;
    _hintParticle = nullptr;
    _itemsToBeFed.Clear();
    _itemsFed.Clear();
    _link.Detach(this);
    Game::Property::OnDeactivate();
}

void HotSpotPropertyBase::OnLoad() {
    // A copy: the listeners may change the list while they hear of it.
    const Util::Array<Util::Guid> fed = _itemsFed;
    for (const Util::Guid& item : fed) {
        // With placedNow false, OnHotSpotFeeded plays no placement sound for items delivered
        // earlier.
        AnnounceFed(item, false);
    }
}

// One message object goes to both receivers, so if the inventory marks it handled, OnHotSpotFeeded
// returns early and plays no sound. The items field carries the whole delivered list, which is why
// OnDrop appends before it announces.
void HotSpotPropertyBase::AnnounceFed(const Util::Guid& item, bool placedNow) {
    Ptr<HotSpotFeeded> fed = HotSpotFeeded::Create();
    fed->hotSpot = GetEntity()->GetGuid(Attr::Guid);
    fed->item = item;
    fed->items = _itemsFed;
    fed->placedNow = placedNow;
    HotSpotToInventory(fed);
    GetEntity()->GetDispatcher()->HandleMessage(fed);
}

void HotSpotPropertyBase::OnBeginFrame() {
    const Game::Entity& entity = *GetEntity();
    if (_placedParticle.IsValid() && _placedParticle->finished) {
        ShowPlacedParticle(false);
    }
    if (_hintParticle.IsValid() && _hintParticle->finished) {
        ShowHintParticle(false);
    }
    // The mouse-in particle plays once and does not repeat, so hovering is kept alive from here.
    // At _hoverState 1 a finished particle is taken off and its fresh replacement attached. At 0
    // the mouse has left: the particle may play out, is then removed, and the state drops to -1,
    // meaning nothing is left to do. The exact float comparisons work because this class assigns
    // only these three values.
    const bool mouseInFinished = _mouseInParticle.IsValid() && _mouseInParticle->finished;
    if (mouseInFinished || !entity.GetBool(Attr::W2DEnabled)) {
        if (_hoverState == 0.0f) {
            ShowMouseInParticle(false);
            _hoverState = -1.0f;
        } else if (_hoverState == 1.0f && _useMouseInParticle) {
            ShowMouseInParticle(false);
            ShowMouseInParticle(true);
        }
    }
    if (_mouseInParticle.IsValid()) {
        // Set again on each pass so that the particle follows a spot whose Transform or input size
        // changes.
        _mouseInParticle->SetTransform(CentrePlacement());
    }
    bool away = false;
    // The attempt is repeated each frame; when it succeeds, the spot takes over the linked
    // entity's current state at once instead of waiting for the next click on it.
    if (_link.TryAttach(this, away)) {
        SetLinkedState(away);
    }
}

void HotSpotPropertyBase::OnHotSpotFeeded(const Ptr<Messaging::Message>& message) {
    if (message->Handled()) {
        return;
    }
    if (message.Cast<HotSpotFeeded>()->placedNow) {
        SoundManager::PlayPlacementEffect("placed_right", "right_placed");
    }
    message->SetHandled();
}

void HotSpotPropertyBase::OnMouseIn() {
    // A complete spot no longer shows the hover particle.
    if (!_complete && _useMouseInParticle) {
        ShowMouseInParticle(true);
        _hoverState = 1.0f;
    }
    Core::Printf("HOTSPOT - %s is mouse in\n", EntityName().AsCharPtr());
}

void HotSpotPropertyBase::OnMouseOut() {
    // Only marks the mouse as gone; OnBeginFrame removes the particle once it has finished or the
    // spot is disabled.
    _hoverState = 0.0f;
}

void HotSpotPropertyBase::SetDragHighlight(bool on) {
    // Does not use _ownGuid, so OnActivate can call this before that field has been read.
    PropertyCalls::SendVisibility(GetEntity(), Util::Guid(), on);
}

// Accepts a drop when it hits this spot and either the item or the container it belongs to is
// wanted. The order matters: record first, then set completion, then announce, so that listeners
// see the new state, and delete the item only after they have heard of it.
void HotSpotPropertyBase::OnDrop(const Ptr<W2DInputFeature::Drop>& drop) {
    if (MiniGamesManagerBase::HasInstance()) {
        // The mini-game manager sees the drop first, even one aimed elsewhere, and is asked
        // afterwards whether it blocks hot spots. A blocked drop ends here without counting as a
        // wrong one.
        MiniGamesManagerBase::Instance()->HandleMessage(drop);
        if (MiniGamesManagerBase::Instance()->IsHotSpotDropBlocked()) {
            return;
        }
    }
    const Ptr<Game::Entity> item = PropertyCalls::FindEntity(drop->itemGuid);
    Util::Guid container;
    if (item.IsValid() && item->HasAttr(Attr::Container)) {
        container = item->GetGuid(Attr::Container);
    }
    if (drop->targetGuid != _ownGuid) {
        OnWrongDrop(drop);
        return;
    }
    // The validity test keeps an item without a container from matching on an unset Guid.
    const bool containerWanted = container.IsValid() && HotSpotContains(_itemsToBeFed, container);
    const bool fits = HotSpotContains(_itemsToBeFed, drop->itemGuid) || containerWanted;
    // An item that is wanted but was already delivered is refused like a wrong one, so it is not
    // recorded twice.
    if (!fits || HotSpotContains(_itemsFed, drop->itemGuid)) {
        OnWrongDrop(drop);
        return;
    }
    _itemsFed.Append(drop->itemGuid);
    // Both Guids are recorded. If the list wants box C and item A from C is dropped, the delivered
    // list gains A and then C.
    if (containerWanted) {
        _itemsFed.Append(container);
    }
    const Ptr<Game::Entity> entity = GetEntity();
    // Writes the progress back in the form OnActivate reads, but only on entities that carry the
    // attribute; on others it lives in _itemsFed alone.
    if (entity->HasAttr(Attr::ItemsAlreadyFeeded)) {
        entity->SetString(Attr::ItemsAlreadyFeeded, JoinGuidList(_itemsFed));
    }
    // Completion is decided by count. With A and B wanted, A alone gives 1 of 2 and the spot stays
    // open; B makes it 2 of 2, which sets the attribute and sends the request to disable the spot.
    if (_itemsFed.Size() >= _itemsToBeFed.Size()) {
        _complete = true;
        entity->SetBool(Attr::HotSpotFeeded, true);
        PropertyCalls::SendSetEnable(entity, _ownGuid, false);
    }
    drop->SetHandled();
    AnnounceFed(drop->itemGuid, true);
    if (container.IsValid()) {
        AnnounceFed(container, true);
    }
    if (UIManager::HasInstance()) {
        // An empty element takes the delivered item off the cursor.
        UIManager::Instance()->SetCursorElement(Ptr<Element>());
    }
    // Looked up again because listeners ran during the announcements and the entity may be gone by
    // now.
    const Ptr<Game::Entity> consumed = PropertyCalls::FindEntity(drop->itemGuid);
    if (consumed.IsValid() && EntityManager::HasInstance()) {
        EntityManager::Instance()->DeleteEntityDelayed(consumed);
    }
    // Stays at the origin when there is no input server or default mouse.
    Math::float2 mouse(0.0f, 0.0f);
    Input::InputServer* input = Input::InputServer::Instance();
    if (input != nullptr && input->GetDefaultMouse().IsValid()) {
        mouse = input->GetDefaultMouse()->GetPixelPosition();
    }
    // Takes off a burst still playing from the previous drop and puts a fresh particle in its
    // place, so two quick drops both start from the beginning.
    ShowPlacedParticle(false);
    if (entity->HasAttr(Attr::UseParticle) && entity->GetBool(Attr::UseParticle) && _placedParticle.IsValid()) {
        // Replaces the centre placement from NewParticle entirely: the burst appears where the
        // item was let go, not in the middle of the spot.
        _placedParticle->SetTransform(Math::matrix44::translation(mouse.x(), mouse.y(), kPlacedParticleDepth));
        ShowPlacedParticle(true);
    }
}

// Reports the refused item with the target it was dropped on, which need not be this spot. The
// drop itself is not marked as handled here.
void HotSpotPropertyBase::OnWrongDrop(const Ptr<W2DInputFeature::Drop>& drop) {
    Ptr<WrongItemPlaced> wrong = WrongItemPlaced::Create();
    wrong->item = drop->itemGuid;
    wrong->hotSpot = drop->targetGuid;
    wrong->SetHandled(false);
    HotSpotToInventory(WrongItemPlaced::Create());
    GetEntity()->GetDispatcher()->HandleMessage(wrong);
    const Ptr<Game::Entity> item = PropertyCalls::FindEntity(drop->itemGuid);
    if (item.IsValid()) {
        // Tells the item that its drag is over; unlike after a right drop, its entity is kept.
        item->GetDispatcher()->HandleMessage(W2DInputFeature::StopDrag::Create());
    }
}

// Reads "textId;x;y;kind". Missing coordinates become -1 and a missing kind becomes "Not";
// numFields tells the caller which values were really given. "G;100;200" yields 100, 200, "Not"
// and 3.
bool HotSpotPropertyBase::ParseMessageValue(const Util::String& value, Util::Guid& textId, float& x, float& y,
                                            Util::String& kind, int& numFields) {
    const Util::Array<Util::String> fields = value.Tokenize(";", ' ');
    numFields = fields.Size();
    textId = fields.IsEmpty() ? Util::Guid() : Util::Guid::FromStringStatic(fields[0]);
    x = fields.Size() > 1 ? fields[1].AsFloat() : -1.0f;
    y = fields.Size() > 2 ? fields[2].AsFloat() : -1.0f;
    kind = fields.Size() > 3 ? fields[3] : Util::String("Not");
    return textId.IsValid();
}

// Stays silent if the entity opts out or the message carries its flag. A spot with no usable text
// id only logs a line.
void HotSpotPropertyBase::ShowWrongPlacedMessage(const Ptr<WrongItemPlaced>& message) {
    const Game::Entity& entity = *GetEntity();
    if ((entity.HasAttr(Attr::DontUseWrongPlacedMessage) && entity.GetBool(Attr::DontUseWrongPlacedMessage)) ||
        message->flag) {
        return;
    }
    const Util::String value =
        entity.HasAttr(Attr::MessageOnWrongPlaced) ? entity.GetString(Attr::MessageOnWrongPlaced) : Util::String();
    Util::Guid textId;
    float x = 0.0f;
    float y = 0.0f;
    Util::String kind;
    int numFields = 0;
    if (!ParseMessageValue(value, textId, x, y, kind, numFields)) {
        Core::Printf("Default message ONWRONGPLACED not set for hotspot: %s\n", EntityName().AsCharPtr());
        return;
    }
    if (!MessageManagerBase::HasInstance()) {
        return;
    }
    // Without a position and kind the window opens as a click's bare text id does.
    if (numFields < 4) {
        MessageManagerBase::Instance()->OpenMessageWindow(textId, 0.0f);
    } else {
        MessageManagerBase::Instance()->ShowMessage(textId, x, y, kind, Util::String());
    }
}

void HotSpotPropertyBase::OnClick() {
    const Game::Entity& entity = *GetEntity();
    // A missing attribute counts as yes: the effect is left out only when UseClickEffect is
    // present and false.
    if (!entity.HasAttr(Attr::UseClickEffect) || entity.GetBool(Attr::UseClickEffect)) {
        PropertyCalls::PlayEffect("activezone");
    }
    if (entity.HasAttr(Attr::DontUseOnClickMessage) && entity.GetBool(Attr::DontUseOnClickMessage)) {
        return;
    }
    GlobalAttrsManager* globals = GlobalAttrsManager::Instance();
    const bool easy = globals != nullptr && globals->attributes.HasAttr(Attr::GameMode) &&
                      globals->attributes.GetAttr(Attr::GameMode).GetString() == "EasyMode";
    Util::String text = entity.HasAttr(Attr::MessageOnClick) ? entity.GetString(Attr::MessageOnClick) : Util::String();
    // In easy mode a non-empty easy text replaces the normal one; an empty or absent one leaves
    // the normal text in force.
    if (easy && entity.HasAttr(Attr::MessageOnClickEasy) && !entity.GetString(Attr::MessageOnClickEasy).IsEmpty()) {
        text = entity.GetString(Attr::MessageOnClickEasy);
    }
    if (text.IsEmpty()) {
        return;
    }
    Util::Guid textId;
    float x = 0.0f;
    float y = 0.0f;
    Util::String kind;
    int numFields = 0;
    if (!ParseMessageValue(text, textId, x, y, kind, numFields) || !MessageManagerBase::HasInstance()) {
        return;
    }
    if (numFields > 1) {
        // The kind is passed in lower case from here, so the default "Not" arrives as "not"; the
        // wrong-placed path passes it as written.
        kind.ToLower();
        MessageManagerBase::Instance()->ShowMessage(textId, x, y, kind, Util::String());
    } else {
        MessageManagerBase::Instance()->OpenMessageWindow(textId, 0.0f);
    }
}

// Answers which spot still needs an item. HandleMessage forwards only unanswered requests, so the
// first enabled spot that wants the item and lacks it wins. Only the item's own Guid is compared,
// not its container's.
void HotSpotPropertyBase::OnFindItemsHotspot(const Ptr<FindItemsHotspot>& message) {
    const Game::Entity& entity = *GetEntity();
    if (entity.GetBool(Attr::W2DEnabled) && HotSpotContains(_itemsToBeFed, message->item) &&
        !HotSpotContains(_itemsFed, message->item)) {
        message->hotSpot = entity.GetGuid(Attr::Guid);
        message->SetHandled();
    } else {
        // Leaves the request open for another hot spot.
        message->SetHandled(false);
    }
}

void HotSpotPropertyBase::OnHighLight(const Ptr<HighLight>& message) {
    if (!GetEntity()->GetBool(Attr::W2DEnabled)) {
        return;
    }
    message->SetHandled();
    // The old particle must leave the stage before CreateHintParticle overwrites the pointer, or
    // nothing here could take it off any more. A disabled spot returns earlier and leaves the
    // message unhandled.
    ShowHintParticle(false);
    CreateHintParticle();
    ShowHintParticle(true);
}

void HotSpotPropertyBase::SetLinkedState(bool active) {
    // While a mini-game is active on the level, the linked state is not applied.
    if (PropertyCalls::IsMiniGameActiveOnLevel() || !HasEntity()) {
        return;
    }
    PropertyCalls::SendSetEnable(GetEntity(), _ownGuid, active);
    PropertyCalls::SendVisibility(GetEntity(), _ownGuid, active);
}

// Row 3 holds the translation. With the Transform at (100, 50) and an input size of (40, 20) the
// result lies at (120, 60); z and the other rows stay unchanged, and a missing size counts as
// zero.
Math::matrix44 HotSpotPropertyBase::CentrePlacement() const {
    const Game::Entity& entity = *GetEntity();
    Math::matrix44 placement = entity.GetMatrix44(Attr::Transform);
    const Math::float4 size = entity.HasAttr(Attr::W2DInputSize) ? entity.GetFloat4(Attr::W2DInputSize)
                                                                  : Math::float4(0.0f, 0.0f, 0.0f, 0.0f);
    placement.row(3).x() += size.x() / 2.0f;
    placement.row(3).y() += size.y() / 2.0f;
    return placement;
}

Ptr<W2D::W2DParticleEntity> HotSpotPropertyBase::NewParticle(const Util::String& name) const {
    Ptr<W2D::W2DParticleEntity> particle = W2D::W2DParticleEntity::Create();
    particle->SetParticleName(name);
    // Playing once lets the particle finish, which OnBeginFrame waits for before it removes or
    // restarts it.
    particle->repeat = false;
    particle->changed = true;
    particle->SetTransform(CentrePlacement());
    return particle;
}

void HotSpotPropertyBase::AttachParticle(const Ptr<W2D::W2DParticleEntity>& particle) {
    W2DGraphicsFeatureUnit::AttachToWorldStage(particle.Cast<W2D::W2DEntity>());
}

bool HotSpotPropertyBase::RemoveParticle(const Ptr<W2D::W2DParticleEntity>& particle) {
    return PropertyCalls::TakeParticleOff(particle);
}

void HotSpotPropertyBase::CreatePlacedParticle() {
    _placedParticle = NewParticle(PropertyCalls::ConfiguredName("hotspot", "particle", "itemplaced"));
}

void HotSpotPropertyBase::CreateMouseInParticle() {
    const Game::Entity& entity = *GetEntity();
    Util::String name;
    if (entity.HasAttr(Attr::ParticleOnMouseIn)) {
        name = entity.GetString(Attr::ParticleOnMouseIn);
    }
    // The entity's own particle name wins; an absent or empty one falls back to the configured
    // name.
    if (name.IsEmpty()) {
        name = PropertyCalls::ConfiguredName("hotspot", "particle_mouse_in", "hotspot_over");
    }
    _mouseInParticle = NewParticle(name);
    _mouseInParticle->emitterPositionMode = true;
}

void HotSpotPropertyBase::CreateHintParticle() {
    _hintParticle = NewParticle(PropertyCalls::ConfiguredName("hotspot", "hintParticle", "hint_end_global"));
    Math::matrix44 placement = _hintParticle->GetTransform();
    placement.row(3).z() += kHintParticleRaise;
    _hintParticle->SetTransform(placement);
}

// A finished particle has taken itself out and plays no more: it is replaced
// like an attached one, or the next right drop would show nothing.
void HotSpotPropertyBase::ShowPlacedParticle(bool show) {
    if (show) {
        AttachParticle(_placedParticle);
    } else if (RemoveParticle(_placedParticle)) {
        CreatePlacedParticle();
    }
}

// Hiding leaves a fresh, unattached particle behind, so hiding and then showing replays the effect
// from its start.
void HotSpotPropertyBase::ShowMouseInParticle(bool show) {
    if (show) {
        AttachParticle(_mouseInParticle);
    } else if (RemoveParticle(_mouseInParticle)) {
        CreateMouseInParticle();
    }
}

void HotSpotPropertyBase::ShowHintParticle(bool show) {
    if (show) {
        AttachParticle(_hintParticle);
    } else {
        // No replacement is made here, because OnHighLight creates a new particle for each hint.
        RemoveParticle(_hintParticle);
    }
}

Util::Array<Util::Guid> HotSpotPropertyBase::ParseGuidList(const Util::String& text, const Util::String& owner) {
    Util::Array<Util::Guid> guids;
    for (const Util::String& token : text.Tokenize(";", ' ')) {
        const Util::Guid guid = Util::Guid::FromStringStatic(token);
        if (!guid.IsValid()) {
            Core::Warning("HotSpotPropertyBase: '%s' in the item list of hot spot '%s' is no Guid, skipped.\n",
                          token.AsCharPtr(), owner.AsCharPtr());
            continue;
        }
        guids.Append(guid);
    }
    return guids;
}

// Counterpart of ParseGuidList: two Guids A and B give "A;B" with no separator at the end, and an
// empty list gives an empty text.
Util::String HotSpotPropertyBase::JoinGuidList(const Util::Array<Util::Guid>& guids) {
    Util::String text;
    for (int i = 0; i < guids.Size(); i++) {
        if (i > 0) {
            text.Append(";");
        }
        text.Append(guids[i].AsString());
    }
    return text;
}

Util::String HotSpotPropertyBase::EntityName() const {
    const Game::Entity& entity = *GetEntity();
    return entity.HasAttr(Attr::Name) ? entity.GetString(Attr::Name) : Util::String();
}

} // namespace W2DGameFeature
