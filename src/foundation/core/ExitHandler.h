#pragma once

namespace Core {

// An object called once when the process exits. Handlers link themselves into
// a process-wide list while static initialisation runs, before any second
// thread exists, and stay there for the life of the process: the destructor
// does not unlink. Process exit walks the list from its head, so handlers run
// newest first.
class ExitHandler {
public:
    ExitHandler();
    virtual ~ExitHandler();

    virtual void OnExit();

    ExitHandler* GetNext() const { return _next; }
    // The newest handler, or null when none was constructed.
    static ExitHandler* GetFirst();
    // Calls OnExit on every handler, newest first.
    static void CallAll();

private:
    // Makes the handler the new head and returns the previous head.
    static ExitHandler* Register(ExitHandler* handler);

    ExitHandler* _next;
};

} // namespace Core
