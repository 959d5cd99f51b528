#include "app/MenuCommands.h"

#include "ui/Canvas.h"
#include "ui/Element.h"
#include "ui/Window.h"
#include "views/BaseCreditsView.h"
#include "views/BaseMainMenuView.h"
#include "views/BaseMenuView.h"
#include "views/InterfaceManager.h"

#include <sstream>

namespace App {

namespace {

ViewContainer* MenuCommandsScreen(int32_t type) {
    InterfaceManager* interfaces = InterfaceManager::Instance();
    return interfaces != nullptr ? interfaces->GetView(type) : nullptr;
}

// The element of the first of the view's windows that has one of the name,
// or null; hidden tells whether that window is hidden.
Ptr<Element> MenuCommandsFind(const ViewManager& view, const std::string& name, bool& hidden) {
    for (const Ptr<Window>& window : view.GetWindows()) {
        if (!window.IsValid() || !window->GetRootCanvas().IsValid()) {
            continue;
        }
        Ptr<Element> element = window->GetRootCanvas()->FindChild(name.c_str());
        if (element.IsValid()) {
            hidden = window->IsHidden();
            return element;
        }
    }
    return nullptr;
}

} // namespace

bool MenuCommands::Parse(const std::string& command, const std::string& rest, std::string& what,
                         std::string& value) {
    std::istringstream words(rest);
    std::string screen;
    std::string name;
    std::string extra;
    words >> screen >> name >> value >> extra;
    if (command != "expect" || (screen != "menu" && screen != "credits") || name.empty() ||
        (value != "shown" && value != "hidden") || !extra.empty()) {
        return false;
    }
    what = screen + " " + name;
    return true;
}

std::string MenuCommands::Run(const std::string& what, const std::string& value) {
    const std::string screen = what.substr(0, what.find(' '));
    const std::string name = what.substr(what.find(' ') + 1);
    Ptr<Element> element;
    bool shown = false;
    if (screen == "menu") {
        ViewContainer* view = MenuCommandsScreen(InterfaceManagerBase::MainMenu);
        if (view == nullptr || !view->IsA(BaseMainMenuView::RTTI) ||
            !static_cast<BaseMainMenuView*>(view)->GetMenuView().IsValid()) {
            return "no main menu";
        }
        bool hidden = false;
        element = MenuCommandsFind(*static_cast<BaseMainMenuView*>(view)->GetMenuView(), name, hidden);
        shown = element.IsValid() && !hidden && element->IsVisible() && element->IsEnabled();
    } else {
        ViewContainer* view = MenuCommandsScreen(InterfaceManagerBase::Credits);
        if (view == nullptr || !view->IsA(BaseCreditsView::RTTI)) {
            return "no credits screen";
        }
        bool hidden = false;
        element = MenuCommandsFind(*view, name, hidden);
        shown = element.IsValid() && element->IsVisible() && element->GetColor().w() > 0.0f;
    }
    if (!element.IsValid()) {
        return "no element " + name;
    }
    const std::string found = shown ? "shown" : "hidden";
    return found == value ? std::string() : found;
}

} // namespace App
