#pragma once

#include "foundation/util/Guid.h"
#include "script/Action.h"

namespace W2DGameFeature {
class MoveToAnchor;
}

namespace Actions {

// Scrolls the play screen's parallax view to its left border, right border
// or centre ("moveto") and waits until it has arrived. With "useanchor" it
// asks the anchor entity ("entity") instead; an anchor that has not taken
// the request by the time it returns ends the wait with a warning, since
// nothing else would. "sequence" is kept but never read: the action always
// waits.
class MoveToAnchor : public Action {
    CORVANE_DECLARE_CLASS(Actions::MoveToAnchor);
    CORVANE_DECLARE_MSGID;

public:
    MoveToAnchor();

    void ParseArgs(const Util::CommandLineArgs& args) override;
    bool Update() override;
    int32_t GetDirection() const { return _direction; }

protected:
    ~MoveToAnchor() override;

private:
    Util::Guid _anchor;
    bool _useAnchor = false;
    bool _sequence = false;
    int32_t _direction = 0;
    Ptr<W2DGameFeature::MoveToAnchor> _message;
};

} // namespace Actions

CORVANE_REGISTER_CLASS(Actions::MoveToAnchor);
