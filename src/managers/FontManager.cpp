#include "managers/FontManager.h"

#include "ui/UISeams.h"

CORVANE_IMPLEMENT_CLASS(FontManager, "FONT", Game::Manager);

FontManager::FontManager() {
    CORVANE_CONSTRUCT_SINGLETON;
}

FontManager::~FontManager() {
    if (UI::Seams().measureText) {
        UI::Seams().measureText = nullptr;
    }
    CORVANE_DESTRUCT_SINGLETON;
}

void FontManager::OnActivate() {
    Game::Manager::OnActivate();
    UI::Seams().measureText = [this](float x, float y, float width, float height, uint32_t alignment,
                                     const Util::String& text, const Util::String& fontName) {
        return GetTextExtent(x, y, width, height, static_cast<int32_t>(alignment), text, fontName);
    };
}

void FontManager::OnDeactivate() {
    UI::Seams().measureText = nullptr;
    Game::Manager::OnDeactivate();
    for (int i = 0; i < _fonts.Size(); ++i) {
        _fonts.ValueAtIndex(i)->UnloadTexture();
    }
    _fonts.Clear();
}

void FontManager::LoadFont(const Util::String& fontName) {
    if (!_fonts.Contains(fontName)) {
        _fonts.Add(fontName, Font::LoadNamed(fontName));
    }
}

Math::float4 FontManager::GetTextExtent(float x, float y, float width, float height, int32_t alignment,
                                        const Util::String& text, const Util::String& fontName) {
    // One look-up for a font in use; the first measurement loads it.
    int index = _fonts.FindIndex(fontName);
    if (index == -1) {
        LoadFont(fontName);
        index = _fonts.FindIndex(fontName);
    }
    // A font that could not be read (warned once, when it loaded) has no
    // glyphs: nothing of the text would be drawn, so nothing is measured.
    if (index == -1 || _fonts.ValueAtIndex(index)->GetNumGlyphs() == 0) {
        return Math::float4(0.0f, 0.0f, 0.0f, 0.0f);
    }
    return _fonts.ValueAtIndex(index)->MeasureText(x, y, width, height, static_cast<uint32_t>(alignment), text);
}
