#pragma once

#include "coreui/Font.h"

#include <cstddef>
#include <string>

namespace CoreUITest {

// One hostile input through a font: the bytes up to the first NUL are a font
// description, the rest is a text laid out and measured in it in several
// boxes, alignments and angles. Shared by the bounded mutation test and the
// libFuzzer harness.
inline void ExerciseFont(const std::string& input) {
    const size_t split = input.find('\0');
    const std::string description = input.substr(0, split);
    const std::string text = split == std::string::npos ? std::string() : input.substr(split + 1);
    Ptr<Font> font = Font::Create();
    size_t start = 0;
    while (start <= description.size()) {
        size_t end = description.find('\n', start);
        if (end == std::string::npos) {
            end = description.size();
        }
        font->ParseLine(description.substr(start, end - start).c_str());
        start = end + 1;
    }
    const Util::String utilText(text.c_str());
    const float boxes[][2] = {{0.0f, 0.0f}, {37.0f, 20.0f}, {300.0f, 768.0f}};
    const uint32_t alignments[] = {0, Font::Right | Font::Bottom, Font::Centre | Font::Middle, 15};
    for (const auto& box : boxes) {
        for (uint32_t alignment : alignments) {
            font->MeasureText(10.0f, 20.0f, box[0], box[1], alignment, utilText);
            for (float angle : {0.0f, 30.0f}) {
                font->LayOutQuads(Math::float4(10.5f, 20.5f, 0.5f, 1.0f), Math::float4(box[0], box[1], 0.0f, 1.0f),
                                  Math::float4(1.0f, 1.0f, 1.0f, 1.0f), utilText, alignment, angle, 256.0f, 256.0f);
            }
        }
    }
    const char* begin = utilText.AsCharPtr();
    font->GetTextWidth(begin, begin + utilText.Length(), true, 45.0f);
    font->CountWords(begin, begin + utilText.Length(), true);
}

} // namespace CoreUITest
