/*
 * File helpers for the storage tests: they plant raw bytes, read them back unaltered and list what
 * a folder holds, so results can be checked without the store.
 */
#pragma once

#include "tests/support/temp_dir.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>

using rt::testing::TempDir;

inline void writeFile(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every entry below `dir`, relative to it, so a test can assert nothing stray was written.
inline std::set<std::string> listTree(const std::filesystem::path& dir) {
    // The error_code overloads make a missing folder give an empty set instead of throwing, which
    // tests rely on when nothing was saved.
    std::set<std::string> names;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        names.insert(std::filesystem::relative(it->path(), dir).string());
    return names;
}
