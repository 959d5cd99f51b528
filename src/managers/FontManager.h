#pragma once

#include "coreui/Font.h"
#include "foundation/core/Singleton.h"
#include "foundation/math/float4.h"
#include "foundation/util/Dictionary.h"
#include "foundation/util/String.h"
#include "game/Manager.h"

#include <cstdint>

// Measures texts before they are drawn, in its own copy of each font, so that
// elements and windows can size themselves. A font loads on its first
// measurement and stays until deactivation; the UI measures through it while
// it is active.
class FontManager : public Game::Manager {
    CORVANE_DECLARE_CLASS(FontManager);
    CORVANE_DECLARE_SINGLETON(FontManager)

public:
    FontManager();

    void OnActivate() override;
    void OnDeactivate() override;

    // (left, top, width, height) in pixels of the text wrapped into the box at
    // (x, y) and placed by the alignment flags, as it is drawn.
    Math::float4 GetTextExtent(float x, float y, float width, float height, int32_t alignment,
                               const Util::String& text, const Util::String& fontName);
    // Loads the font once; an unsafe name gets a warning and an empty font.
    void LoadFont(const Util::String& fontName);
    int GetNumFonts() const { return _fonts.Size(); }

protected:
    ~FontManager() override;

private:
    Util::Dictionary<Util::String, Ptr<Font>> _fonts;
};

CORVANE_REGISTER_CLASS(FontManager);
