/*
 * Defines the praise sound list and the current set's name, the key by which JsonDatabase picks
 * the set to read.
 */
#include "app/core/app_data.h"

const std::array<const char*, 11> AppData::AppreciationWords = {
    "wonderful_Zembra.mp3",  "that's awesome_Zembra.mp3", "Perfect!_Zembra.mp3",  "Nice Work!_Zembra.mp3",
    "keep it up_Zembra.mp3", "keep going_Zembra.mp3",     "Good Job!_Zembra.mp3", "fantastic_Zembra.mp3",
    "excellent_Zembra.mp3",  "brilliant_Zembra.mp3",      "Bravo!_Zembra.mp3"};

std::string AppData::CurrentSet;

void AppData::reset() {
    CurrentSet.clear();
}
