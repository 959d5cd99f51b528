#pragma once

#include "foundation/core/Ptr.h"
#include "foundation/core/RefCounted.h"
#include "foundation/math/float4.h"
#include "foundation/math/matrix44.h"
#include "foundation/math/point.h"
#include "foundation/math/rectangle.h"
#include "foundation/util/Array.h"
#include "foundation/util/Dictionary.h"
#include "foundation/util/String.h"
#include "render/ManagedTexture.h"
#include "render/RenderBatch.h"

#include <cstdint>

namespace IO {
class TextReader;
}

// One bitmap font: a line-based description placing every glyph in one glyph
// texture, and the layout that wraps UTF-8 text into a box and turns it into
// coloured glyph quads. Pixels of the 1024 x 768 screen, y down, degrees.
//
// Every walker over the text is bounded by the bytes left: a sequence cut by
// the end of the text counts as one byte, so hostile text never reads past it.
class Font : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(Font);

public:
    // Horizontal alignment in bits 0-1, vertical in bits 2-3.
    enum Align : uint32_t {
        Left = 0,
        Right = 1,
        Centre = 2,
        Top = 0,
        Bottom = 4,
        Middle = 8,
    };

    // One laid-out glyph: corners in clip space top-left, bottom-left,
    // bottom-right, top-right, their texture coordinates in the same order.
    struct GlyphQuad {
        Math::point corners[4];
        float u[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        float v[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        Math::float4 color;
    };

    Font();

    // A font of that name read from "fnt:" + name + ".fnt" with its texture
    // set up (at its first draw when the display's devices are not open yet).
    // A name that is not one safe path component gets a warning and an empty
    // font that draws and measures nothing.
    static Ptr<Font> LoadNamed(const Util::String& name);

    void SetFileName(const Util::String& fileName) { _fileName = fileName; }
    const Util::String& GetFileName() const { return _fileName; }
    const Util::String& GetTextureName() const { return _textureName; }
    const Ptr<Resources::ManagedTexture>& GetTexture() const { return _texture; }
    float GetLineHeight() const { return _lineHeight; }
    int GetNumGlyphs() const { return _glyphRects.Size(); }
    // The glyph rectangle, offsets before and after of a character code;
    // false when the description has no glyph for it.
    bool GetGlyph(int code, Math::rectangle& rect, int& before, int& after) const;

    // Reads the description. A file that cannot be opened, or that gives no
    // glyph or no bitmap, ends the process naming it and the reason.
    bool Load();
    void Parse(const Ptr<IO::TextReader>& reader);
    // Parses one line of a description.
    void ParseLine(const Util::String& line);
    // Creates the glyph texture once, when texture resources can be made.
    void SetupTexture();
    void UnloadTexture();

    Math::float4 MeasureText(float x, float y, float boxWidth, float boxHeight, uint32_t alignment,
                             Util::String text) const;
    // Empty until the glyph texture has loaded. A font read before the
    // display's devices opened gets its texture here, at its first draw;
    // drawing while there is no texture mapper is fatal.
    Util::Array<GlyphQuad> BuildTextQuads(const Math::float4& position, const Math::float4& box,
                                          const Math::float4& color, Util::String text, uint32_t alignment,
                                          float angle);
    // The quads on a glyph texture of that size in pixels; BuildTextQuads
    // passes the loaded texture's.
    Util::Array<GlyphQuad> LayOutQuads(const Math::float4& position, const Math::float4& box, const Math::float4& color,
                                       Util::String text, uint32_t alignment, float angle, float textureWidth,
                                       float textureHeight) const;
    // Appends one batch (possibly empty) and writes six vertices per quad, at
    // most maxVertices; returns the number written.
    int WriteTextVertices(Util::Array<CoreUI::RenderBatch>& batches, int firstVertex, float* vertices,
                          const Util::Array<GlyphQuad>& quads, const Math::matrix44& transform,
                          int maxVertices) const;

    // The layout's walkers over [text, end).
    float GetTextWidth(const char* text, const char* end, bool allLines, float angle) const;
    int CountWords(const char* text, const char* end, bool allLines) const;
    // Breaks the text in place (never past length) and moves (x, y) to the
    // start point in the box.
    void WrapText(float* x, float* y, float boxWidth, float boxHeight, uint32_t alignment, float angle, char* text,
                  int length) const;
    static int Utf8CharLength(const char* text, int bytesLeft);
    static int DecodeUtf8Char(const char* text, int bytesLeft);

protected:
    ~Font() override;

private:
    // The index of the glyph a character at text draws with, or -1.
    int FindGlyph(const char* text, int length) const;
    bool IsTextureLoaded() const;
    void SetupTextureToDraw();

    Util::Dictionary<int, Math::rectangle> _glyphRects;
    Util::Dictionary<int, int> _glyphOffsetsBefore;
    Util::Dictionary<int, int> _glyphOffsetsAfter;
    float _lineHeight = 0.0f;
    float _scale = 1.0f;
    float _advanceScale = 1.0f;
    float _glyphSpacing = 0.0f;
    float _lineSpacing = 1.0f;
    float _bitmapWidth = -1.0f;
    float _bitmapHeight = -1.0f;
    Ptr<Resources::ManagedTexture> _texture;
    Util::String _textureName;
    Util::String _fileName;
};

CORVANE_REGISTER_CLASS(Font);
