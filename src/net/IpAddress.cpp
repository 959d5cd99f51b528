/*
 * Turns host names, dotted addresses, URIs and raw socket addresses into one socket address plus
 * its printable form. SetHostName and SetSockAddr are the two ways in for an address, and both
 * refresh the dotted string so that it matches _sockAddr. Name lookup runs through
 * GetHostAddrFromName, which handles the special names first, then dotted text, then asks the
 * platform's resolver. Address and port are stored in network order.
 */
#include "net/IpAddress.h"

#include "net/Win360Socket.h"
#include "io/URI.h"

#include <cstring>

namespace Net {

namespace {

constexpr int kMaxHostNameBytes = 512;
constexpr int kMaxHostAddresses = 32;

void AddressBytes(uint32_t addressNetworkOrder, unsigned char (&outBytes)[4]) {
    // Copying the memory keeps network order, so byte 0 is the first number of the dotted form on
    // any host.
    std::memcpy(outBytes, &addressNetworkOrder, 4);
}

bool ResolveSelf(bool wantInternetAddress, uint32_t& outAddress) {
    char localName[kMaxHostNameBytes];
    if (!Platform::Socket::GetLocalHostName(localName, sizeof(localName))) {
        return false;
    }
    uint32_t addresses[kMaxHostAddresses];
    int count = Platform::Socket::ResolveHost(localName, addresses, kMaxHostAddresses);
    if (count == 0) {
        return false;
    }
    // The first address is the fallback when no public one is found in the loop.
    outAddress = addresses[0];
    if (wantInternetAddress) {
        for (int i = 0; i < count; ++i) {
            if (IpAddress::IsInetAddr(addresses[i])) {
                outAddress = addresses[i];
                break;
            }
        }
    }
    return true;
}

} // namespace

IpAddress::IpAddress() {
    if (!Win360::Win360Socket::IsNetworkInitialized()) {
        Win360::Win360Socket::InitNetwork();
    }
}

IpAddress::IpAddress(const Util::String& hostName, uint16_t port) {
    SetHostName(hostName);
    SetPort(port);
}

IpAddress::IpAddress(const IO::URI& uri) {
    ExtractFromUri(uri);
}

IpAddress::IpAddress(const Platform::Socket::AddressIn& sockAddr) {
    SetSockAddr(sockAddr);
}

void IpAddress::SetHostName(const Util::String& hostName) {
    _hostName = hostName;
    uint32_t address = 0;
    GetHostAddrFromName(hostName, address);
    _sockAddr.address = address;
    UpdateAddrAsString();
}

void IpAddress::SetPort(uint16_t port) {
    _sockAddr.port = Platform::Socket::HostToNetwork16(port);
}

uint16_t IpAddress::GetPort() const {
    return Platform::Socket::NetworkToHost16(_sockAddr.port);
}

void IpAddress::SetSockAddr(const Platform::Socket::AddressIn& sockAddr) {
    _sockAddr = sockAddr;
    UpdateAddrAsString();
    // Has to follow UpdateAddrAsString, or the name would be the previous address.
    _hostName = _addrAsString;
}

void IpAddress::ExtractFromUri(const IO::URI& uri) {
    if (uri.Host().IsEmpty()) {
        SetHostName("localhost");
    } else {
        SetHostName(uri.Host());
    }
    // Without a port in the URI, the port set earlier stays.
    if (!uri.Port().IsEmpty()) {
        SetPort(static_cast<uint16_t>(uri.Port().AsInt()));
    }
}

bool IpAddress::GetHostAddrFromName(const Util::String& name, uint32_t& outAddress) {
    outAddress = 0;
    const char* text = name.AsCharPtr();
    if (std::strcmp(text, "any") == 0) {
        return true;
    }
    if (std::strcmp(text, "broadcast") == 0) {
        outAddress = 0xFFFFFFFFu;
        return true;
    }
    if (std::strcmp(text, "self") == 0 || std::strcmp(text, "inetself") == 0) {
        // The first letter tells the two names apart: 'i' can only be "inetself" here.
        return ResolveSelf(text[0] == 'i', outAddress);
    }
    // Text made of digits and dots alone is parsed and never sent to the resolver.
    if (name.CheckValidCharSet(".0123456789")) {
        // A malformed dotted name fails like an unknown host, rather than
        // turning into the broadcast address.
        return Platform::Socket::ParseDottedAddress(text, outAddress);
    }
    uint32_t address = 0;
    if (Platform::Socket::ResolveHost(text, &address, 1) == 0) {
        return false;
    }
    outAddress = address;
    return true;
}

bool IpAddress::IsInetAddr(uint32_t addressNetworkOrder) {
    unsigned char b[4];
    AddressBytes(addressNetworkOrder, b);
    if (b[0] == 10) {
        return false;
    }
    if (b[0] == 172 && b[1] >= 16 && b[1] <= 31) {
        return false;
    }
    if (b[0] == 192 && b[1] == 168) {
        return false;
    }
    return b[0] < 224;
}

void IpAddress::UpdateAddrAsString() {
    unsigned char b[4];
    AddressBytes(_sockAddr.address, b);
    _addrAsString.Format("%d.%d.%d.%d", b[0], b[1], b[2], b[3]);
}

} // namespace Net
