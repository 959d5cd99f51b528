/*
 * Answers a play-through's expectations about entities, scrolling and switch-spot tooltips from
 * the live game. Parse splits a line into a what string and the wanted value, and Run fetches the
 * matching state as text and compares the two strings. Run picks the check from the text Parse put
 * into what and validates nothing again, so hand it just the pairs for which Parse returned true.
 * Nothing is stored between calls.
 */
#include "app/RoomsCommands.h"

#include "game/Entity.h"
#include "game/EntityManager.h"
#include "game/GameAttributes.h"
#include "gameplay/PointedSwitchSpotProperty.h"
#include "gameplay/PropertyCalls.h"
#include "graphics/input/InputServer.h"
#include "graphics/input/Mouse.h"
#include "ui/Canvas.h"
#include "ui/Element.h"
#include "ui/Window.h"
#include "views/BasePlayScreenButtons.h"
#include "views/BasePlayScreenView.h"
#include "w2d/PeepingManagerBase.h"
#include "w2d/W2DText.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace App {

namespace {

// Any what other than "visible" reads the enabled attribute; Parse lets through just the two
// words. A missing attribute is reported in words, so it cannot be mistaken for "off".
std::string RoomsEntityState(const std::string& guidText, const std::string& what) {
    const Ptr<Game::Entity> entity =
        W2DGameFeature::PropertyCalls::FindEntity(Util::Guid::FromStringStatic(guidText.c_str()));
    if (!entity.IsValid()) {
        return "no such entity";
    }
    const Attr::AttrId attr = what == "visible" ? Attr::AttrId(Attr::W2DVisible) : Attr::AttrId(Attr::W2DEnabled);
    if (!entity->HasAttr(attr)) {
        return "no " + what + " state";
    }
    return entity->GetBool(attr) ? "on" : "off";
}

std::string RoomsTooltip() {
    if (!EntityManager::HasInstance()) {
        return "none";
    }
    // The first entity whose tooltip text is on stage decides the answer, in the manager's order.
    for (const Ptr<Game::Entity>& entity : EntityManager::Instance()->GetEntities()) {
        if (!entity.IsValid()) {
            continue;
        }
        const Ptr<Game::Property> property =
            entity->FindProperty(W2DGameFeature::PointedSwitchSpotProperty::RTTI);
        if (!property.IsValid()) {
            continue;
        }
        // The text may exist while it is detached, so existence alone does not count as shown.
        const auto& text = property.Cast<W2DGameFeature::PointedSwitchSpotProperty>()->GetTooltipText();
        if (text.IsValid() && text->IsAttached()) {
            return text->text.AsCharPtr();
        }
    }
    return "none";
}

// Where the switch-spot tooltip's frame lies beside the pointer: wholly
// "left" or "right" of it, "over" when it reaches across the pointer's column,
// "none" when no frame is shown.
std::string RoomsTooltipFrame() {
    if (!BasePlayScreenView::HasInstance()) {
        return "none";
    }
    const Ptr<Window> window = BasePlayScreenView::Instance()->FindWindow(BasePlayScreenButtons::kWindowName);
    const Ptr<Element> frame = window.IsValid() && window->GetRootCanvas().IsValid()
                                   ? window->GetRootCanvas()->FindChild("switchlevel_tooltip")
                                   : Ptr<Element>();
    Input::InputServer* input = Input::InputServer::Instance();
    // The mouse is tested here too, because without a pointer there is no column to compare with.
    if (!frame.IsValid() || !frame->IsVisible() || input == nullptr || !input->GetDefaultMouse().IsValid()) {
        return "none";
    }
    // The frame's position is taken as its centre. With centre 300 and width 100 it spans 250 to
    // 350: a pointer at 360 gives "left", one at 240 "right", and one at exactly 350 "over", since
    // both comparisons are strict.
    const float x = input->GetDefaultMouse()->GetPixelPosition().x();
    const float half = frame->GetSize().x() / 2.0f;
    const float centre = frame->GetPosition().x();
    return centre + half < x ? "left" : centre - half > x ? "right" : "over";
}

} // namespace

// Both outputs may be written even when the line is rejected, so use them only on true. Pass value
// in empty, because extraction leaves it untouched when its word is missing.
bool RoomsCommands::Parse(const std::string& command, const std::string& rest, std::string& what,
                          std::string& value) {
    if (command != "expect") {
        return false;
    }
    std::istringstream words(rest);
    std::string first;
    words >> first;
    if (first == "entity") {
        std::string guid;
        std::string state;
        std::string extra;
        words >> guid >> state >> value >> extra;
        what = "entity " + guid + " " + state;
        // The extra word must stay empty, which rejects lines with anything after the state.
        return Util::Guid::FromStringStatic(guid.c_str()).IsValid() && (state == "visible" || state == "enabled") &&
               (value == "on" || value == "off") && extra.empty();
    }
    if (first == "scroll") {
        std::string extra;
        words >> value >> extra;
        what = first;
        char* end = nullptr;
        // The end pointer must reach the terminator: "-40" passes, while "12x" stops at the x and
        // fails. An empty text would also end on the terminator, hence the separate test for it.
        std::strtol(value.c_str(), &end, 10);
        return !value.empty() && *end == '\0' && extra.empty();
    }
    if (first == "tooltipframe") {
        std::string extra;
        words >> value >> extra;
        what = first;
        return (value == "left" || value == "right" || value == "over" || value == "none") && extra.empty();
    }
    if (first == "tooltip") {
        what = first;
        // The rest of the line is taken whole, so a tooltip may contain blanks; std::ws drops
        // those before it.
        std::getline(words >> std::ws, value);
        return !value.empty();
    }
    return false;
}

std::string RoomsCommands::Run(const std::string& what, const std::string& value) {
    std::string found;
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    if (what.rfind("entity ", 0) == 0) {
        std::istringstream words(what);
        std::string word;
        std::string guid;
        std::string state;
        words >> word >> guid >> state;
        found = RoomsEntityState(guid, state);
    } else if (what == "scroll") {
        // Rounded to the nearest unit, halves away from zero: 12.4 becomes "12" and 12.5 becomes
        // "13".
        found = PeepingManagerBase::HasInstance()
                    ? std::to_string(std::lround(PeepingManagerBase::Instance()->GetScrollOffset()))
                    : "no scrolling";
    } else if (what == "tooltipframe") {
        found = RoomsTooltipFrame();
    } else {
        found = RoomsTooltip();
    }
    return found == value ? std::string() : found;
}

} // namespace App
