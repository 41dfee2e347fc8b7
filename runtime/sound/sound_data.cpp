/*
 * Brings PCM into interleaved stereo at kRate. The constructor takes samples already in that form,
 * while fromPcm doubles a mono channel, interpolates linearly when the rate differs, and hands the
 * result to the constructor.
 */
#include "runtime/sound/sound_data.h"

#include <cmath>

namespace rt {

SoundData::SoundData(std::vector<std::int16_t> stereo) : samples_(std::move(stereo)) {
    samples_.resize(samples_.size() / kChannels * kChannels);
}

std::shared_ptr<const SoundData> SoundData::fromPcm(std::span<const std::int16_t> interleaved, int channels,
                                                    int rate) {
    if ((channels != 1 && channels != 2) || rate <= 0) return nullptr;
    // Integer division drops an incomplete last frame: 7 stereo samples give 3 frames.
    const std::size_t inFrames = interleaved.size() / static_cast<std::size_t>(channels);
    auto at = [&](std::size_t frame, int side) {
        return interleaved[frame * static_cast<std::size_t>(channels) + (channels == 2 ? side : 0)];
    };

    std::vector<std::int16_t> out;
    if (rate == kRate) {
        out.reserve(inFrames * kChannels);
        for (std::size_t f = 0; f < inFrames; ++f) {
            out.push_back(at(f, 0));
            out.push_back(at(f, 1));
        }
        return std::make_shared<const SoundData>(std::move(out));
    }

    // Rounded so that the converted length stays within half a frame of the source's duration.
    const auto outFrames = static_cast<std::size_t>(
        (static_cast<std::uint64_t>(inFrames) * kRate + static_cast<std::uint64_t>(rate) / 2) /
        static_cast<std::uint64_t>(rate));
    out.reserve(outFrames * kChannels);
    // Source frames per output frame. At 22050 Hz this is 0.5, so 100 source frames become 200,
    // and output frame 3 reads position 1.5, halfway between source frames 1 and 2.
    const double step = static_cast<double>(rate) / kRate;
    for (std::size_t f = 0; f < outFrames; ++f) {
        const double pos = static_cast<double>(f) * step;
        const auto i0 = std::min(static_cast<std::size_t>(pos), inFrames - 1);
        // At the end both indices stay on the last source frame, which is then held: in that
        // example output frame 199 sits at 99.5 and reads frame 99 twice. With no input the loop
        // never runs, so inFrames - 1 cannot wrap.
        const auto i1 = std::min(i0 + 1, inFrames - 1);
        const double frac = pos - static_cast<double>(i0);
        for (int side = 0; side < 2; ++side) {
            const double v = at(i0, side) + (at(i1, side) - at(i0, side)) * frac;
            out.push_back(static_cast<std::int16_t>(std::lround(v)));
        }
    }
    return std::make_shared<const SoundData>(std::move(out));
}

}  // namespace rt
