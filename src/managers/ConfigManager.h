#pragma once

#include "foundation/core/Singleton.h"
#include "foundation/util/Array.h"
#include "foundation/util/Dictionary.h"
#include "foundation/util/Variant.h"
#include "game/ConfigManagerBase.h"

namespace IO {
class XmlReader;
}

// The game's tuning values: sections of typed values (int, float, bool,
// float4, string) read at activation from "root:export/config.xml". Setters
// change values in memory only. A section named twice in a file, or again in
// a second file, is one section holding the keys of both.
class ConfigManager : public ConfigManagerBase {
    CORVANE_DECLARE_CLASS(ConfigManager);
    CORVANE_DECLARE_SINGLETON(ConfigManager)

public:
    ConfigManager();

    // Reads the default file; one that is not there is fatal, naming it.
    void OnActivate() override;

    // An empty path is the default file. False (nothing read) when the file
    // does not exist; a file that cannot be parsed, a missing attribute and
    // the types "void", "object" or an unknown name are fatal, naming the file.
    bool LoadConfig(const Util::String& path) override;
    bool HasAttr(const Util::String& section, const Util::String& key) const override;
    bool HasConfig(const Util::String& section) const override;
    // flag is the interface's write-through flag; values stay in memory.
    void SetString(const Util::String& section, const Util::String& key, const Util::String& value,
                   bool flag) override;
    void SetInt(const Util::String& section, const Util::String& key, int value, bool flag) override;
    void SetFloat(const Util::String& section, const Util::String& key, float value, bool flag) override;
    void SetBool(const Util::String& section, const Util::String& key, bool value, bool flag) override;
    void SetFloat4(const Util::String& section, const Util::String& key, const Math::float4& value,
                   bool flag) override;
    // A missing key or a value of another type gives empty text, 0, 0.0,
    // false or (0, 0, 0, 0).
    Util::String GetString(const Util::String& section, const Util::String& key) const override;
    int GetInt(const Util::String& section, const Util::String& key) const override;
    float GetFloat(const Util::String& section, const Util::String& key) const override;
    bool GetBool(const Util::String& section, const Util::String& key) const override;
    Math::float4 GetFloat4(const Util::String& section, const Util::String& key) const override;

    // Section titles in the order the sections were made, and the type text
    // given for each.
    const Util::Array<Util::String>& GetSectionTitles() const { return _sectionTitles; }
    const Util::Array<Util::String>& GetSectionTypes() const { return _sectionTypes; }
    // Null when the key is missing.
    const Util::Variant* Find(const Util::String& section, const Util::String& key) const;

protected:
    ~ConfigManager() override;

private:
    // "root:export/config.xml".
    Util::String DefaultFile() const;

    using Section = Util::Dictionary<Util::String, Util::Variant>;

    void Set(const Util::String& section, const Util::String& key, const Util::Variant& value,
             const Util::String& sectionType);
    // The value of the attrName node the reader stands on.
    static Util::Variant ReadValue(const Ptr<IO::XmlReader>& reader, const Util::String& path);

    Util::Dictionary<Util::String, Section> _sections;
    Util::Array<Util::String> _sectionTitles;
    Util::Array<Util::String> _sectionTypes;
};

CORVANE_REGISTER_CLASS(ConfigManager);
