// The lines between the game and its page program: only exact lines pass, in both directions.
#include <gtest/gtest.h>

#include "runtime/platform/web_view_protocol.h"

namespace {

namespace wvp = rt::web_view_protocol;

TEST(WebViewProtocol, CommandsParseOnlyWhenExact) {
    // The prefix adds 22 characters to kMaxUrl letters that are all allowed, so the row using this
    // address can fail on length alone.
    const std::string longUrl = "https://a.example.org/" + std::string(wvp::kMaxUrl, 'a');
    struct Row {
        std::string line;
        bool ok;
    } rows[] = {
        {"load https://a.example.org/p?x=1#y", true},
        {"area 10 -20 640 480", true},
        {"area 0 0 0 0", true},
        {"answer 7 allow", true},
        {"answer 2147483647 cancel", true},
        {"quit", true},
        {"load", false},
        {"load -x", false},
        {"load https://a.example.org/ b", false},
        {"load  https://a.example.org/", false},
        {"load https://a.example.org/\x7f", false},
        {"load https://a.example.org/\xc3\xa9", false},
        {"load " + longUrl, false},
        {"area 1 2 3", false},
        {"area 1 2 3 4 5", false},
        {"area 1 2 -3 4", false},
        {"area 1 2 100001 4", false},
        {"area +1 2 3 4", false},
        {"area 1.5 2 3 4", false},
        {"area 0x10 2 3 4", false},
        {"answer 0 allow", false},
        {"answer 2147483648 allow", false},
        {"answer 99999999999 allow", false},
        {"answer 1 maybe", false},
        {"answer -1 allow", false},
        {"quit ", false},
        {" quit", false},
        {"QUIT", false},
        {"", false},
        {"navigate 1 https://a.example.org/", false},
    };
    for (const auto& r : rows) {
        auto c = wvp::parseCommand(r.line);
        // The line goes into the failure message, since the loop gives no other hint of which row
        // failed.
        EXPECT_EQ(c.has_value(), r.ok) << r.line;
        // What passes reads back as the same line.
        if (c) {
            // The parser takes a line without its newline while format ends with one, hence the
            // added "\n". Comparing the whole text also means that a number has one accepted
            // spelling: "+1" could not come back as it was written.
            EXPECT_EQ(wvp::format(*c), r.line + "\n");
        }
    }
    // The round trip above would miss two fields swapped in both directions. Four different
    // numbers, one of them negative, pin each field to its place.
    auto area = wvp::parseCommand("area 10 -20 640 480");
    ASSERT_TRUE(area);
    const auto& a = std::get<wvp::Area>(*area);
    EXPECT_EQ(a.x, 10);
    EXPECT_EQ(a.y, -20);
    EXPECT_EQ(a.width, 640);
    EXPECT_EQ(a.height, 480);
}

TEST(WebViewProtocol, ReportsParseOnlyWhenExact) {
    struct Row {
        // A std::string can hold a NUL inside the line. The last row needs that: its explicit
        // length of 22 keeps the NUL and the "b" after it, where the bare literal would end after
        // 20 characters and look like a good address.
        std::string line;
        bool ok;
    } rows[] = {
        {"ready", true},
        {"back", true},
        {"navigate 1 https://a.example.org/next?asin=B00ABCDE12", true},
        {"navigate 1 javascript:alert(1)", true},  // judged by the game, not here
        {"navigate 1", false},
        {"navigate x https://a.example.org/", false},
        {"navigate 1 https://a.example.org/ extra", false},
        {"navigate 1 --version", false},
        {"navigate 1 https://a.example.org/\t", false},
        {"ready\r", false},
        {"load https://a.example.org/", false},
        {std::string("navigate 1 https://a\0b", 22), false},
    };
    for (const auto& r : rows) {
        auto report = wvp::parseReport(r.line);
        EXPECT_EQ(report.has_value(), r.ok) << r.line;
        if (report) {
            EXPECT_EQ(wvp::format(*report), r.line + "\n");
        }
    }
}

TEST(WebViewProtocol, LinesAreCutAndOverlongOnesDroppedWhole) {
    wvp::LineBuffer in;
    in.append("rea");
    EXPECT_FALSE(in.next());
    // This piece finishes "ready", brings "back" whole and leaves "nav" waiting. Until its newline
    // arrives, next() must answer nothing and not hand out the part.
    in.append("dy\nback\nnav");
    EXPECT_EQ(in.next(), "ready");
    EXPECT_EQ(in.next(), "back");
    EXPECT_FALSE(in.next());
    in.append("igate 1 x\n");
    EXPECT_EQ(in.next(), "navigate 1 x");

    // An overlong line, in pieces, goes whole; the next line is read as usual.
    const std::string piece(wvp::kMaxLine / 2 + 1, 'a');
    // Each piece is just over half of kMaxLine, so the second append passes the limit before any
    // newline is seen.
    in.append(piece);
    in.append(piece);
    // The newline here ends the overlong line, so skipping has to stop at it and keep "ready".
    // Three appends made up that line, yet dropped() counts 1, because it counts lines and not
    // pieces.
    in.append(piece + "\nready\n");
    EXPECT_EQ(in.dropped(), 1u);
    EXPECT_EQ(in.next(), "ready");
    EXPECT_FALSE(in.next());

    // Exactly the limit still passes.
    in.append(std::string(wvp::kMaxLine, 'b') + "\n");
    auto line = in.next();
    ASSERT_TRUE(line);
    // The newline is neither returned nor counted against the limit.
    EXPECT_EQ(line->size(), wvp::kMaxLine);
    EXPECT_EQ(in.dropped(), 1u);
}

}  // namespace
