#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// Straight-alpha RGBA pixels, row by row, 4 bytes a pixel.
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// The most an image may take once decoded. The aspect is kept; an image is never enlarged.
struct DecodeFit {
    int maxHeight = 0;  // 0: no bound but the pixel cap
    std::size_t maxPixels = 0;
    int maxSourceSide = 2048;  // larger sources are refused before any pixel is read
};

// Decodes a whole PNG or JPEG and shrinks it (box filter, premultiplied) to fit. The source is read a
// row at a time, so memory stays near the size of the result whatever the size of the source. nullopt
// (with `why`) for anything that does not decode to the end: unknown format, a broken or cut-short
// stream, a JPEG whose data the decoder had to patch.
std::optional<DecodedImage> decodeImage(std::string_view bytes, const DecodeFit& fit, std::string& why);

// The size a source of `width` x `height` takes under `fit` (both at least 1).
std::pair<int, int> fittedSize(int width, int height, const DecodeFit& fit);

}  // namespace rt
