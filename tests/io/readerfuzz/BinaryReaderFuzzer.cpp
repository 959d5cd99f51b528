#include "io/ReaderExercise.h"

#include <cstddef>
#include <cstdint>

// The first 24 bytes choose the reads, the rest is the stream.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    IoTest::ExerciseBinary(data, size);
    return 0;
}
