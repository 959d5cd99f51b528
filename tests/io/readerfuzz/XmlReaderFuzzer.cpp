#include "io/ReaderExercise.h"

#include <cstddef>
#include <cstdint>

// The input is an XML document or spreadsheet as the file would hold it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    IoTest::ExerciseXml(data, size);
    return 0;
}
