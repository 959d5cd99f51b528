#pragma once

#include "foundation/core/RefCounted.h"
#include "foundation/core/Singleton.h"

namespace Magic {

// The particle server: for now its open state.
class MagicServer : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(Magic::MagicServer);
    CORVANE_DECLARE_SINGLETON(MagicServer)

public:
    MagicServer();

    void Open() { _isOpen = true; }
    void Close() { _isOpen = false; }
    bool IsOpen() const { return _isOpen; }

protected:
    ~MagicServer() override;

private:
    bool _isOpen = false;
};

} // namespace Magic

CORVANE_REGISTER_CLASS(Magic::MagicServer);
