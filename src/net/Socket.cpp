/*
 * Registers the creatable socket class, which adds no behaviour to Win360Socket.
 */
#include "net/Socket.h"

CORVANE_IMPLEMENT_CLASS(Net::Socket, "SOCK", Win360::Win360Socket);

namespace Net {

Socket::Socket() = default;

Socket::~Socket() = default;

} // namespace Net
