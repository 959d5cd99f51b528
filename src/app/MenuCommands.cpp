/*
 * Checks what the main menu, credits and player chooser screens show against expectations given as
 * text. Parse accepts only "expect" commands and turns one into a pair: what names the check,
 * value holds the expected answer. Run reads the live screens for that pair and returns an empty
 * string when the expectation holds, else a short text of what was found or is missing. The two
 * share the spelling of what, such as "menu at NAME", so a change in one must be made in the
 * other. Run converts numbers without checking them, because Parse has.
 */
#include "app/MenuCommands.h"

#include "ui/Canvas.h"
#include "ui/Element.h"
#include "ui/Text.h"
#include "ui/Window.h"
#include "views/BaseCreditsView.h"
#include "views/BaseMainMenuView.h"
#include "views/BaseMenuView.h"
#include "views/ChoosePlayerView.h"
#include "views/InterfaceManager.h"

#include <algorithm>
#include <cmath>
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
    // hidden is written only on a match, so callers set it first.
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

// The main menu's element NAME (hidden as for MenuCommandsFind), or null
// with what is missing.
Ptr<Element> MenuCommandsMenuElement(const std::string& name, bool& hidden, std::string& missing) {
    ViewContainer* view = MenuCommandsScreen(InterfaceManagerBase::MainMenu);
    // The class is tested before the cast, because GetView hands back only the base type.
    if (view == nullptr || !view->IsA(BaseMainMenuView::RTTI) ||
        !static_cast<BaseMainMenuView*>(view)->GetMenuView().IsValid()) {
        missing = "no main menu";
        return nullptr;
    }
    Ptr<Element> element = MenuCommandsFind(*static_cast<BaseMainMenuView*>(view)->GetMenuView(), name, hidden);
    if (!element.IsValid()) {
        missing = "no element " + name;
    }
    return element;
}

bool MenuCommandsParseInt(const std::string& text, int& out) {
    // Digits only, at most six, so std::stoi cannot throw or overflow: "999999" is the largest
    // accepted, "-5" and "1000000" are refused.
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    out = std::stoi(text);
    return true;
}

// The credits elements that are drawn (visible and not faded out) and reach
// beyond the rows top..bottom, as "NAME TOP..BOTTOM" each.
std::string MenuCommandsCreditsOutside(const ViewManager& view, float top, float bottom) {
    std::string outside;
    const Util::Array<Ptr<Window>>& windows = view.GetWindows();
    if (windows.IsEmpty() || !windows[0].IsValid() || !windows[0]->GetRootCanvas().IsValid()) {
        return "no credits window";
    }
    for (const Ptr<Element>& element : windows[0]->GetRootCanvas()->GetChildren()) {
        const Util::String& name = element->GetName();
        if (name == BaseCreditsView::kBandName || name == BaseCreditsView::kPressAnyKeyName ||
            !element->IsVisible() || element->GetColor().w() <= 0.0f) {
            continue;
        }
        // The position is the element's middle. With y 100 and height 25 it covers 87.5 to 112.5;
        // for rows 100 to 400 it is reported as 87..113, rounded outward so that the text never
        // hides an overhang.
        const float y = element->GetPosition().y();
        const float half = element->GetSize().y() / 2.0f;
        if (y - half < top || y + half > bottom) {
            outside += (outside.empty() ? "" : " ") + std::string(name.AsCharPtr()) + " " +
                       std::to_string(static_cast<int>(std::floor(y - half))) + ".." +
                       std::to_string(static_cast<int>(std::ceil(y + half)));
        }
    }
    return outside;
}

// The chooser's "row N": the nickname drawn on that row, or "none"; its
// "highlight": the row the selection mark stands on, or "none".
std::string MenuCommandsChooser(const ChoosePlayerView& view, const std::string& what) {
    // Finds a row by place: the number of the "nickname_N" element within half a pixel of it in
    // both directions, 0 when there is none.
    const auto rowAt = [&view](const Math::float2& place) {
        for (int row = 1; row <= ChoosePlayerView::kSlotCount; row++) {
            const Ptr<Element> element = view.FindElement(Util::String("nickname_") + std::to_string(row).c_str());
            // Placed in pixels, kept in screen fractions: within a rounding.
            if (element.IsValid() && std::fabs(element->GetPosition().x() - place.x()) < 0.5f &&
                std::fabs(element->GetPosition().y() - place.y()) < 0.5f) {
                return row;
            }
        }
        return 0;
    };
    if (what == "highlight") {
        const Ptr<Element>& highlight = view.GetHighlight();
        const int row = highlight.IsValid() && highlight->IsVisible() ? rowAt(highlight->GetPosition()) : 0;
        return row == 0 ? "none" : std::to_string(row);
    }
    // Here what is "row N", so the number starts at index 4, and Parse has checked that it is
    // digits.
    const int wanted = std::stoi(what.substr(4));
    // Slot and row numbers may differ, so a visible slot text is matched by where it stands. Empty
    // texts are passed over, which makes an unused row "none".
    for (int index = 1; index <= ChoosePlayerView::kSlotCount; index++) {
        const Ptr<Text> text = view.SlotText(index);
        if (text.IsValid() && text->IsVisible() && !text->GetText().IsEmpty() &&
            rowAt(text->GetPosition()) == wanted) {
            return text->GetText().AsCharPtr();
        }
    }
    return "none";
}

} // namespace

bool MenuCommands::Parse(const std::string& command, const std::string& rest, std::string& what,
                         std::string& value) {
    std::istringstream words(rest);
    std::string screen;
    std::string name;
    std::string extra;
    std::string more;
    std::string last;
    // Reads one word more than the longest fixed form has, so a sixth word shows up in last and
    // can be refused.
    words >> screen >> name >> value >> extra >> more >> last;
    if (command == "expect" && screen == "chooser") {
        // "row N TEXT|none" (the text is the rest of the line) or "highlight N|none".
        int row = 0;
        if (name == "highlight" && (value == "none" || MenuCommandsParseInt(value, row)) && extra.empty()) {
            what = "chooser highlight";
            return true;
        }
        // The line is read again to keep blanks inside the text: "chooser row 2 Red Fox" skips
        // three words and leaves "Red Fox".
        std::istringstream line(rest);
        std::string skip;
        line >> skip >> skip >> skip;
        std::string text;
        std::getline(line >> std::ws, text);
        if (name != "row" || !MenuCommandsParseInt(value, row) || text.empty()) {
            return false;
        }
        // Built before value is overwritten, as value still holds the row number.
        what = "chooser row " + value;
        value = text;
        return true;
    }
    // Comes before the tests on word count below, since the sought text may have any number of
    // words.
    if (command == "expect" && screen == "menu" && value == "reads") {
        // The words sought are the rest of the line.
        std::istringstream line(rest);
        std::string skip;
        line >> skip >> skip >> skip;
        std::getline(line >> std::ws, value);
        if (name.empty() || value.empty()) {
            return false;
        }
        what = "menu reads " + name;
        return true;
    }
    if (command != "expect" || (screen != "menu" && screen != "credits") || name.empty() || !last.empty()) {
        return false;
    }
    if (screen == "credits" && name == "inside") {
        // "inside TOP BOTTOM": the two edges go in the value.
        int top = 0;
        int bottom = 0;
        // Equal edges pass, reversed ones do not. "credits inside 40 680" becomes what "credits
        // inside" and value "40 680".
        if (!MenuCommandsParseInt(value, top) || !MenuCommandsParseInt(extra, bottom) || top > bottom || !more.empty()) {
            return false;
        }
        what = "credits inside";
        value += " " + extra;
        return true;
    }
    if (screen == "menu" && value == "at") {
        int x = 0;
        int y = 0;
        if (!MenuCommandsParseInt(extra, x) || !MenuCommandsParseInt(more, y)) {
            return false;
        }
        // "menu title at 512 96" becomes "menu at title" with value "512 96", the form Run builds
        // to compare as text.
        what = "menu at " + name;
        value = extra + " " + more;
        return true;
    }
    // The last form takes exactly three words, so "menu title shown extra" is refused.
    if ((value != "shown" && value != "hidden") || !extra.empty()) {
        return false;
    }
    what = screen + " " + name;
    return true;
}

std::string MenuCommands::Run(const std::string& what, const std::string& value) {
    if (what.rfind("chooser ", 0) == 0) {
        ViewContainer* view = MenuCommandsScreen(InterfaceManagerBase::ChoosePlayer);
        if (view == nullptr || !view->IsA(ChoosePlayerView::RTTI)) {
            return "no chooser";
        }
        // The 8 characters of "chooser " are cut, leaving "highlight" or "row N".
        const std::string found = MenuCommandsChooser(*static_cast<ChoosePlayerView*>(view), what.substr(8));
        return found == value ? std::string() : found;
    }
    if (what == "credits inside") {
        ViewContainer* view = MenuCommandsScreen(InterfaceManagerBase::Credits);
        if (view == nullptr || !view->IsA(BaseCreditsView::RTTI)) {
            return "no credits screen";
        }
        // Splits "40 680" at its blank into 40 and 680.
        const float top = static_cast<float>(std::stoi(value.substr(0, value.find(' '))));
        const float bottom = static_cast<float>(std::stoi(value.substr(value.find(' ') + 1)));
        const std::string outside = MenuCommandsCreditsOutside(*view, top, bottom);
        return outside.empty() ? std::string() : outside;
    }
    // The blank that ends the prefix matters: an element named "reads" gives "menu reads" from the
    // shown or hidden form, which does not match here and goes on to the last check.
    if (what.rfind("menu reads ", 0) == 0) {
        bool hidden = false;
        std::string missing;
        const Ptr<Element> element = MenuCommandsMenuElement(what.substr(11), hidden, missing);
        // An empty missing means the element was found but is no Text.
        if (!element.IsValid() || !element->IsA(Text::RTTI)) {
            return missing.empty() ? "not a text" : missing;
        }
        // A long path goes over lines: read as one.
        std::string words = element.Cast<Text>()->GetText().AsCharPtr();
        words.erase(std::remove(words.begin(), words.end(), '\n'), words.end());
        // A hidden text fails even when its words match.
        if (hidden || !element->IsVisible()) {
            return "hidden: '" + words + "'";
        }
        return words.find(value) != std::string::npos ? std::string() : "'" + words + "'";
    }
    if (what.rfind("menu at ", 0) == 0) {
        bool hidden = false;
        std::string missing;
        const Ptr<Element> element = MenuCommandsMenuElement(what.substr(8), hidden, missing);
        if (!element.IsValid()) {
            return missing;
        }
        const Math::float2 position = element->GetPosition();
        // Rounded to whole pixels, so 511.6 and 96.2 read as "512 96" and small fractions cannot
        // fail the check.
        const std::string found = std::to_string(static_cast<int>(std::lround(position.x()))) + " " +
                                  std::to_string(static_cast<int>(std::lround(position.y())));
        return found == value ? std::string() : found;
    }
    const std::string screen = what.substr(0, what.find(' '));
    const std::string name = what.substr(what.find(' ') + 1);
    Ptr<Element> element;
    bool shown = false;
    if (screen == "menu") {
        bool hidden = false;
        std::string missing;
        element = MenuCommandsMenuElement(name, hidden, missing);
        if (!element.IsValid()) {
            return missing;
        }
        // In the menu a disabled element counts as hidden; in the credits below, one faded to zero
        // does.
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
    // Reached without an element only from the credits, as the menu branch has returned already.
    if (!element.IsValid()) {
        return "no element " + name;
    }
    const std::string found = shown ? "shown" : "hidden";
    return found == value ? std::string() : found;
}

} // namespace App
