#pragma once

#include <array>
#include <string>

// The data folder, its sound folders and the app-wide current set. A fresh AppContext resets CurrentSet.
class AppData {
  public:
    static constexpr const char* BWKPath = "Brimwick_Data/";
    static constexpr const char* Sounds = "Brimwick_Data/MusicFiles/";
    // The doubled slash is kept as the data names it; path resolution reads it as one separator.
    static constexpr const char* AlphabetSound = "Brimwick_Data/MusicFiles//AlphabetSounds/";
    static constexpr const char* InstructionSound = "Brimwick_Data/MusicFiles//Instruction Sounds/";
    static constexpr const char* SFXSound = "Brimwick_Data/MusicFiles//Sfx/";
    static constexpr const char* WordSound = "Brimwick_Data/MusicFiles//Word Sounds/";
    static constexpr const char* BGSound = "Brimwick_Data/MusicFiles//Bg Music/";
    static constexpr const char* OtherSound = "Brimwick_Data/MusicFiles//Other Sounds/";
    static const std::array<const char*, 11> AppreciationWords;

    static std::string CurrentSet;  // "Set_1" .. "Set_17"; empty until a set is chosen

    static void reset();
};
