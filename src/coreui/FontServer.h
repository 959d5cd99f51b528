#pragma once

#include "foundation/core/RefCounted.h"
#include "foundation/core/Singleton.h"
#include "foundation/util/Dictionary.h"
#include "foundation/math/matrix44.h"
#include "foundation/util/Array.h"
#include "foundation/util/String.h"
#include "render/RenderBatch.h"
#include "ui/UIElementRenderData.h"

#include <cstdint>

namespace WonderText {

// The font server: open state and the cache of laid-out texts, which a
// switch between window and full screen empties.
class FontServer : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(WonderText::FontServer);
    CORVANE_DECLARE_SINGLETON(FontServer)

public:
    FontServer();

    void Open() { _isOpen = true; }
    void Close() { _isOpen = false; }
    bool IsOpen() const { return _isOpen; }

    void AddTextLayout(const Util::String& key) { _textLayouts.Add(key, 0); }
    int GetNumTextLayouts() const { return _textLayouts.Size(); }
    void ClearTextLayouts() { _textLayouts.Clear(); }
    // Forgets the laid-out text of a removed element. Layouts are not yet kept
    // per element, so there is nothing to remove.
    void RemoveTextLayout(int32_t elementId) { static_cast<void>(elementId); }
    // Writes a text record's glyph quads from vertices on, at most room
    // vertices, appends their batches and returns the number written. Draws
    // nothing until the bitmap fonts are read.
    uint32_t DrawText(Util::Array<CoreUI::RenderBatch>& batches, uint32_t firstVertex, float* vertices,
                      const UIElementRenderData& record, float depthDivisor, const Math::matrix44& transform,
                      uint32_t room);

protected:
    ~FontServer() override;

private:
    bool _isOpen = false;
    // Keyed by text and font; the layouts themselves come with the fonts.
    Util::Dictionary<Util::String, int> _textLayouts;
};

} // namespace WonderText

CORVANE_REGISTER_CLASS(WonderText::FontServer);
