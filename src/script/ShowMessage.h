#pragma once

#include "script/ActionEntFromArg.h"

namespace Actions {

// Shows the text "id" in its message window and holds its sequence until the
// message is closed or a later message replaces it. The position counts only
// with both "x" and "y". Never watches an entity.
class ShowMessage : public ActionEntFromArg {
    CORVANE_DECLARE_CLASS(Actions::ShowMessage);
    CORVANE_DECLARE_MSGID;

public:
    ShowMessage();

    void Activate() override {}
    void Deactivate() override {}
    void ParseArgs(const Util::CommandLineArgs& args) override;
    bool Update() override;
    void SetupForwarder() override {}
    
    const Util::String& GetCategory() const { return _category; }
    int32_t GetMessageNumber() const { return _messageNumber; }

protected:
    ~ShowMessage() override;

private:
    Util::Guid _textId;
    float _x = -1.0f;
    float _y = -1.0f;
    Util::String _tail;
    Util::String _category;
    int32_t _state = 0;
    int32_t _messageNumber = -1;
};

} // namespace Actions

CORVANE_REGISTER_CLASS(Actions::ShowMessage);
