/*
 * Turns the live state of hints, close-ups and zoom spots into single words and compares them with
 * the expected one. Parse joins kind and GUID with one blank, and Run splits them at that blank
 * again, so the two must agree on this form. The state words that Parse accepts must likewise
 * match those the state functions return.
 */
#include "app/SceneSpotCommands.h"

#include "game/Entity.h"
#include "gameplay/CloseupProperty.h"
#include "gameplay/HintPropertyBase.h"
#include "gameplay/PropertyCalls.h"
#include "gameplay/ZoomSpotProperty.h"
#include "ui/ParticleElement.h"

#include <sstream>

namespace App {

namespace {

// The dynamic_cast also accepts derived classes, so asking for a base such as HintPropertyBase
// finds a concrete hint. The first match wins; null means none. The raw pointer holds no
// reference, so keep the entity alive while using it.
template <class PROPERTY>
PROPERTY* FindOn(const Ptr<Game::Entity>& entity) {
    for (const Ptr<Game::Property>& property : entity->GetProperties()) {
        if (PROPERTY* found = dynamic_cast<PROPERTY*>(property.Get())) {
            return found;
        }
    }
    return nullptr;
}

// The remaining states are told apart by the particle: "waiting" if there is one, else "idle".
std::string HintState(const W2DGameFeature::HintPropertyBase& hint) {
    switch (hint.GetHintState()) {
    case W2DGameFeature::HintPropertyBase::Flying: return "flying";
    case W2DGameFeature::HintPropertyBase::Ending: return "ending";
    default: return hint.GetHintParticle().IsValid() ? "waiting" : "idle";
    }
}

// Movement is asked about first, so "closed" and "open" describe only a close-up at rest.
std::string CloseupState(const W2DGameFeature::CloseupProperty& closeup) {
    if (closeup.IsOpening()) {
        return "opening";
    }
    if (closeup.IsClosing()) {
        return "closing";
    }
    return closeup.IsClosed() ? "closed" : "open";
}

std::string ZoomSpotState(const W2DGameFeature::ZoomSpotProperty& spot) {
    if (spot.IsShown()) {
        return spot.IsHighlighting() ? "highlighted" : "shown";
    }
    return "hidden";
}

} // namespace

// Only the presence of the GUID is checked here, not its form. The what string is filled before
// the kind is judged, so it means something only on true.
bool SceneSpotCommands::Parse(const std::string& command, const std::string& rest, std::string& what,
                              std::string& value) {
    std::istringstream words(rest);
    std::string kind;
    std::string guid;
    std::string extra;
    words >> kind >> guid >> value >> extra;
    if (command != "expect" || guid.empty() || !extra.empty()) {
        return false;
    }
    what = kind + " " + guid;
    if (kind == "hint") {
        return value == "idle" || value == "waiting" || value == "flying" || value == "ending";
    }
    if (kind == "closeup") {
        return value == "closed" || value == "opening" || value == "open" || value == "closing";
    }
    return kind == "zoomspot" && (value == "hidden" || value == "shown" || value == "highlighted");
}

std::string SceneSpotCommands::Run(const std::string& what, const std::string& value) {
    const std::string kind = what.substr(0, what.find(' '));
    const Ptr<Game::Entity> entity = W2DGameFeature::PropertyCalls::FindEntity(
        Util::Guid::FromStringStatic(what.substr(what.find(' ') + 1).c_str()));
    if (!entity.IsValid()) {
        return "no such entity";
    }
    // This text stands when the entity lacks the property, for instance "no closeup property".
    std::string found = "no " + kind + " property";
    if (kind == "hint") {
        if (const auto* hint = FindOn<W2DGameFeature::HintPropertyBase>(entity)) {
            found = HintState(*hint);
        }
    } else if (kind == "closeup") {
        if (const auto* closeup = FindOn<W2DGameFeature::CloseupProperty>(entity)) {
            found = CloseupState(*closeup);
        }
    } else if (const auto* spot = FindOn<W2DGameFeature::ZoomSpotProperty>(entity)) {
        found = ZoomSpotState(*spot);
    }
    return found == value ? std::string() : found;
}

} // namespace App
