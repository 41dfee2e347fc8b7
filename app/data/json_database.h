#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "runtime/core/owner.h"

namespace rt {
class Runtime;
}  // namespace rt

// The path data: the games of each set, read once; lookups answer for AppData::CurrentSet by index.
// A lookup the data cannot answer (not loaded, no such set, index outside it, wrong type) yields an
// empty value and a log line.
class JsonDatabase {
  public:
    explicit JsonDatabase(rt::Runtime& runtime);
    JsonDatabase(const JsonDatabase&) = delete;
    JsonDatabase& operator=(const JsonDatabase&) = delete;

    std::string getGameName(int index) const;
    std::string getSWFName(int index) const;
    std::vector<std::string> getWords(int index) const;
    std::string getAlphabet(int index) const;
    std::string getTransition(int index) const;
    std::string getInstructionSound(int index) const;
    std::string getGameType(int index) const;
    int getSetLength() const;

    bool loaded() const { return data_.has_value(); }

    static constexpr const char* kFile = "Brimwick_Data/JSON/PathData.json";
    static constexpr int kSets = 17;

  private:
    void parse(const std::optional<std::string>& text);
    const nlohmann::json* currentSet(const char* what) const;
    const nlohmann::json* entry(int index, const char* key) const;
    std::string text(int index, const char* key) const;

    rt::Runtime& rt_;
    rt::Owner owner_;
    std::optional<nlohmann::json> data_;
};
