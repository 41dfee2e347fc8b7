#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace rt {

// Decoded audio, already in the mixer's format (interleaved stereo int16 at kRate), so mixing never
// converts or resamples on the audio thread. int16 halves the memory of a long background track.
class SoundData {
  public:
    static constexpr int kRate = 44100;
    static constexpr int kChannels = 2;

    // `stereo` is interleaved left/right at kRate; a trailing odd sample is dropped.
    explicit SoundData(std::vector<std::int16_t> stereo);

    // Converts mono or stereo PCM at any rate (linear resampling). Nullptr for a channel count other
    // than 1 or 2, or a rate that is not positive.
    static std::shared_ptr<const SoundData> fromPcm(std::span<const std::int16_t> interleaved, int channels,
                                                    int rate);

    std::size_t frames() const { return samples_.size() / kChannels; }
    double lengthMs() const { return static_cast<double>(frames()) * 1000.0 / kRate; }
    std::int16_t left(std::size_t frame) const { return samples_[frame * kChannels]; }
    std::int16_t right(std::size_t frame) const { return samples_[frame * kChannels + 1]; }
    const std::vector<std::int16_t>& samples() const { return samples_; }

  private:
    std::vector<std::int16_t> samples_;
};

}  // namespace rt
