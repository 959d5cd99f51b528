#pragma once

#include <cstddef>
#include <cstdint>

namespace Platform {

// BSD sockets in the shape the engine's WinSock-style socket class expects:
// calls return 0 or a count on success and -1 (or the handle 0) on failure,
// and LastError() then holds the failure as a WinSock error number, the
// numbering the engine's error table is written in.
//
// A handle is never 0: the engine takes 0 for "no socket", so a new socket
// that the system numbers 0 (standard input closed) is moved to another
// number, and every call given the handle 0 fails with NotSocket without
// touching descriptor 0.
class Socket {
public:
    using Handle = int32_t;

    // WinSock error numbers.
    enum Error : int32_t {
        NoError = 0,
        Interrupted = 10004,
        AccessDenied = 10013,
        BadAddress = 10014,
        InvalidArgument = 10022,
        TooManyOpenFiles = 10024,
        WouldBlock = 10035,
        InProgress = 10036,
        AlreadyInProgress = 10037,
        NotSocket = 10038,
        DestinationRequired = 10039,
        MessageSize = 10040,
        ProtocolType = 10041,
        NoProtocolOption = 10042,
        ProtocolNotSupported = 10043,
        SocketTypeNotSupported = 10044,
        OperationNotSupported = 10045,
        ProtocolFamilyNotSupported = 10046,
        AddressFamilyNotSupported = 10047,
        AddressInUse = 10048,
        AddressNotAvailable = 10049,
        NetworkDown = 10050,
        NetworkUnreachable = 10051,
        NetworkReset = 10052,
        ConnectionAborted = 10053,
        ConnectionReset = 10054,
        NoBufferSpace = 10055,
        IsConnected = 10056,
        NotConnected = 10057,
        Shutdown = 10058,
        TimedOut = 10060,
        ConnectionRefused = 10061,
        HostDown = 10064,
        HostUnreachable = 10065,
        HostNotFound = 11001,
        TryAgain = 11002,
        NoRecovery = 11003,
        NoData = 11004,
        // An errno without a WinSock counterpart.
        Unmapped = 0x7FFFFFFF,
    };

    // The 16-byte IPv4 socket address: family, then port and address in
    // network byte order, then eight zero bytes.
    struct AddressIn {
        uint16_t family = kFamilyInet;
        uint16_t port = 0;
        uint32_t address = 0;
        uint8_t zero[8] = {};
    };
    static constexpr uint16_t kFamilyInet = 2;

    enum class Kind { Stream, Datagram };
    enum class OptionLevel { Socket, Tcp };

    // Nothing to start on this system; returns the WinSock error, here always 0.
    static int32_t StartUp();
    // The error of this thread's last failed call.
    static int32_t LastError();
    // The WinSock number for an errno value.
    static int32_t MapErrno(int errnoValue);

    // TCP over IPv4 for Stream, UDP for Datagram. 0 on failure.
    static Handle Create(Kind kind);
    static int Close(Handle handle);
    // Both directions.
    static int ShutdownBoth(Handle handle);
    static int SetNonBlocking(Handle handle, bool nonBlocking);

    // Options by their WinSock numbers, mapped onto the options of the same
    // meaning here: at the Socket level the SO_ options (the send and receive
    // time-outs in milliseconds, SO_ERROR as a WinSock number), at the Tcp
    // level option 1, TCP_NODELAY. Options without a counterpart fail with
    // NoProtocolOption.
    static int SetOption(Handle handle, OptionLevel level, int32_t option, int32_t value);
    static int GetOption(Handle handle, OptionLevel level, int32_t option, int32_t& outValue);

    static int Bind(Handle handle, const AddressIn& address);
    static int Listen(Handle handle, int32_t backlog);
    // 0 on failure; outPeer gets the peer's address.
    static Handle Accept(Handle handle, AddressIn& outPeer);
    // A non-blocking connect still under way fails with WouldBlock; a blocking
    // one that ran out of its send time-out fails with TimedOut.
    static int Connect(Handle handle, const AddressIn& address);
    // The address the socket is bound to (a bound port 0 reads as the port chosen).
    static int GetLocalAddress(Handle handle, AddressIn& outAddress);

    // Without waiting: 1 when ready, 0 when not, -1 on failure. A closed or
    // reset connection counts as readable; a TCP socket that is not connected,
    // or whose connect failed, is neither readable nor writable.
    static int PollReadable(Handle handle);
    static int PollWritable(Handle handle);

    // Bytes moved or -1. Sending never raises a signal on a closed connection.
    // A receive longer than the buffer is cut to the buffer, as a datagram that
    // does not fit is. A blocking call that ran out of its time-out fails with TimedOut.
    static int64_t Send(Handle handle, const void* buffer, size_t count);
    static int64_t Recv(Handle handle, void* buffer, size_t size);

    // The name of this machine, zero-terminated; false when it does not fit.
    static bool GetLocalHostName(char* outName, size_t size);
    // The IPv4 addresses of a name (network order), in the resolver's order, at
    // most maxCount; returns the number found, 0 when there is none.
    static int ResolveHost(const char* name, uint32_t* outAddresses, int maxCount);
    // A dotted address in any of the classic forms ("a.b.c.d", "a.b.c",
    // "a.b", "a"), into network order; false when the text is not one.
    static bool ParseDottedAddress(const char* text, uint32_t& outAddress);

    static uint16_t HostToNetwork16(uint16_t value);
    static uint16_t NetworkToHost16(uint16_t value);
};

} // namespace Platform
