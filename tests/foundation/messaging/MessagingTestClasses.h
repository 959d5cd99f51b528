#pragma once

#include "foundation/messaging/Dispatcher.h"
#include "foundation/messaging/Handler.h"
#include "foundation/messaging/Message.h"
#include "foundation/messaging/Port.h"

#include <string>

namespace MessagingTest {

class MessageA : public Messaging::Message {
    CORVANE_DECLARE_MSGID
};

class MessageB : public Messaging::Message {
    CORVANE_DECLARE_MSGID
};

// Declares no id of its own: it travels as MessageA.
class MessageAChild : public MessageA {};

// Appends its name to a shared log for every message it is handed.
class RecordingPort : public Messaging::Port {
public:
    RecordingPort(const char* name, std::string* log) : _name(name), _log(log) {}
    void HandleMessage(const Ptr<Messaging::Message>&) override { *_log += _name; }

private:
    std::string _name;
    std::string* _log;
};

// Records what it is asked to do; takes a message when told to.
class RecordingHandler : public Messaging::Handler {
public:
    RecordingHandler(const char* name, std::string* log, bool takes) : _name(name), _log(log), _takes(takes) {}
    void Open() override {
        Messaging::Handler::Open();
        *_log += "open" + _name + " ";
    }
    void Close() override {
        Messaging::Handler::Close();
        *_log += "close" + _name + " ";
    }
    bool HandleMessage(const Ptr<Messaging::Message>&) override {
        *_log += "msg" + _name + " ";
        return _takes;
    }

private:
    std::string _name;
    std::string* _log;
    bool _takes;
};

} // namespace MessagingTest
