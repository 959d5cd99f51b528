#pragma once

#include "foundation/core/Ptr.h"
#include "foundation/math/float2.h"
#include "foundation/math/float4.h"
#include "foundation/util/Array.h"
#include "foundation/util/Guid.h"
#include "foundation/util/String.h"

#include <cstdint>

class Element;
class EQuad;
class Text;
class ViewManager;
namespace Game {
class Entity;
}

// What the games that draw their own bars and meters on the play screen's
// "buttons" panel share: the panel and its window's root element, the
// rectangle and colour a scene entity gives such a quad, the goal text, the
// look-up of their named items, the cursor, and the input manager's ignore
// list for the item that follows the mouse.
class MiniGamePanel {
public:
    static constexpr const char* kButtonsPanel = "buttons";

    // A scene entity's rectangle in screen pixels: its translation is the
    // top-left corner, its input size the extent.
    struct Box {
        Math::float2 centre{0.0f, 0.0f};
        Math::float2 size{0.0f, 0.0f};
        // The translation's z, truncated: the quad's draw depth.
        int32_t depth = 0;
        // Red, green and blue of the entity's colour, alpha 1.
        Math::float4 colour{1.0f, 1.0f, 1.0f, 1.0f};
    };

    // The play screen's panel of that name; null without a play screen or panel.
    static Ptr<ViewManager> FindButtonsPanel();
    // The root element of the panel's window; null without panel or window.
    static Ptr<Element> RootOf(const Ptr<ViewManager>& panel);
    // The entity's box; attributes it lacks read as zero and white.
    static Box BoxOf(const Ptr<Game::Entity>& entity);
    // "r.g.b.a" with 0..255 values; anything not four pieces is white.
    static Math::float4 ColourOf(const Util::String& text);
    static Ptr<EQuad> MakeQuad(const Math::float2& centre, const Math::float2& size, const Math::float4& colour);
    // The goal text: white, left-aligned in the default font, in the box of the
    // entity of that name or a 200 px square at (200, 200) without one.
    static Ptr<Text> MakeGoalText(const char* placeName, const Util::Guid& textId);
    // Moves the quad from where it stands to `to` while it resizes, over the time.
    static void Animate(const Ptr<EQuad>& quad, const Math::float2& to, const Math::float2& sizeFrom,
                        const Math::float2& sizeTo, float durationSec);
    // Attaches the element to the root unless it is a child there already.
    static void Attach(const Ptr<Element>& root, const Ptr<Element>& element);
    // Takes the element out of the root where it is attached there.
    static void Remove(const Ptr<Element>& root, const Ptr<Element>& element);
    static void SetVisible(const Ptr<Element>& element, bool visible);

    // The live entities of the listed Guids that have a Name, in the order of
    // the Guids; a Guid without an entity is skipped, so that games look their
    // items up without failing. Empty without an entity manager.
    static Util::Array<Ptr<Game::Entity>> NamedItemsOf(const Util::Array<Util::Guid>& items);
    // The last entity among the listed Guids whose Name is the name; null when none.
    static Ptr<Game::Entity> FindListedByName(const Util::Array<Util::Guid>& items, const char* name);
    // The entity of that Name, null when none (no error).
    static Ptr<Game::Entity> FindByName(const Util::String& name);
    // Puts the entity on the 2D input manager's ignore list unless it is there.
    static void IgnoreInPicking(const Ptr<Game::Entity>& entity);
    // Shows or hides the default mouse cursor; nothing without a cursor manager.
    static void SendCursor(bool visible);
    // Whether the left button went down in this frame.
    static bool LeftButtonWentDown();
};
