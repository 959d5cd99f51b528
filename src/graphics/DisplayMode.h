#pragma once

#include <cstdint>

namespace CoreGraphics {

// A window or screen mode: where the window sits, its size, the borders around
// the stretched 4:3 picture in full screen, and whether the player may switch
// between window and full screen. A plain value, copied field by field.
class DisplayMode {
public:
    DisplayMode() = default;
    DisplayMode(int32_t x, int32_t y, int32_t width, int32_t height) : _x(x), _y(y), _width(width), _height(height) {}

    void SetXPos(int32_t x) { _x = x; }
    int32_t GetXPos() const { return _x; }
    void SetYPos(int32_t y) { _y = y; }
    int32_t GetYPos() const { return _y; }
    void SetWidth(int32_t width) { _width = width; }
    int32_t GetWidth() const { return _width; }
    void SetHeight(int32_t height) { _height = height; }
    int32_t GetHeight() const { return _height; }
    void SetBorderX(float borderX) { _borderX = borderX; }
    float GetBorderX() const { return _borderX; }
    void SetBorderY(float borderY) { _borderY = borderY; }
    float GetBorderY() const { return _borderY; }
    // A plain field: nothing recomputes it when the size changes.
    void SetAspectRatio(float aspectRatio) { _aspectRatio = aspectRatio; }
    float GetAspectRatio() const { return _aspectRatio; }
    // A pixel format code; 0 is X8R8G8B8.
    void SetPixelFormat(uint32_t pixelFormat) { _pixelFormat = pixelFormat; }
    uint32_t GetPixelFormat() const { return _pixelFormat; }
    void SetFullscreen(bool fullscreen) { _fullscreen = fullscreen; }
    bool IsFullscreen() const { return _fullscreen; }
    // False when the desktop is too small for a window: full screen cannot be left.
    void SetModeSwitchAllowed(bool allowed) { _modeSwitchAllowed = allowed; }
    bool IsModeSwitchAllowed() const { return _modeSwitchAllowed; }

    // Equal position, size, aspect ratio (exactly) and pixel format: what the
    // adapter's mode list is searched by. Borders and flags are not compared.
    bool operator==(const DisplayMode& other) const {
        return _x == other._x && _y == other._y && _width == other._width && _height == other._height &&
               _aspectRatio == other._aspectRatio && _pixelFormat == other._pixelFormat;
    }
    bool operator!=(const DisplayMode& other) const { return !(*this == other); }

private:
    int32_t _x = 0;
    int32_t _y = 0;
    int32_t _width = 1024;
    int32_t _height = 768;
    float _borderX = 0.0f;
    float _borderY = 0.0f;
    float _aspectRatio = 1024.0f / 768.0f;
    uint32_t _pixelFormat = 0;
    bool _fullscreen = false;
    bool _modeSwitchAllowed = true;
};

} // namespace CoreGraphics
