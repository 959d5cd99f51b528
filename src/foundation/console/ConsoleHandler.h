#pragma once

#include "foundation/core/RefCounted.h"
#include "foundation/util/String.h"

namespace IO {

// One destination of the console's output. The texts arrive formatted, with
// whatever line end the caller wrote; a handler adds none of its own. The
// base class swallows everything and has no input.
class ConsoleHandler : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(IO::ConsoleHandler);

public:
    ConsoleHandler() = default;

    virtual void Open();
    virtual void Close();
    bool IsOpen() const { return _isOpen; }
    // Once per frame, from the console's Update.
    virtual void Update();
    virtual void Print(const Util::String& text);
    virtual void Error(const Util::String& text);
    virtual void Warning(const Util::String& text);
    virtual void Confirm(const Util::String& text);
    virtual void DebugOut(const Util::String& text);
    virtual bool HasInput();
    // The empty string when there is none.
    virtual Util::String GetInput();

protected:
    // Closes the handler when it is still open. A subclass that holds
    // resources closes itself in its own destructor: here only the base Close runs.
    ~ConsoleHandler() override;

private:
    bool _isOpen = false;
};

} // namespace IO
