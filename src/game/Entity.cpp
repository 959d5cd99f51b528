/*
 * Carries a game entity from activation to its end and connects its properties to messages, frame
 * callbacks and the entity's table row. OnActivate links the row, lets the properties declare what
 * they accept, then attaches and activates them; OnDeactivate undoes this. Category, table and row
 * must be set before activation. The callback lists filled by RegisterPropertyCallback serve the
 * entity's own frame callbacks and are also copied by the entity manager. GetAttr and SetAttr
 * choose the typed accessor from the attribute's value type.
 */
#include "game/Entity.h"

#include "foundation/core/Debug.h"

#include <atomic>

namespace Game {

CORVANE_IMPLEMENT_CLASS(Game::Entity, "GAEN", Core::RefCounted);

namespace {
// Never reset: ids stay unique across levels and games.
std::atomic<uint32_t> entityUniqueIdCounter{0};
} // namespace

Entity::Entity() : _dispatcher(Messaging::Dispatcher::Create()), _uniqueId(++entityUniqueIdCounter) {}

Entity::~Entity() = default;

// The order of attachment is the order in which activation, load, start and save visit the
// properties, and it decides which one FindProperty returns when several match.
void Entity::AttachProperty(const Ptr<Property>& property) {
    _properties.Append(property);
    property->SetEntity(this);
}

void Entity::RemoveProperty(const Ptr<Property>& property) {
    const int index = _properties.FindIndex(property);
    if (index < 0) {
        Core::Error("Entity::RemoveProperty: Property '%s' does not exist on entity!",
                    property->GetClassName().AsCharPtr());
    }
    // A property may sit in several callback lists but at most once in each, because
    // RegisterPropertyCallback refuses duplicates, so one erase per list is enough.
    for (Util::Array<Ptr<Property>>& list : _callbacks) {
        const int callbackIndex = list.FindIndex(property);
        if (callbackIndex >= 0) {
            list.EraseIndex(callbackIndex);
        }
    }
    property->ClearEntity();
    _properties.EraseIndex(index);
}

Ptr<Property> Entity::FindProperty(const Core::Rtti& rtti) const {
    for (const Ptr<Property>& property : _properties) {
        if (property->IsA(rtti)) {
            return property;
        }
    }
    return nullptr;
}

void Entity::OnActivate() {
    _isActivating = true;
    CategoryManager* categoryManager = CategoryManager::Instance();
    if (_valueTable.IsValid() && categoryManager != nullptr) {
        categoryManager->SetInstanceEntity(GetEntry(), this);
    }
    // An entity outside every category (made by class name alone) has no
    // columns to declare.
    const bool declaresAttrs = categoryManager != nullptr && categoryManager->HasCategory(_category);
    // Attributes a property declares from SetupAcceptedMessages fall inside this begin/end pair;
    // those declared from SetupCallbacks or OnActivate come after it has closed.
    if (declaresAttrs) {
        categoryManager->BeginAddAttrs(_category);
    }
    // The dispatcher reads a port's ids when it attaches it, so every property
    // declares its messages first.
    for (const Ptr<Property>& property : _properties) {
        property->SetupAcceptedMessages();
    }
    if (declaresAttrs) {
        categoryManager->EndAddAttrs();
    }
    // Each property goes through all three steps before the next one starts. With A and B attached
    // in that order, A's OnActivate runs while B has no port on the dispatcher and no callbacks
    // yet.
    for (const Ptr<Property>& property : _properties) {
        _dispatcher->AttachPort(property);
        property->SetupCallbacks();
        property->OnActivate();
    }
    _isActive = true;
    _isActivating = false;
}

// Clearing the active flag and the callback lists first means that OnLoad, OnStart and OnSave
// reach no property from here on, and that GetCallbackProperties is empty while the properties
// shut down.
void Entity::OnDeactivate() {
    _isDeactivating = true;
    _isActive = false;
    for (Util::Array<Ptr<Property>>& list : _callbacks) {
        list.Clear();
    }
    for (const Ptr<Property>& property : _properties) {
        property->OnDeactivate();
        _dispatcher->RemovePort(property);
    }
    while (!_properties.IsEmpty()) {
        // The copy holds its own reference, so the property outlives the erase of its array slot.
        // Taking the last one each time leaves nothing to shift.
        RemoveProperty(Ptr<Property>(_properties.Back()));
    }
    if (_valueTable.IsValid()) {
        if (CategoryManager::HasInstance()) {
            // GetEntry is built from the table and row, so the row must be unlinked before both
            // are reset below.
            CategoryManager::Instance()->SetInstanceEntity(GetEntry(), nullptr);
        }
        _valueTable = nullptr;
        _row = -1;
    }
    _isDeactivating = false;
}

void Entity::OnLoad() {
    // Size and active flag are read again on each turn because a property may deactivate the
    // entity from its own OnLoad, which empties the array. OnStart and OnSave work the same way.
    for (int i = 0; i < _properties.Size(); i++) {
        if (_isActive) {
            _properties[i]->OnLoad();
        }
    }
}

void Entity::OnStart() {
    for (int i = 0; i < _properties.Size(); i++) {
        if (_isActive) {
            _properties[i]->OnStart();
        }
    }
}

void Entity::OnSave() {
    for (int i = 0; i < _properties.Size(); i++) {
        if (_isActive) {
            _properties[i]->OnSave();
        }
    }
}

bool Entity::RegisterPropertyCallback(const Ptr<Property>& property, CallbackType type) {
    Util::Array<Ptr<Property>>& list = _callbacks[type];
    if (list.FindIndex(property) >= 0) {
        return false;
    }
    list.Append(property);
    return true;
}

// HasAttr is false for an entity without a table, so such an entity goes on to declare the
// attribute for its category. Where the column exists, its cells keep their values.
void Entity::AddAttrWhenMissing(const Attr::AttrId& attrId) {
    if (HasAttr(attrId)) {
        return;
    }
    if (!CategoryManager::HasInstance()) {
        Core::Warning("Game::Entity::AddAttr(): no category manager to declare '%s'\n", attrId.GetName().AsCharPtr());
        return;
    }
    CategoryManager::Instance()->AddAttrToCategory(_category, attrId);
}

// Reached for a row out of range as well as for a missing column. The caller's name is put into
// the message, as in "Game::Entity::GetInt()".
void Entity::NoAttribute(const Attr::AttrId& attrId, const char* caller) const {
    Core::Error("Game::Entity::%s(): entity of category '%s' has no attribute '%s'!", caller, _category.AsCharPtr(),
                attrId.IsValid() ? attrId.GetName().AsCharPtr() : "(none)");
}

void Entity::NoColumn(int colIndex, const char* caller) const {
    // The index comes from outside and may be -1, so it is checked before it is turned into a
    // name; otherwise an empty id is passed on and printed as "(none)".
    const bool known = _valueTable.IsValid() && colIndex >= 0 && colIndex < _valueTable->GetNumColumns();
    NoAttribute(known ? _valueTable->GetColumnAttrId(colIndex) : Attr::AttrId(), caller);
}

// The type comes from the attribute id, not from the cell, and the chosen accessor still makes its
// own column check.
Attr::Attribute Entity::GetAttr(const Attr::AttrId& attrId) const {
    using Type = Util::Variant::Type;
    switch (attrId.GetValueType()) {
        case Type::Int: return Attr::Attribute(attrId, GetInt(attrId));
        case Type::Float: return Attr::Attribute(attrId, GetFloat(attrId));
        case Type::Bool: return Attr::Attribute(attrId, GetBool(attrId));
        case Type::Float4: return Attr::Attribute(attrId, GetFloat4(attrId));
        case Type::String: return Attr::Attribute(attrId, GetString(attrId));
        case Type::Matrix44: return Attr::Attribute(attrId, GetMatrix44(attrId));
        case Type::Blob: return Attr::Attribute(attrId, GetBlob(attrId));
        case Type::Guid: return Attr::Attribute(attrId, GetGuid(attrId));
        default: break;
    }
    Core::Error("Game::Entity::GetAttr(): invalid attribute type!");
}

void Entity::SetAttr(const Attr::Attribute& attr) {
    using Type = Util::Variant::Type;
    const Attr::AttrId& attrId = attr.GetAttrId();
    switch (attrId.GetValueType()) {
        case Type::Int: SetInt(attrId, attr.GetInt()); return;
        case Type::Float: SetFloat(attrId, attr.GetFloat()); return;
        case Type::Bool: SetBool(attrId, attr.GetBool()); return;
        case Type::Float4: SetFloat4(attrId, attr.GetFloat4()); return;
        case Type::String: SetString(attrId, attr.GetString()); return;
        case Type::Matrix44: SetMatrix44(attrId, attr.GetValue().GetMatrix44()); return;
        case Type::Blob: SetBlob(attrId, attr.GetValue().GetBlob()); return;
        case Type::Guid: SetGuid(attrId, attr.GetGuid()); return;
        default: break;
    }
    Core::Error("Game::Entity::SetAttr(): invalid attribute type!");
}

} // namespace Game
