/*
 * Builds the JSON art bundles that the plane and fox tests open, with sizes, frame counts and
 * number of choices taken from SpellingArt. Both builders make one clip per choice, named p0, p1
 * and so on, and one actor whose labelled frames hold its animations. Either can leave out one
 * label of the actor or one named child, which lets tests see how a game copes with incomplete
 * art.
 */
#include <string>
#include <vector>

#include "tests/games/correct_spelling/correct_spelling_fixture.h"

namespace gametest {

using apptest::at;
using apptest::clipChild;
using apptest::rectChild;
using apptest::span;
using apptest::stopped;
using apptest::textChild;
using nlohmann::json;

namespace {

// A clip with one labelled frame per part, each holding its own inner clip (named `inner`, or nothing
// when empty) of `frames` frames with `children`; the art's `lacking` label is left out.
struct Part {
    std::string label, inner;
    int frames;
    json children = json::array();
};
json actor(const std::string& name, const std::vector<Part>& parts, const std::string& lacking) {
    json children = json::array();
    json labels = json::object();
    // Counts only the parts that are kept, so labels after a missing one move up without a gap:
    // lacking "pick", the plane has "flyOut" on frame 4 instead of 5.
    int frame = 1;
    for (const auto& p : parts) {
        if (p.label == lacking) continue;
        if (!p.inner.empty())
            children.push_back(span(clipChild(p.inner, p.frames, p.children, 60, 60), frame, frame));
        labels[p.label] = frame++;
    }
    // `frame` is now one past the last part used, hence the minus one; the clip keeps at least one
    // frame even with no part left.
    auto c = stopped(clipChild(name, std::max(1, frame - 1), children, 150, 80));
    c["clip"]["labels"] = labels;
    return c;
}

// Looks at the names on the given level only, not inside the children, and returns a filtered
// copy.
json without(const json& children, const std::string& name) {
    json kept = json::array();
    for (const auto& c : children)
        if (c.value("name", "") != name) kept.push_back(c);
    return kept;
}

}  // namespace

std::string planeBundle(const SpellingArt& art) {
    json bg = json::array({rectChild("sizing", 1600, 900)});
    for (int i = 0; i < art.choices; ++i) {
        auto inside = clipChild("inside", 1, json::array({textChild()}), 80, 50);
        // Three choices stand at x -300, 0 and 300; a fourth goes to 600.
        bg.push_back(at(stopped(clipChild("p" + std::to_string(i), 1, json::array({inside}), 100, 100)),
                        -300 + 300.0 * i, -150));
    }
    const json answer = json::array({clipChild("answer", 1, json::array({textChild()}), 60, 30)});
    std::vector<Part> parts = {{"flyIn", "inside", art.moveFrames, answer},
                               {"idle", "inside", art.moveFrames, answer},
                               {"wrong", "inside", art.wrongFrames, answer},
                               {"pick", "inside", art.moveFrames, answer},
                               {"flyOut", "inside", art.moveFrames, answer}};
    // One flight label per bubble under the bubble's own name, because the game picks the flight
    // by that name.
    for (int i = 0; i < art.choices; ++i)
        parts.push_back({"p" + std::to_string(i), "inside", art.moveFrames, answer});
    bg.push_back(at(actor("plane", parts, art.lacking), -500, 250));
    // The filter runs on the children of bg and again on the root, so `without` can name the plane
    // or a bubble as well as bg itself.
    json root = json::array({stopped(clipChild("bg", 1, without(bg, art.without), 1600, 900))});
    return apptest::bundle(without(root, art.without));
}

std::string foxJumpBundle(const SpellingArt& art) {
    json bg = json::array();
    for (int i = 0; i < art.choices; ++i) {
        json textFrames = json::array();
        // Each of the three frames has its own text, matching the frames 1 to 3 that
        // fox_jump::textFrame chooses by length.
        for (int f = 1; f <= 3; ++f) textFrames.push_back(span(textChild(), f, f));
        auto inside = [&] {
            return clipChild("inside", 1,
                             json::array({stopped(clipChild("txtBox", 3, textFrames, 90, 50)),
                                          at(rectChild("pipe", 80, 40), 0, 60)}),
                             120, 60);
        };
        // Both frames of a box have an "inside" of their own, so each call of the lambda builds a
        // new one.
        json kids = json::array({span(inside(), 1, 1), span(inside(), 2, 2)});
        bg.push_back(at(stopped(clipChild("p" + std::to_string(i), 2, kids, 140, 100)), -300 + 300.0 * i, 0));
    }
    // "idle" has no inner clip: its frame carries the label and nothing else.
    bg.push_back(at(actor("animal",
                          {{"walkIn", "walk", art.moveFrames},
                           {"walkOut", "walk", art.moveFrames},
                           {"idle", "", 1},
                           {"right", "right", art.rightFrames},
                           {"wrong", "wrong", art.wrongFrames}},
                          art.lacking),
                    -500, 250));
    // bg exists only on frame 2 of mainAct, so it is absent while the clip stands on frame 1.
    json mainAct = without(json::array({rectChild("sizing", 1600, 900),
                                        span(clipChild("bg", 1, without(bg, art.without), 1600, 900), 2, 2)}),
                           art.without);
    return apptest::bundle(json::array({stopped(clipChild("mainAct", 2, mainAct, 1600, 900))}));
}

}  // namespace gametest
