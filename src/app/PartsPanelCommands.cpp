/*
 * Checks the play screen's parts panel by looking at the elements on its first window's root
 * canvas. Parse leaves "panel" alone or "KEY NAME" in what, and Run picks the lookup from that
 * prefix and compares the word it yields with the wanted one. Nothing here changes the panel.
 */
#include "app/PartsPanelCommands.h"

#include "ui/Canvas.h"
#include "ui/Element.h"
#include "ui/Window.h"
#include "views/BasePartsInventoryView.h"
#include "views/BasePlayScreenView.h"

#include <sstream>

namespace App {

namespace {

// Null while the panel has no window or the window no canvas; Run stops there, so the helpers
// below can use the canvas unchecked.
Ptr<Element> PanelCanvas(const BasePartsInventoryView& panel) {
    if (panel.GetWindows().IsEmpty() || !panel.GetWindows()[0]->GetRootCanvas().IsValid()) {
        return nullptr;
    }
    return panel.GetWindows()[0]->GetRootCanvas().Cast<Element>();
}

// "absent" means the panel's table does not hold the name. Parse accepts no such word, so the
// check fails and the message tells a wrong name from a picture taken off the canvas ("gone").
std::string PictureState(const BasePartsInventoryView& panel, const Ptr<Element>& canvas, const Util::String& name) {
    const int index = panel.GetPictures().FindIndex(name);
    if (index == -1) {
        return "absent";
    }
    const Ptr<Element>& picture = panel.GetPictures().ValueAtIndex(index);
    if (!canvas->HasChild(picture)) {
        return "gone";
    }
    return picture->GetOwnVisible() ? "shown" : "hidden";
}

// Either of two element names will do: for "key" it tries "key_picto", then "part_key".
bool HasArrived(const Ptr<Element>& canvas, const Util::String& name) {
    for (const Util::String& picture : {name + "_picto", Util::String("part_") + name}) {
        if (canvas->FindChild(picture).IsValid()) {
            return true;
        }
    }
    return false;
}

// One visible element of the set is enough. Names that begin with "slot_" or "found_" are passed
// over, so they cannot keep a set open.
bool ShowsSet(const Ptr<Element>& canvas, const Util::String& set) {
    for (const Ptr<Element>& child : canvas->GetChildren()) {
        if (!child->GetName().IsEmpty() && child->GetOwnVisible() &&
            BasePartsInventoryView::GetPictureSetName(child->GetName()) == set &&
            child->GetName().FindStringIndex("slot_", 0) != 0 && child->GetName().FindStringIndex("found_", 0) != 0) {
            return true;
        }
    }
    return false;
}

} // namespace

bool PartsPanelCommands::Parse(const std::string& command, const std::string& rest, std::string& what,
                               std::string& value) {
    std::istringstream words(rest);
    std::string first;
    std::string key;
    std::string name;
    std::string extra;
    words >> first >> key;
    if (command != "expect" || first != "parts") {
        return false;
    }
    if (key == "panel") {
        words >> value >> extra;
        what = key;
        return (value == "open" || value == "closed") && extra.empty();
    }
    // The panel form has no name and returned above; here exactly one name and one value must
    // follow the key.
    words >> name >> value >> extra;
    what = key + " " + name;
    if (name.empty() || !extra.empty()) {
        return false;
    }
    if (key == "picture") {
        return value == "shown" || value == "hidden" || value == "gone";
    }
    if (key == "arrived") {
        return value == "yes" || value == "no";
    }
    return key == "set" && (value == "open" || value == "complete");
}

std::string PartsPanelCommands::Run(const std::string& what, const std::string& value) {
    BasePlayScreenView* screen = BasePlayScreenView::Instance();
    if (screen == nullptr || !screen->GetPartsPanel().IsValid()) {
        return "no parts panel";
    }
    const BasePartsInventoryView& panel = *screen->GetPartsPanel();
    const Ptr<Element> canvas = PanelCanvas(panel);
    if (!canvas.IsValid()) {
        return "no parts window";
    }
    std::string found;
    if (what == "panel") {
        found = screen->IsPartsPanelShown() ? "open" : "closed";
    } else {
        const Util::String name(what.substr(what.find(' ') + 1).c_str());
        // The blank belongs to the prefix, so the key is matched as a whole word. After Parse,
        // "set" is the one key left for the last branch.
        if (what.rfind("picture ", 0) == 0) {
            found = PictureState(panel, canvas, name);
        } else if (what.rfind("arrived ", 0) == 0) {
            found = HasArrived(canvas, name) ? "yes" : "no";
        } else {
            found = ShowsSet(canvas, name) ? "open" : "complete";
        }
    }
    return found == value ? std::string() : found;
}

} // namespace App
