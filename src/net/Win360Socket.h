#pragma once

#include "foundation/core/RefCounted.h"
#include "net/IpAddress.h"
#include "foundation/util/String.h"
#include "platform/Socket.h"

#include <cstdint>

namespace Net {
class Socket;
}

namespace Win360 {

// A TCP or UDP socket, blocking (the default) or not. Every operation first
// clears the error; a failed system call leaves its code in the error, prints
// what failed through the console and answers false or Error. Nothing here is
// fatal but a bad protocol or error code and the datagram calls, which are
// not provided. A socket belongs to one thread at a time.
class Win360Socket : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(Win360::Win360Socket);

public:
    enum class Protocol : int32_t { TCP = 0, UDP = 1 };

    enum class Result : int32_t { Error = 0, Success, WouldBlock, Closed };

    enum class ErrorCode : int32_t {
        NoError = 0,
        Unknown,
        Interrupted,
        PermissionDenied,
        BadAddress,
        InvalidArgument,
        TooManyOpenFiles,
        WouldBlock,
        InProgress,
        AlreadyInProgress,
        NotASocket,
        DestinationAddressRequired,
        MessageTooLong,
        WrongProtocolType,
        BadProtocolOption,
        ProtocolNotSupported,
        SocketTypeNotSupported,
        OperationNotSupported,
        ProtocolFamilyNotSupported,
        AddressFamilyNotSupported,
        AddressInUse,
        AddressNotAvailable,
        NetworkDown,
        NetworkUnreachable,
        NetworkReset,
        ConnectionAborted,
        ConnectionReset,
        NoBufferSpace,
        IsConnected,
        NotConnected,
        IsShutdown,
        TimedOut,
        ConnectionRefused,
        HostDown,
        HostUnreachable,
        TooManyProcesses,
        SystemNotReady,
        VersionNotSupported,
        NotInitialised,
        Disconnecting,
        TypeNotFound,
        HostNotFound,
        TryAgain,
        NoRecovery,
        NoData,

        NumErrorCodes
    };

    Win360Socket();

    // Starts the network library once per process; a failure is fatal.
    static void InitNetwork();
    static bool IsNetworkInitialized();

    // False when no handle could be made (the error says why). A handle the
    // socket already has is closed first.
    bool Open(Protocol protocol);
    // Shuts a connected socket down, then closes the handle, which is gone
    // afterwards whatever the outcome.
    void Close();
    bool IsOpen() const { return _sock != 0; }
    Platform::Socket::Handle GetSocket() const { return _sock; }

    void SetAddress(const Net::IpAddress& address) { _address = address; }
    const Net::IpAddress& GetAddress() const { return _address; }
    // Adopts an open handle; the socket closes it in turn, and closes the
    // handle it had before.
    void SetSocket(Platform::Socket::Handle sock);

    // The mode changes only when the system accepted it.
    void SetBlocking(bool blocking);
    bool IsBlocking() const { return _isBlocking; }

    // Options by their WinSock numbers (Platform::Socket maps them). Option 1
    // of the bool pair is TCP_NODELAY; every other one is a socket-level
    // option. A failed get answers false or 0.
    void SetBoolOption(int32_t option, bool value);
    bool GetBoolOption(int32_t option);
    void SetIntOption(int32_t option, int32_t value);
    int32_t GetIntOption(int32_t option);

    bool Bind();
    bool Listen();
    // outSocket is null unless a connection was accepted; the new socket has
    // the peer's address and this socket's blocking mode.
    bool Accept(Ptr<Net::Socket>& outSocket);
    // Non-blocking: WouldBlock while the connection is under way, Success once it is up.
    Result Connect();
    bool IsConnected();
    Result Send(const void* buffer, int32_t numBytes, int32_t& outBytesSent);
    bool HasRecvData();
    // Closed when the peer ended the connection. A datagram longer than the
    // buffer fills the buffer and the rest is lost.
    Result Recv(void* buffer, int32_t bufferSize, int32_t& outBytesReceived);
    // Not provided: both are fatal.
    Result SendTo(const void* buffer, int32_t numBytes, uint32_t address, uint16_t port,
                  int32_t& outBytesSent);
    Result RecvFrom(void* buffer, int32_t bufferSize, uint32_t address, uint16_t port,
                    int32_t& outBytesReceived);

    ErrorCode GetErrorCode() const { return _error; }
    Util::String GetErrorString() const;
    // A code outside the table is fatal.
    static Util::String ErrorAsString(ErrorCode code);
    // The code for a WinSock error number; Unknown for a number not in the table.
    static ErrorCode WSAErrorToErrorCode(int32_t wsaError);

protected:
    ~Win360Socket() override;

private:
    void ClearError() { _error = ErrorCode::NoError; }
    void SetToLastError();

    ErrorCode _error = ErrorCode::NoError;
    Platform::Socket::Handle _sock = 0;
    Net::IpAddress _address;
    bool _isBlocking = true;
};

} // namespace Win360
