#pragma once

#include "foundation/messaging/Message.h"
#include <cstdint>
#include <memory>

namespace Graphics {

// Asks the UI renderer to change the image of a particle element.
class MagicChangeImage : public Messaging::Message {
    CORVANE_DECLARE_CLASS(Graphics::MagicChangeImage);
    CORVANE_DECLARE_MSGID;

public:
    void SetElementId(uint32_t id) { _elementId = id; }
    uint32_t GetElementId() const { return _elementId; }
    void SetValue1(int32_t value) { _value1 = value; }
    int32_t GetValue1() const { return _value1; }
    void SetValue2(int32_t value) { _value2 = value; }
    int32_t GetValue2() const { return _value2; }
    // Carries the mask's pixel pointer, so it must not be cut to 32 bits.
    void SetValue3(intptr_t value) { _value3 = value; }
    intptr_t GetValue3() const { return _value3; }
    // Sets the pixel pointer and keeps the block alive as long as the message.
    void SetPixels(const std::shared_ptr<const uint8_t>& pixels) {
        _pixels = pixels;
        _value3 = reinterpret_cast<intptr_t>(pixels.get());
    }
    const std::shared_ptr<const uint8_t>& GetPixels() const { return _pixels; }
    void SetFoundCode(int32_t code) { _foundCode = code; }
    int32_t GetFoundCode() const { return _foundCode; }
    void SetFound(bool found) { _found = found; }
    bool GetFound() const { return _found; }

private:
    uint32_t _elementId = 0;
    int32_t _value1 = -1;
    int32_t _value2 = -1;
    intptr_t _value3 = 0;
    std::shared_ptr<const uint8_t> _pixels;
    int32_t _foundCode = -1;
    bool _found = false;
};

} // namespace Graphics

CORVANE_REGISTER_CLASS(Graphics::MagicChangeImage);
