#pragma once

#include "script/ActionEntFromArg.h"

namespace Actions {

// Pauses the video entity named by "video" (its Guid). A Guid that names no
// entity does nothing.
class PauseVideo : public ActionEntFromArg {
    CORVANE_DECLARE_CLASS(Actions::PauseVideo);
    CORVANE_DECLARE_MSGID;

public:
    PauseVideo();

    void ParseArgs(const Util::CommandLineArgs& args) override;
    bool Update() override;

protected:
    ~PauseVideo() override;

private:
    Util::Guid _video;
};

} // namespace Actions

CORVANE_REGISTER_CLASS(Actions::PauseVideo);
