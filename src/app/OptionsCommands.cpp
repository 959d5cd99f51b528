/*
 * Compares what the options screen holds with what a play-through script expects. Parse packs key
 * and slider into one string such as "knob music", and Run splits it again at the first blank, so
 * both must keep that form. The comparison is text against text, which makes the number formats
 * printed here part of the script language.
 */
#include "app/OptionsCommands.h"

#include "game/LoaderServer.h"
#include "game/UserProfile.h"
#include "ui/Canvas.h"
#include "ui/Element.h"
#include "ui/Window.h"
#include "views/BaseOptionsView.h"
#include "views/InterfaceManager.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace App {

namespace {

// NoSlider stands for an unknown word, and Parse refuses the line on it.
int OptionsSlider(const std::string& name) {
    if (name == "music") {
        return BaseOptionsView::Music;
    }
    if (name == "sound") {
        return BaseOptionsView::Sound;
    }
    return name == "ambient" ? BaseOptionsView::Ambient : BaseOptionsView::NoSlider;
}

// Null when there is no manager or no view, or when the view is of another class; the RTTI test
// has to come before the static_cast.
BaseOptionsView* OptionsScreen() {
    InterfaceManager* interfaces = InterfaceManager::Instance();
    ViewContainer* view = interfaces != nullptr ? interfaces->GetView(InterfaceManagerBase::Options) : nullptr;
    return view != nullptr && view->IsA(BaseOptionsView::RTTI) ? static_cast<BaseOptionsView*>(view) : nullptr;
}

} // namespace

bool OptionsCommands::Parse(const std::string& command, const std::string& rest, std::string& what,
                            std::string& value) {
    std::istringstream words(rest);
    std::string first;
    std::string key;
    std::string slider;
    std::string extra;
    words >> first >> key >> slider >> value >> extra;
    if (command != "expect" || first != "options" || (key != "volume" && key != "knob") ||
        OptionsSlider(slider) == BaseOptionsView::NoSlider || value.empty() || !extra.empty()) {
        return false;
    }
    what = key + " " + slider;
    return true;
}

std::string OptionsCommands::Run(const std::string& what, const std::string& value) {
    BaseOptionsView* options = OptionsScreen();
    if (options == nullptr) {
        return "no options screen";
    }
    const std::string key = what.substr(0, what.find(' '));
    const std::string slider = what.substr(what.find(' ') + 1);
    char found[32];
    if (key == "knob") {
        if (options->GetOwnWindows().IsEmpty()) {
            return "no options window";
        }
        // The knob is found by name: "music" looks for "music_round".
        const Ptr<Element> knob = options->GetOwnWindows()[0]->GetRootCanvas()->FindChild((slider + "_round").c_str());
        if (!knob.IsValid()) {
            return "no knob " + slider + "_round";
        }
        std::snprintf(found, sizeof found, "%d", static_cast<int>(std::lround(knob->GetPosition().x())));
    } else {
        // The screen's value is the fallback; an attribute such as "music_slide" in the player's
        // profile replaces it.
        float volume = options->GetVolume(OptionsSlider(slider));
        const std::string attribute = slider + "_slide";
        LoaderServer* loader = LoaderServer::Instance();
        if (loader != nullptr && loader->GetUserProfile().IsValid() &&
            loader->GetUserProfile()->HasAttr(attribute.c_str())) {
            volume = loader->GetUserProfile()->GetFloat(attribute.c_str());
        }
        std::snprintf(found, sizeof found, "%.2f", volume);
    }
    // Since text is compared, a script has to write 0.50, not 0.5.
    return value == found ? std::string() : std::string(found);
}

} // namespace App
