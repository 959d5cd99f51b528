#pragma once

#include "foundation/messaging/Message.h"

#include <cstdint>

namespace CoreUI {

// Registered once by the owner of a video under the element id its records travel
// with; the graphics side signals the end on the same object (handled 0, finished,
// handled 1, each handled write an atomic exchange) and the owner polls both flags.
class VideoFinished : public Messaging::Message {
    CORVANE_DECLARE_CLASS(CoreUI::VideoFinished);
    CORVANE_DECLARE_MSGID;

public:
    void SetElementId(int32_t value) { _id = value; }
    int32_t GetElementId() const { return _id; }
    void SetFinished(bool value) { _finished = value; }
    bool GetFinished() const { return _finished; }

private:
    int32_t _id = 0;
    bool _finished = false;
};

} // namespace CoreUI

CORVANE_REGISTER_CLASS(CoreUI::VideoFinished);
