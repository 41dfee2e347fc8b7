#include <gtest/gtest.h>

#include <string>

#include "app/core/text.h"

namespace {

struct Case {
    const char* what;
    std::string in, lower, upper, trimmed;
};

// The neighbours of the letter ranges and the bytes of other characters must come through as they are:
// word files and feeds carry UTF-8, and a locale-aware conversion would change single bytes of it.
TEST(TextTest, CaseAndWhiteSpaceTouchOnlyAsciiLettersAndSpace) {
    const Case cases[] = {
        {"letters", "Cat", "cat", "CAT", "Cat"},
        {"next to the ranges", "@AZ[`az{", "@az[`az{", "@AZ[`AZ{", "@AZ[`az{"},
        {"UTF-8 letters",
         "\xC3\x89"
         "cole \xC3\xA9t\xC3\xA9",
         "\xC3\x89"
         "cole \xC3\xA9t\xC3\xA9",
         "\xC3\x89"
         "COLE \xC3\xA9T\xC3\xA9",
         "\xC3\x89"
         "cole \xC3\xA9t\xC3\xA9"},
        {"Latin-1 bytes", "\xC9\xE9", "\xC9\xE9", "\xC9\xE9", "\xC9\xE9"},
        {"every ASCII space", " \t\n\v\f\rA b\r\f\v\n\t ", " \t\n\v\f\ra b\r\f\v\n\t ",
         " \t\n\v\f\rA B\r\f\v\n\t ", "A b"},
        {"no-break space is no white space", "\xC2\xA0x\xC2\xA0", "\xC2\xA0x\xC2\xA0", "\xC2\xA0X\xC2\xA0",
         "\xC2\xA0x\xC2\xA0"},
        {"only space", " \t\n ", " \t\n ", " \t\n ", ""},
        {"a NUL inside", std::string("a\0B", 3), std::string("a\0b", 3), std::string("A\0B", 3),
         std::string("a\0B", 3)},
        {"empty", "", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(text::lower(c.in), c.lower);
        EXPECT_EQ(text::upper(c.in), c.upper);
        EXPECT_EQ(text::trim(c.in), c.trimmed);
    }
}

}  // namespace
