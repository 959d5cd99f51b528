/*
 * Lets the player find unseen items with the mouse: the closer it is to an item, the more radar
 * particles gather at the cursor and the more opaque the item gets. Two records drive this:
 * _remainingItems holds what can still be clicked, _itemStates the found flags that are saved and
 * decide the win. On each frame UpdateRadar sets _radarLevel before PlaceRadarParticles turns it
 * into attached particles. OnClicked takes an item out of the first record and flags it in the
 * second; the last find runs Stop, which saves, and then Finish.
 */
#include "minigames/InvisibleItems.h"

#include "db/Reader.h"
#include "foundation/math/matrix44.h"
#include "game/BaseGameFeatureUnit.h"
#include "game/Entity.h"
#include "game/EntityManager.h"
#include "game/GameAttributes.h"
#include "gameplay/PropertyCalls.h"
#include "gameplay/W2DInputManager.h"
#include "gameplay/W2DInputMessages.h"
#include "graphics/GraphicsInterface.h"
#include "graphics/LinkElementToCursor.h"
#include "graphics/UnLinkElementFromCursor.h"
#include "graphics/input/InputServer.h"
#include "graphics/input/Key.h"
#include "managers/ConfigManager.h"
#include "managers/CursorManager.h"
#include "managers/GameMessages.h"
#include "ui/Element.h"
#include "ui/UIManager.h"
#include "views/InterfaceManagerBase.h"
#include "w2d/W2DGraphicsMessages.h"
#include "w2d/W2DParticleEntity.h"
#include "w2d/W2DStage.h"

#include <cmath>

CORVANE_IMPLEMENT_CLASS(InvisibleItems, "CLEV", MiniGame);

namespace {
constexpr const char* kSwitchSpotCategory = "SwitchSpot";

void SendToGraphics(const Ptr<Messaging::Message>& message) {
    if (Graphics::GraphicsInterface* graphics = Graphics::GraphicsInterface::Instance()) {
        graphics->Send(message);
    }
}

// Null without an input manager, which the callers treat as nothing picked.
Ptr<Game::Entity> PickAtMouse() {
    return W2DInputManager::HasInstance() ? W2DInputManager::Instance()->PickAtMouse() : Ptr<Game::Entity>();
}

const ConfigManager* Config() {
    return ConfigManager::HasInstance() ? ConfigManager::Instance() : nullptr;
}

void SendColour(const Ptr<Game::Entity>& entity, float alpha) {
    Ptr<W2DGraphicsFeature::SetColour> colour = W2DGraphicsFeature::SetColour::Create();
    colour->colour = Math::float4(1.0f, 1.0f, 1.0f, alpha);
    entity->GetDispatcher()->HandleMessage(colour.Cast<Messaging::Message>());
}
} // namespace

InvisibleItems::InvisibleItems() = default;

InvisibleItems::~InvisibleItems() = default;

// Gives 1 up to kOpaqueDistance, then falls in a straight line to 0 over the next kFadeDistance
// units; halfway through that stretch it is 0.5. The clamp holds the ends at 1 and 0.
float InvisibleItems::AlphaAt(float distance) {
    float alpha = (distance - kOpaqueDistance) / kFadeDistance;
    alpha = alpha < 0.0f ? 0.0f : (alpha > 1.0f ? 1.0f : alpha);
    return 1.0f - alpha;
}

int InvisibleItems::RadarLevel(int particles, float nearest, float radius) {
    // The negated comparison also turns away a radius that is not a number, along with zero, by
    // which the formula would divide.
    if (particles < 1 || !(radius > 0.0f)) {
        return 0;
    }
    // With 5 particles and a radius of 100, a nearest distance of 100 gives 5 - 5 = 0, one of 50
    // gives 5 - 2 = 3, and 0 gives 5, which is cut to 4. The result thus lies between 0 and
    // particles - 1.
    int level = particles - static_cast<int>(std::trunc(static_cast<float>(particles) * nearest / radius));
    if (level >= particles) {
        level = particles - 1;
    }
    return level < 0 ? 0 : level;
}

void InvisibleItems::SetupFromRow(const Ptr<Db::Reader>& reader) {
    MiniGame::SetupFromRow(reader);
    if (reader->HasAttr(Attr::Items)) {
        for (const Util::Guid& item : GuidsFromString(reader->GetString(Attr::Items))) {
            _remainingItems.Append(item);
        }
    }
    ParseLevels();
    const Util::String state = reader->HasAttr(Attr::ItemsState) ? reader->GetString(Attr::ItemsState) : Util::String();
    if (!state.IsEmpty()) {
        ParseItemsState(state);
    } else {
        // Without a stored text each listed item starts as not found; with one, the flags come
        // from the text alone.
        for (const Util::Guid& item : _remainingItems) {
            if (!_itemStates.Contains(item)) {
                _itemStates.Add(item, false);
            }
        }
    }
    _loaded = true;
}

// Reads pairs of Guid and flag, the form BuildItemsState writes: "A;1;B;0" makes A found and B
// open. A flag other than "1" counts as not found, and a repeated Guid takes the last flag.
void InvisibleItems::ParseItemsState(const Util::String& text) {
    const Util::Array<Util::String> tokens = text.Tokenize(";", ' ');
    // A Guid without its flag is dropped, as the base does.
    for (int i = 0; i + 1 < tokens.Size(); i += 2) {
        const Util::Guid guid = Util::Guid::FromStringStatic(tokens[i]);
        const bool found = tokens[i + 1] == "1";
        const int index = _itemStates.FindIndex(guid);
        if (index == -1) {
            _itemStates.Add(guid, found);
        } else {
            _itemStates.ValueAtIndex(index) = found;
        }
    }
}

Util::String InvisibleItems::BuildItemsState() const {
    Util::String text;
    for (int i = 0; i < _itemStates.Size(); i++) {
        if (i > 0) {
            text.Append(";");
        }
        text.Append(_itemStates.KeyAtIndex(i).AsString());
        text.Append(_itemStates.ValueAtIndex(i) ? ";1" : ";0");
    }
    return text;
}

int InvisibleItems::CountFound() const {
    int found = 0;
    for (int i = 0; i < _itemStates.Size(); i++) {
        found += _itemStates.ValueAtIndex(i) ? 1 : 0;
    }
    return found;
}

bool InvisibleItems::IsOfLevel(const Util::String& level) const {
    return _levels.FindIndex(level) != -1;
}

// An absent key leaves its field as it was, so a partial section changes only what it names.
void InvisibleItems::ReadConfiguration() {
    const ConfigManager* config = Config();
    if (config == nullptr) {
        return;
    }
    const Util::String section(kConfigName);
    if (config->HasAttr(section, "particlesnum")) {
        _particleCount = config->GetInt(section, "particlesnum");
    }
    if (config->HasAttr(section, "cursorname")) {
        _cursorName = config->GetString(section, "cursorname");
    }
    if (config->HasAttr(section, "cursoroffset")) {
        _cursorOffset = config->GetFloat4(section, "cursoroffset");
    }
    if (config->HasAttr(section, "itemfound_effect")) {
        _itemFoundEffect = config->GetString(section, "itemfound_effect");
    }
    if (config->HasAttr(section, "radar")) {
        _radarName = config->GetString(section, "radar");
    }
}

void InvisibleItems::OnLoaded() {
    // Read first, because the particle count and the radar name go into the particles created
    // next.
    ReadConfiguration();
    CreateRadarParticles();
}

void InvisibleItems::CreateRadarParticles() {
    // Fewer than one particle is no radar.
    if (!_radarParticles.IsEmpty() || _particleCount < 1) {
        // An existing set is kept, so OnLoaded and a later OnEnter do not build it twice.
        return;
    }
    // The particles are only made ready here; PlaceRadarParticles attaches them to the stage when
    // the radar level calls for them.
    for (int i = 0; i < _particleCount; i++) {
        Ptr<W2D::W2DParticleEntity> particle = W2D::W2DParticleEntity::Create();
        particle->repeat = true;
        particle->emitterPositionMode = true;
        particle->changed = true;
        particle->SetParticleName(_radarName);
        _radarParticles.Append(particle);
    }
}

void InvisibleItems::RemoveRadarParticles() {
    const Ptr<W2D::W2DStage> stage = W2DGameFeature::PropertyCalls::WorldStage();
    for (Ptr<W2D::W2DParticleEntity>& particle : _radarParticles) {
        if (particle.IsValid() && particle->IsAttached()) {
            particle->GetStage()->RemoveEntity(particle.Cast<W2D::W2DEntity>());
        }
        particle = nullptr;
    }
    // Emptying the array is what lets CreateRadarParticles build a new set later.
    _radarParticles.Clear();
}

void InvisibleItems::SendCursor(const Util::String& name, int offsetX, int offsetY) const {
    if (!CursorManager::HasInstance()) {
        return;
    }
    Ptr<W2DGameFeature::SetCursor> cursor = W2DGameFeature::SetCursor::Create();
    cursor->type = name;
    cursor->offsetX = offsetX;
    cursor->offsetY = offsetY;
    cursor->visible = true;
    CursorManager::Instance()->HandleMessage(cursor.Cast<Messaging::Message>());
}

void InvisibleItems::SwitchInventory(const char* name) {
    if (!InterfaceManagerBase::HasInstance()) {
        return;
    }
    Ptr<W2DGameFeature::SetInventory> inventory = W2DGameFeature::SetInventory::Create();
    inventory->inventory = name;
    InterfaceManagerBase::Instance()->HandleMessage(inventory.Cast<Messaging::Message>());
}

void InvisibleItems::Start() {
    _state = Running;
    if (UIManager* ui = UIManager::Instance(); ui != nullptr && ui->HasCursorElement()) {
        ui->ReleaseCursorElement();
    }
    if (!_cursorName.IsEmpty()) {
        SendCursor(_cursorName, static_cast<int>(_cursorOffset.x()), static_cast<int>(_cursorOffset.y()));
    }
    for (const Util::Guid& item : _remainingItems) {
        const Ptr<Game::Entity> entity = W2DGameFeature::PropertyCalls::FindEntity(item);
        if (!entity.IsValid()) {
            continue;
        }
        // The item is shown and enabled yet fully transparent. Enabling matters to the radar,
        // which passes over items that are not enabled; UpdateRadar then raises the alpha as the
        // mouse comes near.
        W2DGameFeature::PropertyCalls::SendVisibility(entity, item, true);
        W2DGameFeature::PropertyCalls::SendSetEnable(entity, item, true);
        SendColour(entity, 0.0f);
    }
    SwitchInventory("Secondary");
}

void InvisibleItems::OnEnter() {
    if (UIManager* ui = UIManager::Instance(); ui != nullptr && ui->HasCursorElement()) {
        ui->GetCursorElement()->UnlinkFromCursor();
    }
    const Util::String current = BaseGameFeatureUnit::GetCurrentLevel();
    if (const ConfigManager* config = Config(); config != nullptr && config->HasAttr(kConfigName, "cursorname")) {
        _cursorName = config->GetString(kConfigName, "cursorname");
    }
    // A level outside the game's list gets no radar, but entering it does not end the game.
    if (IsOfLevel(current)) {
        CreateRadarParticles();
        if (!_cursorName.IsEmpty()) {
            SendCursor(_cursorName, static_cast<int>(_cursorOffset.x()), static_cast<int>(_cursorOffset.y()));
        }
    } else {
        RemoveRadarParticles();
    }
    SwitchInventory("Secondary");
}

void InvisibleItems::OnFrame() {
    if (InterfaceManagerBase::HasInstance() &&
        (InterfaceManagerBase::Instance()->IsPauseShown() || InterfaceManagerBase::Instance()->IsEscapeShown())) {
        // Nothing below runs while the pause or escape screen is up, so radar, alpha and
        // visibility stay as the last full pass left them.
        return;
    }
    ShowDebugItems();
    UpdateRadar();
    PlaceRadarParticles();
    UpdateHoveredItem();
}

void InvisibleItems::UpdateRadar() {
    const Ptr<Game::Entity> picked = PickAtMouse();
    const bool uiHasMouse = CursorManager::HasInstance() && CursorManager::Instance()->IsSceneWithoutMouse();
    if ((picked.IsValid() && picked->GetCategory() == kSwitchSpotCategory) || uiHasMouse) {
        // Level 0 makes PlaceRadarParticles detach all particles. The return skips the item loop,
        // so the items keep their last alpha.
        _radarLevel = 0;
        return;
    }
    const Math::float2 mouse = MousePosition();
    float radius = kDefaultRadius;
    if (const ConfigManager* config = Config(); config != nullptr && config->HasAttr(kConfigName, "maxdistance")) {
        radius = config->GetFloat(kConfigName, "maxdistance");
    }
    // Starting at the radius keeps farther items from counting: with none inside it, 5 particles
    // and a radius of 100 give level 5 - 5 = 0.
    float nearest = radius;
    for (const Util::Guid& item : _remainingItems) {
        const Ptr<Game::Entity> entity = W2DGameFeature::PropertyCalls::FindEntity(item);
        if (!entity.IsValid() || !entity->HasAttr(Attr::W2DEnabled) || !entity->GetBool(Attr::W2DEnabled)) {
            continue;
        }
        const Math::float4 position = entity->GetMatrix44(Attr::Transform).row(3);
        const Math::float4 size = entity->HasAttr(Attr::NormalSize) ? entity->GetFloat4(Attr::NormalSize)
                                                                     : Math::float4(0.0f, 0.0f, 0.0f, 0.0f);
        // Half the size leads from the item's position to its middle. An item at (200, 100) sized
        // 40 by 20 has its middle at (220, 110), so a mouse at (223, 114) is 5 away. Without a
        // size the position itself is measured.
        const float dx = mouse.x() - (position.x() + size.x() / 2.0f);
        const float dy = mouse.y() - (position.y() + size.y() / 2.0f);
        const float distance = std::sqrt(dx * dx + dy * dy);
        if (distance < nearest) {
            nearest = distance;
        }
        // Sent for each enabled item, not just the nearest, and without regard to the radius.
        SendColour(entity, AlphaAt(distance));
    }
    _radarLevel = RadarLevel(_particleCount, nearest, radius);
}

void InvisibleItems::PlaceRadarParticles() {
    const Math::float2 mouse = MousePosition();
    // The array can be shorter than the level, for example empty after RemoveRadarParticles, so
    // the smaller of the two is taken.
    const int shown = _radarLevel < _radarParticles.Size() ? _radarLevel : _radarParticles.Size();
    for (int i = 0; i < shown; i++) {
        const Ptr<W2D::W2DParticleEntity>& particle = _radarParticles[i];
        particle->SetTransform(Math::matrix44::translation(mouse.x(), mouse.y(), kRadarDepth));
        // Attaching and linking to the cursor happen once, when the particle comes into use.
        // Without a stage it stays unattached and is tried again on the next frame.
        if (!particle->IsAttached()) {
            const Ptr<W2D::W2DStage> stage = W2DGameFeature::PropertyCalls::WorldStage();
            if (!stage.IsValid()) {
                continue;
            }
            stage->AttachEntity(particle.Cast<W2D::W2DEntity>());
            Ptr<Graphics::LinkElementToCursor> link = Graphics::LinkElementToCursor::Create();
            link->SetElementId(particle->GetElementId());
            SendToGraphics(link.Cast<Messaging::Message>());
        }
    }
    // The rest are taken down again: a drop from level 3 to level 1 detaches the particles at
    // positions 1 and 2.
    for (int i = shown; i < _radarParticles.Size(); i++) {
        const Ptr<W2D::W2DParticleEntity>& particle = _radarParticles[i];
        if (particle->IsAttached()) {
            particle->GetStage()->RemoveEntity(particle.Cast<W2D::W2DEntity>());
            Ptr<Graphics::UnLinkElementFromCursor> unlink = Graphics::UnLinkElementFromCursor::Create();
            unlink->SetElementId(particle->GetElementId());
            SendToGraphics(unlink.Cast<Messaging::Message>());
        }
    }
}

void InvisibleItems::UpdateHoveredItem() {
    const Ptr<Game::Entity> picked = PickAtMouse();
    for (const Util::Guid& item : _remainingItems) {
        const Ptr<Game::Entity> entity = W2DGameFeature::PropertyCalls::FindEntity(item);
        if (entity.IsValid()) {
            // Among the remaining items only the picked one is made visible; a null pick hides
            // them all, since entity is known to be valid here.
            W2DGameFeature::PropertyCalls::SendVisibility(entity, item, picked == entity);
        }
    }
}

void InvisibleItems::HandleMessage(const Ptr<Messaging::Message>& message) {
    if (message->CheckId(W2DInputFeature::Clicked::MessageId)) {
        OnClicked(message.Cast<W2DInputFeature::Clicked>()->guid);
    } else if (message->CheckId(W2DGameFeature::Hint::MessageId)) {
        HandleHint(message);
    } else if (message->CheckId(W2DGameFeature::SkipClicked::MessageId)) {
        Finish();
    }
}

void InvisibleItems::OnClicked(const Util::Guid& item) {
    // Found and foreign items are not in this list, so a second click on the same item ends here
    // and cannot count twice.
    const int index = _remainingItems.FindIndex(item);
    if (index == -1) {
        return;
    }
    if (!_itemFoundEffect.IsEmpty()) {
        W2DGameFeature::PropertyCalls::PlayEffect(_itemFoundEffect);
    }
    const Ptr<Game::Entity> entity = W2DGameFeature::PropertyCalls::FindEntity(item);
    if (entity.IsValid() && EntityManager::HasInstance()) {
        EntityManager::Instance()->DeleteEntityDelayed(entity);
    }
    // The flag look-up below still reads item, so callers must not pass a reference into this
    // array.
    _remainingItems.EraseIndex(index);
    const int state = _itemStates.FindIndex(item);
    if (state == -1) {
        _itemStates.Add(item, true);
    } else {
        _itemStates.ValueAtIndex(state) = true;
    }
    // The win is judged by the flags, so finds restored from a stored state count too: with flags
    // 1, 1, 0 the click that sets the third gives 3 == 3.
    if (CountFound() == _itemStates.Size()) {
        // Stop comes first, so the row is saved with the last flag set before the base finish
        // runs.
        Stop();
        Finish();
    }
}

void InvisibleItems::HandleHint(const Ptr<Messaging::Message>& message) {
    // Handled only when a hint was really shown; otherwise the message is left open.
    if (_state == Running && ShowHint()) {
        message->SetHandled();
    }
}

bool InvisibleItems::ShowHint() {
    const Util::String current = BaseGameFeatureUnit::GetCurrentLevel();
    // Goes through the flags in their stored order and stops at the first open item for which
    // HintAt reports success, so one call gives one hint at most.
    for (int i = 0; i < _itemStates.Size(); i++) {
        if (!_itemStates.ValueAtIndex(i) && HintAt(FindLevelItem(_itemStates.KeyAtIndex(i), current))) {
            return true;
        }
    }
    return false;
}

void InvisibleItems::ShowDebugItems() {
    if (!InterfaceManagerBase::HasInstance() || !InterfaceManagerBase::Instance()->IsCheatMode() ||
        Input::InputServer::Instance() == nullptr) {
        return;
    }
    const Ptr<Input::Keyboard>& keyboard = Input::InputServer::Instance()->GetDefaultKeyboard();
    // The key is looked up once, the first time a frame gets this far with cheat mode on.
    static const int showKey = Input::Key::FromString("H");
    if (!keyboard.IsValid() || !keyboard->KeyWentDown(showKey)) {
        return;
    }
    const Util::String current = BaseGameFeatureUnit::GetCurrentLevel();
    for (const Util::Guid& item : _remainingItems) {
        const Ptr<Game::Entity> entity = FindLevelItem(item, current);
        if (entity.IsValid()) {
            entity->GetDispatcher()->HandleMessage(Ptr<Messaging::Message>(W2DGameFeature::DebugShow::Create()));
        }
    }
}

void InvisibleItems::Stop() {
    RemoveRadarParticles();
    // Save builds its text from _itemStates, so emptying this list first loses no flag.
    _remainingItems.Clear();
    if (!_cursorName.IsEmpty()) {
        SendCursor("default", 0, 0);
    }
    Save();
}

void InvisibleItems::Save() {
    RemoveRadarParticles();
    const Util::String state = BuildItemsState();
    WriteRow(&state);
}

void InvisibleItems::Finish() {
    MiniGame::Finish();
    RemoveRadarParticles();
    // Start and OnEnter switched to "Secondary"; win and skip both come through here, which brings
    // up "Quest" instead.
    SwitchInventory("Quest");
}
