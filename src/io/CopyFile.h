#pragma once

#include "foundation/messaging/Message.h"
#include "io/URI.h"

namespace IO {

// Copies a file, out of a mounted archive when one holds the source. Not an
// IOMessage: it names two files. result is the IO server's answer.
class CopyFile : public Messaging::Message {
    CORVANE_DECLARE_CLASS(IO::CopyFile);
    CORVANE_DECLARE_MSGID

public:
    CopyFile() = default;

    void SetFromURI(const URI& uri) { _fromURI = uri; }
    const URI& GetFromURI() const { return _fromURI; }
    void SetToURI(const URI& uri) { _toURI = uri; }
    const URI& GetToURI() const { return _toURI; }
    void SetResult(bool result) { _result = result; }
    bool GetResult() const { return _result; }

protected:
    ~CopyFile() override;

private:
    URI _fromURI;
    URI _toURI;
    bool _result = false;
};

} // namespace IO
