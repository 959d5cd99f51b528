/*
 * Checks the socket wrapper against real descriptors and loopback connections. A valid handle is
 * greater than 0, and both failures and option numbers follow WinSock rather than the host system.
 * Two scope classes put descriptor 0 into a known state, because a test run may start with
 * standard input open or closed. Each LastError check directly follows the call it belongs to,
 * before another call can replace the value.
 */
#include "platform/Socket.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace {

using Platform::Socket;

// Closes standard input for one scope, as a process started without it has it.
class StdinClosed {
public:
    // The copy is made before the close, and the minimum of 3 keeps it off the standard
    // descriptors. If 0 was closed already, fcntl fails, _saved is -1 and the destructor leaves 0
    // closed.
    StdinClosed() : _saved(fcntl(0, F_DUPFD_CLOEXEC, 3)) { close(0); }
    ~StdinClosed() {
        if (_saved >= 0) {
            dup2(_saved, 0);
            close(_saved);
        }
    }

private:
    int _saved;
};

// Makes sure descriptor 0 is open for one scope, whatever the test run was given.
class StdinOpen {
public:
    StdinOpen() {
        if (fcntl(0, F_GETFD) == -1) {
            // POSIX open returns the lowest free number, which is 0 here because the check above
            // found it closed.
            _opened = open("/dev/null", O_RDONLY | O_CLOEXEC);
        }
    }
    ~StdinOpen() {
        if (_opened >= 0) {
            close(_opened);
        }
    }

private:
    // Stays -1 when descriptor 0 was already open, so the destructor does not close what this
    // object did not open.
    int _opened = -1;
};

TEST(SocketTest, HandleIsNeverZeroWithStdinClosed) {
    Socket::Handle stream = 0;
    Socket::Handle datagram = 0;
    {
        // With 0 free, the system would give that number to the next descriptor made, so both
        // sockets are created inside this scope.
        StdinClosed closed;
        stream = Socket::Create(Socket::Kind::Stream);
        datagram = Socket::Create(Socket::Kind::Datagram);
        // Descriptor 0 is left free, not taken by a socket.
        EXPECT_EQ(fcntl(0, F_GETFD), -1);
    }
    EXPECT_GT(stream, 0);
    EXPECT_GT(datagram, 0);
    EXPECT_EQ(Socket::Close(stream), 0);
    EXPECT_EQ(Socket::Close(datagram), 0);
}

TEST(SocketTest, HandleZeroNeverReachesStdin) {
    StdinOpen stdinOpen;
    ASSERT_NE(fcntl(0, F_GETFD), -1);
    Socket::AddressIn address;
    int32_t value = 0;
    EXPECT_EQ(Socket::Close(0), -1);
    EXPECT_EQ(Socket::LastError(), Socket::NotSocket);
    EXPECT_EQ(Socket::SetNonBlocking(0, true), -1);
    EXPECT_EQ(Socket::GetOption(0, Socket::OptionLevel::Socket, 0x1008, value), -1);
    EXPECT_EQ(Socket::PollReadable(0), -1);
    // Accept returns a handle, so its failure value is 0, not the -1 of the calls above.
    EXPECT_EQ(Socket::Accept(0, address), 0);
    EXPECT_EQ(Socket::LastError(), Socket::NotSocket);
    // Descriptor 0 must still be open after Close(0) and without O_NONBLOCK after
    // SetNonBlocking(0, true).
    EXPECT_NE(fcntl(0, F_GETFD), -1);
    EXPECT_EQ(fcntl(0, F_GETFL) & O_NONBLOCK, 0);
}

TEST(SocketTest, ErrnoMapsToWinSockNumbers) {
    struct Case {
        int errnoValue;
        int32_t wsaError;
    };
    // Several errno values may share one number, as EBADF and ENOTSOCK do, so the mapping cannot
    // be reversed. ENOENT stands for the values without a counterpart.
    const Case cases[] = {
        {0, Socket::NoError},
        {EAGAIN, Socket::WouldBlock},
        {EINPROGRESS, Socket::InProgress},
        {EBADF, Socket::NotSocket},
        {ENOTSOCK, Socket::NotSocket},
        {ENOTCONN, Socket::NotConnected},
        {EPIPE, Socket::Shutdown},
        {ECONNREFUSED, Socket::ConnectionRefused},
        {ENOMEM, Socket::NoBufferSpace},
        {ENOENT, Socket::Unmapped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.errnoValue);
        EXPECT_EQ(Socket::MapErrno(c.errnoValue), c.wsaError);
    }
}

TEST(SocketTest, OptionsMapByMeaning) {
    Socket::Handle handle = Socket::Create(Socket::Kind::Datagram);
    ASSERT_GT(handle, 0);
    int32_t value = -1;
    // The time-outs are milliseconds, as on WinSock.
    EXPECT_EQ(Socket::SetOption(handle, Socket::OptionLevel::Socket, 0x1005, 1500), 0);
    // Linux holds this time-out as seconds and microseconds, so 1500 has to survive the split into
    // 1 s and 500000 µs and come back whole.
    EXPECT_EQ(Socket::GetOption(handle, Socket::OptionLevel::Socket, 0x1005, value), 0);
    EXPECT_EQ(value, 1500);
    EXPECT_EQ(Socket::SetOption(handle, Socket::OptionLevel::Socket, 0x1005, -1), -1);
    EXPECT_EQ(Socket::LastError(), Socket::InvalidArgument);
    // SO_TYPE: datagram is 2 on both systems.
    EXPECT_EQ(Socket::GetOption(handle, Socket::OptionLevel::Socket, 0x1008, value), 0);
    EXPECT_EQ(value, 2);
    // Only TCP_NODELAY exists at the TCP level.
    EXPECT_EQ(Socket::GetOption(handle, Socket::OptionLevel::Tcp, 2, value), -1);
    EXPECT_EQ(Socket::LastError(), Socket::NoProtocolOption);
    // The value was 2 from the read before, so 0 shows that a failed read clears the result.
    EXPECT_EQ(value, 0);
    EXPECT_EQ(Socket::Close(handle), 0);
}

// A connect that stays under way: a backlog of 0 holds one queued connection,
// and while it is queued the listener ignores further attempts. A blocking
// connect then ends only when its send time-out runs out, which is a time-out:
// "would block" is the answer of a non-blocking socket alone.
TEST(SocketTest, ConnectUnderWayWouldBlockOnlyWithoutBlocking) {
    Socket::AddressIn address;
    ASSERT_TRUE(Socket::ParseDottedAddress("127.0.0.1", address.address));
    Socket::Handle listener = Socket::Create(Socket::Kind::Stream);
    ASSERT_GT(listener, 0);
    ASSERT_EQ(Socket::Bind(listener, address), 0);
    ASSERT_EQ(Socket::Listen(listener, 0), 0);
    // Replaces the address with the one the listener is really bound to, port included; the
    // connects below need it.
    ASSERT_EQ(Socket::GetLocalAddress(listener, address), 0);

    Socket::Handle queued = Socket::Create(Socket::Kind::Stream);
    ASSERT_EQ(Socket::Connect(queued, address), 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The client's connect can return before the listener sees the connection as ready. The queue
    // must be full before the next attempts, and the deadline ends the wait if that never happens.
    while (Socket::PollReadable(listener) != 1 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
    ASSERT_EQ(Socket::PollReadable(listener), 1);

    Socket::Handle blocking = Socket::Create(Socket::Kind::Stream);
    // Sets the send time-out to 50 ms, which bounds the blocking connect below.
    ASSERT_EQ(Socket::SetOption(blocking, Socket::OptionLevel::Socket, 0x1005, 50), 0);
    EXPECT_EQ(Socket::Connect(blocking, address), -1);
    EXPECT_EQ(Socket::LastError(), Socket::TimedOut);

    Socket::Handle nonBlocking = Socket::Create(Socket::Kind::Stream);
    ASSERT_EQ(Socket::SetNonBlocking(nonBlocking, true), 0);
    // Linux reports EINPROGRESS here, which MapErrno turns into InProgress; Connect must still
    // answer WouldBlock, as WinSock does.
    EXPECT_EQ(Socket::Connect(nonBlocking, address), -1);
    EXPECT_EQ(Socket::LastError(), Socket::WouldBlock);

    for (Socket::Handle handle : {listener, queued, blocking, nonBlocking}) {
        EXPECT_EQ(Socket::Close(handle), 0);
    }
}

TEST(SocketTest, DottedAddressesAndByteOrder) {
    uint32_t address = 1;
    ASSERT_TRUE(Socket::ParseDottedAddress("1.2.3.4", address));
    // Looks at the bytes in memory order: the first part of the dotted text must lie at the lowest
    // address, whatever the host's byte order.
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&address);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[3], 4);
    EXPECT_FALSE(Socket::ParseDottedAddress("1.2.3.4.5", address));
    EXPECT_EQ(address, 0u);
    EXPECT_EQ(Socket::NetworkToHost16(Socket::HostToNetwork16(0xABCD)), 0xABCD);

    uint32_t resolved[4] = {};
    ASSERT_GE(Socket::ResolveHost("localhost", resolved, 4), 1);
    const unsigned char* first = reinterpret_cast<const unsigned char*>(&resolved[0]);
    EXPECT_EQ(first[0], 127);
}

} // namespace
