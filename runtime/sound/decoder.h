#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "runtime/sound/sound_data.h"

namespace rt {

enum class DecodeStatus { Ok, Missing, Undecodable };

struct DecodeResult {
    DecodeStatus status = DecodeStatus::Undecodable;
    std::string error;                      // empty when Ok
    std::shared_ptr<const SoundData> data;  // set only when Ok

    bool ok() const { return status == DecodeStatus::Ok; }
};

// Larger files are refused unread: no sound of the game comes near, so it is a broken install.
inline constexpr std::uintmax_t kMaxMp3Bytes = 64u * 1024 * 1024;
// Caps the decoded memory of a small file that claims hours of audio.
inline constexpr double kMaxDecodedMs = 20.0 * 60 * 1000;

// Decodes a whole MP3 file into the mixer's format. Missing means there is no file at the path; any
// other failure (unreadable, too large, empty, not MPEG audio) is Undecodable. A file cut short keeps
// the frames before the cut.
DecodeResult decodeMp3File(const std::filesystem::path& file);

}  // namespace rt
