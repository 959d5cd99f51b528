/*
 * Creates and attaches the script managers when the unit is activated and fills two function
 * pointers of the UI, so that UI code can create and run script actions without knowing their
 * types. CreateButtonAction makes the object, and the run function casts it back.
 */
#include "script/ScriptFeatureUnit.h"

#include "foundation/core/Factory.h"
#include "foundation/core/Rtti.h"
#include "script/Action.h"
#include "script/ScriptManager.h"
#include "script/ScriptTemplateManager.h"
#include "ui/UISeams.h"

CORVANE_IMPLEMENT_CLASS(ScriptFeatureUnit, "SCFU", FeatureUnit);

ScriptFeatureUnit::ScriptFeatureUnit() {
    CORVANE_CONSTRUCT_SINGLETON;
}

ScriptFeatureUnit::~ScriptFeatureUnit() {
    CORVANE_DESTRUCT_SINGLETON;
}

void ScriptFeatureUnit::OnActivate() {
    // The template manager is made anew on each activation, while a script manager that was set
    // beforehand is kept.
    _templateManager = Script::ScriptTemplateManager::Create();
    if (!_scriptManager.IsValid()) {
        _scriptManager = ScriptManager::Create();
    }
    // The template manager goes first because ScriptManager::OnActivate registers its tables with
    // it.
    AttachManager(_templateManager.Cast<Game::Manager>());
    AttachManager(_scriptManager.Cast<Game::Manager>());
    // Buttons run their script actions through the UI, which cannot see us.
    UI::Seams().createAction = &ScriptFeatureUnit::CreateButtonAction;
    // The cast is unchecked, so this may only be given objects that derive from Action, as those
    // of CreateButtonAction do. Update's answer is dropped.
    UI::Seams().runAction = [](Core::RefCounted* action) { static_cast<Actions::Action*>(action)->Update(); };
    FeatureUnit::OnActivate();
}

void ScriptFeatureUnit::OnDeactivate() {
    FeatureUnit::OnDeactivate();
    UI::Seams().createAction = nullptr;
    UI::Seams().runAction = nullptr;
    _templateManager = nullptr;
    // A manager given to SetScriptManager is let go as well; unless one is set again, the next
    // activation creates its own.
    _scriptManager = nullptr;
}

void ScriptFeatureUnit::SetScriptManager(const Ptr<ScriptManager>& manager) {
    _scriptManager = manager;
}

Ptr<Core::RefCounted> ScriptFeatureUnit::CreateButtonAction(const Util::String& className,
                                                            const Util::String* arguments) {
    // Checked before creating: constructing a class of another kind may already have effects.
    const Core::Rtti* rtti = Core::Factory::Instance()->GetClassRtti(className);
    // An unknown class name has no rtti and is answered like a class that is no action.
    if (rtti == nullptr || !rtti->IsDerivedFrom(Actions::Action::RTTI)) {
        return nullptr;
    }
    Ptr<Actions::Action> action = static_cast<Actions::Action*>(rtti->Create());
    if (arguments != nullptr) {
        action->ParseArgs(Util::CommandLineArgs(*arguments));
    }
    return action.Cast<Core::RefCounted>();
}
