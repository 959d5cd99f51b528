/*
 * Keeps fonts by name and laid-out text by element id, and turns a text record into vertices.
 * DrawText finds or adds the element's layout, fetches its font, rebuilds the quads when an input
 * differs, then writes vertices from the stored quads with the current transform. Removing a
 * layout can release the font it named, so the font table shrinks along with the texts that use
 * it.
 */
#include "coreui/FontServer.h"

namespace WonderText {

CORVANE_IMPLEMENT_CLASS(WonderText::FontServer, "WTSV", Core::RefCounted);

FontServer::FontServer() {
    CORVANE_CONSTRUCT_SINGLETON;
}

FontServer::~FontServer() {
    if (_isOpen) {
        Close();
    }
    CORVANE_DESTRUCT_SINGLETON;
}

void FontServer::Close() {
    for (int i = 0; i < _fonts.Size(); ++i) {
        // The texture is unloaded explicitly because a caller may still hold a Ptr to the font,
        // which keeps the object alive past Clear.
        _fonts.ValueAtIndex(i)->UnloadTexture();
    }
    _fonts.Clear();
    _layouts.Clear();
    _isOpen = false;
}

Ptr<Font> FontServer::GetFont(const Util::String& name) {
    int index = _fonts.FindIndex(name);
    if (index == -1) {
        // An empty font from LoadNamed is stored too, so an unusable name is tried and warned
        // about once, not at each draw.
        _fonts.Add(name, Font::LoadNamed(name));
        index = _fonts.FindIndex(name);
    }
    return _fonts.ValueAtIndex(index);
}

void FontServer::ReleaseFont(const Util::String& name) {
    const int index = _fonts.FindIndex(name);
    if (index != -1) {
        _fonts.ValueAtIndex(index)->UnloadTexture();
        _fonts.EraseAtIndex(index);
    }
}

uint32_t FontServer::DrawText(Util::Array<CoreUI::RenderBatch>& batches, uint32_t firstVertex, float* vertices,
                              const UIElementRenderData& record, float depthDivisor, const Math::matrix44& transform,
                              uint32_t room) {
    // The layer becomes the depth: layer 5 with a divisor of 100 gives z = 0.05.
    const Math::float4 position(record.points[0].x(), record.points[0].y(),
                                static_cast<float>(record.layer) / depthDivisor, 1.0f);
    const Math::float4 box(record.points[1].x(), record.points[1].y(), record.points[1].z(), 1.0f);
    const int alignment = static_cast<int>(record.textAlign);
    const int id = static_cast<int>(record.elementId);

    int index = _layouts.FindIndex(id);
    bool rebuild = true;
    if (index == -1) {
        _layouts.Add(id, TextLayout());
        index = _layouts.FindIndex(id);
    } else {
        rebuild = !_layouts.ValueAtIndex(index).Matches(position, box, record.color, alignment, record.angle,
                                                         record.text, record.fontName);
    }
    // GetFont below may add to _fonts but leaves _layouts alone, so this reference holds until the
    // return.
    TextLayout& layout = _layouts.ValueAtIndex(index);
    const Ptr<Font> font = GetFont(record.fontName);
    if (rebuild) {
        layout.fontName = record.fontName;
        layout.position = position;
        layout.box = box;
        layout.color = record.color;
        layout.alignment = alignment;
        layout.angle = record.angle;
        layout.text = record.text;
        layout.quads = font->BuildTextQuads(position, box, record.color, record.text,
                                            static_cast<uint32_t>(alignment), record.angle);
        ++_layoutsBuilt;
    }
    // The transform is no input of the stored layout, so a moving element reuses its quads and is
    // transformed here.
    const int written = font->WriteTextVertices(batches, static_cast<int>(firstVertex), vertices, layout.quads,
                                                transform, static_cast<int>(room));
    return static_cast<uint32_t>(written);
}

void FontServer::RemoveTextLayout(int32_t elementId) {
    const int index = _layouts.FindIndex(elementId);
    if (index == -1) {
        return;
    }
    // Copied first because erasing destroys the entry. Erasing before the scan also keeps the
    // removed layout from counting as a user of its own font.
    const Util::String fontName = _layouts.ValueAtIndex(index).fontName;
    _layouts.EraseAtIndex(index);
    for (int i = 0; i < _layouts.Size(); ++i) {
        if (_layouts.ValueAtIndex(i).fontName == fontName) {
            return;
        }
    }
    ReleaseFont(fontName);
}

} // namespace WonderText
