/*
 * Reads typed values from an XML file into sections of keys and values, and answers lookups by
 * section and key. LoadConfig walks the file, ReadValue turns each entry into a Variant of its
 * declared type, and Set stores it; the typed setters end in the same Set, so loaded and later
 * values share one table. The typed getters go through Find and fall back to a zero or empty
 * value. The object also offers itself to the UI through UI::Seams.
 */
#include "managers/ConfigManager.h"

#include "foundation/core/Debug.h"
#include "io/IoServer.h"
#include "io/MissingFile.h"
#include "io/URI.h"
#include "io/XmlReader.h"
#include "ui/UISeams.h"

CORVANE_IMPLEMENT_CLASS(ConfigManager, "CONF", Game::Manager);

namespace {

// Variant::StringToType ends the process without naming the file, so the
// name is checked here first.
bool IsKnownTypeName(const Util::String& name) {
    if (name == "color") {
        return true;
    }
    for (int i = 0; i < static_cast<int>(Util::Variant::Type::NumTypes); ++i) {
        if (name == Util::Variant::TypeToString(static_cast<Util::Variant::Type>(i))) {
            return true;
        }
    }
    return false;
}

} // namespace

ConfigManager::ConfigManager() {
    CORVANE_CONSTRUCT_SINGLETON;
    // The lambda keeps a bare this, so the destructor must remove it before the object is gone.
    UI::Seams().configManager = [this]() -> const ConfigManagerBase* { return this; };
}

ConfigManager::~ConfigManager() {
    // Only this object's own registration is cleared; one made by another instance since then
    // stays.
    if (UI::Seams().configManager && UI::Seams().configManager() == this) {
        UI::Seams().configManager = nullptr;
    }
    CORVANE_DESTRUCT_SINGLETON;
}

void ConfigManager::OnActivate() {
    ConfigManagerBase::OnActivate();
    if (!LoadConfig(Util::String())) {
        // The shipped tuning values are not optional: without them the game
        // fails later on a default (a font) that names some other file.
        const Util::String file = DefaultFile();
        const IO::URI uri(file);
        Core::Error("ConfigManager::OnActivate(): can't open '%s' (%s: %s)!", file.AsCharPtr(),
                    IO::DescribeFilePlace(uri).AsCharPtr(), IO::DescribeUnopenedFile(uri).AsCharPtr());
    }
}

Util::String ConfigManager::DefaultFile() const {
    Util::String file;
    file.Format("%s/%s.xml", GetConfigRoot().AsCharPtr(), "config");
    return file;
}

// False only means no IoServer or no such file; a file that exists but does not open goes to
// Core::Error instead. Values are merged through Set, so loading a second file keeps earlier keys
// and replaces those it repeats, and within one file the last entry for a key wins.
bool ConfigManager::LoadConfig(const Util::String& path) {
    const Util::String file = path.IsEmpty() ? DefaultFile() : path;
    Core::DebugPrintf("Loading config \n");
    IO::IoServer* ioServer = IO::IoServer::Instance();
    if (ioServer == nullptr || !ioServer->FileExists(IO::URI(file))) {
        return false;
    }
    Ptr<IO::XmlReader> reader = IO::XmlReader::Create();
    reader->SetStream(ioServer->CreateStream(IO::URI(file)));
    if (!reader->Open()) {
        const IO::URI uri(file);
        Core::Error("Could not open %s (%s: %s)!", file.AsCharPtr(), IO::DescribeFilePlace(uri).AsCharPtr(),
                    IO::DescribeUnopenedFile(uri).AsCharPtr());
    }
    reader->SetToNode("/Config");
    for (bool section = reader->SetToFirstChild("section"); section; section = reader->SetToNextChild("section")) {
        // Both levels use the attribute "title", so the section's own title and type are read
        // before the reader moves down to its entries.
        const Util::String title = reader->GetString("title");
        const Util::String type = reader->GetOptString("type", Util::String());
        for (bool attr = reader->SetToFirstChild("attrName"); attr; attr = reader->SetToNextChild("attrName")) {
            const Util::String key = reader->GetString("title");
            Set(title, key, ReadValue(reader, file), type);
        }
    }
    reader->Close();
    _isLoaded = true;
    return true;
}

// A known type without a case of its own becomes an empty Variant, which LoadConfig still stores,
// so HasAttr then finds the key.
Util::Variant ConfigManager::ReadValue(const Ptr<IO::XmlReader>& reader, const Util::String& path) {
    const Util::String typeName = reader->GetString("type");
    if (!IsKnownTypeName(typeName)) {
        Core::Error("ConfigManager::LoadConfig(): invalid type string '%s' in '%s'!", typeName.AsCharPtr(),
                    path.AsCharPtr());
    }
    switch (Util::Variant::StringToType(typeName)) {
    case Util::Variant::Type::Int:
        return Util::Variant(reader->GetInt("value"));
    case Util::Variant::Type::Float:
        return Util::Variant(reader->GetFloat("value"));
    case Util::Variant::Type::Bool:
        return Util::Variant(reader->GetBool("value"));
    case Util::Variant::Type::Float4:
        return Util::Variant(reader->GetFloat4("value"));
    case Util::Variant::Type::String:
        return Util::Variant(reader->GetString("value"));
    case Util::Variant::Type::Void:
        Core::Error("Variant Type Void! ('%s')", path.AsCharPtr());
    case Util::Variant::Type::Object:
        Core::Error("Variant Type Object! ('%s')", path.AsCharPtr());
    default:
        return Util::Variant();
    }
}

bool ConfigManager::HasConfig(const Util::String& section) const {
    return _sections.Contains(section);
}

bool ConfigManager::HasAttr(const Util::String& section, const Util::String& key) const {
    return Find(section, key) != nullptr;
}

// Null when either the section or the key is missing. The pointer leads into the stored table, so
// use it at once and do not keep it across a Set, which may move or replace the value.
const Util::Variant* ConfigManager::Find(const Util::String& section, const Util::String& key) const {
    const int sectionIndex = _sections.FindIndex(section);
    if (sectionIndex == -1) {
        return nullptr;
    }
    const Section& values = _sections.ValueAtIndex(sectionIndex);
    const int keyIndex = values.FindIndex(key);
    return keyIndex == -1 ? nullptr : &values.ValueAtIndex(keyIndex);
}

// A new section adds one entry to _sectionTitles and one to _sectionTypes, which keeps the two in
// step, in order of first appearance. The type counts only at that moment: the typed setters pass
// an empty one, which leaves the type of a section loaded earlier unchanged.
void ConfigManager::Set(const Util::String& section, const Util::String& key, const Util::Variant& value,
                        const Util::String& sectionType) {
    const int sectionIndex = _sections.FindIndex(section);
    if (sectionIndex == -1) {
        Section values;
        values.Add(key, value);
        _sections.Add(section, values);
        _sectionTitles.Append(section);
        _sectionTypes.Append(sectionType);
        return;
    }
    Section& values = _sections.ValueAtIndex(sectionIndex);
    const int keyIndex = values.FindIndex(key);
    if (keyIndex == -1) {
        values.Add(key, value);
    } else {
        // The whole Variant is replaced, type included: SetInt on a key that held a Float makes
        // GetFloat return 0.0 from then on.
        values.ValueAtIndex(keyIndex) = value;
    }
}

void ConfigManager::SetString(const Util::String& section, const Util::String& key, const Util::String& value,
                              bool flag) {
    Set(section, key, Util::Variant(value), Util::String());
}

void ConfigManager::SetInt(const Util::String& section, const Util::String& key, int value, bool flag) {
    Set(section, key, Util::Variant(value), Util::String());
}

void ConfigManager::SetFloat(const Util::String& section, const Util::String& key, float value, bool flag) {
    Set(section, key, Util::Variant(value), Util::String());
}

void ConfigManager::SetBool(const Util::String& section, const Util::String& key, bool value, bool flag) {
    Set(section, key, Util::Variant(value), Util::String());
}

void ConfigManager::SetFloat4(const Util::String& section, const Util::String& key, const Math::float4& value,
                              bool flag) {
    Set(section, key, Util::Variant(value), Util::String());
}

// The stored type must be String; a number is not turned into text.
Util::String ConfigManager::GetString(const Util::String& section, const Util::String& key) const {
    const Util::Variant* value = Find(section, key);
    return value != nullptr && value->GetType() == Util::Variant::Type::String ? value->GetString() : Util::String();
}

int ConfigManager::GetInt(const Util::String& section, const Util::String& key) const {
    const Util::Variant* value = Find(section, key);
    return value != nullptr && value->GetType() == Util::Variant::Type::Int ? value->GetInt() : 0;
}

// No conversion takes place: a value stored as an Int, say 1, reads here as 0.0, not 1.0. Callers
// that must tell a stored 0 from a missing key ask HasAttr first.
float ConfigManager::GetFloat(const Util::String& section, const Util::String& key) const {
    const Util::Variant* value = Find(section, key);
    return value != nullptr && value->GetType() == Util::Variant::Type::Float ? value->GetFloat() : 0.0f;
}

// False for a missing key, another type or a stored false alike.
bool ConfigManager::GetBool(const Util::String& section, const Util::String& key) const {
    const Util::Variant* value = Find(section, key);
    return value != nullptr && value->GetType() == Util::Variant::Type::Bool && value->GetBool();
}

Math::float4 ConfigManager::GetFloat4(const Util::String& section, const Util::String& key) const {
    const Util::Variant* value = Find(section, key);
    return value != nullptr && value->GetType() == Util::Variant::Type::Float4 ? value->GetFloat4()
                                                                                : Math::float4(0.0f, 0.0f, 0.0f, 0.0f);
}
