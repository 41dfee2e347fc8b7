/*
 * Turns the JSON text of a bundle into checked symbol definitions, then makes a display tree from
 * them. parseBundle() hands the parsed text to a Parser, which decodes the images, builds the
 * symbols recursively and last looks up the root and the exports by name. A fault at any depth
 * throws straight out of the recursion and comes back as a text, so no half-checked document gets
 * out. A Bundle then owns the definitions and a root clip made from them; release() drops the clip
 * but keeps the definitions.
 */
#include "runtime/display/bundle.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

#include "runtime/core/json_text.h"

namespace rt {

using nlohmann::json;

namespace {

constexpr std::size_t kMaxSymbolNesting = 100;

// Thrown at the first fault and caught only in parseBundle(). It is not a std::exception, so it
// needs its own catch clause there.
struct Fault {
    std::string what;
};

[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw Fault{where + ": " + what};
}

// This and the readers after it share one rule: a missing key gives a default, but a present key
// of the wrong type, null included, fails. contains() has to come first, as operator[] on a const
// json must not be given a missing key.
double number(const json& o, const char* key, double fallback, const std::string& where) {
    if (!o.contains(key)) return fallback;
    const auto& v = o[key];
    if (!v.is_number()) fail(where, std::string("\"") + key + "\" must be a number");
    double d = v.get<double>();
    if (!std::isfinite(d)) fail(where, std::string("\"") + key + "\" must be finite");
    return d;
}

std::optional<double> optNumber(const json& o, const char* key, const std::string& where) {
    if (!o.contains(key)) return std::nullopt;
    return number(o, key, 0, where);
}

int wholeNumber(const json& o, const char* key, int fallback, const std::string& where) {
    if (!o.contains(key)) return fallback;
    const auto& v = o[key];
    // Goes by how the JSON number is written: 3 passes, 3.0 is refused.
    if (!v.is_number_integer()) fail(where, std::string("\"") + key + "\" must be a whole number");
    return v.get<int>();
}

std::string text(const json& o, const char* key, const std::string& fallback, const std::string& where) {
    if (!o.contains(key)) return fallback;
    if (!o[key].is_string()) fail(where, std::string("\"") + key + "\" must be text");
    return o[key].get<std::string>();
}

bool flag(const json& o, const char* key, bool fallback, const std::string& where) {
    if (!o.contains(key)) return fallback;
    if (!o[key].is_boolean()) fail(where, std::string("\"") + key + "\" must be true or false");
    return o[key].get<bool>();
}

std::uint32_t colour(const json& o, const char* key, const std::string& where) {
    std::string c = text(o, key, "#000000", where);
    if (c.size() != 7 || c[0] != '#' || c.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
        fail(where, std::string("\"") + key + "\" must be a colour #rrggbb");
    // The check above leaves exactly six hex digits, so stoul has nothing to reject: #ff8000 gives
    // 0xff8000, with red in bits 16 to 23.
    return static_cast<std::uint32_t>(std::stoul(c.substr(1), nullptr, 16));
}

const json& array(const json& o, const char* key, const std::string& where) {
    static const json empty = json::array();
    if (!o.contains(key)) return empty;
    if (!o[key].is_array()) fail(where, std::string("\"") + key + "\" must be a list");
    return o[key];
}

// Each character adds 6 bits, and a byte is taken off the top once 8 or more are waiting. For
// "TWFu", T is 19 and W is 22: after both, acc is 1238 with 12 bits, 1238 >> 4 is 77, the letter
// M, and 4 bits wait for the next character. Bits left over at the end are dropped.
std::string decodeBase64(const std::string& in, const std::string& where) {
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    std::string out;
    int bits = 0, acc = 0;
    for (char c : in) {
        if (c == '=' || c == '\n' || c == '\r') continue;
        int v = value(c);
        if (v < 0) fail(where, "image data is not base64");
        acc = (acc << 6) | v;
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((acc >> bits) & 0xff));
        }
    }
    return out;
}

// Walks the document recursively. The "where" text grows on the way down, as in "symbol hero child
// 0", so that a fault names its place. One Parser serves one run(), since built_, building_ and
// images_ fill up along the way.
class Parser {
  public:
    explicit Parser(const json& doc) : doc_(doc) {}

    BundleDocument run() {
        if (!doc_.is_object()) fail("document", "must be an object");
        if (text(doc_, "format", "", "document") != "brimwick-bundle")
            fail("document", "\"format\" must be brimwick-bundle");
        if (wholeNumber(doc_, "version", 0, "document") != 1) fail("document", "\"version\" must be 1");
        if (!doc_.contains("symbols") || !doc_["symbols"].is_object())
            fail("document", "\"symbols\" must be an object");
        // Images come before symbols, since bitmap() looks them up in images_ by name.
        if (doc_.contains("images")) {
            if (!doc_["images"].is_object()) fail("document", "\"images\" must be an object");
            for (const auto& [name, data] : doc_["images"].items()) {
                if (!data.is_string()) fail("image " + name, "must be base64 text");
                auto image = std::make_shared<Image>();
                image->png = decodeBase64(data.get<std::string>(), "image " + name);
                // The size check also covers the reads below, which take four bytes at 16 and four
                // at 20, so 24 in all.
                if (image->png.size() < 24 || image->png.compare(1, 3, "PNG") != 0)
                    fail("image " + name, "is not a PNG");
                // Big-endian whatever the machine's own order: bytes 0, 0, 1, 44 give 256 + 44 =
                // 300. The unsigned char view keeps bytes above 127 from turning negative.
                auto be32 = [&](std::size_t at) {
                    const auto* b = reinterpret_cast<const unsigned char*>(image->png.data() + at);
                    return int((b[0] << 24) | (b[1] << 16) | (b[2] << 8) | b[3]);
                };
                image->width = be32(16);
                image->height = be32(20);
                images_[name] = image;
            }
        }
        BundleDocument out;
        for (const auto& [name, def] : doc_["symbols"].items()) out.symbols[name] = symbol(name);
        std::string rootName = text(doc_, "root", "", "document");
        if (rootName.empty()) fail("document", "\"root\" is missing");
        auto root = out.symbols.find(rootName);
        if (root == out.symbols.end()) fail("document", "root symbol \"" + rootName + "\" does not exist");
        if (!std::holds_alternative<ClipDef>(root->second->body)) fail("document", "the root must be a clip");
        out.root = root->second;
        for (const auto& e : array(doc_, "exports", "document")) {
            if (!e.is_string()) fail("exports", "must list symbol names");
            auto it = out.symbols.find(e.get<std::string>());
            if (it == out.symbols.end())
                fail("exports", "symbol \"" + e.get<std::string>() + "\" does not exist");
            out.exports.push_back(it->second);
        }
        return out;
    }

  private:
    // built_ holds finished symbols, building_ those still open further up the recursion. If a
    // places b and b places a, the second request for a finds it in building_ and fails, while two
    // clips that both place c simply share one definition.
    SymbolDefPtr symbol(const std::string& name) {
        if (auto it = built_.find(name); it != built_.end()) return it->second;
        if (!doc_["symbols"].contains(name)) fail("symbol " + name, "does not exist");
        if (!building_.insert(name).second) fail("symbol " + name, "contains itself");
        // Building and making a symbol recurse once a level: a chain of thousands would end the stack.
        if (building_.size() > kMaxSymbolNesting)
            fail("symbol " + name, "nests more than " + std::to_string(kMaxSymbolNesting) + " symbols deep");
        const json& def = doc_["symbols"][name];
        if (!def.is_object()) fail("symbol " + name, "must be an object");
        auto made = body(def, text(def, "type", "", "symbol " + name), name, "symbol " + name);
        building_.erase(name);
        built_[name] = made;
        return made;
    }

    // Serves both named symbols and definitions written inside a placement. The type is passed
    // separately because an inline definition takes it from its key, such as "shape", and not from
    // a "type" field.
    SymbolDefPtr body(const json& def, const std::string& type, const std::string& name,
                      const std::string& where) {
        auto s = std::make_shared<SymbolDef>();
        s->name = name;
        if (type == "clip")
            s->body = clip(def, where);
        else if (type == "shape")
            s->body = shape(def, where);
        else if (type == "text")
            s->body = textDef(def, where);
        else if (type == "bitmap")
            s->body = bitmap(def, where);
        else
            fail(where, "\"type\" must be clip, shape, text or bitmap");
        return s;
    }

    ClipDef clip(const json& def, const std::string& where) {
        ClipDef c;
        c.frames = wholeNumber(def, "frames", 1, where);
        if (c.frames < 1) fail(where, "\"frames\" must be at least 1");
        c.stopped = flag(def, "stopped", false, where);
        if (def.contains("labels")) {
            if (!def["labels"].is_object()) fail(where, "\"labels\" must be an object");
            for (const auto& [label, frame] : def["labels"].items()) {
                if (!frame.is_number_integer() || frame.get<int>() < 1 || frame.get<int>() > c.frames)
                    fail(where,
                         "label \"" + label + "\" must name a frame from 1 to " + std::to_string(c.frames));
                c.labels[label] = frame.get<int>();
            }
        }
        int i = 0;
        for (const auto& p : array(def, "children", where))
            c.placements.push_back(placement(p, c.frames, where + " child " + std::to_string(i++)));
        return c;
    }

    PlacementDef placement(const json& p, int frames, const std::string& where) {
        if (!p.is_object()) fail(where, "must be an object");
        PlacementDef out;
        out.name = text(p, "name", "", where);
        // Counts the kinds present rather than stopping at the first, so that a child with both a
        // symbol and a shape is refused, as is one with neither.
        int kinds = 0;
        if (p.contains("symbol")) {
            ++kinds;
            out.content = symbol(text(p, "symbol", "", where));
        }
        for (const char* kind : {"shape", "text", "bitmap", "clip"})
            if (p.contains(kind)) {
                ++kinds;
                if (!p[kind].is_object()) fail(where, std::string("\"") + kind + "\" must be an object");
                out.content = body(p[kind], kind, out.name, where);
            }
        if (kinds != 1) fail(where, "needs exactly one of symbol, shape, text, bitmap or clip");
        // Missing ends default to the whole clip: in a clip of 10 frames, "from" 4 alone gives 4
        // to 10. Both ends are included.
        out.from = wholeNumber(p, "from", 1, where);
        out.to = wholeNumber(p, "to", frames, where);
        if (out.from < 1 || out.to > frames || out.from > out.to)
            fail(where, "span must lie within 1.." + std::to_string(frames));
        out.x = number(p, "x", 0, where);
        out.y = number(p, "y", 0, where);
        out.scaleX = number(p, "scaleX", 1, where);
        out.scaleY = number(p, "scaleY", 1, where);
        out.rotation = number(p, "rotation", 0, where);
        out.alpha = number(p, "alpha", 1, where);
        out.visible = flag(p, "visible", true, where);
        // Left unset when absent, which differs from false: Clip::create() uses the clip's own
        // "stopped" only when it is given no value.
        if (p.contains("stopped")) out.stopped = flag(p, "stopped", false, where);
        for (const auto& k : array(p, "keys", where)) {
            if (!k.is_object()) fail(where, "keys must be objects");
            TransformKey key;
            // A missing frame reads as 0 and so fails the range check.
            key.frame = wholeNumber(k, "frame", 0, where);
            if (key.frame < 1 || key.frame > frames)
                fail(where, "key frame must lie within 1.." + std::to_string(frames));
            // A property the key does not name stays unset, so that keyed() can blend across this
            // key for it.
            key.x = optNumber(k, "x", where);
            key.y = optNumber(k, "y", where);
            key.scaleX = optNumber(k, "scaleX", where);
            key.scaleY = optNumber(k, "scaleY", where);
            key.rotation = optNumber(k, "rotation", where);
            key.alpha = optNumber(k, "alpha", where);
            out.keys.push_back(key);
        }
        // keyed() relies on ascending frames. Keys on the same frame keep the document's order,
        // and the later one wins from that frame on.
        std::stable_sort(out.keys.begin(), out.keys.end(),
                         [](const auto& a, const auto& b) { return a.frame < b.frame; });
        return out;
    }

    ShapeDef shape(const json& def, const std::string& where) {
        ShapeDef s;
        for (const auto& r : array(def, "rects", where)) {
            // contains() is false on anything but an object, so without this check a stray number
            // would pass as a rect made of defaults.
            if (!r.is_object()) fail(where, "rects must be objects");
            FilledRect fr;
            fr.rect = {number(r, "x", 0, where), number(r, "y", 0, where), number(r, "w", 0, where),
                       number(r, "h", 0, where)};
            if (fr.rect.width < 0 || fr.rect.height < 0) fail(where, "a rect cannot have a negative size");
            fr.color = colour(r, "color", where);
            fr.alpha = number(r, "alpha", 1, where);
            s.rects.push_back(fr);
        }
        for (const auto& l : array(def, "lines", where)) {
            if (!l.is_object()) fail(where, "lines must be objects");
            Line line;
            line.from = {number(l, "x1", 0, where), number(l, "y1", 0, where)};
            line.to = {number(l, "x2", 0, where), number(l, "y2", 0, where)};
            line.thickness = number(l, "thickness", 1, where);
            line.color = colour(l, "color", where);
            line.alpha = number(l, "alpha", 1, where);
            s.lines.push_back(line);
        }
        return s;
    }

    TextDef textDef(const json& def, const std::string& where) {
        TextDef t;
        t.text = text(def, "text", "", where);
        t.size = number(def, "size", 20, where);
        t.color = colour(def, "color", where);
        t.width = number(def, "width", 100, where);
        t.height = number(def, "height", 24, where);
        t.bold = flag(def, "bold", false, where);
        std::string align = text(def, "align", "left", where);
        if (align == "left")
            t.align = TextAlign::Left;
        else if (align == "center")
            t.align = TextAlign::Center;
        else if (align == "right")
            t.align = TextAlign::Right;
        else
            fail(where, "\"align\" must be left, center or right");
        return t;
    }

    BitmapDef bitmap(const json& def, const std::string& where) {
        BitmapDef b;
        std::string image = text(def, "image", "", where);
        auto it = images_.find(image);
        if (it == images_.end()) fail(where, "image \"" + image + "\" does not exist");
        b.image = it->second;
        // Defaults to the PNG's pixel size, axis by axis, so giving only "width" stretches the
        // image and keeps its full height.
        b.width = number(def, "width", it->second->width, where);
        b.height = number(def, "height", it->second->height, where);
        return b;
    }

    const json& doc_;
    std::map<std::string, SymbolDefPtr> built_;
    std::set<std::string> building_;
    std::map<std::string, std::shared_ptr<const Image>> images_;
};

}  // namespace

// Bad content reaches the caller as a text, not as an exception: Fault carries the parser's own
// messages, and the second catch clause covers what the JSON or standard library throws.
std::variant<BundleDocument, std::string> parseBundle(const std::string& source) {
    std::string why;
    auto doc = parseJson(source, why);
    if (!doc) return "not a readable JSON document: " + why;
    try {
        return Parser(*doc).run();
    } catch (const Fault& f) {
        return f.what;
    } catch (const std::exception& e) {
        return std::string(e.what());
    }
}

// Relies on parseBundle() having checked that the root symbol is a clip; from another kind
// Clip::create() would give a clip with no placements.
Bundle::Bundle(BundleDocument doc) : doc_(std::move(doc)) {
    root_ = Clip::create(doc_.root);
    root_->setName("root");
}

// Finds any symbol in the document, not just the exported ones, and still works after release(),
// which leaves doc_ alone.
DisplayObjectPtr Bundle::create(const std::string& symbol) const {
    auto it = doc_.symbols.find(symbol);
    return it == doc_.symbols.end() ? nullptr : instantiate(it->second);
}

void Bundle::release() {
    if (!root_) return;
    // Clips are stopped first because resetting root_ does not end one that other code still holds
    // a pointer to.
    root_->visit([](DisplayObject& o) {
        if (auto* clip = dynamic_cast<Clip*>(&o)) clip->stop();
    });
    root_.reset();
}

}  // namespace rt
