#pragma once

#include "foundation/messaging/Message.h"

#include <cstdint>

namespace Audio {

// Fades the ambient sound up (louder) or down to a percentage of its set level.
class FadeAmbient : public Messaging::Message {
    CORVANE_DECLARE_CLASS(Audio::FadeAmbient);
    CORVANE_DECLARE_MSGID;

public:
    FadeAmbient();

    void SetLouder(bool louder) { _louder = louder; }
    bool GetLouder() const { return _louder; }
    void SetPercent(int32_t percent) { _percent = percent; }
    int32_t GetPercent() const { return _percent; }

protected:
    ~FadeAmbient() override;

private:
    bool _louder = false;
    int32_t _percent = 0;
};

} // namespace Audio

CORVANE_REGISTER_CLASS(Audio::FadeAmbient);
