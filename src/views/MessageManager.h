#pragma once

#include "views/MessageManagerBase.h"

// The message manager the game creates by class name; the thread's singleton
// through which all other code reaches it.
class MessageManager : public MessageManagerBase {
    CORVANE_DECLARE_CLASS(MessageManager);
    CORVANE_DECLARE_SINGLETON(MessageManager)

public:
    MessageManager();

protected:
    ~MessageManager() override;
};

CORVANE_REGISTER_CLASS(MessageManager);
