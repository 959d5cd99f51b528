/*
 * Gives the engine WinSock behaviour on top of POSIX sockets: its option numbers, millisecond
 * time-outs and error codes. Every method that takes a handle first passes it through IsUsable,
 * then makes the system call and turns a failure into a WinSock code through MapErrno. That code
 * is stored per thread for LastError, while the caller sees only -1, or 0 where a handle is
 * returned. Transfers and connects also check whether the socket blocks, because the same errno
 * then means a time-out instead of "would block". Addresses and ports stay in network byte order
 * throughout.
 */
#include "platform/Socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

namespace Platform {

// AsSockAddr hands an AddressIn to the system by casting its pointer, so size, field offsets and
// family number must agree with sockaddr_in. A change to either layout stops the build here.
static_assert(sizeof(Socket::AddressIn) == sizeof(sockaddr_in));
static_assert(offsetof(Socket::AddressIn, port) == offsetof(sockaddr_in, sin_port));
static_assert(offsetof(Socket::AddressIn, address) == offsetof(sockaddr_in, sin_addr));
static_assert(Socket::kFamilyInet == AF_INET);

namespace {

// One value per thread, so a failure on one thread does not overwrite another's. Successful calls
// leave it as it was: read it only after a call has reported failure.
constinit thread_local int32_t lastError = 0;

// Returns -1 so that a caller can record the error and return in one expression.
int Fail(int32_t error) {
    lastError = error;
    return -1;
}

// Call it directly after the failed system call, before anything else can change errno.
int FailWithErrno() {
    return Fail(Socket::MapErrno(errno));
}

// Handle 0 is "no socket" to the engine; never let a call reach descriptor 0.
bool IsUsable(Socket::Handle handle) {
    // Negative values are refused too, so a -1 passed on from elsewhere ends as NotSocket without
    // a system call.
    if (handle <= 0) {
        lastError = Socket::NotSocket;
        return false;
    }
    return true;
}

// The engine reads descriptor 0 as "no socket": move such a socket elsewhere.
Socket::Handle KeepOffZero(int fd) {
    if (fd != 0) {
        return fd;
    }
    // Asks for the lowest free descriptor from 1 up; the plain F_DUPFD would lose the
    // close-on-exec flag the socket was made with.
    int moved = fcntl(fd, F_DUPFD_CLOEXEC, 1);
    // Saved because the close below may overwrite errno.
    int savedErrno = errno;
    close(fd);
    if (moved < 0) {
        lastError = Socket::MapErrno(savedErrno);
        return 0;
    }
    return moved;
}

const sockaddr* AsSockAddr(const Socket::AddressIn& address) {
    return reinterpret_cast<const sockaddr*>(&address);
}

// Copies port and address without swapping bytes; NetworkToHost16 makes the port readable.
Socket::AddressIn FromNative(const sockaddr_in& native) {
    Socket::AddressIn address;
    address.family = native.sin_family;
    address.port = native.sin_port;
    address.address = native.sin_addr.s_addr;
    return address;
}

// WinSock numbers of the options that have a counterpart here.
enum WinSockOption : int32_t {
    WinDebug = 0x0001,
    WinAcceptConn = 0x0002,
    WinReuseAddr = 0x0004,
    WinKeepAlive = 0x0008,
    WinDontRoute = 0x0010,
    WinBroadcast = 0x0020,
    WinOobInline = 0x0100,
    WinSendBuffer = 0x1001,
    WinRecvBuffer = 0x1002,
    WinSendLowAt = 0x1003,
    WinRecvLowAt = 0x1004,
    WinSendTimeout = 0x1005,
    WinRecvTimeout = 0x1006,
    WinError = 0x1007,
    WinType = 0x1008,
    // The same number as WinDebug, at another level. MapOption therefore looks at the level before
    // the number.
    WinTcpNoDelay = 0x0001,
};

struct NativeOption {
    int level;
    int name;
};

// Translates a WinSock level and number into the system's pair. It writes out only when it returns
// true, so callers must not read it after false.
bool MapOption(Socket::OptionLevel level, int32_t option, NativeOption& out) {
    if (level == Socket::OptionLevel::Tcp) {
        if (option == WinTcpNoDelay) {
            out = {IPPROTO_TCP, TCP_NODELAY};
            return true;
        }
        return false;
    }
    switch (option) {
    case WinDebug: out = {SOL_SOCKET, SO_DEBUG}; return true;
    case WinAcceptConn: out = {SOL_SOCKET, SO_ACCEPTCONN}; return true;
    case WinReuseAddr: out = {SOL_SOCKET, SO_REUSEADDR}; return true;
    case WinKeepAlive: out = {SOL_SOCKET, SO_KEEPALIVE}; return true;
    case WinDontRoute: out = {SOL_SOCKET, SO_DONTROUTE}; return true;
    case WinBroadcast: out = {SOL_SOCKET, SO_BROADCAST}; return true;
    case WinOobInline: out = {SOL_SOCKET, SO_OOBINLINE}; return true;
    case WinSendBuffer: out = {SOL_SOCKET, SO_SNDBUF}; return true;
    case WinRecvBuffer: out = {SOL_SOCKET, SO_RCVBUF}; return true;
    case WinSendLowAt: out = {SOL_SOCKET, SO_SNDLOWAT}; return true;
    case WinRecvLowAt: out = {SOL_SOCKET, SO_RCVLOWAT}; return true;
    case WinSendTimeout: out = {SOL_SOCKET, SO_SNDTIMEO}; return true;
    case WinRecvTimeout: out = {SOL_SOCKET, SO_RCVTIMEO}; return true;
    case WinError: out = {SOL_SOCKET, SO_ERROR}; return true;
    case WinType: out = {SOL_SOCKET, SO_TYPE}; return true;
    default: return false;
    }
}

// These two options carry a timeval here but a count of milliseconds in the engine, so SetOption
// and GetOption convert them separately. The level is compared as well, because option numbers
// repeat between levels.
bool IsTimeout(const NativeOption& option) {
    return option.level == SOL_SOCKET && (option.name == SO_SNDTIMEO || option.name == SO_RCVTIMEO);
}

// When the flags cannot be read the answer is false, and FailTransfer then reports the plain
// mapped error.
bool IsBlocking(Socket::Handle handle) {
    int flags = fcntl(handle, F_GETFL);
    return flags >= 0 && (flags & O_NONBLOCK) == 0;
}

// A blocking call that returns EAGAIN ran out of its time-out, which WinSock
// reports as a time-out rather than as "would block".
int FailTransfer(Socket::Handle handle) {
    // IsBlocking calls fcntl, which may change errno, so the transfer's own error is kept first.
    int savedErrno = errno;
    if ((savedErrno == EAGAIN || savedErrno == EWOULDBLOCK) && IsBlocking(handle)) {
        return Fail(Socket::TimedOut);
    }
    return Fail(Socket::MapErrno(savedErrno));
}

// The events seen on the handle without waiting; -1 on failure.
int Poll(Socket::Handle handle, short events) {
    if (!IsUsable(handle)) {
        return -1;
    }
    pollfd p{handle, events, 0};
    int rc;
    do {
        rc = poll(&p, 1, 0);
    } while (rc < 0 && errno == EINTR);
    if (rc < 0) {
        return FailWithErrno();
    }
    // poll itself succeeds on a descriptor that is not open and only flags it in revents, so this
    // needs its own check.
    if (p.revents & POLLNVAL) {
        return Fail(Socket::NotSocket);
    }
    // May hold POLLERR and POLLHUP although they were not asked for; PollReadable and PollWritable
    // depend on that to tell the cases apart.
    return p.revents;
}

} // namespace

// The system's sockets need no initialisation, so there is nothing here that can fail.
int32_t Socket::StartUp() {
    return NoError;
}

int32_t Socket::LastError() {
    return lastError;
}

// Several errno values may share one result, so the mapping cannot be reversed. It is also applied
// to SO_ERROR values in GetOption, where 0 means no error is pending.
int32_t Socket::MapErrno(int errnoValue) {
    switch (errnoValue) {
    case 0: return NoError;
    case EINTR: return Interrupted;
    case EACCES:
    case EPERM: return AccessDenied;
    case EFAULT: return BadAddress;
    case EINVAL: return InvalidArgument;
    case EMFILE:
    case ENFILE: return TooManyOpenFiles;
#if EAGAIN != EWOULDBLOCK
    // Compiled only where the two constants differ; where they are equal, a second label with the
    // same value would not compile.
    case EWOULDBLOCK:
#endif
    case EAGAIN: return WouldBlock;
    case EINPROGRESS: return InProgress;
    case EALREADY: return AlreadyInProgress;
    case ENOTSOCK:
    case EBADF: return NotSocket;
    case EDESTADDRREQ: return DestinationRequired;
    case EMSGSIZE: return MessageSize;
    case EPROTOTYPE: return ProtocolType;
    case ENOPROTOOPT: return NoProtocolOption;
    case EPROTONOSUPPORT: return ProtocolNotSupported;
    case ESOCKTNOSUPPORT: return SocketTypeNotSupported;
    case EOPNOTSUPP: return OperationNotSupported;
    case EPFNOSUPPORT: return ProtocolFamilyNotSupported;
    case EAFNOSUPPORT: return AddressFamilyNotSupported;
    case EADDRINUSE: return AddressInUse;
    case EADDRNOTAVAIL: return AddressNotAvailable;
    case ENETDOWN: return NetworkDown;
    case ENETUNREACH: return NetworkUnreachable;
    case ENETRESET: return NetworkReset;
    case ECONNABORTED: return ConnectionAborted;
    case ECONNRESET: return ConnectionReset;
    case ENOBUFS:
    case ENOMEM: return NoBufferSpace;
    case EISCONN: return IsConnected;
    case ENOTCONN: return NotConnected;
    // Sending after this end shut down writing.
    case EPIPE:
    case ESHUTDOWN: return Shutdown;
    case ETIMEDOUT: return TimedOut;
    case ECONNREFUSED: return ConnectionRefused;
    case EHOSTDOWN: return HostDown;
    case EHOSTUNREACH: return HostUnreachable;
    // An errno without a counterpart still becomes a failure code of its own and is not passed
    // through raw.
    default: return Unmapped;
    }
}

Socket::Handle Socket::Create(Kind kind) {
    // SOCK_CLOEXEC keeps the socket from leaking into a program started with exec.
    int fd = kind == Kind::Stream ? socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP)
                                  : socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
    if (fd < 0) {
        FailWithErrno();
        return 0;
    }
    return KeepOffZero(fd);
}

int Socket::Close(Handle handle) {
    if (!IsUsable(handle)) {
        return -1;
    }
    // Not retried on EINTR: the descriptor is released either way here.
    if (close(handle) != 0 && errno != EINTR) {
        return FailWithErrno();
    }
    return 0;
}

int Socket::ShutdownBoth(Handle handle) {
    if (!IsUsable(handle)) {
        return -1;
    }
    // Ends both directions of the connection but does not release the descriptor: Close is still
    // needed.
    return shutdown(handle, SHUT_RDWR) == 0 ? 0 : FailWithErrno();
}

int Socket::SetNonBlocking(Handle handle, bool nonBlocking) {
    if (!IsUsable(handle)) {
        return -1;
    }
    int flags = fcntl(handle, F_GETFL);
    if (flags < 0) {
        return FailWithErrno();
    }
    // Changes the one bit in the flags just read, so that the descriptor's other status flags
    // survive.
    flags = nonBlocking ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
    return fcntl(handle, F_SETFL, flags) == 0 ? 0 : FailWithErrno();
}

int Socket::SetOption(Handle handle, OptionLevel level, int32_t option, int32_t value) {
    if (!IsUsable(handle)) {
        return -1;
    }
    NativeOption native;
    if (!MapOption(level, option, native)) {
        return Fail(NoProtocolOption);
    }
    int rc;
    if (IsTimeout(native)) {
        // WinSock passes the time-out as milliseconds; a negative one has no meaning here and is
        // refused before the conversion.
        if (value < 0) {
            return Fail(InvalidArgument);
        }
        timeval tv{};
        // Splits milliseconds into seconds and microseconds: 2500 gives 2 s and 500000 us. A value
        // of 0 gives an all-zero timeval, which means no time-out.
        tv.tv_sec = value / 1000;
        tv.tv_usec = (value % 1000) * 1000;
        rc = setsockopt(handle, native.level, native.name, &tv, sizeof(tv));
    } else {
        int v = value;
        rc = setsockopt(handle, native.level, native.name, &v, sizeof(v));
    }
    return rc == 0 ? 0 : FailWithErrno();
}

int Socket::GetOption(Handle handle, OptionLevel level, int32_t option, int32_t& outValue) {
    // Set first, so that the caller finds 0 after any failure.
    outValue = 0;
    if (!IsUsable(handle)) {
        return -1;
    }
    NativeOption native;
    if (!MapOption(level, option, native)) {
        return Fail(NoProtocolOption);
    }
    if (IsTimeout(native)) {
        timeval tv{};
        socklen_t length = sizeof(tv);
        if (getsockopt(handle, native.level, native.name, &tv, &length) != 0) {
            return FailWithErrno();
        }
        // The reverse of SetOption: 2 s and 500000 us give 2500. Anything below a millisecond is
        // cut off.
        outValue = static_cast<int32_t>(tv.tv_sec * 1000 + tv.tv_usec / 1000);
        return 0;
    }
    int v = 0;
    socklen_t length = sizeof(v);
    if (getsockopt(handle, native.level, native.name, &v, &length) != 0) {
        return FailWithErrno();
    }
    // SO_ERROR yields an errno as its value, which must be translated like any other: a refused
    // non-blocking connect reads as ConnectionRefused. The call itself has succeeded, so LastError
    // does not change. Reading the option also clears the pending error, so a second read does not
    // repeat it.
    outValue = native.name == SO_ERROR && native.level == SOL_SOCKET ? MapErrno(v) : v;
    return 0;
}

int Socket::Bind(Handle handle, const AddressIn& address) {
    if (!IsUsable(handle)) {
        return -1;
    }
    return bind(handle, AsSockAddr(address), sizeof(AddressIn)) == 0 ? 0 : FailWithErrno();
}

int Socket::Listen(Handle handle, int32_t backlog) {
    if (!IsUsable(handle)) {
        return -1;
    }
    // The system cuts a larger backlog to its own limit.
    return listen(handle, backlog) == 0 ? 0 : FailWithErrno();
}

Socket::Handle Socket::Accept(Handle handle, AddressIn& outPeer) {
    outPeer = AddressIn();
    if (!IsUsable(handle)) {
        return 0;
    }
    sockaddr_in peer{};
    socklen_t length = sizeof(peer);
    // accept4 sets close-on-exec in the same step, which leaves no gap in which another thread's
    // fork and exec could inherit the descriptor.
    int fd = accept4(handle, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC);
    if (fd < 0) {
        FailWithErrno();
        return 0;
    }
    outPeer = FromNative(peer);
    return KeepOffZero(fd);
}

int Socket::Connect(Handle handle, const AddressIn& address) {
    if (!IsUsable(handle)) {
        return -1;
    }
    if (connect(handle, AsSockAddr(address), sizeof(AddressIn)) == 0) {
        return 0;
    }
    // A non-blocking connect that has started: WinSock says "would block". A
    // blocking one stops early here only when its send time-out ran out.
    if (errno == EINPROGRESS) {
        return Fail(IsBlocking(handle) ? TimedOut : WouldBlock);
    }
    return FailWithErrno();
}

// After a Bind to port 0 this tells which port the system chose.
int Socket::GetLocalAddress(Handle handle, AddressIn& outAddress) {
    outAddress = AddressIn();
    if (!IsUsable(handle)) {
        return -1;
    }
    sockaddr_in local{};
    socklen_t length = sizeof(local);
    if (getsockname(handle, reinterpret_cast<sockaddr*>(&local), &length) != 0) {
        return FailWithErrno();
    }
    outAddress = FromNative(local);
    return 0;
}

// Returns 1, 0 or -1 without waiting. On a listening socket, 1 means that a connection is ready
// for Accept.
int Socket::PollReadable(Handle handle) {
    int events = Poll(handle, POLLIN);
    if (events < 0) {
        return -1;
    }
    // A pending error counts: the next receive reports it at once. A bare
    // hang-up is a TCP socket that never connected, which select on WinSock
    // does not call readable; a closed connection also reports POLLIN.
    return (events & (POLLIN | POLLERR)) != 0 ? 1 : 0;
}

int Socket::PollWritable(Handle handle) {
    int events = Poll(handle, POLLOUT);
    if (events < 0) {
        return -1;
    }
    // A TCP socket that never connected, or whose connect failed, reports a
    // hang-up or an error next to POLLOUT; select on WinSock does not call it writable.
    bool writable = (events & POLLOUT) != 0 && (events & (POLLHUP | POLLERR)) == 0;
    return writable ? 1 : 0;
}

int64_t Socket::Send(Handle handle, const void* buffer, size_t count) {
    if (!IsUsable(handle)) {
        return -1;
    }
    // Without MSG_NOSIGNAL, sending on a broken connection raises SIGPIPE, which ends the process
    // by default; with it the call fails with EPIPE, reported as Shutdown. The result may be less
    // than count, so the caller must send the rest itself.
    ssize_t n = send(handle, buffer, count, MSG_NOSIGNAL);
    return n >= 0 ? static_cast<int64_t>(n) : FailTransfer(handle);
}

int64_t Socket::Recv(Handle handle, void* buffer, size_t size) {
    if (!IsUsable(handle)) {
        return -1;
    }
    // On a stream socket 0 means that the peer closed its sending side, provided size was not 0;
    // it is not an error and leaves LastError alone.
    ssize_t n = recv(handle, buffer, size, 0);
    return n >= 0 ? static_cast<int64_t>(n) : FailTransfer(handle);
}

bool Socket::GetLocalHostName(char* outName, size_t size) {
    // Checked before anything is written, as even the empty name needs one byte.
    if (size == 0) {
        return false;
    }
    outName[0] = 0;
    if (gethostname(outName, size) != 0) {
        outName[0] = 0;
        return false;
    }
    // A cut name need not be terminated.
    if (std::memchr(outName, 0, size) == nullptr) {
        // A cut name is reported as a failure with an empty string, so the caller never reads past
        // the buffer.
        outName[0] = 0;
        return false;
    }
    return true;
}

// Writes up to maxCount IPv4 addresses in network byte order and returns how many. A failed lookup
// gives 0, the same as no addresses, and does not set LastError.
int Socket::ResolveHost(const char* name, uint32_t* outAddresses, int maxCount) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Without a socket type, getaddrinfo may list each address once per type, and the repeats
    // would use up maxCount.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* result = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &result) != 0) {
        return 0;
    }
    int count = 0;
    for (addrinfo* entry = result; entry && count < maxCount; entry = entry->ai_next) {
        if (entry->ai_family != AF_INET || entry->ai_addrlen < sizeof(sockaddr_in)) {
            continue;
        }
        const sockaddr_in* address = reinterpret_cast<const sockaddr_in*>(entry->ai_addr);
        outAddresses[count++] = address->sin_addr.s_addr;
    }
    freeaddrinfo(result);
    return count;
}

bool Socket::ParseDottedAddress(const char* text, uint32_t& outAddress) {
    in_addr address{};
    if (inet_aton(text, &address) == 0) {
        outAddress = 0;
        return false;
    }
    outAddress = address.s_addr;
    return true;
}

// On a little-endian machine port 80, 0x0050, becomes 0x5000; on a big-endian one the value stays
// the same.
uint16_t Socket::HostToNetwork16(uint16_t value) {
    return htons(value);
}

uint16_t Socket::NetworkToHost16(uint16_t value) {
    return ntohs(value);
}

} // namespace Platform
