/*
 * Builds small bundle documents as JSON, puts files into the runtime's install folder and counts
 * sounds in its mixer. Placements come from rectChild, textChild and clipChild, and can be passed
 * through at, span and stopped, which change their own copy and return it. Collected in an array,
 * they become the root clip's children in bundle, which returns the document as text.
 */
#include "tests/app/app_fixture.h"

#include <fstream>

#include "runtime/display/bundle.h"
#include "tests/sound/mp3_files.h"

namespace apptest {

using nlohmann::json;

json rectChild(const std::string& name, double w, double h) {
    return {{"name", name},
            {"shape",
             {{"rects", json::array({{{"x", 0}, {"y", 0}, {"w", w}, {"h", h}, {"color", "#808080"}}})}}}};
}

json at(json placement, double x, double y, double scale) {
    placement["x"] = x;
    placement["y"] = y;
    // At scale 1 the scale keys are left as they were, not reset to 1.
    if (scale != 1) placement["scaleX"] = placement["scaleY"] = scale;
    return placement;
}

json span(json placement, int from, int to) {
    placement["from"] = from;
    placement["to"] = to;
    return placement;
}

json stopped(json placement) {
    // Indexing creates a missing "clip" object, so a placement without a clip would gain one here.
    placement["clip"]["stopped"] = true;
    return placement;
}

json textChild() {
    return {{"name", "txt"},
            {"text", {{"text", "?"}, {"size", 30}, {"width", 80}, {"height", 40}, {"align", "center"}}},
            {"x", -40},
            {"y", -20}};
}

json clipChild(const std::string& name, int frames, json children, double w, double h, bool centred) {
    // Centred, a 100 x 80 clip has its rectangle start at (-50, -40); otherwise the rectangle
    // starts at the origin.
    json rect = {
        {"x", centred ? -w / 2 : 0}, {"y", centred ? -h / 2 : 0}, {"w", w}, {"h", h}, {"color", "#336699"}};
    // The rectangle comes first, ahead of the given children, and is there even when `children` is
    // empty.
    json all = json::array({{{"shape", {{"rects", json::array({rect})}}}}});
    for (auto& c : children) all.push_back(c);
    return {{"name", name}, {"clip", {{"frames", frames}, {"stopped", true}, {"children", all}}}};
}

std::string bundle(const json& children, int rootFrames) {
    json doc = {
        {"format", "brimwick-bundle"},
        {"version", 1},
        {"root", "Main"},
        {"symbols",
         {{"Main", {{"type", "clip"}, {"frames", rootFrames}, {"stopped", true}, {"children", children}}}}}};
    return doc.dump();
}

std::string wipeBundle(int frames) {
    // The outer clip has a single frame; the `frames` long timeline belongs to the nested
    // circle_mask.
    return bundle(json::array({clipChild(
        "clip", 1, json::array({clipChild("circle_mask", frames, json::array(), 1920, 1080)}), 1920, 1080)}));
}

std::string characterBundle(int frames) {
    return bundle(json::array({clipChild(
        "clip", 1, json::array({clipChild("char", frames, json::array(), 1920, 1080)}), 1920, 1080)}));
}

// The rectangle of introMc is centred, spanning (-960, -540) to (960, 540), while that of skipBtn
// spans (0, 0) to (200, 80).
std::string introBundle(int frames) {
    return bundle(json::array({clipChild("introMc", frames, json::array(), 1920, 1080),
                               clipChild("skipBtn", 1, json::array(), 200, 80, false)}));
}

void AppFixture::writeFile(const std::string& dataPath, const std::string& bytes) {
    auto path = install() / dataPath;
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the method returns.
    std::ofstream(path, std::ios::binary) << bytes;
}

void AppFixture::writeMp3(const std::string& dataPath, int ms) {
    auto path = install() / dataPath;
    std::filesystem::create_directories(path.parent_path());
    // Without overwrite_existing, copy_file would throw when a test writes the same path twice.
    std::filesystem::copy_file(soundtest::toneMp3(ms), path,
                               std::filesystem::copy_options::overwrite_existing);
}

int AppFixture::playingCount(const std::string& label) const {
    int n = 0;
    // Each match adds 1, so one label on two channels counts twice.
    for (const auto& s : t.runtime.mixer.active()) n += s.label == label;
    return n;
}

// Sounds that have already ended count too, but only as far back as the mixer's label history
// reaches.
int AppFixture::startedCount(const std::string& label) const {
    int n = 0;
    for (const auto& l : t.runtime.mixer.startedLabels()) n += l == label;
    return n;
}

}  // namespace apptest
