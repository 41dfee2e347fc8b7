/*
 * Checks how children are looked up in a display tree by numbered name, dotted path and type, and
 * how a text becomes the path of a voice file. The parsing and voice cases run from tables, while
 * the tree test keeps adding to one tree, so its later checks depend on nodes put in earlier.
 * Failed lookups come back as null, an empty list or an empty string.
 */
#include "app/core/bundle_children.h"

#include <gtest/gtest.h>

#include "app/core/app_data.h"
#include "app/core/text.h"
#include "app/kit/voices.h"
#include "runtime/display/shape.h"
#include "tests/kit/kit_fixture.h"

namespace kittest {
namespace {

TEST(BundleChildrenTest, TheNumberAfterAPrefix) {
    struct Case {
        const char* name;
        const char* prefix;
        std::optional<int> number;
    };
    // Digits must fill all of the name after the prefix: "obj" leaves none, "obj2a" has a tail,
    // and a sign is refused. Leading zeros are fine, so "p007" gives 7, while 99999999999 is too
    // large for a 32-bit int and gives no number instead of a wrapped one.
    const Case cases[] = {{"obj2", "obj", 2},
                          {"Targetobj10", "Targetobj", 10},
                          {"obj", "obj", std::nullopt},
                          {"obj2a", "obj", std::nullopt},
                          {"obj-1", "obj", std::nullopt},
                          {"obj+1", "obj", std::nullopt},
                          {"xobj1", "obj", std::nullopt},
                          {"Obj1", "obj", std::nullopt},
                          {"p007", "p", 7},
                          {"p99999999999", "p", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bundle::numberAfter(c.name, c.prefix), c.number);
    }
}

rt::ContainerPtr named(const std::string& name) {
    auto c = rt::Container::create();
    c->setName(name);
    return c;
}

TEST(BundleChildrenTest, NumberedChildrenComeByNumberAndPathsAndTextsAreFoundByName) {
    auto root = named("root");
    // Added out of order, with "p10" among them because sorting by text would put it before "p2".
    // "px" has no number and "q1" another prefix, so both drop out; the plain container called
    // "txt" is needed again by the text checks at the end.
    for (const char* name : {"p2", "txt", "p10", "p0", "q1", "p1", "px"}) root->addChild(named(name));
    std::vector<std::string> names;
    std::vector<int> numbers;
    for (auto& [n, child] : bundle::numbered(root, "p")) {
        numbers.push_back(n);
        names.push_back(child->name());
    }
    EXPECT_EQ(numbers, (std::vector<int>{0, 1, 2, 10}));
    EXPECT_EQ(names, (std::vector<std::string>{"p0", "p1", "p2", "p10"}));
    EXPECT_TRUE(bundle::numbered(nullptr, "p").empty());
    EXPECT_TRUE(bundle::numbered(rt::TextField::create(), "p").empty());

    auto bg = named("bg");
    auto mc = named("mc");
    auto body = named("body");
    root->addChild(bg);
    bg->addChild(mc);
    mc->addChild(body);
    auto field = rt::TextField::create();
    field->setName("txt");
    body->addChild(field);
    EXPECT_EQ(bundle::childPath(root, "bg.mc.body"), body);
    EXPECT_EQ(bundle::childPath<rt::Container>(root, "bg.mc"), mc);
    EXPECT_EQ(bundle::childPath<rt::TextField>(root, "bg.mc"), nullptr) << "of another type";
    EXPECT_EQ(bundle::childPath(root, "bg.nope.body"), nullptr);
    EXPECT_EQ(bundle::childPath(nullptr, "bg"), nullptr);
    EXPECT_EQ(bundle::childAs<rt::Container>(root, "bg"), bg);
    EXPECT_EQ(bundle::childAs<rt::TextField>(body, "txt"), field);
    EXPECT_EQ(bundle::childAs(field, "txt"), nullptr) << "not a container";

    bundle::setTextOf(body, "sh");
    EXPECT_EQ(field->text(), "sh");
    EXPECT_EQ(bundle::textOf(body), "sh");
    // "txt" of root is a container, no text field: nothing read, nothing written.
    bundle::setTextOf(root, "x");
    EXPECT_EQ(bundle::textOf(root), "");
    EXPECT_EQ(bundle::textOf(nullptr), "");
}

TEST(VoicesTest, LetterAndWordVoicesAreTheLowerCaseFileNames) {
    struct Case {
        const char* text;
        const char* letter;
        const char* word;
    };
    // An empty text still yields a path, made of the suffix alone, so a caller gets no sign that
    // there was nothing to say.
    const Case cases[] = {{"Sh", "sh_Quorin.mp3", "sh.mp3"},
                          {"a", "a_Quorin.mp3", "a.mp3"},
                          {"SHIP", "ship_Quorin.mp3", "ship.mp3"},
                          {"", "_Quorin.mp3", ".mp3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The folder comes from the constant here; the spelled-out paths below are what pin its
        // value.
        EXPECT_EQ(kit::letterVoice(c.text), std::string(AppData::AlphabetSound) + c.letter);
        EXPECT_EQ(kit::wordVoice(c.text), std::string(AppData::WordSound) + c.word);
    }
    EXPECT_EQ(text::lower("MiXeD 1"), "mixed 1");
    // The folders keep their doubled slash, as every path the app asks for.
    EXPECT_EQ(kit::letterVoice("Sh"), "Brimwick_Data/MusicFiles//AlphabetSounds/sh_Quorin.mp3");
    EXPECT_EQ(kit::wordVoice("Cat"), "Brimwick_Data/MusicFiles//Word Sounds/cat.mp3");
}

}  // namespace
}  // namespace kittest
