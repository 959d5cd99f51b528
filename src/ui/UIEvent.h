#pragma once

#include "foundation/core/Ptr.h"
#include "foundation/messaging/Id.h"
#include "foundation/messaging/Message.h"

#include <cstdint>

class Element;

// What an element posts to its window's dispatcher when the mouse enters,
// leaves or moves over it and when the left button goes down or up on it.
class UIEvent : public Messaging::Message {
    CORVANE_DECLARE_CLASS(UIEvent);
    CORVANE_DECLARE_MSGID

public:
    static constexpr uint32_t kMouseEnter = 7;
    static constexpr uint32_t kMouseLeave = 8;
    static constexpr uint32_t kMouseOver = 9;
    static constexpr uint32_t kButtonDown = 11;
    static constexpr uint32_t kButtonUp = 12;
    static constexpr uint32_t kNoButton = 4;
    static constexpr uint32_t kNoKey = 137;

    UIEvent();

    const Ptr<Element>& GetElement() const { return _element; }
    void SetElement(const Ptr<Element>& element) { _element = element; }
    uint32_t GetType() const { return _type; }
    void SetType(uint32_t type) { _type = type; }
    uint32_t GetButton() const { return _button; }
    void SetButton(uint32_t button) { _button = button; }
    uint32_t GetKey() const { return _key; }
    void SetKey(uint32_t key) { _key = key; }

protected:
    ~UIEvent() override;

private:
    Ptr<Element> _element;
    uint32_t _type = 0;
    uint32_t _button = kNoButton;
    uint32_t _key = kNoKey;
};
