#pragma once

#include "foundation/math/float4.h"
#include "foundation/util/String.h"
#include "game/Manager.h"

// The interface of the configuration manager, with neutral answers: a game
// without configuration files still runs. Not registered; only the
// configuration manager derives from it. The answers of the getters ("TODO"
// for a text, true for a flag) are what callers have always received from the
// base and are kept as they are.
class ConfigManagerBase : public Game::Manager {
public:
    ConfigManagerBase() = default;

    virtual bool LoadConfig(const Util::String& configName) { return false; }
    virtual bool IsLoaded() const { return _isLoaded; }
    virtual bool HasAttr(const Util::String& configName, const Util::String& attrName) const { return false; }
    virtual bool HasConfig(const Util::String& configName) const { return false; }
    // flag: whether the file is written at once; the base keeps nothing.
    virtual void SetString(const Util::String& configName, const Util::String& attrName, const Util::String& value,
                           bool flag) {}
    virtual void SetInt(const Util::String& configName, const Util::String& attrName, int value, bool flag) {}
    virtual void SetFloat(const Util::String& configName, const Util::String& attrName, float value, bool flag) {}
    virtual void SetBool(const Util::String& configName, const Util::String& attrName, bool value, bool flag) {}
    virtual void SetFloat4(const Util::String& configName, const Util::String& attrName, const Math::float4& value,
                           bool flag) {}
    virtual Util::String GetString(const Util::String& configName, const Util::String& attrName) const {
        return Util::String("TODO");
    }
    virtual int GetInt(const Util::String& configName, const Util::String& attrName) const { return 0; }
    virtual float GetFloat(const Util::String& configName, const Util::String& attrName) const { return 0.0f; }
    virtual bool GetBool(const Util::String& configName, const Util::String& attrName) const { return true; }
    virtual Math::float4 GetFloat4(const Util::String& configName, const Util::String& attrName) const {
        return Math::float4(0.0f, 0.0f, 0.0f, 0.0f);
    }

    // The folder of the configuration files.
    Util::String GetConfigRoot() const;

protected:
    ~ConfigManagerBase() override = default;

    bool _isLoaded = false;
};
