#pragma once

#include "foundation/messaging/Message.h"

namespace Graphics {

// Makes a UI element follow the mouse; a second link of the same element replaces the first.
class LinkElementToCursor : public Messaging::Message {
    CORVANE_DECLARE_CLASS(Graphics::LinkElementToCursor);
    CORVANE_DECLARE_MSGID;

public:
    void SetElementId(uint32_t id) { _elementId = id; }
    uint32_t GetElementId() const { return _elementId; }
    void SetOffsetX(float offset) { _offsetX = offset; }
    float GetOffsetX() const { return _offsetX; }
    void SetOffsetY(float offset) { _offsetY = offset; }
    float GetOffsetY() const { return _offsetY; }
    // True: the offset is in window pixels; false: in 1024 x 768 units.
    void SetLinkFlag(bool flag) { _linkFlag = flag; }
    bool GetLinkFlag() const { return _linkFlag; }

private:
    uint32_t _elementId = 0;
    float _offsetX = 0.0f;
    float _offsetY = 0.0f;
    bool _linkFlag = true;
};

} // namespace Graphics

CORVANE_REGISTER_CLASS(Graphics::LinkElementToCursor);
