/*
 * Loads an MP3 file whole, decodes it through mpg123 to 16-bit samples and converts these to the
 * mixer's format. decodeMp3File() checks the file's kind and size before it allocates or reads,
 * then decodeBytes() feeds everything at once and collects the output block by block. Failures
 * come back as a status and a text naming the file, with no data.
 */
#include "runtime/sound/decoder.h"

#include <mpg123.h>

#include <cstdint>
#include <fstream>
#include <system_error>
#include <vector>

namespace rt {
namespace {

DecodeResult failure(DecodeStatus status, std::string error) {
    return {status, std::move(error), nullptr};
}

DecodeResult undecodable(const std::filesystem::path& file, const std::string& why) {
    return failure(DecodeStatus::Undecodable, file.string() + ": " + why);
}

// Lets each early return in decodeBytes() free the decoder.
struct HandleDeleter {
    void operator()(mpg123_handle* h) const { mpg123_delete(h); }
};
using Handle = std::unique_ptr<mpg123_handle, HandleDeleter>;

DecodeResult decodeBytes(const std::filesystem::path& file, const std::vector<unsigned char>& bytes) {
    int err = MPG123_OK;
    Handle mh(mpg123_new(nullptr, &err));
    if (!mh) return undecodable(file, std::string("decoder unavailable: ") + mpg123_plain_strerror(err));
    mpg123_param(mh.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0);

    // 16-bit output at the file's own rate is always available; rate conversion is ours.
    mpg123_format_none(mh.get());
    const long* rates = nullptr;
    std::size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    // Only signed 16-bit is allowed at each rate, which is what makes it right to read the output
    // into an int16_t buffer.
    for (std::size_t i = 0; i < rateCount; ++i)
        mpg123_format(mh.get(), rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);

    if (mpg123_open_feed(mh.get()) != MPG123_OK ||
        mpg123_feed(mh.get(), bytes.data(), bytes.size()) != MPG123_OK)
        return undecodable(file, mpg123_strerror(mh.get()));

    std::vector<std::int16_t> pcm;
    long rate = 0;
    int channels = 0;
    std::int16_t buffer[8192];
    for (;;) {
        std::size_t done = 0;
        // The size passed and the count in done are bytes, not samples: a full buffer is 16384
        // bytes, or 8192 samples.
        const int r = mpg123_read(mh.get(), buffer, sizeof buffer, &done);
        // The decoder announces the format before the first samples, and rate and channels are set
        // only here. Being told the same format again is fine; a different one after samples were
        // stored is refused, because pcm carries one rate and one channel count for all of them.
        if (r == MPG123_NEW_FORMAT) {
            long newRate = 0;
            int newChannels = 0, encoding = 0;
            mpg123_getformat(mh.get(), &newRate, &newChannels, &encoding);
            if (!pcm.empty() && (newRate != rate || newChannels != channels))
                return undecodable(file, "format changes inside the file");
            rate = newRate;
            channels = newChannels;
        }
        pcm.insert(pcm.end(), buffer, buffer + done / sizeof(std::int16_t));
        // Samples over channels gives frames, and frames over rate gives time: at 44100 Hz in
        // stereo, 20 minutes are 52920000 frames or 105840000 samples. Testing after each block
        // keeps pcm from growing more than one block past the cap.
        if (channels > 0 && rate > 0 &&
            static_cast<double>(pcm.size()) / channels * 1000.0 / static_cast<double>(rate) > kMaxDecodedMs)
            return undecodable(file, "longer than the decoded length cap");
        // All input was fed up front, so asking for more means the data has ended.
        if (r == MPG123_NEED_MORE || r == MPG123_DONE) break;
        if (r != MPG123_OK && r != MPG123_NEW_FORMAT) return undecodable(file, mpg123_strerror(mh.get()));
    }
    // Data without a single decodable frame also ends the loop normally, so it is caught here.
    if (pcm.empty() || rate <= 0) return undecodable(file, "no MPEG audio frames");

    auto data = SoundData::fromPcm(pcm, channels, static_cast<int>(rate));
    if (!data) return undecodable(file, "unsupported channel layout");
    return {DecodeStatus::Ok, {}, std::move(data)};
}

}  // namespace

DecodeResult decodeMp3File(const std::filesystem::path& file) {
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    // Tested before ec, since a missing file can set the error code too and would then be reported
    // as Undecodable.
    if (status.type() == std::filesystem::file_type::not_found)
        return failure(DecodeStatus::Missing, file.string() + ": no such file");
    if (ec) return undecodable(file, ec.message());
    // status() follows symbolic links, so a link to a regular file passes; directories and devices
    // stop here.
    if (!std::filesystem::is_regular_file(status)) return undecodable(file, "not a regular file");

    const auto size = std::filesystem::file_size(file, ec);
    if (ec) return undecodable(file, ec.message());
    if (size == 0) return undecodable(file, "empty file");
    if (size > kMaxMp3Bytes)
        return undecodable(file, "larger than " + std::to_string(kMaxMp3Bytes) + " bytes");

    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    // A read that comes up short fails as well, for example when the file shrank after its size
    // was taken.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        return undecodable(file, "cannot be read");
    return decodeBytes(file, bytes);
}

}  // namespace rt
