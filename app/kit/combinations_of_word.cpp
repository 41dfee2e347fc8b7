#include "app/kit/combinations_of_word.h"

std::vector<std::string> combinationsOfWord::process(const std::string& word) {
    // Starts afresh even on a reused object, so a second call never sees the first one's entries.
    list_.clear();
    step_ = 0;
    if (word.empty()) return list_;

    std::string rotation = word;
    do {
        rotation = rotation.substr(1) + rotation.front();
        list_.push_back(rotation);
        ++step_;
    } while (step_ < word.size());

    if (word.size() == 2) list_.push_back(list_[0] == word ? list_[1] : list_[0]);
    return list_;
}
