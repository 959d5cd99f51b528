#pragma once

#include "script/Action.h"

namespace Actions {

// Fades the ambient sound louder or softer towards "percent" of its volume. Without
// "louder" it fades softer, without "percent" the level is 0.
class FadeAmbient : public Action {
    CORVANE_DECLARE_CLASS(Actions::FadeAmbient);
    CORVANE_DECLARE_MSGID;

public:
    FadeAmbient();

    void ParseArgs(const Util::CommandLineArgs& args) override;
    bool Update() override;
    bool IsLouder() const { return _louder; }
    int32_t GetPercent() const { return _percent; }

protected:
    ~FadeAmbient() override;

private:
    bool _louder = false;
    int32_t _percent = 0;
};

} // namespace Actions

CORVANE_REGISTER_CLASS(Actions::FadeAmbient);
