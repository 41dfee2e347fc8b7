// The MP3 decoder on any bytes, through the file it would be given.
#include <cstddef>
#include <cstdint>

#include "runtime/sound/decoder.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = fuzz::scratch() / "sound.mp3";
    fuzz::writeFile(file, data, size);
    auto result = rt::decodeMp3File(file);
    if (result.ok() && result.data) (void)result.data->lengthMs();
    return 0;
}
