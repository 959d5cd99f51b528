#include "ParticleDataExercise.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The input is the emitter data up to its first NUL; the last byte varies
// which modes the run switches on.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::uint32_t salt = size > 0 ? data[size - 1] : 0;
    std::string text(reinterpret_cast<const char*>(data), size);
    ParticleTests::ExerciseEmitterData(text, salt);
    return 0;
}
