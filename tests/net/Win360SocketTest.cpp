/*
 * Runs real sockets over the loopback interface and checks the results, stored error codes and
 * printed messages of Net::Socket and its base Win360Socket. The helpers build both ends of a
 * connection: a socket bound to port 0 gets a free port from the system, BoundAddress reads that
 * port back, and a client is opened with it as its peer. Both ends live on the test's own thread,
 * so a test waits for data by polling or relies on a receive timeout. A ReportRecorder collects
 * what is printed while it exists, and the text is compared in full, an empty one meaning that no
 * failure was reported.
 */
#include "net/Win360Socket.h"

#include <gtest/gtest.h>

#include "foundation/core/Factory.h"
#include "net/Socket.h"
#include "support/ReportRecorder.h"
#include "support/WaitFor.h"

#include <chrono>
#include <cstring>
#include <string>

namespace {

using Win360::Win360Socket;
using Result = Win360Socket::Result;
using Code = Win360Socket::ErrorCode;

// WinSock option numbers.
constexpr int32_t kTcpNoDelay = 0x0001;
constexpr int32_t kReuseAddr = 0x0004;
constexpr int32_t kKeepAlive = 0x0008;
constexpr int32_t kUseLoopback = 0x0040;
constexpr int32_t kRecvBuffer = 0x1002;
constexpr int32_t kRecvTimeout = 0x1006;
constexpr int32_t kSocketError = 0x1007;
constexpr int32_t kSocketType = 0x1008;

// Every wait in these tests ends after this long.
constexpr auto kTimeLimit = std::chrono::seconds(5);
// The same limit in milliseconds, the unit in which the receive timeout option is set.
constexpr int32_t kTimeLimitMs = 5000;

// Polls the condition until it holds or the time limit passes, and returns false in the second
// case. The condition may run many times, so a lambda with side effects has to tolerate repeated
// calls.
template <class Condition>
bool WaitUntil(Condition condition) {
    return TestSupport::WaitFor(condition, kTimeLimit);
}

// The loopback address the socket is bound to, with the port the system chose.
Net::IpAddress BoundAddress(const Win360Socket& socket) {
    Platform::Socket::AddressIn raw;
    EXPECT_EQ(Platform::Socket::GetLocalAddress(socket.GetSocket(), raw), 0);
    return Net::IpAddress(raw);
}

// Port 0 asks the system for a free port, so tests running side by side don't collide;
// BoundAddress tells which one it became. The checks are EXPECT because gtest's ASSERT macros
// return without a value and can't be used in a function that returns one.
Ptr<Net::Socket> OpenBound(Win360Socket::Protocol protocol) {
    Ptr<Net::Socket> socket = Net::Socket::Create();
    EXPECT_TRUE(socket->Open(protocol));
    socket->SetAddress(Net::IpAddress("127.0.0.1", 0));
    EXPECT_TRUE(socket->Bind());
    return socket;
}

// Once Listen succeeds, the system completes incoming connections by itself. That lets a test call
// a blocking Connect first and Accept afterwards on the same thread.
Ptr<Net::Socket> OpenListener() {
    Ptr<Net::Socket> listener = OpenBound(Win360Socket::Protocol::TCP);
    EXPECT_TRUE(listener->Listen());
    return listener;
}

// Opens the socket and stores the address without connecting. The same stored address serves
// Connect as the peer and Bind as the local address, and the tests use it both ways.
Ptr<Net::Socket> OpenClient(Win360Socket::Protocol protocol, const Net::IpAddress& peer) {
    Ptr<Net::Socket> client = Net::Socket::Create();
    EXPECT_TRUE(client->Open(protocol));
    client->SetAddress(peer);
    return client;
}

// Makes a single Recv call and returns what arrived. bufferSize must not exceed the 256 bytes of
// the local buffer; a smaller one lets a test cut a datagram short. The length is passed to the
// string explicitly, and a count of zero or less gives an empty text.
std::string ReceiveText(Win360Socket& socket, int32_t bufferSize, Result& outResult) {
    char buffer[256] = {};
    int32_t received = -1;
    outResult = socket.Recv(buffer, bufferSize, received);
    return std::string(buffer, received > 0 ? received : 0);
}

TEST(Win360SocketTest, RegisteredUnderBothNames) {
    // Net::Socket is looked up by its four-character code here and created by its class name
    // below, so both registrations are covered.
    const Core::Rtti* socket = Core::Factory::Instance()->GetClassRtti(Util::FourCC("SOCK"));
    ASSERT_NE(socket, nullptr);
    EXPECT_EQ(socket, &Net::Socket::RTTI);
    EXPECT_EQ(socket->GetParent(), &Win360Socket::RTTI);
    EXPECT_EQ(Win360Socket::RTTI.GetFourCC(), Util::FourCC("XSCK"));
    EXPECT_EQ(Win360Socket::RTTI.GetParent(), &Core::RefCounted::RTTI);

    Ptr<Core::RefCounted> created = Core::Factory::Instance()->Create("Net::Socket");
    Ptr<Net::Socket> fresh = created.Cast<Net::Socket>();
    EXPECT_FALSE(fresh->IsOpen());
    EXPECT_TRUE(fresh->IsBlocking());
    EXPECT_EQ(fresh->GetErrorCode(), Code::NoError);
}

TEST(Win360SocketTest, TcpConnectSendReceiveAndPeerClose) {
    TestSupport::ReportRecorder printed;
    Ptr<Net::Socket> listener = OpenListener();
    const Net::IpAddress serverAddress = BoundAddress(*listener);
    ASSERT_NE(serverAddress.GetPort(), 0);

    Ptr<Net::Socket> client = OpenClient(Win360Socket::Protocol::TCP, serverAddress);
    ASSERT_EQ(client->Connect(), Result::Success);
    EXPECT_TRUE(client->IsConnected());

    Ptr<Net::Socket> server;
    ASSERT_TRUE(listener->Accept(server));
    ASSERT_TRUE(server.IsValid());
    EXPECT_TRUE(server->IsOpen());
    EXPECT_TRUE(server->IsBlocking());
    // An accepted socket carries the address of its peer: the port is the one the system gave the
    // client, not the one the listener is bound to.
    EXPECT_EQ(server->GetAddress().GetHostName(), Util::String("127.0.0.1"));
    EXPECT_EQ(server->GetAddress().GetPort(), BoundAddress(*client).GetPort());
    // A blocking receive that never ends would hang the test run.
    server->SetIntOption(kRecvTimeout, kTimeLimitMs);
    client->SetIntOption(kRecvTimeout, kTimeLimitMs);

    // Starts at an impossible count so that the check below proves Send wrote it.
    int32_t sent = -1;
    ASSERT_EQ(client->Send("hello", 5, sent), Result::Success);
    EXPECT_EQ(sent, 5);
    ASSERT_TRUE(WaitUntil([&] { return server->HasRecvData(); }));
    Result result;
    EXPECT_EQ(ReceiveText(*server, 256, result), "hello");
    EXPECT_EQ(result, Result::Success);

    ASSERT_EQ(server->Send("back", 4, sent), Result::Success);
    EXPECT_EQ(ReceiveText(*client, 256, result), "back");
    EXPECT_EQ(result, Result::Success);

    client->Close();
    EXPECT_FALSE(client->IsOpen());
    // An orderly close by the peer makes the socket readable although no bytes are waiting. The
    // Recv that follows then returns at once with Closed and a count of 0, not with an error.
    ASSERT_TRUE(WaitUntil([&] { return server->HasRecvData(); }));
    char buffer[8];
    int32_t received = -1;
    EXPECT_EQ(server->Recv(buffer, sizeof(buffer), received), Result::Closed);
    EXPECT_EQ(received, 0);
    EXPECT_EQ(printed.Printed(), "");
}

TEST(Win360SocketTest, NonBlockingConnectWouldBlockUntilConnected) {
    TestSupport::ReportRecorder printed;
    Ptr<Net::Socket> listener = OpenListener();
    listener->SetBlocking(false);
    ASSERT_FALSE(listener->IsBlocking());

    Ptr<Net::Socket> client = OpenClient(Win360Socket::Protocol::TCP, BoundAddress(*listener));
    client->SetBlocking(false);
    Result first = client->Connect();
    // On loopback the connection may already be complete when the call returns, so both results
    // are valid. A pending connect does not count as a failure and leaves the error code clear.
    EXPECT_TRUE(first == Result::WouldBlock || first == Result::Success);
    EXPECT_EQ(client->GetErrorCode(), Code::NoError);
    // Asked again, the socket answers "already connected" once it is: success.
    ASSERT_TRUE(WaitUntil([&] { return client->Connect() == Result::Success; }));
    EXPECT_EQ(client->GetErrorCode(), Code::NoError);
    EXPECT_TRUE(client->IsConnected());

    // For a listener, readable means that a connection is waiting. Accept on a non-blocking
    // listener fails when none is, so the wait has to come first.
    ASSERT_TRUE(WaitUntil([&] { return listener->HasRecvData(); }));
    Ptr<Net::Socket> server;
    ASSERT_TRUE(listener->Accept(server));
    // The accepted socket takes over the listener's non-blocking mode; nothing sets it on the new
    // socket directly.
    EXPECT_FALSE(server->IsBlocking());

    char buffer[8];
    int32_t received = -1;
    // Nothing has been sent yet. Recv reports this through its result and keeps the error code
    // clear, unlike Accept, which stores WouldBlock as an error.
    EXPECT_EQ(server->Recv(buffer, sizeof(buffer), received), Result::WouldBlock);
    EXPECT_EQ(received, 0);
    EXPECT_EQ(server->GetErrorCode(), Code::NoError);

    int32_t sent = 0;
    ASSERT_EQ(client->Send("xyz", 3, sent), Result::Success);
    std::string got;
    // TCP keeps no message boundaries, so the three bytes may arrive in pieces. Each round appends
    // what is there, and a round that would block adds nothing.
    ASSERT_TRUE(WaitUntil([&] {
        Result result;
        got += ReceiveText(*server, 256, result);
        return got.size() >= 3;
    }));
    EXPECT_EQ(got, "xyz");
    EXPECT_EQ(printed.Printed(), "");
}

TEST(Win360SocketTest, NonBlockingSendFillsUpToWouldBlock) {
    Ptr<Net::Socket> listener = OpenListener();
    Ptr<Net::Socket> client = OpenClient(Win360Socket::Protocol::TCP, BoundAddress(*listener));
    ASSERT_EQ(client->Connect(), Result::Success);
    Ptr<Net::Socket> server;
    ASSERT_TRUE(listener->Accept(server));

    TestSupport::ReportRecorder printed;
    client->SetBlocking(false);
    // Static, so the 64 KiB stay off the stack. The loop offers at most 4096 * 65536 bytes, 256
    // MiB, before it gives up. A send may take part of a chunk; the count is ignored because the
    // content doesn't matter here.
    static char chunk[65536];
    Result result = Result::Success;
    // The peer reads nothing, so the buffers fill within a bounded amount.
    for (int i = 0; i < 4096 && result == Result::Success; ++i) {
        int32_t sent = 0;
        result = client->Send(chunk, sizeof(chunk), sent);
    }
    EXPECT_EQ(result, Result::WouldBlock);
    EXPECT_EQ(client->GetErrorCode(), Code::NoError);
    EXPECT_EQ(printed.Printed(), "");
}

TEST(Win360SocketTest, FailuresAreRecordedAndPrinted) {
    TestSupport::ReportRecorder printed;

    // Bound but not listening: a connection attempt is refused.
    Ptr<Net::Socket> silent = OpenBound(Win360Socket::Protocol::TCP);
    Ptr<Net::Socket> client = OpenClient(Win360Socket::Protocol::TCP, BoundAddress(*silent));
    EXPECT_EQ(client->Connect(), Result::Error);
    EXPECT_EQ(client->GetErrorCode(), Code::ConnectionRefused);
    EXPECT_EQ(client->GetErrorString(), Util::String("Connection refused."));
    EXPECT_EQ(printed.Printed(), "Win360Socket::Connect(): connect() failed with 'Connection refused.'!\n");

    printed.Clear();
    Ptr<Net::Socket> listener = OpenListener();
    listener->SetBlocking(false);
    // Begins as a valid object, so the check after Accept proves that a failed call clears the
    // caller's pointer instead of leaving the old socket in it.
    Ptr<Net::Socket> accepted = Net::Socket::Create();
    EXPECT_FALSE(listener->Accept(accepted));
    EXPECT_FALSE(accepted.IsValid());
    EXPECT_EQ(listener->GetErrorCode(), Code::WouldBlock);
    EXPECT_EQ(printed.Printed(), "Win360Socket::Accept(): accept() failed with 'Operation would block.'!\n");

    printed.Clear();
    Ptr<Net::Socket> second = Net::Socket::Create();
    ASSERT_TRUE(second->Open(Win360Socket::Protocol::TCP));
    // The listener still holds this port, so binding a second socket to it must fail.
    second->SetAddress(BoundAddress(*listener));
    EXPECT_FALSE(second->Bind());
    EXPECT_EQ(second->GetErrorCode(), Code::AddressInUse);
    EXPECT_EQ(printed.Printed(), "Win360Socket::Bind(): bind() failed with 'Address already in use.'!\n");

    // The next operation starts with a clear error.
    EXPECT_FALSE(second->HasRecvData());
    EXPECT_EQ(second->GetErrorCode(), Code::NoError);
}

TEST(Win360SocketTest, BlockingReceiveRunsOutOfItsTimeOut) {
    Ptr<Net::Socket> listener = OpenListener();
    Ptr<Net::Socket> client = OpenClient(Win360Socket::Protocol::TCP, BoundAddress(*listener));
    ASSERT_EQ(client->Connect(), Result::Success);
    // 20 ms is enough because the peer never sends; the receive can end in no other way than by
    // running out of time.
    client->SetIntOption(kRecvTimeout, 20);

    TestSupport::ReportRecorder printed;
    char buffer[4];
    int32_t received = -1;
    // POSIX reports an expired receive timeout with the same code as an empty non-blocking socket.
    // The two must stay apart: a blocking socket gives Error with TimedOut, a non-blocking one
    // WouldBlock.
    EXPECT_EQ(client->Recv(buffer, sizeof(buffer), received), Result::Error);
    EXPECT_EQ(client->GetErrorCode(), Code::TimedOut);
    EXPECT_EQ(printed.Printed(), "Win360Socket::Recv(): recv() failed with 'Connection timed out.'\n");
}

TEST(Win360SocketTest, UdpSendAndReceiveOnLoopback) {
    TestSupport::ReportRecorder printed;
    Ptr<Net::Socket> receiver = OpenBound(Win360Socket::Protocol::UDP);
    // Non-blocking, so that the last receive of this test, on an empty queue, returns instead of
    // waiting forever.
    receiver->SetBlocking(false);
    Ptr<Net::Socket> sender = OpenClient(Win360Socket::Protocol::UDP, BoundAddress(*receiver));
    // For a datagram socket this exchanges no packets; it fixes the destination, so Send needs no
    // address afterwards.
    ASSERT_EQ(sender->Connect(), Result::Success);

    int32_t sent = 0;
    ASSERT_EQ(sender->Send("datagram", 8, sent), Result::Success);
    EXPECT_EQ(sent, 8);
    ASSERT_TRUE(WaitUntil([&] { return receiver->HasRecvData(); }));
    Result result;
    EXPECT_EQ(ReceiveText(*receiver, 256, result), "datagram");
    EXPECT_EQ(result, Result::Success);

    // A datagram longer than the buffer fills the buffer; the rest is lost.
    ASSERT_EQ(sender->Send("0123456789", 10, sent), Result::Success);
    ASSERT_TRUE(WaitUntil([&] { return receiver->HasRecvData(); }));
    EXPECT_EQ(ReceiveText(*receiver, 4, result), "0123");
    EXPECT_EQ(result, Result::Success);

    // The remaining "456789" is not handed out by a second read: the queue is empty again.
    EXPECT_EQ(ReceiveText(*receiver, 256, result), "");
    EXPECT_EQ(result, Result::WouldBlock);
    EXPECT_EQ(printed.Printed(), "");
}

TEST(Win360SocketTest, CloseOfUnconnectedSocketPrintsNothing) {
    TestSupport::ReportRecorder printed;
    Ptr<Net::Socket> tcp = Net::Socket::Create();
    ASSERT_TRUE(tcp->Open(Win360Socket::Protocol::TCP));
    EXPECT_FALSE(tcp->IsConnected());
    tcp->Close();
    EXPECT_FALSE(tcp->IsOpen());
    // A TCP socket without a peer counts as not connected, so no shutdown is tried and no error is
    // left behind.
    EXPECT_EQ(tcp->GetErrorCode(), Code::NoError);

    // An unconnected datagram socket is writable, so Close tries the shutdown;
    // "not connected" is expected there and not printed.
    Ptr<Net::Socket> udp = Net::Socket::Create();
    ASSERT_TRUE(udp->Open(Win360Socket::Protocol::UDP));
    // For a datagram socket a true result means that it can be written to, not that it has a peer.
    EXPECT_TRUE(udp->IsConnected());
    udp->Close();
    EXPECT_FALSE(udp->IsOpen());
    // The code of the failed shutdown stays readable after Close even though nothing was printed,
    // so a code other than NoError doesn't mean that the socket is still open.
    EXPECT_EQ(udp->GetErrorCode(), Code::NotConnected);
    EXPECT_EQ(printed.Printed(), "");
}

TEST(Win360SocketTest, DestructorClosesTheHandle) {
    Platform::Socket::Handle handle = 0;
    {
        Ptr<Net::Socket> socket = Net::Socket::Create();
        ASSERT_TRUE(socket->Open(Win360Socket::Protocol::TCP));
        // Keeps the bare number, because the socket object is gone when the handle is queried
        // again. The same query answers 0 while the handle is open and -1 after the destructor has
        // closed it.
        handle = socket->GetSocket();
        Platform::Socket::AddressIn raw;
        EXPECT_EQ(Platform::Socket::GetLocalAddress(handle, raw), 0);
    }
    // Nothing in between opens a descriptor that could take the number again.
    Platform::Socket::AddressIn raw;
    EXPECT_EQ(Platform::Socket::GetLocalAddress(handle, raw), -1);
}

// A handle that is lost without being closed keeps its port bound: a socket
// binding the same port afterwards shows whether it was released.
TEST(Win360SocketTest, ReopenOrAdoptingReleasesTheOldHandle) {
    TestSupport::ReportRecorder printed;
    Ptr<Net::Socket> reopened = OpenBound(Win360Socket::Protocol::TCP);
    // Read before the second Open, which replaces the handle and with it the bound port.
    const Net::IpAddress firstAddress = BoundAddress(*reopened);
    ASSERT_TRUE(reopened->Open(Win360Socket::Protocol::TCP));
    EXPECT_TRUE(reopened->IsOpen());

    Ptr<Net::Socket> adopting = OpenBound(Win360Socket::Protocol::UDP);
    const Net::IpAddress secondAddress = BoundAddress(*adopting);
    // Made directly through the platform layer, so the handle belongs to no socket object until
    // SetSocket hands it over.
    Platform::Socket::Handle fresh = Platform::Socket::Create(Platform::Socket::Kind::Datagram);
    ASSERT_GT(fresh, 0);
    adopting->SetSocket(fresh);
    EXPECT_EQ(adopting->GetSocket(), fresh);

    // OpenClient serves here to set the address for Bind. TCP and UDP have separate port spaces,
    // so each check must use the protocol of the handle that was replaced; with the other one,
    // Bind would succeed even if the old handle had leaked.
    Ptr<Net::Socket> first = OpenClient(Win360Socket::Protocol::TCP, firstAddress);
    EXPECT_TRUE(first->Bind());
    Ptr<Net::Socket> second = OpenClient(Win360Socket::Protocol::UDP, secondAddress);
    EXPECT_TRUE(second->Bind());
    EXPECT_EQ(printed.Printed(), "");
}

TEST(Win360SocketTest, FailedSetBlockingKeepsTheMode) {
    TestSupport::ReportRecorder printed;
    Ptr<Net::Socket> closed = Net::Socket::Create();
    // The socket was never opened, so there is no handle to switch. The reported mode must stay at
    // blocking, since the flag may change only after the system call has succeeded.
    closed->SetBlocking(false);
    EXPECT_TRUE(closed->IsBlocking());
    EXPECT_EQ(closed->GetErrorCode(), Code::NotASocket);
    EXPECT_EQ(printed.Printed(),
              "Win360Socket::SetBlocking(): ioctlsocket() failed with 'Socket operation on non-socket.'.\n");

    Ptr<Net::Socket> open = Net::Socket::Create();
    ASSERT_TRUE(open->Open(Win360Socket::Protocol::TCP));
    open->SetBlocking(false);
    EXPECT_FALSE(open->IsBlocking());
    open->SetBlocking(true);
    EXPECT_TRUE(open->IsBlocking());
}

TEST(Win360SocketTest, OptionsByWinSockNumber) {
    TestSupport::ReportRecorder printed;
    Ptr<Net::Socket> socket = Net::Socket::Create();
    ASSERT_TRUE(socket->Open(Win360Socket::Protocol::TCP));

    // Each option is switched both ways, so a getter that returned a constant would be caught.
    for (int32_t option : {kTcpNoDelay, kReuseAddr, kKeepAlive}) {
        SCOPED_TRACE(option);
        socket->SetBoolOption(option, true);
        EXPECT_TRUE(socket->GetBoolOption(option));
        socket->SetBoolOption(option, false);
        EXPECT_FALSE(socket->GetBoolOption(option));
    }
    socket->SetIntOption(kRecvTimeout, 2000);
    EXPECT_EQ(socket->GetIntOption(kRecvTimeout), 2000);
    socket->SetIntOption(kRecvBuffer, 8192);
    // The system may grant more than was asked for; Linux, for one, doubles the value and reads
    // back 16384. Hence a lower bound and not equality.
    EXPECT_GE(socket->GetIntOption(kRecvBuffer), 8192);
    EXPECT_EQ(socket->GetIntOption(kSocketType), 1);  // a stream socket
    EXPECT_EQ(socket->GetIntOption(kSocketError), 0);
    EXPECT_EQ(printed.Printed(), "");

    // An option without a counterpart fails like an unknown one; a failed get reads false.
    socket->SetBoolOption(kUseLoopback, true);
    EXPECT_EQ(socket->GetErrorCode(), Code::BadProtocolOption);
    EXPECT_FALSE(socket->GetBoolOption(kUseLoopback));
    // A failed get gives 0, which is also a valid option value; the error code tells the two
    // apart. The three failing calls print one line each, compared below in call order.
    EXPECT_EQ(socket->GetIntOption(0x7777), 0);
    EXPECT_EQ(printed.Printed(),
              "Win360Socket::SetBoolOption(): setsockopt() failed with 'Bad protocal option.'.\n"
              "Win360Socket::GetBoolOption(): getsockopt() failed with 'Bad protocal option.'.\n"
              "Win360Socket::GetIntOption(): getsockopt() failed with 'Bad protocal option.'.\n");
}

TEST(Win360SocketTest, ErrorCodesAndTexts) {
    struct Case {
        int32_t wsaError;
        int code;
        const char* text;
    };
    // The middle column fixes the numeric position of each enumerator, so inserting one in the
    // middle of ErrorCode breaks these rows. Numbers without a mapping give 1, even inside the
    // known range: 10059 lies between the mapped 10057 and 10060.
    const Case cases[] = {
        {0, 0, "No error."},
        {12345, 1, "Unknown error (not mapped by Win360Socket class)."},
        {-1, 1, "Unknown error (not mapped by Win360Socket class)."},
        {10004, 2, "Interrupted function call."},
        {10035, 7, "Operation would block."},
        {10039, 11, "Destination address required"},
        {10042, 14, "Bad protocal option."},
        {10057, 29, "Socket is not connected."},
        {10059, 1, "Unknown error (not mapped by Win360Socket class)."},
        {10060, 31, "Connection timed out."},
        {10067, 35, "Too many processes."},
        {10101, 39, "Graceful shutdown in progress."},
        {11004, 44, "Valid name, no data record of requested type."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wsaError);
        Code code = Win360Socket::WSAErrorToErrorCode(c.wsaError);
        EXPECT_EQ(static_cast<int>(code), c.code);
        EXPECT_EQ(Win360Socket::ErrorAsString(code), Util::String(c.text));
    }
}

// EXPECT_EXIT runs its statement in a child process, so exit code 3 ends the child and not the
// test run. The expected text is a regular expression matched against the child's stderr, which is
// why the parentheses are escaped. The suffix DeathTest makes gtest run this suite ahead of the
// others.
TEST(Win360SocketDeathTest, FatalCalls) {
    // 45 is one past 44, the code that 11004 maps to in the table above; -1 covers the other end.
    EXPECT_EXIT(Win360Socket::ErrorAsString(static_cast<Code>(45)), ::testing::ExitedWithCode(3),
                "Win360Socket::ErrorAsString\\(\\): unhandled error code!");
    EXPECT_EXIT(Win360Socket::ErrorAsString(static_cast<Code>(-1)), ::testing::ExitedWithCode(3),
                "unhandled error code!");
    // One socket that was never opened is enough for the remaining calls, because each child
    // process works on its own copy.
    Ptr<Net::Socket> socket = Net::Socket::Create();
    EXPECT_EXIT(socket->Open(static_cast<Win360Socket::Protocol>(2)), ::testing::ExitedWithCode(3),
                "Invalid socket type!");
    char buffer[4] = {};
    int32_t count = 0;
    EXPECT_EXIT(socket->SendTo(buffer, 4, 0, 0, count), ::testing::ExitedWithCode(3),
                "Win360Socket::SendTo\\(\\): IMPLEMENT ME!");
    EXPECT_EXIT(socket->RecvFrom(buffer, 4, 0, 0, count), ::testing::ExitedWithCode(3),
                "Win360Socket::RecvFrom\\(\\): IMPLEMENT ME!");
}

} // namespace
