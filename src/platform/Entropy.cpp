/*
 * Fills a buffer from the kernel's random source, looping because one call may deliver less than
 * asked. A lasting failure ends the process, so callers have no error to check.
 */
#include "platform/Entropy.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace Platform {

void Entropy::Fill(void* buffer, size_t sizeBytes) {
    unsigned char* out = static_cast<unsigned char*>(buffer);
    while (sizeBytes > 0) {
        ssize_t n = getrandom(out, sizeBytes, 0);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            // Without entropy GUIDs would repeat; that must not pass silently.
            std::fputs("Platform::Entropy::Fill(): getrandom() failed!\n", stderr);
            // Leaves at once, without running exit handlers or static destructors.
            std::_Exit(3);
        }
        out += n;
        sizeBytes -= static_cast<size_t>(n);
    }
}

} // namespace Platform
