#pragma once

#include "coreui/Font.h"
#include "coreui/TextLayout.h"
#include "foundation/core/RefCounted.h"
#include "foundation/core/Singleton.h"
#include "foundation/math/matrix44.h"
#include "foundation/util/Array.h"
#include "foundation/util/Dictionary.h"
#include "foundation/util/String.h"
#include "render/RenderBatch.h"
#include "ui/UIElementRenderData.h"

#include <cstdint>

namespace WonderText {

// The graphics side's keeper of bitmap fonts by name and drawer of text
// records. Every text element's glyphs are kept laid out by element id, so a
// text is laid out again only when something that shapes it changed; per
// frame only its corners are transformed and its vertices written.
class FontServer : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(WonderText::FontServer);
    CORVANE_DECLARE_SINGLETON(FontServer)

public:
    FontServer();

    void Open() { _isOpen = true; }
    // Unloads every font and forgets every layout.
    void Close();
    bool IsOpen() const { return _isOpen; }

    // The font of that name, loaded from "fnt:" + name + ".fnt" on first use.
    Ptr<Font> GetFont(const Util::String& name);
    bool HasFont(const Util::String& name) const { return _fonts.Contains(name); }
    void ReleaseFont(const Util::String& name);

    // Writes a text record's glyphs from firstVertex on, at most room vertices,
    // appends one batch (empty for an empty text) and returns the number written.
    uint32_t DrawText(Util::Array<CoreUI::RenderBatch>& batches, uint32_t firstVertex, float* vertices,
                      const UIElementRenderData& record, float depthDivisor, const Math::matrix44& transform,
                      uint32_t room);
    // Forgets a removed element's layout, and its font when no other layout uses it.
    void RemoveTextLayout(int32_t elementId);

    int GetNumTextLayouts() const { return _layouts.Size(); }
    // After a switch between window and full screen every text lays out again.
    void ClearTextLayouts() { _layouts.Clear(); }
    // Layouts built since the server was made, which benchmarks and tests count.
    uint64_t GetNumLayoutsBuilt() const { return _layoutsBuilt; }

protected:
    ~FontServer() override;

private:
    Util::Dictionary<Util::String, Ptr<Font>> _fonts;
    Util::Dictionary<int, TextLayout> _layouts;
    bool _isOpen = false;
    uint64_t _layoutsBuilt = 0;
};

} // namespace WonderText

CORVANE_REGISTER_CLASS(WonderText::FontServer);
