/*
 * Loads the path data once, in the background, and answers questions about the entries of
 * AppData::CurrentSet. The constructor starts the read and parse fills data_ when the text
 * arrives. Each getter goes through currentSet, most of them by way of entry, so a change of
 * CurrentSet takes effect at the next call. Failures are logged and come back as an empty value or
 * 0.
 */
#include "app/data/json_database.h"

#include "app/core/app_data.h"
#include "app/core/file_path.h"
#include "runtime/core/json_text.h"
#include "runtime/engine/runtime.h"

JsonDatabase::JsonDatabase(rt::Runtime& runtime) : rt_(runtime) {
    auto file = FilePath::getFilePath(rt_.files, kFile);
    // Until this callback has run, the getters find no data and return empty values. The resolved
    // address serves only the log line; the read itself goes by kFile.
    rt_.files.readTextAsync(owner_, kFile, [this, address = file.address()](std::optional<std::string> text) {
        if (!text) {
            rt_.log.write("PathData not loaded: cannot read " + address);
            return;
        }
        parse(text);
    });
}

// The text must hold a value, as it is dereferenced unchecked; the read callback returns early
// when there is none.
void JsonDatabase::parse(const std::optional<std::string>& text) {
    std::string why;
    auto json = rt::parseJson(*text, why);
    if (!json) {
        rt_.log.write("PathData not loaded: " + why + " (" + kFile + ")");
        return;
    }
    if (!json->is_object()) {
        rt_.log.write(std::string("PathData not loaded: not a JSON object (") + kFile + ")");
        return;
    }
    // Reached only with a JSON object, so data_ stays unset after a failed load and currentSet can
    // rely on lookups by key.
    data_ = std::move(*json);
    int total = 0;
    for (int set = 1; set <= kSets; ++set) {
        const std::string key = "Set_" + std::to_string(set);
        auto it = data_->find(key);
        // Counting ends at the first gap: with Set_1 and Set_3 present, only Set_1 is logged,
        // though Set_3 can still be looked up. The totals serve the log alone.
        if (it == data_->end()) break;
        const int count = it->is_array() ? static_cast<int>(it->size()) : 0;
        total += count;
        rt_.log.write(key + ":" + std::to_string(count));
        rt_.log.write("Total games:" + std::to_string(total));
    }
}

// The pointer leads into data_ and is not the caller's to free. `what` only names the request in
// the log.
const nlohmann::json* JsonDatabase::currentSet(const char* what) const {
    if (!data_) {
        rt_.log.write(std::string("PathData ") + what + ": no data loaded");
        return nullptr;
    }
    auto it = data_->find(AppData::CurrentSet);
    if (it == data_->end() || !it->is_array()) {
        rt_.log.write(std::string("PathData ") + what + ": no set \"" + AppData::CurrentSet + "\"");
        return nullptr;
    }
    return &*it;
}

const nlohmann::json* JsonDatabase::entry(int index, const char* key) const {
    auto set = currentSet(key);
    if (!set) return nullptr;
    // Indexes start at 0, so a set of 5 entries accepts 0 to 4. The cast keeps the comparison
    // signed.
    if (index < 0 || index >= static_cast<int>(set->size())) {
        rt_.log.write(std::string("PathData ") + key + ": index " + std::to_string(index) + " outside " +
                      AppData::CurrentSet);
        return nullptr;
    }
    const auto& e = (*set)[static_cast<std::size_t>(index)];
    auto it = e.is_object() ? e.find(key) : e.end();
    if (!e.is_object() || it == e.end()) {
        rt_.log.write(std::string("PathData ") + key + ": missing in " + AppData::CurrentSet + "[" +
                      std::to_string(index) + "]");
        return nullptr;
    }
    return &*it;
}

// A missing entry, a missing key and a value that is not a text all give the same empty string as
// a stored empty text; only the log tells them apart.
std::string JsonDatabase::text(int index, const char* key) const {
    auto value = entry(index, key);
    if (!value) return {};
    if (!value->is_string()) {
        rt_.log.write(std::string("PathData ") + key + ": not a text in " + AppData::CurrentSet + "[" +
                      std::to_string(index) + "]");
        return {};
    }
    return value->get<std::string>();
}

std::string JsonDatabase::getGameName(int index) const {
    return text(index, "GameName");
}
std::string JsonDatabase::getSWFName(int index) const {
    return text(index, "SWFName");
}
std::string JsonDatabase::getAlphabet(int index) const {
    return text(index, "Alphabet");
}
std::string JsonDatabase::getTransition(int index) const {
    return text(index, "Transition");
}
std::string JsonDatabase::getInstructionSound(int index) const {
    return text(index, "Instruction Sound");
}
std::string JsonDatabase::getGameType(int index) const {
    return text(index, "Type");
}

std::vector<std::string> JsonDatabase::getWords(int index) const {
    auto value = entry(index, "Words");
    if (!value) return {};
    // One element that is not a text rejects the whole list, since the conversion below would
    // throw on it. An empty array passes and gives an empty list with nothing logged.
    bool allText = value->is_array();
    if (allText)
        for (const auto& w : *value) allText = allText && w.is_string();
    if (!allText) {
        rt_.log.write("PathData Words: not a list of texts in " + AppData::CurrentSet + "[" +
                      std::to_string(index) + "]");
        return {};
    }
    return value->get<std::vector<std::string>>();
}

int JsonDatabase::getSetLength() const {
    auto set = currentSet("set length");
    // 0 means either an empty set or none available; in the second case currentSet has logged why.
    return set ? static_cast<int>(set->size()) : 0;
}
