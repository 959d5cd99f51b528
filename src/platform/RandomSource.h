#pragma once

#include <cstddef>
#include <cstdint>

namespace Platform {

// Where random numbers come from. The engine asks Current(); tests install a
// seeded source with SetCurrent so that results repeat.
class RandomSource {
public:
    virtual ~RandomSource() = default;

    virtual uint32_t NextU32() = 0;
    // Fills the buffer; the default draws NextU32 four bytes at a time.
    virtual void Fill(void* buffer, size_t sizeBytes);

    // The process-wide source: the system's entropy unless replaced.
    static RandomSource& Current();
    // Installs a source the caller keeps alive (null restores the system's);
    // returns the previous one. Not meant to race with users: set it up front.
    static RandomSource* SetCurrent(RandomSource* source);
};

} // namespace Platform
