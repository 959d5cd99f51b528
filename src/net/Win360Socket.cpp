/*
 * Wraps one platform socket handle and reports failures as an error code with a readable text. The
 * wrapped calls share a pattern: clear _error, call the platform, and on failure map the WinSock
 * number through kErrorTable, print it and return a failure value. InitNetwork comes first, then
 * Open or SetSocket supplies the handle. After that a server calls Bind, Listen and Accept, a
 * client calls Connect, and both exchange data with Send and Recv. Bind and Connect take their
 * address from _address, so it must be set beforehand.
 */
#include "net/Win360Socket.h"

#include "foundation/core/Debug.h"
#include "net/Socket.h"

#include <atomic>
#include <limits>

CORVANE_IMPLEMENT_CLASS(Win360::Win360Socket, "XSCK", Core::RefCounted);

namespace Win360 {

namespace {

// Initialised at compile time, so code running during static initialisation already reads a valid
// false.
constinit std::atomic<bool> networkInitialized{false};

// TCP_NODELAY, the one option that lives at the TCP level.
constexpr int32_t kTcpNoDelay = 1;

// A row's position in the table is its ErrorCode value, so the rows must stay in the order of that
// enum.
struct ErrorEntry {
    int32_t wsaError;
    const char* text;
};

// Indexed by error code; the WinSock number each code stands for.
constexpr ErrorEntry kErrorTable[] = {
    {0, "No error."},
    {-1, "Unknown error (not mapped by Win360Socket class)."},
    {10004, "Interrupted function call."},
    {10013, "Permission denied."},
    {10014, "Bad address."},
    {10022, "Invalid argument."},
    {10024, "Too many open files (sockets)."},
    {10035, "Operation would block."},
    {10036, "Operation now in progress."},
    {10037, "Operation already in progress."},
    {10038, "Socket operation on non-socket."},
    {10039, "Destination address required"},
    {10040, "Message too long."},
    {10041, "Protocol wrong type for socket."},
    {10042, "Bad protocal option."},
    {10043, "Protocol not supported."},
    {10044, "Socket type not supported."},
    {10045, "Operation not supported."},
    {10046, "Protocol family not supported."},
    {10047, "Address family not supported by protocol family."},
    {10048, "Address already in use."},
    {10049, "Cannot assign requested address."},
    {10050, "Network is down."},
    {10051, "Network is unreachable."},
    {10052, "Network dropped connection on reset."},
    {10053, "Software caused connection abort."},
    {10054, "Connection reset by peer."},
    {10055, "No buffer space available."},
    {10056, "Socket is already connected."},
    {10057, "Socket is not connected."},
    {10058, "Cannot send after socket shutdown."},
    {10060, "Connection timed out."},
    {10061, "Connection refused."},
    {10064, "Host is down."},
    {10065, "No route to host."},
    {10067, "Too many processes."},
    {10091, "Network subsystem is unavailable."},
    {10092, "Winsock.dll version out of range."},
    {10093, "Successful WSAStartup not yet performed."},
    {10101, "Graceful shutdown in progress."},
    {10109, "Class type not found."},
    {11001, "Host not found."},
    {11002, "Nonauthoritative host not found."},
    {11003, "This is a nonrecoverable error."},
    {11004, "Valid name, no data record of requested type."},
};

// Catches a missing or extra row but not a swapped one: two rows in the wrong order still compile
// and give each other's text.
static_assert(sizeof(kErrorTable) / sizeof(kErrorTable[0]) ==
              static_cast<size_t>(Win360Socket::ErrorCode::NumErrorCodes));

// Decides by number alone: 1 goes to the TCP level, any other option to the socket level. The
// level matters because the same number means a different option at each.
Platform::Socket::OptionLevel BoolOptionLevel(int32_t option) {
    return option == kTcpNoDelay ? Platform::Socket::OptionLevel::Tcp : Platform::Socket::OptionLevel::Socket;
}

} // namespace

Win360Socket::Win360Socket() = default;

// The object owns its handle, including one handed over through SetSocket.
Win360Socket::~Win360Socket() {
    if (IsOpen()) {
        Close();
    }
}

void Win360Socket::InitNetwork() {
    int32_t wsaError = Platform::Socket::StartUp();
    if (wsaError != 0) {
        // The start-up call returns the error number itself, so it is mapped directly instead of
        // through SetToLastError.
        Core::Error("WSAStartup() failed with '%s'!", ErrorAsString(WSAErrorToErrorCode(wsaError)).AsCharPtr());
    }
    // The release store pairs with the acquire load in IsNetworkInitialized: a thread that sees
    // true also sees the start-up done before it.
    networkInitialized.store(true, std::memory_order_release);
}

bool Win360Socket::IsNetworkInitialized() {
    return networkInitialized.load(std::memory_order_acquire);
}

bool Win360Socket::Open(Protocol protocol) {
    // The socket owns its handle: one replaced without closing would stay open
    // (and keep its port) for the rest of the process.
    if (IsOpen()) {
        Close();
    }
    // Comes after Close, which can leave an error of its own, such as NotConnected from the
    // shutdown. That must not be taken for a failure of this Open.
    ClearError();
    Platform::Socket::Kind kind;
    switch (protocol) {
    case Protocol::TCP: kind = Platform::Socket::Kind::Stream; break;
    case Protocol::UDP: kind = Platform::Socket::Kind::Datagram; break;
    default: Core::Error("Invalid socket type!");
    }
    _sock = Platform::Socket::Create(kind);
    // A handle of 0 means no socket, here as well as in Close and Accept.
    if (_sock == 0) {
        SetToLastError();
        return false;
    }
    return true;
}

// Shuts both directions down before closing when the socket looks connected. Failures are printed
// but do not stop the sequence, so the object ends up without a handle in every case.
void Win360Socket::Close() {
    ClearError();
    if (IsConnected()) {
        if (Platform::Socket::ShutdownBoth(_sock) != 0) {
            SetToLastError();
            // IsConnected tests writability, which an unconnected datagram socket can pass too.
            // Shutdown then reports NotConnected, which is expected and not worth printing.
            if (_error != ErrorCode::NotConnected) {
                Core::Printf("Win360Socket::Close(): shutdown() failed with '%s'.\n", GetErrorString().AsCharPtr());
            }
        }
    }
    if (Platform::Socket::Close(_sock) != 0) {
        SetToLastError();
        Core::Printf("Win360Socket::Close(): closesocket() failed with '%s'.\n", GetErrorString().AsCharPtr());
    }
    // Cleared even if closing failed, so the destructor does not try the same handle again.
    _sock = 0;
}

void Win360Socket::SetSocket(Platform::Socket::Handle sock) {
    // Handing in the handle already held must not close it, or the object would keep a dead one.
    if (IsOpen() && sock != _sock) {
        Close();
    }
    _sock = sock;
}

void Win360Socket::SetBlocking(bool blocking) {
    ClearError();
    // The platform call asks for non-blocking, hence the negation.
    if (Platform::Socket::SetNonBlocking(_sock, !blocking) != 0) {
        SetToLastError();
        Core::Printf("Win360Socket::SetBlocking(): ioctlsocket() failed with '%s'.\n", GetErrorString().AsCharPtr());
        return;
    }
    // Changed after success alone, so that Connect and Recv, which read the flag to interpret
    // errors, match the handle's real mode.
    _isBlocking = blocking;
}

void Win360Socket::SetBoolOption(int32_t option, bool value) {
    ClearError();
    if (Platform::Socket::SetOption(_sock, BoolOptionLevel(option), option, value ? 1 : 0) != 0) {
        SetToLastError();
        Core::Printf("Win360Socket::SetBoolOption(): setsockopt() failed with '%s'.\n", GetErrorString().AsCharPtr());
    }
}

// Returns false both for an option that is off and for a failed query; _error tells them apart.
bool Win360Socket::GetBoolOption(int32_t option) {
    ClearError();
    int32_t value = 0;
    if (Platform::Socket::GetOption(_sock, BoolOptionLevel(option), option, value) != 0) {
        SetToLastError();
        Core::Printf("Win360Socket::GetBoolOption(): getsockopt() failed with '%s'.\n", GetErrorString().AsCharPtr());
        return false;
    }
    return value != 0;
}

// Works at the socket level alone, unlike SetBoolOption, which can also reach the TCP level.
void Win360Socket::SetIntOption(int32_t option, int32_t value) {
    ClearError();
    if (Platform::Socket::SetOption(_sock, Platform::Socket::OptionLevel::Socket, option, value) != 0) {
        SetToLastError();
        Core::Printf("Win360Socket::SetIntOption(): setsockopt() failed with '%s'.\n", GetErrorString().AsCharPtr());
    }
}

int32_t Win360Socket::GetIntOption(int32_t option) {
    ClearError();
    int32_t value = 0;
    if (Platform::Socket::GetOption(_sock, Platform::Socket::OptionLevel::Socket, option, value) != 0) {
        SetToLastError();
        Core::Printf("Win360Socket::GetIntOption(): getsockopt() failed with '%s'.\n", GetErrorString().AsCharPtr());
        // A failed query gives 0, which can also be a real value, so check the error when it
        // matters.
        return 0;
    }
    return value;
}

bool Win360Socket::Bind() {
    ClearError();
    if (Platform::Socket::Bind(_sock, *_address.GetSockAddr()) != 0) {
        SetToLastError();
        Core::Printf("Win360Socket::Bind(): bind() failed with '%s'!\n", GetErrorString().AsCharPtr());
        return false;
    }
    return true;
}

bool Win360Socket::Listen() {
    ClearError();
    // WinSock defines SOMAXCONN as this same largest value, which lets the system choose its own
    // maximum queue length.
    if (Platform::Socket::Listen(_sock, std::numeric_limits<int32_t>::max()) != 0) {
        SetToLastError();
        Core::Printf("Win360Socket::Listen(): listen() failed with '%s'!\n", GetErrorString().AsCharPtr());
        return false;
    }
    return true;
}

// Wraps the new connection in its own socket object that carries the peer's address. outSocket is
// null unless the call succeeds. A listening socket polls readable when a connection is waiting,
// so HasRecvData can be asked first.
bool Win360Socket::Accept(Ptr<Net::Socket>& outSocket) {
    ClearError();
    outSocket = nullptr;
    Platform::Socket::AddressIn peer;
    Platform::Socket::Handle newSock = Platform::Socket::Accept(_sock, peer);
    if (newSock == 0) {
        SetToLastError();
        Core::Printf("Win360Socket::Accept(): accept() failed with '%s'!\n", GetErrorString().AsCharPtr());
        return false;
    }
    Ptr<Net::Socket> socket = Net::Socket::Create();
    socket->SetAddress(Net::IpAddress(peer));
    socket->SetSocket(newSock);
    // Has to follow SetSocket, because it acts on the handle. The new socket takes on the
    // listener's blocking mode.
    socket->SetBlocking(_isBlocking);
    outSocket = socket;
    return true;
}

// On a non-blocking socket this is meant to be called repeatedly. The first call usually returns
// WouldBlock, as do later ones while the attempt is under way, and once the connection stands the
// platform's "already connected" error is turned into Success. On a blocking socket the same
// numbers are real errors.
Win360Socket::Result Win360Socket::Connect() {
    ClearError();
    if (Platform::Socket::Connect(_sock, *_address.GetSockAddr()) == 0) {
        return Result::Success;
    }
    // Read before any other socket call can replace it.
    int32_t wsaError = Platform::Socket::LastError();
    if (!_isBlocking) {
        if (wsaError == Platform::Socket::WouldBlock || wsaError == Platform::Socket::AlreadyInProgress) {
            return Result::WouldBlock;
        }
        if (wsaError == Platform::Socket::IsConnected) {
            return Result::Success;
        }
    }
    _error = WSAErrorToErrorCode(wsaError);
    Core::Printf("Win360Socket::Connect(): connect() failed with '%s'!\n", GetErrorString().AsCharPtr());
    return Result::Error;
}

// Judges by whether the socket can be written to. It clears _error first, so read an earlier error
// before calling this.
bool Win360Socket::IsConnected() {
    ClearError();
    int ready = Platform::Socket::PollWritable(_sock);
    if (ready < 0) {
        SetToLastError();
        Core::Printf("Win360Socket::IsConnected(): select() failed with '%s'!\n", GetErrorString().AsCharPtr());
        return false;
    }
    return ready > 0;
}

// Success does not mean that everything went out. If 4096 bytes are passed and outBytesSent is
// 1000, the caller has to send the remaining 3096. WouldBlock means nothing was taken, and it
// leaves _error clear.
Win360Socket::Result Win360Socket::Send(const void* buffer, int32_t numBytes, int32_t& outBytesSent) {
    CORVANE_ASSERT(buffer != nullptr && numBytes >= 0);
    ClearError();
    outBytesSent = 0;
    int64_t sent = Platform::Socket::Send(_sock, buffer, static_cast<size_t>(numBytes));
    if (sent >= 0) {
        outBytesSent = static_cast<int32_t>(sent);
        return Result::Success;
    }
    int32_t wsaError = Platform::Socket::LastError();
    if (wsaError == Platform::Socket::WouldBlock) {
        return Result::WouldBlock;
    }
    _error = WSAErrorToErrorCode(wsaError);
    Core::Printf("Win360Socket::Send(): send() failed with '%s'\n", GetErrorString().AsCharPtr());
    return Result::Error;
}

// A stream socket also polls readable when the peer has closed, so true can be followed by Closed
// from Recv instead of data.
bool Win360Socket::HasRecvData() {
    ClearError();
    int ready = Platform::Socket::PollReadable(_sock);
    if (ready < 0) {
        SetToLastError();
        Core::Printf("Win360Socket::HasRecvData(): select() failed with '%s'!\n", GetErrorString().AsCharPtr());
        return false;
    }
    return ready > 0;
}

Win360Socket::Result Win360Socket::Recv(void* buffer, int32_t bufferSize, int32_t& outBytesReceived) {
    CORVANE_ASSERT(buffer != nullptr && bufferSize >= 0);
    ClearError();
    outBytesReceived = 0;
    int64_t received = Platform::Socket::Recv(_sock, buffer, static_cast<size_t>(bufferSize));
    // On a stream, 0 bytes is how the platform reports that the peer closed in an orderly way.
    if (received == 0) {
        return Result::Closed;
    }
    if (received > 0) {
        outBytesReceived = static_cast<int32_t>(received);
        return Result::Success;
    }
    int32_t wsaError = Platform::Socket::LastError();
    // A datagram larger than the buffer fills it and loses the rest. It counts as success: 1500
    // bytes read into a buffer of 512 report 512.
    if (wsaError == Platform::Socket::MessageSize) {
        outBytesReceived = bufferSize;
        return Result::Success;
    }
    // On a blocking socket this number falls through and is reported as an error.
    if (wsaError == Platform::Socket::WouldBlock && !_isBlocking) {
        return Result::WouldBlock;
    }
    _error = WSAErrorToErrorCode(wsaError);
    Core::Printf("Win360Socket::Recv(): recv() failed with '%s'\n", GetErrorString().AsCharPtr());
    return Result::Error;
}

Win360Socket::Result Win360Socket::SendTo(const void*, int32_t, uint32_t, uint16_t, int32_t&) {
    Core::Error("Win360Socket::SendTo(): IMPLEMENT ME!");
}

Win360Socket::Result Win360Socket::RecvFrom(void*, int32_t, uint32_t, uint16_t, int32_t&) {
    Core::Error("Win360Socket::RecvFrom(): IMPLEMENT ME!");
}

Util::String Win360Socket::GetErrorString() const {
    return ErrorAsString(_error);
}

Util::String Win360Socket::ErrorAsString(ErrorCode code) {
    int index = static_cast<int>(code);
    // The code is used as a table index, so the range is checked first.
    if (index < 0 || index >= static_cast<int>(ErrorCode::NumErrorCodes)) {
        Core::Error("Win360Socket::ErrorAsString(): unhandled error code!");
    }
    return Util::String(kErrorTable[index].text);
}

// Searches the table row by row and returns the index of the match: 10035 is found at index 7,
// "Operation would block." A number without a row, such as 10059, becomes Unknown.
Win360Socket::ErrorCode Win360Socket::WSAErrorToErrorCode(int32_t wsaError) {
    for (int i = 0; i < static_cast<int>(ErrorCode::NumErrorCodes); ++i) {
        if (i != static_cast<int>(ErrorCode::Unknown) && kErrorTable[i].wsaError == wsaError) {
            return static_cast<ErrorCode>(i);
        }
    }
    return ErrorCode::Unknown;
}

// Call it straight after the failed call, since another socket call in between may overwrite the
// platform's last error.
void Win360Socket::SetToLastError() {
    _error = WSAErrorToErrorCode(Platform::Socket::LastError());
}

} // namespace Win360
