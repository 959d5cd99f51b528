#include "managers/ConfigManager.h"

CORVANE_IMPLEMENT_CLASS(ConfigManager, "CONF", Game::Manager);

ConfigManager::ConfigManager() {
    CORVANE_CONSTRUCT_SINGLETON;
}

ConfigManager::~ConfigManager() {
    CORVANE_DESTRUCT_SINGLETON;
}

bool ConfigManager::LoadConfig(const Util::String& configName) {
    if (!_configs.Contains(configName)) {
        _configs.Add(configName, Config());
    }
    _isLoaded = true;
    return true;
}

bool ConfigManager::HasConfig(const Util::String& configName) const {
    return _configs.Contains(configName);
}

bool ConfigManager::HasAttr(const Util::String& configName, const Util::String& attrName) const {
    return Find(configName, attrName) != nullptr;
}

const Util::String* ConfigManager::Find(const Util::String& configName, const Util::String& attrName) const {
    const int config = _configs.FindIndex(configName);
    if (config == -1) {
        return nullptr;
    }
    const Config& attrs = _configs.ValueAtIndex(config);
    const int attr = attrs.FindIndex(attrName);
    return attr == -1 ? nullptr : &attrs.ValueAtIndex(attr);
}

void ConfigManager::SetString(const Util::String& configName, const Util::String& attrName,
                              const Util::String& value, bool flag) {
    LoadConfig(configName);
    Config& attrs = _configs[configName];
    if (attrs.Contains(attrName)) {
        attrs[attrName] = value;
    } else {
        attrs.Add(attrName, value);
    }
}

void ConfigManager::SetInt(const Util::String& configName, const Util::String& attrName, int value, bool flag) {
    SetString(configName, attrName, Util::String::FromInt(value), flag);
}

void ConfigManager::SetFloat(const Util::String& configName, const Util::String& attrName, float value, bool flag) {
    SetString(configName, attrName, Util::String::FromFloat(value), flag);
}

void ConfigManager::SetBool(const Util::String& configName, const Util::String& attrName, bool value, bool flag) {
    SetString(configName, attrName, Util::String(value ? "true" : "false"), flag);
}

void ConfigManager::SetFloat4(const Util::String& configName, const Util::String& attrName,
                              const Math::float4& value, bool flag) {
    Util::String text;
    text.SetFloat4(value);
    SetString(configName, attrName, text, flag);
}

Util::String ConfigManager::GetString(const Util::String& configName, const Util::String& attrName) const {
    const Util::String* value = Find(configName, attrName);
    return value != nullptr ? *value : Util::String();
}

int ConfigManager::GetInt(const Util::String& configName, const Util::String& attrName) const {
    const Util::String* value = Find(configName, attrName);
    return value != nullptr ? value->AsInt() : 0;
}

float ConfigManager::GetFloat(const Util::String& configName, const Util::String& attrName) const {
    const Util::String* value = Find(configName, attrName);
    return value != nullptr ? value->AsFloat() : 0.0f;
}

bool ConfigManager::GetBool(const Util::String& configName, const Util::String& attrName) const {
    const Util::String* value = Find(configName, attrName);
    return value != nullptr && value->AsBool();
}

Math::float4 ConfigManager::GetFloat4(const Util::String& configName, const Util::String& attrName) const {
    const Util::String* value = Find(configName, attrName);
    return value != nullptr ? value->AsFloat4() : Math::float4(0.0f, 0.0f, 0.0f, 0.0f);
}
