/*
 * Turns each line of a script into a call on the headless driver, with the first word choosing the
 * call and the rest as its argument. Answers and failure messages go to the same output stream. A
 * failed step is counted and the script carries on.
 */
#include "runtime/backends/headless/script.h"

#include <sstream>
#include <vector>

namespace rt {

namespace {
std::string trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

std::optional<Point> asPoint(const std::string& text) {
    std::istringstream in(text);
    double x, y;
    std::string rest;
    // Exactly two numbers make a point: "10 20" does, while "10" and "10 20 x" do not and are left
    // to be used as names.
    if (in >> x >> y && !(in >> rest)) return Point{x, y};
    return std::nullopt;
}
}  // namespace

int ScriptRunner::run(std::istream& script) {
    int failed = 0;
    std::string line;
    // The app asking to quit (the second back press at home) ends the script as the quit step does.
    while (!quit_ && !driver_.quitRequested() && std::getline(script, line)) {
        line = trim(line);
        if (line.empty() || line[0] == '#') continue;
        if (!step(line)) ++failed;
    }
    return failed;
}

bool ScriptRunner::step(const std::string& line) {
    // Without a space, find gives npos and the whole line is the verb, with an empty argument.
    std::string verb = line.substr(0, line.find(' '));
    std::string arg = trim(line.size() > verb.size() ? line.substr(verb.size()) : "");
    auto fail = [&](const std::string& why) {
        out_ << "script: " << why << ": " << line << "\n";
        return false;
    };
    if (verb == "wait") {
        try {
            // stod throws when no number leads the text, but ignores what follows one: "100ms"
            // waits 100.
            driver_.advanceMs(std::stod(arg));
        } catch (...) {
            return fail("wait needs milliseconds");
        }
        return true;
    }
    if (verb == "tap") {
        if (auto p = asPoint(arg)) {
            driver_.tap(*p);
            return true;
        }
        return driver_.tap(arg) || fail("nothing visible is named so");
    }
    if (verb == "drag") {
        auto sep = arg.find(" to ");
        if (sep == std::string::npos) return fail("drag needs FROM to TO");
        std::string from = trim(arg.substr(0, sep)), to = trim(arg.substr(sep + 4));
        // Coordinates count only when both ends are points; otherwise both texts are looked up as
        // names.
        auto a = asPoint(from), b = asPoint(to);
        if (a && b) {
            driver_.drag(*a, *b);
            return true;
        }
        return driver_.drag(from, to) || fail("nothing visible is named so");
    }
    if (verb == "back") return driver_.back(), true;
    if (verb == "deactivate") return driver_.deactivate(), true;
    if (verb == "activate") return driver_.activate(), true;
    if (verb == "screen") {
        out_ << "screen: " << (screenName_ ? screenName_() : std::string()) << "\n";
        return true;
    }
    if (verb == "tree") {
        const DisplayObject* root = nullptr;
        // Without an argument root stays null, which prints the whole stage.
        if (!arg.empty() && !(root = driver_.find(arg))) return fail("nothing visible is named so");
        out_ << driver_.tree(root);
        return true;
    }
    if (verb == "sounds") {
        out_ << "sounds:\n" << driver_.sounds();
        return true;
    }
    if (verb == "quit") {
        // run() tests this before it reads the next line, and nothing resets it, so a later run()
        // on this object does no steps.
        quit_ = true;
        return true;
    }
    return fail("unknown step");
}

}  // namespace rt
