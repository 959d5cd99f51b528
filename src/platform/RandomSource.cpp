/*
 * Hands out the process-wide random source: the one installed through an atomic pointer, or while
 * that is null a default that draws from Entropy.
 */
#include "platform/RandomSource.h"

#include <atomic>
#include <cstring>

#include "platform/Entropy.h"

namespace Platform {

namespace {

class EntropySource : public RandomSource {
public:
    uint32_t NextU32() override {
        uint32_t v = 0;
        Entropy::Fill(&v, sizeof(v));
        return v;
    }
    void Fill(void* buffer, size_t sizeBytes) override { Entropy::Fill(buffer, sizeBytes); }
};

EntropySource& SystemSource() {
    // Never deleted, so it stays usable while static destructors run.
    static EntropySource* source = new EntropySource();
    return *source;
}

std::atomic<RandomSource*>& Installed() {
    static std::atomic<RandomSource*> installed{nullptr};
    return installed;
}

} // namespace

void RandomSource::Fill(void* buffer, size_t sizeBytes) {
    unsigned char* out = static_cast<unsigned char*>(buffer);
    while (sizeBytes > 0) {
        uint32_t v = NextU32();
        // The last draw may be used in part: 6 bytes take two draws, 4 bytes and then 2.
        size_t n = sizeBytes < sizeof(v) ? sizeBytes : sizeof(v);
        std::memcpy(out, &v, n);
        out += n;
        sizeBytes -= n;
    }
}

RandomSource& RandomSource::Current() {
    RandomSource* s = Installed().load(std::memory_order_acquire);
    return s != nullptr ? *s : SystemSource();
}

// Null brings the default back. The result is never null, so passing it in again restores the
// earlier source.
RandomSource* RandomSource::SetCurrent(RandomSource* source) {
    RandomSource* previous = Installed().exchange(source, std::memory_order_acq_rel);
    return previous != nullptr ? previous : &SystemSource();
}

} // namespace Platform
