#include "script/ScriptFeatureUnit.h"

#include "script/ScriptManager.h"
#include "script/ScriptTemplateManager.h"

CORVANE_IMPLEMENT_CLASS(ScriptFeatureUnit, "SCFU", FeatureUnit);

ScriptFeatureUnit::ScriptFeatureUnit() {
    CORVANE_CONSTRUCT_SINGLETON;
}

ScriptFeatureUnit::~ScriptFeatureUnit() {
    CORVANE_DESTRUCT_SINGLETON;
}

void ScriptFeatureUnit::OnActivate() {
    _templateManager = Script::ScriptTemplateManager::Create();
    if (!_scriptManager.IsValid()) {
        _scriptManager = ScriptManager::Create();
    }
    AttachManager(_templateManager.Cast<Game::Manager>());
    AttachManager(_scriptManager.Cast<Game::Manager>());
    FeatureUnit::OnActivate();
}

void ScriptFeatureUnit::OnDeactivate() {
    FeatureUnit::OnDeactivate();
    _templateManager = nullptr;
    _scriptManager = nullptr;
}

void ScriptFeatureUnit::SetScriptManager(const Ptr<ScriptManager>& manager) {
    _scriptManager = manager;
}
