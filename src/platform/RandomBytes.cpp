/*
 * Loops over getrandom until the whole buffer is filled or an error other than an interrupting
 * signal comes.
 */
#include "platform/RandomBytes.h"

#include <sys/random.h>

#include <cerrno>

namespace Platform {

bool FillRandomBytes(void* buffer, size_t sizeBytes) {
    unsigned char* out = static_cast<unsigned char*>(buffer);
    size_t filled = 0;
    while (filled < sizeBytes) {
        const ssize_t got = getrandom(out + filled, sizeBytes - filled, 0);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        // A call may deliver less than asked; the next continues behind it.
        filled += static_cast<size_t>(got);
    }
    return true;
}

} // namespace Platform
