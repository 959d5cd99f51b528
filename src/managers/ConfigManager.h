#pragma once

#include "foundation/core/Singleton.h"
#include "foundation/util/Dictionary.h"
#include "game/ConfigManagerBase.h"

// The configuration manager: named configurations of attribute values kept in
// memory ("sounds" names the effects that game events play). Values are kept
// as text and converted on reading.
class ConfigManager : public ConfigManagerBase {
    CORVANE_DECLARE_CLASS(ConfigManager);
    CORVANE_DECLARE_SINGLETON(ConfigManager)

public:
    ConfigManager();

    bool LoadConfig(const Util::String& configName) override;
    bool HasAttr(const Util::String& configName, const Util::String& attrName) const override;
    bool HasConfig(const Util::String& configName) const override;
    void SetString(const Util::String& configName, const Util::String& attrName, const Util::String& value,
                   bool flag) override;
    void SetInt(const Util::String& configName, const Util::String& attrName, int value, bool flag) override;
    void SetFloat(const Util::String& configName, const Util::String& attrName, float value, bool flag) override;
    void SetBool(const Util::String& configName, const Util::String& attrName, bool value, bool flag) override;
    void SetFloat4(const Util::String& configName, const Util::String& attrName, const Math::float4& value,
                   bool flag) override;
    // Empty (or 0, false) when the configuration or attribute is missing.
    Util::String GetString(const Util::String& configName, const Util::String& attrName) const override;
    int GetInt(const Util::String& configName, const Util::String& attrName) const override;
    float GetFloat(const Util::String& configName, const Util::String& attrName) const override;
    bool GetBool(const Util::String& configName, const Util::String& attrName) const override;
    Math::float4 GetFloat4(const Util::String& configName, const Util::String& attrName) const override;

protected:
    ~ConfigManager() override;

private:
    using Config = Util::Dictionary<Util::String, Util::String>;
    // Null when the configuration or attribute is missing.
    const Util::String* Find(const Util::String& configName, const Util::String& attrName) const;

    Util::Dictionary<Util::String, Config> _configs;
};

CORVANE_REGISTER_CLASS(ConfigManager);
