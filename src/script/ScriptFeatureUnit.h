#pragma once

#include "foundation/core/Singleton.h"
#include "foundation/util/String.h"
#include "game/FeatureUnit.h"

class ScriptManager;
namespace Script {
class ScriptTemplateManager;
}

// The fifth unit: it owns the two script managers, the template manager
// (attached first) and the script manager. The thread's singleton.
class ScriptFeatureUnit : public FeatureUnit {
    CORVANE_DECLARE_CLASS(ScriptFeatureUnit);
    CORVANE_DECLARE_SINGLETON(ScriptFeatureUnit)

public:
    ScriptFeatureUnit();

    void OnActivate() override;
    void OnDeactivate() override;
    // Used by the next activation instead of a new script manager.
    virtual void SetScriptManager(const Ptr<ScriptManager>& manager);

    const Ptr<Script::ScriptTemplateManager>& GetScriptTemplateManager() const { return _templateManager; }
    const Ptr<ScriptManager>& GetScriptManager() const { return _scriptManager; }

    // The action a button's script names by its full class name, given its
    // argument text (null: no arguments, no ParseArgs); null when the class is
    // no script action. Filled into the UI's seam while the unit is active.
    static Ptr<Core::RefCounted> CreateButtonAction(const Util::String& className, const Util::String* arguments);

protected:
    ~ScriptFeatureUnit() override;

private:
    Ptr<Script::ScriptTemplateManager> _templateManager;
    Ptr<ScriptManager> _scriptManager;
};

CORVANE_REGISTER_CLASS(ScriptFeatureUnit);
