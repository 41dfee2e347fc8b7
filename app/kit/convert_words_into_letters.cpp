#include "app/kit/convert_words_into_letters.h"

namespace {

using Cells = std::vector<std::string>;

void appendLetters(Cells& cells, const std::string& word, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) cells.emplace_back(1, word[i]);
}

Cells oneCellPerLetter(const std::string& word) {
    Cells cells;
    appendLetters(cells, word, 0, word.size());
    return cells;
}

// The group as one cell where it first occurs; a word without it gets one cell per letter.
Cells groupAtFirstOccurrence(const std::string& group, const std::string& word) {
    const auto at = word.find(group);
    if (at == std::string::npos) return oneCellPerLetter(word);
    Cells cells;
    appendLetters(cells, word, 0, at);
    cells.push_back(group);
    appendLetters(cells, word, at + group.size(), word.size());
    return cells;
}

}  // namespace

std::vector<std::string> ConvertWordsIntoLetters::getLettersArray(const std::string& mainLetter,
                                                                  const std::string& word,
                                                                  const std::string& position) {
    if (mainLetter.empty()) return {};
    if (mainLetter.size() == 1) return oneCellPerLetter(word);

    if (position == "middle") return groupAtFirstOccurrence(mainLetter, word);

    const bool begin = position == "begin";
    if (!begin && position != "end") return {};

    const bool inPlace = begin ? word.starts_with(mainLetter) : word.ends_with(mainLetter);
    if (!inPlace) {
        // Cutting at the Type place anyway would spell another word on screen (fish as sh-s-h), so the
        // group goes where it really is, and the data entry gets a line in the log.
        log_.write("Letter cells: \"" + word + "\" does not " + (begin ? "begin" : "end") + " with \"" +
                   mainLetter + "\"" +
                   (word.find(mainLetter) == std::string::npos ? "; one cell per letter"
                                                               : "; group cut where it first occurs"));
        return groupAtFirstOccurrence(mainLetter, word);
    }

    Cells cells;
    if (begin) {
        cells.push_back(mainLetter);
        appendLetters(cells, word, mainLetter.size(), word.size());
    } else {
        appendLetters(cells, word, 0, word.size() - mainLetter.size());
        cells.push_back(mainLetter);
    }
    return cells;
}
