/*
 * Reads the text description of a bitmap font into glyph tables, then measures, wraps and lays out
 * UTF-8 text with them. LoadNamed runs the loading path: read the lines, then ask for the texture,
 * which may have to wait until the first drawing. BuildTextQuads wraps a copy of the text, walks
 * it with a pen and returns one quad per drawn glyph; WriteTextVertices turns those quads into
 * triangles and a batch. Three tables keyed by character code hold a glyph's rectangle and the
 * offsets before and after it. They receive the same keys together, so an index found in one
 * serves the other two.
 */
#include "coreui/Font.h"

#include "coreui/MagicServer.h"
#include "foundation/core/Debug.h"
#include "io/IoServer.h"
#include "io/MissingFile.h"
#include "io/PathComponent.h"
#include "io/TextReader.h"
#include "render/ResourceManager.h"
#include "render/Texture.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

CORVANE_IMPLEMENT_CLASS(Font, "WFID", Core::RefCounted);

namespace {

constexpr double kFontDegreesToRadians = 3.141592653589793 / 180.0;
// Numbers of a description outside this range are refused with their line, so
// no float outside the int range is ever converted.
constexpr double kFontNumberLimit = 16384.0;
constexpr int kFontApostrophe = 39;
constexpr int kFontGraveAccent = 96;
constexpr int kFontQuestionMark = 63;

// The leading number of a token; false when it is not finite or out of range.
bool FontReadNumber(const Util::String& token, float& value) {
    // strtod stops at the first character that cannot belong to a number, so "12px" reads as 12,
    // and a token without a number reads as 0 and passes.
    const double number = std::strtod(token.AsCharPtr(), nullptr);
    // A NaN compares false against both limits, so the range tests alone would let it through. On
    // refusal the caller's value stays as it was.
    if (!std::isfinite(number) || number < -kFontNumberLimit || number > kFontNumberLimit) {
        return false;
    }
    value = static_cast<float>(number);
    return true;
}

bool FontLineHas(const Util::String& line, const char* word) {
    return std::strstr(line.AsCharPtr(), word) != nullptr;
}

// The value of a "key=value" line, read by token index; false without one.
bool FontReadValue(const Util::String& line, float& value) {
    Util::Array<Util::String> tokens = line.Tokenize("=", ' ');
    return tokens.Size() > 1 && FontReadNumber(tokens[1], value);
}

// Maps a column of the 1024 pixel wide virtual screen to clip space and moves it left by 1/1024,
// half a pixel at that width: 512 gives -0.0009765625. Direct3D 9 puts pixel centres on whole
// coordinates, so without the shift texels and pixels would not line up.
float FontClipX(float x) {
    return 2.0f * x / 1024.0f - 1.0f - 0.0009765625f;
}

// Clip space grows upwards and the virtual screen downwards, hence the change of sign; the added
// half pixel of 768 rows then moves the result up. Row 0 gives about 1.0013, row 768 about
// -0.9987.
float FontClipY(float y) {
    return -(2.0f * y / 768.0f - 1.0f) + 0.0013020834f;
}

} // namespace

Font::Font() = default;

Font::~Font() = default;

// The result is a font object even when the name is refused or the file is missing; such a font
// simply has no glyphs. Load must come before SetupTexture, because the texture name is found
// while the description is read.
Ptr<Font> Font::LoadNamed(const Util::String& name) {
    Ptr<Font> font = Font::Create();
    if (!IO::PathComponent::IsSafe(name)) {
        Core::Warning("Font: refused font name '%s'\n", name.AsCharPtr());
        return font;
    }
    font->SetFileName("fnt:" + name + ".fnt");
    font->Load();
    font->SetupTexture();
    return font;
}

// Looks up the exact code, without the replacements FindGlyph makes. When the font lacks the
// character, the three outputs are left untouched.
bool Font::GetGlyph(int code, Math::rectangle& rect, int& before, int& after) const {
    const int index = _glyphRects.FindIndex(code);
    if (index == -1) {
        return false;
    }
    rect = _glyphRects.ValueAtIndex(index);
    before = _glyphOffsetsBefore.ValueAtIndex(index);
    after = _glyphOffsetsAfter.ValueAtIndex(index);
    return true;
}

bool Font::Load() {
    IO::IoServer* io = IO::IoServer::Instance();
    // Without an IO server the stream is null and takes the same path as a file that cannot be
    // opened: a warning, and a font with empty tables.
    Ptr<IO::Stream> stream = io ? io->CreateStream(IO::URI(_fileName)) : nullptr;
    Ptr<IO::TextReader> reader = IO::TextReader::Create();
    if (!stream.IsValid()) {
        Core::Warning("Font: cannot open '%s'\n", _fileName.AsCharPtr());
        return true;
    }
    reader->SetStream(stream);
    Parse(reader);
    // Every font is named by the shipped data. A description that gives no
    // glyph or no bitmap would draw nothing, or garbage: it is damaged.
    const char* missing = _glyphRects.IsEmpty() ? "no glyph lines" : _textureName.IsEmpty() ? "no bitmap line" : nullptr;
    if (missing != nullptr) {
        Core::Error("Font::Load: '%s' is not a font description (%s: %s)!", _fileName.AsCharPtr(),
                    IO::DescribeFilePlace(IO::URI(_fileName)).AsCharPtr(), missing);
    }
    return true;
}

void Font::Parse(const Ptr<IO::TextReader>& reader) {
    if (!reader->Open()) {
        const IO::URI uri(_fileName);
        Core::Error("Font::Load: can't open '%s' (%s: %s)!", _fileName.AsCharPtr(),
                    IO::DescribeFilePlace(uri).AsCharPtr(), IO::DescribeUnopenedFile(uri).AsCharPtr());
    }
    while (!reader->Eof()) {
        ParseLine(reader->ReadLine());
    }
    reader->Close();
}

void Font::ParseLine(const Util::String& line) {
    // The keywords are searched anywhere in the line, with case, and the first match in this order
    // decides. A bitmap line whose file name contains "width" is therefore still read as a bitmap
    // line.
    if (FontLineHas(line, "Char")) {
        // Keyword, one separator and the opening quote come first.
        const int length = line.Length();
        if (length <= 6) {
            return;
        }
        // In a line such as Char "A" 10,20,8,16,1,2 the character starts at index 6 and the
        // closing quote is at 7. The search starts at 6 to step over the opening quote; a hit at 6
        // means that nothing stands between the quotes.
        const int closing = line.FindCharIndex('"', 6);
        if (closing == -1 || closing == 6) {
            return;
        }
        const char* text = line.AsCharPtr() + 6;
        // The character is decoded with the same function and mask that FindGlyph uses, so the
        // keys stored here are the codes looked up later.
        const int code = DecodeUtf8Char(text, closing - 6) & 0xFFFF;
        if (closing + 2 > length) {
            return;
        }
        // Skips the closing quote and one separator, so the sample line leaves 10,20,8,16,1,2: x,
        // y, width, height, offset before, offset after. The length test above keeps the pointer
        // within the string.
        Util::Array<Util::String> tokens = Util::String(line.AsCharPtr() + closing + 2).Tokenize(",", ' ');
        if (tokens.Size() < 6) {
            return;
        }
        // The six numbers are read before a table is touched. A line with one bad number thus adds
        // nothing, and the three tables keep the same keys.
        float numbers[6];
        for (int i = 0; i < 6; ++i) {
            if (!FontReadNumber(tokens[i], numbers[i])) {
                return;
            }
        }
        // The first line of a character wins.
        if (_glyphRects.Contains(code)) {
            return;
        }
        // The file gives a size, the table keeps edges: 10,20,8,16 becomes left 10, top 20, right
        // 18, bottom 36, in texels of the bitmap.
        _glyphRects.Add(code, Math::rectangle(numbers[0], numbers[1], numbers[0] + numbers[2], numbers[1] + numbers[3]));
        _glyphOffsetsBefore.Add(code, static_cast<int>(numbers[4]));
        _glyphOffsetsAfter.Add(code, static_cast<int>(numbers[5]));
        // The line height is that of the tallest glyph read so far; line steps and text heights
        // are derived from it.
        if (numbers[3] > _lineHeight) {
            _lineHeight = numbers[3];
        }
    } else if (FontLineHas(line, "Bitmap")) {
        Util::Array<Util::String> tokens = line.Tokenize("=", ' ');
        if (tokens.IsEmpty()) {
            return;
        }
        // The last token is the file name, whose extension is replaced: "Bitmap=menu.tga" leads to
        // "fnt:menu.dds". The name is cut at its first dot, so "menu.big.tga" gives the same
        // result.
        Util::String name = tokens.Back();
        const int dot = name.FindCharIndex('.', 0);
        if (dot != -1) {
            name = name.ExtractRange(0, dot);
        }
        // The texture name comes from a data file: it stays inside the font folder.
        if (!IO::PathComponent::IsSafe(name)) {
            Core::Warning("Font: '%s' names an unsafe bitmap '%s'\n", _fileName.AsCharPtr(), name.AsCharPtr());
            return;
        }
        _textureName = "fnt:" + name + ".dds";
    } else if (FontLineHas(line, "width")) {
        FontReadValue(line, _bitmapWidth);
    } else if (FontLineHas(line, "height")) {
        FontReadValue(line, _bitmapHeight);
    }
}

// May be called repeatedly: it does nothing once a texture is held, or while the resource manager,
// the texture mapper or the texture name is not there yet.
void Font::SetupTexture() {
    Resources::ResourceManager* manager = Resources::ResourceManager::Instance();
    // Textures are mapped once the display's devices open; a font read before
    // that measures text and gets its texture when it is first drawn.
    if (_texture.IsValid() || !manager || _textureName.IsEmpty() || !manager->HasMapper(CoreGraphics::Texture::RTTI)) {
        return;
    }
    _texture = manager->CreateManagedResource(CoreGraphics::Texture::RTTI, _textureName).Cast<Resources::ManagedTexture>();
}

void Font::SetupTextureToDraw() {
    if (_texture.IsValid() || _textureName.IsEmpty()) {
        return;
    }
    const Resources::ResourceManager* manager = Resources::ResourceManager::Instance();
    if (!manager || !manager->HasMapper(CoreGraphics::Texture::RTTI)) {
        Core::Error("Font::BuildTextQuads: '%s' is drawn before the display's devices opened: no texture '%s'!",
                    _fileName.AsCharPtr(), _textureName.AsCharPtr());
        return;
    }
    SetupTexture();
}

// Gives the texture back to the manager if the manager still holds it, and empties the glyph
// tables. After that text yields no quads until Load fills the tables again; the file name,
// texture name and line height stay.
void Font::UnloadTexture() {
    if (_texture.IsValid()) {
        Resources::ResourceManager* manager = Resources::ResourceManager::Instance();
        if (manager && manager->HasManagedResource(_texture->GetResourceId())) {
            manager->DiscardManagedResource(_texture.Cast<Resources::ManagedResource>());
        }
    }
    _texture = nullptr;
    _glyphRects.Clear();
    _glyphOffsetsBefore.Clear();
    _glyphOffsetsAfter.Clear();
}

// BuildTextQuads relies on this test before it reads the size through the resource pointer: a
// managed texture can exist while its resource is still loading.
bool Font::IsTextureLoaded() const {
    return _texture.IsValid() && _texture->GetState() == Resources::Resource::Loaded &&
           _texture->GetResourcePointer().IsValid();
}

// Takes the length from the lead byte alone; the bytes after it are not checked. As long as bytes
// are left the result is at least 1, which is what makes the loops over text move forward.
int Font::Utf8CharLength(const char* text, int bytesLeft) {
    if (!text || bytesLeft <= 0) {
        return 0;
    }
    const unsigned char lead = static_cast<unsigned char>(text[0]);
    int length = 1;
    if (lead >= 0xC0 && lead < 0xE0) {
        length = 2;
    } else if (lead >= 0xE0 && lead < 0xF0) {
        length = 3;
    } else if (lead >= 0xF0 && lead < 0xF8) {
        length = 4;
    } else if (lead >= 0xF8 && lead < 0xFC) {
        length = 5;
    } else if (lead >= 0xFC && lead < 0xFE) {
        length = 6;
    }
    // A sequence cut by the end counts as one byte.
    return length <= bytesLeft ? length : 1;
}

int Font::DecodeUtf8Char(const char* text, int bytesLeft) {
    if (!text || bytesLeft <= 0) {
        return 0;
    }
    const unsigned char* b = reinterpret_cast<const unsigned char*>(text);
    const int length = Utf8CharLength(text, bytesLeft);
    const bool lead = b[0] >= 0xC0 && b[0] < 0xFE;
    // A lead byte with length 1 means that the end cut the sequence. Its missing bytes must not be
    // read, so it becomes a question mark.
    if (lead && length == 1) {
        return kFontQuestionMark;
    }
    // The payload bits are joined six at a time: bytes 0xC3 0xA9 give 3 << 6 | 41 = 233. Sequences
    // of four to six bytes become a question mark, so no result exceeds 0xFFFF. A stray
    // continuation byte counts as a character with its own value.
    switch (length) {
    case 2:
        return (b[0] & 31) << 6 | (b[1] & 63);
    case 3:
        return (b[0] & 15) << 12 | (b[1] & 63) << 6 | (b[2] & 63);
    case 1:
        return b[0];
    default:
        return kFontQuestionMark;
    }
}

// Returns an index valid in the three glyph tables. A grave accent is drawn as an apostrophe and
// an unknown character as a question mark; -1 comes back when the font has no question mark
// either, and callers must test for it.
int Font::FindGlyph(const char* text, int length) const {
    int code = DecodeUtf8Char(text, length) & 0xFFFF;
    if (code == kFontGraveAccent) {
        code = kFontApostrophe;
    }
    int index = _glyphRects.FindIndex(code);
    if (index == -1) {
        index = _glyphRects.FindIndex(kFontQuestionMark);
    }
    return index;
}

// Adds up unscaled glyph widths line by line, keeps the widest and scales it at the end. With
// allLines false it measures the first line alone. For an angle the result is the horizontal
// extent of the turned block: width times cosine plus height times sine.
float Font::GetTextWidth(const char* text, const char* end, bool allLines, float angle) const {
    // Layout passes the position after a newline, which equals the end when the newline comes
    // last; such an empty line is 0 wide.
    if (text >= end || *text == 0) {
        return 0.0f;
    }
    // The step is cut to whole pixels: height 17, scale 1 and spacing 1.25 give 21, not 21.25.
    // Layout and measuring use the same formula and must stay in step with it.
    const float lineStep = static_cast<float>(static_cast<int>(_lineHeight * _scale * _lineSpacing));
    float height = 0.0f;
    float maxWidth = 0.0f;
    const char* p = text;
    while (true) {
        float lineWidth = 0.0f;
        while (p < end && *p != '\n' && *p != 0) {
            const int length = Utf8CharLength(p, static_cast<int>(end - p));
            const int glyph = FindGlyph(p, length);
            if (glyph != -1) {
                lineWidth += static_cast<float>(_glyphOffsetsBefore.ValueAtIndex(glyph)) +
                             _glyphRects.ValueAtIndex(glyph).width() +
                             static_cast<float>(_glyphOffsetsAfter.ValueAtIndex(glyph)) + _glyphSpacing;
            }
            p += length;
        }
        height += lineStep;
        if (lineWidth > maxWidth) {
            maxWidth = lineWidth;
        }
        if (!allLines) {
            break;
        }
        // A run of line breaks is skipped as one, so blank lines add no height here.
        while (p < end && (*p == '\n' || *p == '\r')) {
            ++p;
        }
        if (p >= end || *p == 0) {
            break;
        }
    }
    const double radians = angle * kFontDegreesToRadians;
    return static_cast<float>(maxWidth * _scale * _advanceScale * std::cos(radians) + height * std::sin(radians));
}

// Starts at 1 and adds one per space, so two spaces in a row count twice. The caller subtracts 1
// to get the number of spaces it can widen on the line.
int Font::CountWords(const char* text, const char* end, bool allLines) const {
    int count = 1;
    const char* p = text;
    while (p < end && *p != 0) {
        if (*p == '\n' || *p == '\r') {
            if (!allLines) {
                break;
            }
            ++count;
        } else if (*p == ' ') {
            ++count;
        }
        ++p;
    }
    return count;
}

// Breaks lines in place by turning spaces into newlines, so the length stays the same and the
// caller must pass a writable copy. It then moves x and y from the corner of the box to the anchor
// that the alignment asks for; the callers shift the single lines from there.
void Font::WrapText(float* x, float* y, float boxWidth, float boxHeight, uint32_t alignment, float angle, char* text,
                    int length) const {
    char* const end = text + length;
    char* lineStart = text;
    char* wordStart = text;
    char* lastBreak = nullptr;
    int lines = 0;
    while (true) {
        char* wordEnd = wordStart;
        while (wordEnd < end && *wordEnd != 0 && *wordEnd != ' ' && *wordEnd != '\n') {
            ++wordEnd;
        }
        const bool endsText = wordEnd >= end || *wordEnd == 0;
        // Measures from the start of the line to the end of the current word, unrotated whatever
        // the angle is, so the same text breaks at the same places when turned.
        if (boxWidth < GetTextWidth(lineStart, wordEnd, true, 0.0f)) {
            if (wordStart != lineStart) {
                // The word does not fit behind the others: the space before it becomes the
                // newline, and the new line starts with this word.
                if (lastBreak && lastBreak >= lineStart) {
                    *lastBreak = '\n';
                    lineStart = lastBreak + 1;
                    ++lines;
                }
            } else if (!endsText) {
                // A word wider than the box stays whole on its own line.
                *wordEnd = '\n';
                lineStart = wordEnd + 1;
                ++lines;
            }
        }
        if (endsText) {
            ++lines;
            break;
        }
        if (*wordEnd == '\n') {
            lineStart = wordStart = wordEnd + 1;
            lastBreak = wordEnd;
            ++lines;
        } else {
            lastBreak = wordEnd;
            wordStart = wordEnd + 1;
        }
    }
    const float textHeight = _lineHeight * _lineSpacing * _scale * static_cast<float>(lines);
    const double radians = angle * kFontDegreesToRadians;
    // Extents of the turned text block. At angle 0 they are just boxWidth and textHeight.
    const float across = static_cast<float>(std::sin(radians) * textHeight + boxWidth * std::cos(radians));
    const float down = static_cast<float>(std::cos(radians) * textHeight + boxWidth * std::sin(radians));
    // The low two bits choose the horizontal anchor, the next two the vertical one. At angle 0,
    // Right moves x to the right edge of the box and Centre to its middle; the line width is
    // subtracted later.
    switch (alignment & 3) {
    case Right:
        *x += across;
        break;
    case Centre:
        *x += static_cast<float>(static_cast<int>(across / 2.0f));
        break;
    default:
        break;
    }
    switch (alignment & 12) {
    case Bottom:
        *y += boxHeight - down;
        break;
    case Middle:
        *y += static_cast<float>(static_cast<int>((boxHeight - down) / 2.0f));
        break;
    default:
        break;
    }
    if (angle != 0.0f) {
        *y += down;
        *x += (boxWidth - across) / 2.0f;
    }
}

// Returns left, top, width and height of the unrotated text, found by walking a pen as layout
// does. The work is done on a copy with its terminating zero, since WrapText writes into the
// buffer.
Math::float4 Font::MeasureText(float x, float y, float boxWidth, float boxHeight, uint32_t alignment,
                               Util::String text) const {
    const int length = text.Length();
    std::vector<char> buffer(text.AsCharPtr(), text.AsCharPtr() + length + 1);
    char* const begin = buffer.data();
    const char* const end = begin + length;
    WrapText(&x, &y, boxWidth, boxHeight, alignment, 0.0f, begin, length);
    const float lineStep = static_cast<float>(static_cast<int>(_lineHeight * _scale * _lineSpacing));
    float minX = x, maxX = x, minY = y, maxY = y;
    float penX = x;
    auto startLine = [&](const char* line) {
        const float width = GetTextWidth(line, end, false, 0.0f);
        if ((alignment & 3) == Right) {
            penX -= width;
        } else if ((alignment & 3) == Centre) {
            penX -= static_cast<float>(static_cast<int>(width / 2.0f));
        }
    };
    startLine(begin);
    for (const char* p = begin; p < end && *p != 0;) {
        const int charLength = Utf8CharLength(p, static_cast<int>(end - p));
        if (*p == '\n') {
            y += lineStep;
            // The pen must return to the anchor before startLine, which subtracts the new line's
            // own width from it.
            penX = x;
            startLine(p + 1);
        } else {
            const int glyph = FindGlyph(p, charLength);
            if (glyph != -1) {
                penX += static_cast<float>(_glyphOffsetsBefore.ValueAtIndex(glyph)) * _scale * _advanceScale;
                penX += (static_cast<float>(_glyphOffsetsAfter.ValueAtIndex(glyph)) +
                         _glyphRects.ValueAtIndex(glyph).width() + _glyphSpacing) *
                        _scale * _advanceScale;
            }
        }
        minX = std::min(minX, penX);
        maxX = std::max(maxX, penX);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
        p += charLength;
    }
    // maxY is the top of the last line, so one more step is added for its height: three lines with
    // a step of 21 give 42 + 21 = 63.
    return Math::float4(minX, minY, maxX - minX, lineStep + maxY - minY);
}

// Gives no quads until the texture has loaded, so text appears some frames later if loading takes
// time. Texture coordinates are based on the real size of the loaded texture, not on the width and
// height in the description.
Util::Array<Font::GlyphQuad> Font::BuildTextQuads(const Math::float4& position, const Math::float4& box,
                                                  const Math::float4& color, Util::String text, uint32_t alignment,
                                                  float angle) {
    SetupTextureToDraw();
    if (!IsTextureLoaded()) {
        return Util::Array<GlyphQuad>();
    }
    const Ptr<Direct3D9::D3D9Texture> texture = _texture->GetResourcePointer();
    return LayOutQuads(position, box, color, std::move(text), alignment, angle,
                       static_cast<float>(texture->GetWidth()), static_cast<float>(texture->GetHeight()));
}

// Needs no texture object, just its size. The pen starts at whole pixels and moves along the text;
// x stays the anchor to which a new line returns.
Util::Array<Font::GlyphQuad> Font::LayOutQuads(const Math::float4& position, const Math::float4& box,
                                               const Math::float4& color, Util::String text, uint32_t alignment,
                                               float angle, float textureWidth, float textureHeight) const {
    Util::Array<GlyphQuad> quads;
    float x = static_cast<float>(static_cast<int>(position.x()));
    float y = static_cast<float>(static_cast<int>(position.y()));
    const float z = position.z();
    const int length = text.Length();
    std::vector<char> buffer(text.AsCharPtr(), text.AsCharPtr() + length + 1);
    char* const begin = buffer.data();
    const char* const end = begin + length;
    WrapText(&x, &y, box.x(), box.y(), alignment, angle, begin, length);
    float penX = x;
    float penY = y;
    const float maxWidth = GetTextWidth(begin, end, true, angle);
    float gap = 0.0f;
    auto startLine = [&](const char* line) {
        const float width = GetTextWidth(line, end, false, angle);
        if ((alignment & 3) == Right) {
            penX -= width;
        } else if ((alignment & 3) == Centre) {
            // Centred text is a block: the lines start half of the widest line to the left of the
            // anchor, and shorter ones are stretched by widening their spaces. With a widest line
            // of 200, a line of 185 with three spaces gets 5 more pixels per space. A line of 110
            // would need 30, above the limit of 10, and is left unstretched.
            penX -= static_cast<float>(static_cast<int>(maxWidth)) / 2.0f;
            const int gaps = CountWords(line, end, false) - 1;
            if (gaps > 0) {
                gap = (maxWidth - width) / static_cast<float>(gaps);
                if (gap > 10.0f) {
                    gap = 0.0f;
                }
            }
        }
    };
    startLine(begin);
    // The size is a divisor for the texture coordinates below.
    if (textureWidth <= 0.0f || textureHeight <= 0.0f) {
        return quads;
    }
    const double radians = angle * kFontDegreesToRadians;
    const float c = static_cast<float>(std::cos(radians));
    const float s = static_cast<float>(std::sin(radians));
    const float absC = std::fabs(c);
    const float factor = _scale * _advanceScale;
    for (const char* p = begin; p < end && *p != 0;) {
        const int charLength = Utf8CharLength(p, static_cast<int>(end - p));
        if (*p == '\n') {
            const float step = static_cast<float>(static_cast<int>(_lineHeight * _scale * _lineSpacing));
            penY += step * absC;
            penX = step * s + x;
            startLine(p + 1);
            p += charLength;
            continue;
        }
        // A character without any glyph, not even the question mark, is skipped and does not move
        // the pen.
        const int glyph = FindGlyph(p, charLength);
        if (glyph == -1) {
            p += charLength;
            continue;
        }
        const Math::rectangle& rect = _glyphRects.ValueAtIndex(glyph);
        const float before = static_cast<float>(_glyphOffsetsBefore.ValueAtIndex(glyph));
        const float after = static_cast<float>(_glyphOffsetsAfter.ValueAtIndex(glyph));
        penX += before * factor * absC;
        penY -= before * factor * s;
        const float w = rect.width();
        const float h = rect.height();
        // Corners run top left, bottom left, bottom right, top right, turned about the pen. As y
        // grows downwards, a positive angle makes text climb: at 90 degrees a glyph 8 wide and 16
        // high has its bottom left at 16,0 and its top right at 0,-8 from the pen.
        const float cornersX[4] = {penX, h * s + penX, h * s + w * c + penX, w * c + penX};
        const float cornersY[4] = {penY, h * c + penY, h * c - w * s + penY, penY - w * s};
        GlyphQuad quad;
        for (int i = 0; i < 4; ++i) {
            // Corners are cut to whole virtual pixels before the conversion, as the half pixel
            // shift in it lines up texels only for whole positions.
            const float px = static_cast<float>(static_cast<int>(cornersX[i]));
            const float py = static_cast<float>(static_cast<int>(cornersY[i]));
            quad.corners[i] = Math::point(FontClipX(px), FontClipY(py), z);
        }
        const float left = rect.left / textureWidth;
        const float right = rect.right / textureWidth;
        const float top = rect.top / textureHeight;
        const float bottom = rect.bottom / textureHeight;
        quad.u[0] = left;
        quad.v[0] = top;
        quad.u[1] = left;
        quad.v[1] = bottom;
        quad.u[2] = right;
        quad.v[2] = bottom;
        quad.u[3] = right;
        quad.v[3] = top;
        quad.color = color;
        quads.Append(quad);
        // The gap is already in scaled pixels, being a difference of two measured widths, so the
        // factor is not applied to it.
        if (*p == ' ') {
            penX += gap;
        }
        const float advance = (after + w + _glyphSpacing) * factor;
        penX += advance * absC;
        penY -= std::fabs(advance * s);
        p += charLength;
    }
    return quads;
}

// Writes six vertices of nine floats per quad: position, colour, texture coordinates. The buffer
// must have room for maxVertices * 9 floats. Writing starts at the vertices pointer itself;
// firstVertex is just recorded in the batch, so the caller has to make the two agree. The return
// value is the number of vertices written.
int Font::WriteTextVertices(Util::Array<CoreUI::RenderBatch>& batches, int firstVertex, float* vertices,
                            const Util::Array<GlyphQuad>& quads, const Math::matrix44& transform,
                            int maxVertices) const {
    CoreUI::RenderBatch batch;
    batch.firstVertex = static_cast<uint32_t>(firstVertex);
    batch.texture = _texture;
    if (Magic::MagicServer* magic = Magic::MagicServer::Instance()) {
        batch.shader = magic->GetNormalShader();
    }
    // Triangle list order of the corners TL, BL, BR, TR.
    static const int kOrder[6] = {0, 3, 1, 3, 2, 1};
    const float m00 = transform.at(0, 0), m01 = transform.at(0, 1), m02 = transform.at(0, 2);
    const float m10 = transform.at(1, 0), m11 = transform.at(1, 1), m12 = transform.at(1, 2);
    const float m20 = transform.at(2, 0), m21 = transform.at(2, 1), m22 = transform.at(2, 2);
    const float m30 = transform.at(3, 0), m31 = transform.at(3, 1), m32 = transform.at(3, 2);
    int written = 0;
    float* out = vertices;
    // A quad that does not fit completely is left out, as are those after it: a limit of 100
    // vertices takes 16 quads, 96 vertices.
    for (int q = 0; q < quads.Size() && written + 6 <= maxVertices; ++q) {
        const GlyphQuad& quad = quads[q];
        // Four corners transformed, six vertices written.
        float corners[4][3];
        // Points are multiplied as row vectors, with the translation in the fourth row; w is
        // neither computed nor divided by.
        for (int c = 0; c < 4; ++c) {
            const Math::point& p = quad.corners[c];
            corners[c][0] = p.x() * m00 + p.y() * m10 + p.z() * m20 + m30;
            corners[c][1] = p.x() * m01 + p.y() * m11 + p.z() * m21 + m31;
            corners[c][2] = p.x() * m02 + p.y() * m12 + p.z() * m22 + m32;
        }
        for (int corner : kOrder) {
            *out++ = corners[corner][0];
            *out++ = corners[corner][1];
            *out++ = corners[corner][2];
            *out++ = quad.color.x();
            *out++ = quad.color.y();
            *out++ = quad.color.z();
            *out++ = quad.color.w();
            *out++ = quad.u[corner];
            *out++ = quad.v[corner];
        }
        written += 6;
    }
    // The count is known only now, so the batch is completed and appended last. It is appended
    // even when no quad was written.
    batch.vertexCount = static_cast<uint32_t>(written);
    batches.Append(batch);
    return written;
}
