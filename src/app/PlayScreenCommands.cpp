/*
 * Checks the play screen and its button bar, and carries out two actions on them: starting the
 * hint recharge and sending a SetInventory message. Parse marks a check by putting "expect "
 * before its key, which is how Run tells "expect recharge" from the action "recharge". Actions
 * return empty once done, while checks build a found text and compare it with the value at the
 * end.
 */
#include "app/PlayScreenCommands.h"

#include "managers/GameMessages.h"
#include "ui/Element.h"
#include "ui/ParticleElement.h"
#include "ui/Window.h"
#include "ui/Canvas.h"
#include "views/BaseInventoryView.h"
#include "views/BasePlayScreenButtons.h"
#include "views/BasePlayScreenView.h"
#include "views/CorvaneHiddenByNameInventoryView.h"
#include "views/InterfaceManagerBase.h"

#include <sstream>

namespace App {

namespace {

std::string OnOff(bool on) {
    return on ? "on" : "off";
}

// NoKind has to be caught before the name lookup, because "none" is the script's own word for it.
std::string KindName(const BasePlayScreenView& screen) {
    const int32_t kind = screen.GetInventoryKind();
    return kind == BasePlayScreenView::NoKind ? "none" : BasePlayScreenView::GetInventoryKindName(kind).AsCharPtr();
}

} // namespace

bool PlayScreenCommands::Parse(const std::string& command, const std::string& rest, std::string& what,
                               std::string& value) {
    std::istringstream words(rest);
    std::string first;
    std::string key;
    std::string extra;
    if (command == "expect") {
        words >> first >> key >> value >> extra;
        // A fourth word belongs to "remaining" alone; for the other keys it makes the line
        // unreadable.
        if (first != "playscreen" || value.empty() || (!extra.empty() && key != "remaining")) {
            return false;
        }
        what = "expect " + key;
        if (key == "remaining") {
            // "remaining NAME N": the name goes with the count in the value.
            const bool count = !extra.empty() && extra.find_first_not_of("0123456789") == std::string::npos;
            std::string more;
            words >> more;
            // Name and count travel as one value: "expect playscreen remaining coin 3" gives "coin
            // 3", which Run rebuilds from the list to compare.
            value += " " + extra;
            return count && more.empty();
        }
        if (key == "kind") {
            return true;
        }
        if (key == "questitems") {
            return value.find_first_not_of("0123456789") == std::string::npos;
        }
        if (key == "panelbuttons") {
            return value == "raised" || value == "lowered";
        }
        if (key == "hint") {
            return value == "enabled" || value == "disabled";
        }
        if (key == "lights") {
            return value == "none" || value == "left" || value == "right" || value == "both";
        }
        return (key == "recharge" || key == "ready") && (value == "on" || value == "off");
    }
    if (command != "playscreen") {
        return false;
    }
    // The actions are read from here on. "recharge" takes no further word, while "inventory" needs
    // a name and on or off.
    words >> key;
    if (key == "recharge") {
        words >> extra;
        what = key;
        return extra.empty();
    }
    std::string name;
    words >> name >> value >> extra;
    what = key + " " + name;
    return key == "inventory" && !name.empty() && (value == "on" || value == "off") && extra.empty();
}

std::string PlayScreenCommands::Run(const std::string& what, const std::string& value) {
    BasePlayScreenView* screen = BasePlayScreenView::Instance();
    if (screen == nullptr || !screen->GetButtonBar().IsValid()) {
        return "no play screen";
    }
    // The bar was checked just above, so the branches below may use it without asking again.
    BasePlayScreenButtons& bar = *screen->GetButtonBar();
    if (what == "recharge") {
        const InterfaceManagerBase* manager = InterfaceManagerBase::Instance();
        // Cheat mode chooses the other recharge time, so a script that waits for the fill depends
        // on the mode it runs in.
        bar.StartHintRecharge(manager != nullptr && manager->IsCheatMode() ? BasePlayScreenButtons::kCheatRechargeSec
                                                                            : BasePlayScreenButtons::kRechargeSec);
        return std::string();
    }
    if (what.rfind("inventory ", 0) == 0) {
        Ptr<W2DGameFeature::SetInventory> message = W2DGameFeature::SetInventory::Create();
        // Ten is the length of "inventory ", the prefix matched above.
        message->inventory = what.substr(10).c_str();
        message->enabled = value == "on";
        if (InterfaceManagerBase* manager = InterfaceManagerBase::Instance()) {
            manager->HandleMessage(message.Cast<Messaging::Message>());
        }
        // Sending the message is all this does; a script has to look at the result with a check of
        // its own, such as "expect playscreen kind".
        return std::string();
    }
    std::string found;
    if (what == "expect questitems") {
        found = screen->GetQuestPanel().IsValid() ? std::to_string(screen->GetQuestPanel()->GetSlots().Size())
                                                  : std::string("no quest panel");
    } else if (what == "expect remaining") {
        // The found items of a name the search list still waits for.
        const std::string name = value.substr(0, value.find(' '));
        // The cast also leaves list empty when the panel is of another class, and the result is
        // then "no row".
        const Ptr<CorvaneHiddenByNameInventoryView> list =
            screen->FindPanel("HiddenByName").Cast<CorvaneHiddenByNameInventoryView>();
        // -1 stands for a name without a row. It is kept apart from 0, so "coin 0" does not match
        // "coin no row".
        const int remaining = list.IsValid() ? list->GetRemaining(name.c_str()) : -1;
        found = name + " " + (remaining == -1 ? std::string("no row") : std::to_string(remaining));
    } else if (what == "expect kind") {
        found = KindName(*screen);
    } else if (what == "expect panelbuttons") {
        found = bar.ArePanelButtonsShown() ? "raised" : "lowered";
    } else if (what == "expect recharge") {
        found = OnOff(bar.IsRecharging());
    } else if (what == "expect ready") {
        found = OnOff(bar.GetReadyEffect().IsValid());
    } else if (what == "expect lights") {
        const bool left = screen->IsLeftLightShown();
        const bool right = screen->IsRightLightShown();
        // Both lights are tested first, since either test alone would also hold when the two are
        // on.
        found = left && right ? "both" : left ? "left" : right ? "right" : "none";
    } else {
        // "expect hint" is the one key left here. A missing window or a missing "hint" element
        // reads as "disabled", the same as a button that takes no presses.
        const Ptr<Window> window = screen->FindWindow(BasePlayScreenButtons::kWindowName);
        const Ptr<Element> hint = window.IsValid() ? window->GetRootCanvas()->FindChild("hint") : Ptr<Element>();
        found = hint.IsValid() && hint->IsEnabled() ? "enabled" : "disabled";
    }
    return found == value ? std::string() : found;
}

} // namespace App
