/*
 * Checks how Net::IpAddress turns names, URIs and raw socket addresses into a host name, a dotted
 * address and a port, and how those parts stay consistent when one of them changes. Lookups go
 * through the static GetHostAddrFromName as well as through a constructed object, and the two must
 * agree on the same raw value. Raw addresses and ports are in network byte order, so the tests
 * build or read them byte by byte. A name that cannot be resolved leaves address 0, shown as
 * 0.0.0.0.
 */
#include "net/IpAddress.h"

#include <gtest/gtest.h>

#include "net/Win360Socket.h"
#include "io/URI.h"

#include <cstring>

namespace {

// Copies the bytes in written order, so the result has network order in memory on any host. On a
// little-endian machine 192, 168, 7, 9 reads as the number 0x0907A8C0, which is why the tests
// don't write such constants directly.
uint32_t Address(unsigned char a, unsigned char b, unsigned char c, unsigned char d) {
    const unsigned char bytes[4] = {a, b, c, d};
    uint32_t address;
    std::memcpy(&address, bytes, 4);
    return address;
}

TEST(IpAddressTest, DefaultIsEmptyAndStartsTheNetwork) {
    Net::IpAddress address;
    EXPECT_TRUE(Win360::Win360Socket::IsNetworkInitialized());
    EXPECT_TRUE(address.GetHostName().IsEmpty());
    EXPECT_TRUE(address.GetHostAddr().IsEmpty());
    EXPECT_EQ(address.GetSockAddr()->family, Platform::Socket::kFamilyInet);
    EXPECT_EQ(address.GetSockAddr()->address, 0u);
    EXPECT_EQ(address.GetPort(), 0);
}

TEST(IpAddressTest, NamesResolveToDottedAddresses) {
    struct Case {
        const char* name;
        const char* dotted;
        bool resolves;
    };
    const Case cases[] = {
        {"any", "0.0.0.0", true},
        {"broadcast", "255.255.255.255", true},
        {"127.0.0.1", "127.0.0.1", true},
        {"10.1.2.3", "10.1.2.3", true},
        {"255.255.255.255", "255.255.255.255", true},
        {"127.1", "127.0.0.1", true},  // the short dotted form
        {"localhost", "127.0.0.1", true},
        {"", "0.0.0.0", false},
        {"1.2.3.4.5", "0.0.0.0", false},
        {"1..2", "0.0.0.0", false},
        {"300.1.1.1", "0.0.0.0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at 1 so that a failed lookup has to write 0: a leftover 1 would differ from the
        // object's address below.
        uint32_t raw = 1;
        EXPECT_EQ(Net::IpAddress::GetHostAddrFromName(c.name, raw), c.resolves);
        Net::IpAddress address(c.name, 80);
        EXPECT_EQ(address.GetHostName(), Util::String(c.name));
        EXPECT_EQ(address.GetHostAddr(), Util::String(c.dotted));
        EXPECT_EQ(address.GetSockAddr()->address, raw);
        EXPECT_EQ(address.GetPort(), 80);
    }
}

TEST(IpAddressTest, MalformedDottedNameDoesNotBecomeBroadcast) {
    Net::IpAddress address("192.168.1.300", 7);
    EXPECT_EQ(address.GetHostAddr(), Util::String("0.0.0.0"));
    EXPECT_EQ(address.GetSockAddr()->address, 0u);
}

TEST(IpAddressTest, NewNameReplacesTheOldAddressEvenWhenItFails) {
    Net::IpAddress address("10.0.0.1", 1);
    address.SetHostName("1.2.3.4.5");
    EXPECT_EQ(address.GetHostAddr(), Util::String("0.0.0.0"));
}

TEST(IpAddressTest, PortIsKeptInNetworkOrder) {
    Net::IpAddress address("127.0.0.1", 0x1234);
    // Reading the field as bytes makes the check independent of the host's own byte order.
    const unsigned char* raw = reinterpret_cast<const unsigned char*>(&address.GetSockAddr()->port);
    EXPECT_EQ(raw[0], 0x12);
    EXPECT_EQ(raw[1], 0x34);
    EXPECT_EQ(address.GetPort(), 0x1234);
    // The largest port; held as a signed 16-bit value it would come back as -1.
    address.SetPort(65535);
    EXPECT_EQ(address.GetPort(), 65535);
}

TEST(IpAddressTest, FromUri) {
    // With neither host nor port in the URI, the address falls back to localhost and port 0.
    IO::URI withoutHost;
    withoutHost.SetScheme("http");
    Net::IpAddress local(withoutHost);
    EXPECT_EQ(local.GetHostName(), Util::String("localhost"));
    EXPECT_EQ(local.GetHostAddr(), Util::String("127.0.0.1"));
    EXPECT_EQ(local.GetPort(), 0);

    IO::URI withPort;
    withPort.SetScheme("http");
    withPort.SetHost("10.20.30.40");
    withPort.SetPort("8080");
    Net::IpAddress remote(withPort);
    EXPECT_EQ(remote.GetHostName(), Util::String("10.20.30.40"));
    EXPECT_EQ(remote.GetHostAddr(), Util::String("10.20.30.40"));
    EXPECT_EQ(remote.GetPort(), 8080);

    // An empty port part leaves the port as it was.
    IO::URI noPort;
    noPort.SetHost("any");
    remote.ExtractFromUri(noPort);
    EXPECT_EQ(remote.GetHostAddr(), Util::String("0.0.0.0"));
    EXPECT_EQ(remote.GetPort(), 8080);
}

TEST(IpAddressTest, SocketAddressGivesDottedNameAndCopiesKeepEverything) {
    Platform::Socket::AddressIn raw;
    raw.address = Address(192, 168, 7, 9);
    raw.port = Platform::Socket::HostToNetwork16(4321);
    Net::IpAddress address(raw);
    EXPECT_EQ(address.GetHostName(), Util::String("192.168.7.9"));
    EXPECT_EQ(address.GetHostAddr(), Util::String("192.168.7.9"));
    EXPECT_EQ(address.GetPort(), 4321);

    Net::IpAddress named("localhost", 5);
    Net::IpAddress copy(named);
    EXPECT_EQ(copy.GetHostName(), Util::String("localhost"));
    EXPECT_EQ(copy.GetHostAddr(), Util::String("127.0.0.1"));
    // Compares 16 bytes, the size of an IPv4 socket address, so padding has to match as well as
    // family, port and address.
    EXPECT_EQ(std::memcmp(copy.GetSockAddr(), named.GetSockAddr(), 16), 0);
    copy = address;
    EXPECT_EQ(copy.GetHostName(), Util::String("192.168.7.9"));
    EXPECT_EQ(std::memcmp(copy.GetSockAddr(), address.GetSockAddr(), 16), 0);
}

TEST(IpAddressTest, IsInetAddr) {
    struct Case {
        unsigned char a, b, c, d;
        bool isInet;
    };
    const Case cases[] = {
        {10, 1, 2, 3, false},    {172, 20, 0, 1, false}, {172, 16, 0, 0, false},
        {172, 31, 255, 255, false}, {192, 168, 1, 1, false}, {224, 0, 0, 1, false},
        {255, 255, 255, 255, false}, {172, 15, 0, 1, true}, {172, 32, 0, 1, true},
        {8, 8, 8, 8, true},      {192, 169, 0, 1, true}, {223, 255, 255, 255, true},
    };
    for (const Case& c : cases) {
        // Without the casts to int the bytes would be printed as characters.
        SCOPED_TRACE(testing::Message() << int(c.a) << "." << int(c.b) << "." << int(c.c) << "." << int(c.d));
        EXPECT_EQ(Net::IpAddress::IsInetAddr(Address(c.a, c.b, c.c, c.d)), c.isInet);
    }
}

} // namespace
