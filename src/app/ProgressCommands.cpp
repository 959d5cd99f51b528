#include "app/ProgressCommands.h"

#include "foundation/util/Guid.h"
#include "game/Entity.h"
#include "gameplay/PropertyCalls.h"
#include "managers/TasksManager.h"
#include "ui/Text.h"
#include "views/BasePlayScreenView.h"
#include "views/BaseTaskView.h"
#include "w2d/CounterViewProperty.h"
#include "w2d/W2DText.h"

#include <sstream>

namespace App {

namespace {

// Takes "panel" or "line N". Problems come back as text too, so they fail the comparison in Run
// and double as the message.
std::string TaskPanelState(const std::string& what) {
    BasePlayScreenView* screen = BasePlayScreenView::Instance();
    if (screen == nullptr || !screen->GetTaskPanel().IsValid()) {
        return "no task panel";
    }
    const BaseTaskView& panel = *screen->GetTaskPanel();
    if (what == "panel") {
        return panel.IsShown() ? "open" : "closed";
    }
    // Skips the five characters of "line "; Parse wrote the number itself and refused any below 1.
    const int line = std::stoi(what.substr(5));
    if (line > panel.GetLines().Size()) {
        return "none";
    }
    return panel.GetLines()[line - 1]->GetText().AsCharPtr();
}

std::string CounterViewState(const std::string& guid) {
    const Ptr<Game::Entity> entity = W2DGameFeature::PropertyCalls::FindEntity(Util::Guid::FromStringStatic(guid.c_str()));
    if (!entity.IsValid()) {
        return "no entity";
    }
    const Ptr<Game::Property> found = entity->FindProperty(W2DGameFeature::CounterViewProperty::RTTI);
    if (!found.IsValid()) {
        return "no counter view";
    }
    const W2DGameFeature::CounterViewProperty& view = *found.Cast<W2DGameFeature::CounterViewProperty>();
    if (!view.GetLabelText().IsValid() || !view.GetValueText().IsValid()) {
        return "gone";
    }
    // Texts that exist but are detached count as "hidden", distinct from "gone", where one of them
    // no longer exists.
    if (!view.GetLabelText()->IsAttached()) {
        return "hidden";
    }
    std::string shown = view.GetLabelText()->text.AsCharPtr();
    return shown + view.GetValueText()->text.AsCharPtr();
}

// Empty when the manager took the call.
std::string ChangeTask(const std::string& what) {
    // "add Foo" leaves "Foo".
    const std::string name = what.substr(what.find(' ') + 1);
    if (!TasksManager::HasInstance()) {
        return "no tasks manager";
    }
    const Ptr<Script::GameTask> task = TasksManager::Instance()->FindTaskByName(name.c_str());
    if (!task.IsValid()) {
        return "no task " + name;
    }
    if (what.rfind("add ", 0) == 0) {
        TasksManager::Instance()->AddTask(task->GetGuid());
    } else {
        TasksManager::Instance()->CompleteTask(task->GetGuid());
    }
    return std::string();
}

} // namespace

bool ProgressCommands::Parse(const std::string& command, const std::string& rest, std::string& what,
                             std::string& value) {
    std::istringstream words(rest);
    std::string first;
    words >> first;
    if (command == "task" && (first == "add" || first == "complete")) {
        std::string name;
        std::string extra;
        words >> name >> extra;
        what = "task " + first + " " + name;
        value.clear();
        // A task name is a single word: "task add A B" is refused because B lands in extra.
        return !name.empty() && extra.empty();
    }
    if (command != "expect" || (first != "taskpanel" && first != "counterview")) {
        return false;
    }
    std::string key;
    words >> key;
    std::getline(words >> std::ws, value);
    if (first == "counterview") {
        what = "counterview " + key;
        return !key.empty() && !value.empty();
    }
    if (key == "open" || key == "closed") {
        what = "panel";
        value = key;
        return true;
    }
    std::istringstream line(value);
    int number = 0;
    if (key != "line" || !(line >> number) || number < 1) {
        return false;
    }
    what = "line " + std::to_string(number);
    std::getline(line >> std::ws, value);
    return !value.empty();
}

std::string ProgressCommands::Run(const std::string& what, const std::string& value) {
    if (what.rfind("task ", 0) == 0) {
        return ChangeTask(what.substr(5));
    }
    const std::string found =
        what.rfind("counterview ", 0) == 0 ? CounterViewState(what.substr(12)) : TaskPanelState(what);
    // State words are compared like any other text, so expecting "none" or "gone" needs no case of
    // its own.
    return found == value ? std::string() : found;
}

} // namespace App
