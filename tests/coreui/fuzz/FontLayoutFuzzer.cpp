// libFuzzer harness: a font description and a text (split at the first NUL)
// through the description parser, the wrapping, the measuring and the glyph
// layout. Nothing may crash, read past a buffer or overflow.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FontFuzzExercise.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CoreUITest::ExerciseFont(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
