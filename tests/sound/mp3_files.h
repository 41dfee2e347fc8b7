#pragma once

#include <filesystem>
#include <string>

namespace soundtest {

// MP3 fixtures made on demand with sox and lame, in a folder of this test process removed at exit.
// Each is made once per process; a tool failure fails the test that asked.
std::filesystem::path toneMp3(int ms, int rate = 44100, int channels = 1);
std::filesystem::path writeFile(const std::string& name, const std::string& bytes);
std::filesystem::path scratchDir();

}  // namespace soundtest
