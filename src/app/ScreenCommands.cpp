/*
 * Compares one back buffer pixel with a colour or with a second pixel. Parse checks the words and
 * packs them into two strings, which Run unpacks by fixed prefix lengths, so a change to either
 * prefix must be made in both. ScreenReadPixels maps the points to the buffer and fetches the
 * colours, and ScreenClose applies the tolerance.
 */
#include "app/ScreenCommands.h"

#include "app/PlaythroughRunner.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Ref.h"
#include "platform/gfx/Surface.h"
#include "render/D3D9RenderDevice.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace App {

namespace {

using Rgb = std::array<int, 3>;

// Takes one to four digits and no sign, so the result lies in 0 to 9999 and atoi cannot overflow.
// Points beyond the screen pass here and are clamped when the pixel is read.
bool ScreenParseCoordinate(const std::string& text, int& out) {
    if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    out = std::atoi(text.c_str());
    return true;
}

// Needs exactly seven characters. "#1A2B3C" is cut at offsets 1, 3 and 5 into 26, 43 and 60. On
// false the output is untouched.
bool ScreenParseColour(const std::string& text, Rgb& out) {
    if (text.size() != 7 || text[0] != '#' || text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) {
        return false;
    }
    for (int i = 0; i < 3; i++) {
        out[i] = static_cast<int>(std::strtol(text.substr(1 + 2 * i, 2).c_str(), nullptr, 16));
    }
    return true;
}

// Eight bytes hold the hash, six digits and the terminator, which fits channels of 0 to 255.
std::string ScreenColourText(const Rgb& colour) {
    char text[8];
    std::snprintf(text, sizeof(text), "#%02X%02X%02X", colour[0], colour[1], colour[2]);
    return text;
}

// Each channel is judged alone: with tolerance 8, 100 against 108 passes and 100 against 109
// fails.
bool ScreenClose(const Rgb& a, const Rgb& b, int tolerance) {
    for (int i = 0; i < 3; i++) {
        if (std::abs(a[i] - b[i]) > tolerance) {
            return false;
        }
    }
    return true;
}

// The pixels at the two screen points of the back buffer; false when it
// cannot be read.
bool ScreenReadPixels(const int (&points)[4], Rgb& first, Rgb& second) {
    namespace Gfx = Platform::Gfx;
    Gfx::Device* device = Direct3D9::D3D9RenderDevice::HasInstance()
                              ? Direct3D9::D3D9RenderDevice::Instance()->GetDirect3DDevice()
                              : nullptr;
    Gfx::Ref<Gfx::Surface> backBuffer;
    Gfx::SurfaceDesc desc;
    Gfx::LockedRect locked;
    // Each test relies on the ones before it. The lock comes last, so this early return cannot
    // leave the surface locked. Zero sizes are refused because buffer - 1 would wrap around below.
    if (device == nullptr ||
        Gfx::Failed(device->GetBackBuffer(0, 0, Gfx::BackBufferType::Mono, backBuffer.Out())) ||
        backBuffer.Get() == nullptr || Gfx::Failed(backBuffer->GetDesc(desc)) || desc.width == 0 ||
        desc.height == 0 || Gfx::Failed(backBuffer->LockRect(locked, nullptr, Gfx::LockFlags::ReadOnly))) {
        return false;
    }
    // Both points are always read; for a plain colour check the second is 0, 0 and Run ignores its
    // colour.
    Rgb* const out[2] = {&first, &second};
    for (int i = 0; i < 2; i++) {
        // The game pixel's middle on the picture the window shows, which the
        // back buffer holds scaled to its own size (letterbox bars included).
        const PlaythroughRunner::ShownPoint shown = PlaythroughRunner::ToShownPicture(
            static_cast<float>(points[2 * i]) + 0.5f, static_cast<float>(points[2 * i + 1]) + 0.5f);
        // Scales a picture coordinate to a buffer index: 512.5 on a picture 1024 wide gives 1025
        // in a buffer 2048 wide. The clamp keeps the index inside the buffer, and an empty picture
        // maps to 0.
        const auto onBuffer = [](float at, float picture, uint32_t buffer) {
            const float scaled = picture > 0.0f ? std::floor(at * static_cast<float>(buffer) / picture) : 0.0f;
            return static_cast<uint32_t>(std::clamp(scaled, 0.0f, static_cast<float>(buffer - 1)));
        };
        const uint32_t x = onBuffer(shown.x, shown.pictureWidth, desc.width);
        const uint32_t y = onBuffer(shown.y, shown.pictureHeight, desc.height);
        // B, G, R, A, as the shots take them.
        const uint8_t* pixel = static_cast<const uint8_t*>(locked.bits) + static_cast<size_t>(y) * locked.pitch + x * 4;
        *out[i] = Rgb{pixel[2], pixel[1], pixel[0]};
    }
    // The colours were copied out above, so nothing refers to the locked memory after this.
    backBuffer->UnlockRect();
    return true;
}

} // namespace

bool ScreenCommands::Parse(const std::string& command, const std::string& rest, std::string& what,
                           std::string& value) {
    std::istringstream words(rest);
    std::string first;
    std::string x;
    std::string y;
    std::string target;
    std::string x2;
    std::string y2;
    std::string extra;
    words >> first >> x >> y >> target >> x2 >> y2 >> extra;
    // Receives the parsed coordinates only to test them; the words themselves travel on as text.
    int number = 0;
    if (command != "expect" || first != "pixel" || !ScreenParseCoordinate(x, number) ||
        !ScreenParseCoordinate(y, number) || !extra.empty()) {
        return false;
    }
    what = "pixel " + x + " " + y;
    Rgb colour;
    // A colour must be the last word. With another word after it the line falls through and fails
    // the "like" test.
    if (x2.empty() && ScreenParseColour(target, colour)) {
        value = target;
        return true;
    }
    value = "like " + x2 + " " + y2;
    return target == "like" && ScreenParseCoordinate(x2, number) && ScreenParseCoordinate(y2, number);
}

std::string ScreenCommands::Run(const std::string& what, const std::string& value) {
    int points[4] = {0, 0, 0, 0};
    // Skips the six characters of "pixel ", so "pixel 10 20" yields 10 and 20.
    std::istringstream(what.substr(6)) >> points[0] >> points[1];
    const bool like = value.rfind("like ", 0) == 0;
    if (like) {
        std::istringstream(value.substr(5)) >> points[2] >> points[3];
    }
    Rgb found;
    Rgb other;
    if (!ScreenReadPixels(points, found, other)) {
        return "no back buffer";
    }
    if (like) {
        return ScreenClose(found, other, 1) ? std::string()
                                             : ScreenColourText(found) + " beside " + ScreenColourText(other);
    }
    Rgb wanted;
    // The result needs no test, since Parse accepted this same text. Comparing numbers also makes
    // the case of the hex digits irrelevant.
    ScreenParseColour(value, wanted);
    return ScreenClose(found, wanted, 8) ? std::string() : ScreenColourText(found);
}

} // namespace App
