/*
 * Checks the parallax offset, whether an entity's visual is on stage, and which clip a character
 * plays. Parse packs the key and first argument into what and leaves the second in value; Run
 * splits what at its first blank and reads the live state. For a scroll range the lower bound
 * therefore travels in what and the upper one in value: "scroll 100 200" becomes "scroll 100" and
 * "200".
 */
#include "app/VisualCommands.h"

#include "game/Entity.h"
#include "gameplay/PropertyCalls.h"
#include "w2d/EQuadProperty.h"
#include "w2d/PeepingManagerBase.h"
#include "w2d/TextProperty.h"
#include "w2d/W2DCharacterVideoProperty.h"
#include "w2d/W2DParticleEntity.h"
#include "w2d/W2DParticleProperty.h"
#include "w2d/W2DQuad.h"
#include "w2d/W2DText.h"
#include "w2d/W2DVideoEntity.h"
#include "w2d/W2DVideoProperty.h"

#include <cstdlib>
#include <sstream>

namespace App {

namespace {

// The whole text must be a number: "12.5" passes and "12.5px" fails. The value is written even on
// failure, so check the result before relying on it.
bool VisualCommandsNumber(const std::string& text, float& value) {
    char* end = nullptr;
    value = std::strtof(text.c_str(), &end);
    return !text.empty() && end != nullptr && *end == '\0';
}

// The cast relies on FindProperty returning a property of the class asked for. The counted
// reference ends with this call, so the pointer is good only while the entity keeps the property.
template <class PROPERTY>
PROPERTY* VisualCommandsFind(const Game::Entity& entity) {
    const Ptr<Game::Property> property = entity.FindProperty(PROPERTY::RTTI);
    return property.IsValid() ? static_cast<PROPERTY*>(property.Get()) : nullptr;
}

// Whether the entity's visual stands on the stage and is seen; "none" when it
// has no visual property.
std::string VisualCommandsState(const Game::Entity& entity) {
    // The first kind of property found decides, in the order tested here. An entity with both a
    // video and a text answers for the video, even if only the text is on stage.
    bool on = false;
    if (const auto* particles = VisualCommandsFind<W2DGameFeature::W2DParticleProperty>(entity)) {
        on = particles->GetParticle().IsValid() && particles->GetParticle()->IsAttached();
    } else if (const auto* video = VisualCommandsFind<W2DGameFeature::W2DVideoProperty>(entity)) {
        on = video->GetVideo().IsValid() && video->GetVideo()->IsAttached();
    } else if (const auto* quad = VisualCommandsFind<W2DGameFeature::EQuadProperty>(entity)) {
        on = quad->GetQuad().IsValid() && quad->GetQuad()->IsAttached();
    } else if (const auto* text = VisualCommandsFind<W2DGameFeature::TextProperty>(entity)) {
        on = text->GetText().IsValid() && text->GetText()->IsAttached();
    } else if (const auto* character = VisualCommandsFind<W2DGameFeature::W2DCharacterVideoProperty>(entity)) {
        const Ptr<W2D::W2DVideoEntity> clip = character->GetClip(character->GetCurrentClip());
        // A clip must be visible as well as attached; the other kinds are judged by attachment
        // alone.
        on = clip.IsValid() && clip->IsAttached() && clip->IsVisible();
    } else {
        return "none";
    }
    return on ? "on" : "off";
}

} // namespace

bool VisualCommands::Parse(const std::string& command, const std::string& rest, std::string& what,
                           std::string& value) {
    std::istringstream words(rest);
    std::string key;
    std::string first;
    std::string extra;
    words >> key >> first >> value >> extra;
    // Exactly three words must follow the command, so a clip name cannot contain blanks.
    if (command != "expect" || first.empty() || value.empty() || !extra.empty()) {
        return false;
    }
    what = key + " " + first;
    if (key == "scroll") {
        float low = 0.0f;
        float high = 0.0f;
        // Equal bounds are allowed and ask for one exact offset. Reversed bounds fail, and so does
        // "nan", which strtof accepts but which compares false.
        return VisualCommandsNumber(first, low) && VisualCommandsNumber(value, high) && low <= high;
    }
    if (key == "visual") {
        return Util::Guid::FromStringStatic(first.c_str()).IsValid() && (value == "on" || value == "off");
    }
    if (key == "character") {
        // Only the GUID is checked; a mistyped clip name shows up in Run as a mismatch.
        return Util::Guid::FromStringStatic(first.c_str()).IsValid();
    }
    return false;
}

std::string VisualCommands::Run(const std::string& what, const std::string& value) {
    const size_t blank = what.find(' ');
    const std::string key = what.substr(0, blank);
    const std::string first = what.substr(blank + 1);
    if (key == "scroll") {
        if (!PeepingManagerBase::HasInstance()) {
            return "no parallax manager";
        }
        const float offset = PeepingManagerBase::Instance()->GetScrollOffset();
        float low = 0.0f;
        float high = 0.0f;
        // The results are ignored because Parse accepted both texts with the same function.
        VisualCommandsNumber(first, low);
        VisualCommandsNumber(value, high);
        // Both bounds are included. For 100 to 200, an offset of 200 holds and one of 250 is
        // returned as "250.000000".
        return offset >= low && offset <= high ? std::string() : std::to_string(offset);
    }
    // The two remaining keys both name an entity, so the lookup is shared.
    const Ptr<Game::Entity> entity =
        W2DGameFeature::PropertyCalls::FindEntity(Util::Guid::FromStringStatic(first.c_str()));
    if (!entity.IsValid()) {
        return "no entity";
    }
    if (key == "visual") {
        const std::string state = VisualCommandsState(*entity);
        return state == value ? std::string() : state;
    }
    // Whatever is not "visual" is taken as "character" here, so a new key needs its own branch
    // above.
    const auto* character = VisualCommandsFind<W2DGameFeature::W2DCharacterVideoProperty>(*entity);
    if (character == nullptr) {
        return "no character";
    }
    const std::string clip = character->GetCurrentClip().AsCharPtr();
    // The names must match exactly, including upper and lower case.
    return clip == value ? std::string() : clip;
}

} // namespace App
