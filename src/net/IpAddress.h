#pragma once

#include "foundation/util/String.h"
#include "platform/Socket.h"

#include <cstdint>

namespace IO {
class URI;
}

namespace Net {

// An IPv4 address with port: the name it was built from, its dotted form and
// the 16-byte socket address the socket calls take. Besides host names and
// dotted addresses it knows "any" (0.0.0.0), "broadcast" (255.255.255.255),
// "self" (this machine's first address) and "inetself" (this machine's first
// public address, else its first). A name that does not resolve gives
// 0.0.0.0 without a report. A plain value.
class IpAddress {
public:
    // Starts the network first if nothing has yet.
    IpAddress();
    IpAddress(const Util::String& hostName, uint16_t port);
    explicit IpAddress(const IO::URI& uri);
    explicit IpAddress(const Platform::Socket::AddressIn& sockAddr);

    void SetHostName(const Util::String& hostName);
    const Util::String& GetHostName() const { return _hostName; }
    // The address as "%d.%d.%d.%d".
    const Util::String& GetHostAddr() const { return _addrAsString; }
    // Takes and returns the port in host order; it is kept in network order.
    void SetPort(uint16_t port);
    uint16_t GetPort() const;
    // Copies the address; the name becomes the dotted address.
    void SetSockAddr(const Platform::Socket::AddressIn& sockAddr);
    const Platform::Socket::AddressIn* GetSockAddr() const { return &_sockAddr; }
    // The host, or "localhost" without one, and the port when the URI has one.
    void ExtractFromUri(const IO::URI& uri);

    // The address in network order; false (and 0) when the name does not resolve.
    static bool GetHostAddrFromName(const Util::String& name, uint32_t& outAddress);
    // True for an address of the public internet: false for the private
    // ranges 10/8, 172.16/12 and 192.168/16 and for 224.0.0.0 and above.
    static bool IsInetAddr(uint32_t addressNetworkOrder);

private:
    void UpdateAddrAsString();

    Util::String _hostName;
    Util::String _addrAsString;
    Platform::Socket::AddressIn _sockAddr;
};

} // namespace Net
