/*
 * Holds the rules for what the feed may contain, as functions that keep no state between calls.
 * parseList() reads the downloaded XML and entriesFromRecord() reads the stored JSON; both pass
 * each entry through entryFault(), so a stored entry is checked again on every load. A bad entry
 * is dropped with a reason and the rest are kept, while a fault in the list as a whole refuses it.
 * The other functions build the feed addresses, parse versions and scales, check links and read
 * image sizes from the first bytes.
 */
#include "app/parent/more_apps/more_apps_rules.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <set>

#include <pugixml.hpp>

#include "app/core/text.h"
#include "app/parent/parent_config.h"
#include "runtime/net/url.h"

namespace more_apps {

namespace {

// The size test comes first because substr() with a start wrapped below zero would throw.
bool endsWith(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// Trailing slashes are stripped because `rest` brings its own: "a/b//" and "/c" give "a/b/c".
std::string joinPath(std::string base, const std::string& rest) {
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + rest;
}

// Finds `needle` case-insensitively, for markup that is refused whatever its spelling.
bool containsNoCase(std::string_view hay, std::string_view needle) {
    // The casts matter: tolower() is undefined for a negative char, which a byte above 0x7F can
    // be.
    auto it = std::search(hay.begin(), hay.end(), needle.begin(), needle.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
    return it != hay.end();
}

// Why an entry cannot be kept, or empty when it can. `trial`: the feed itself is on this machine.
std::string entryFault(const Entry& e, bool trial) {
    // The first fault found is the one reported. Name and scale are cut to 80 characters in the
    // messages because the length check comes last.
    if (!isIconName(e.name))
        return "icon name \"" + e.name.substr(0, 80) + "\" is not one plain image file name";
    if (!parseScale(e.scale)) return "scale \"" + e.scale.substr(0, 80) + "\" is outside (0, 0.2]";
    if (!rt::isSecureOrLoopbackUrl(e.downloadLink)) return "icon address is not https";
    if (!trial && isOnThisMachine(e.downloadLink)) return "icon address is on this machine";
    for (const std::string* v : {&e.downloadLink, &e.name, &e.type, &e.scale, &e.autoplay, &e.clickLink})
        if (v->size() > kMaxValueBytes) return "a value is too long";
    return {};
}

// Reads four bytes, highest first: 00 00 01 2C gives 300. The caller makes sure that at + 4 is
// within the data. Without the unsigned char cast a byte above 0x7F could spread its sign over the
// others.
std::uint32_t be32(std::string_view b, std::size_t at) {
    auto u = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + i])); };
    return (u(0) << 24) | (u(1) << 16) | (u(2) << 8) | u(3);
}

std::optional<ImageInfo> sized(ImageKind kind, long w, long h) {
    // A PNG side with its top bit set turns negative where long has 32 bits and stays huge where
    // it has 64; the two bounds refuse it either way.
    if (w <= 0 || h <= 0 || w > kMaxIconSide || h > kMaxIconSide) return std::nullopt;
    return ImageInfo{kind, static_cast<int>(w), static_cast<int>(h)};
}

// Walks the segments from marker to marker until a frame header gives the size. Nothing is
// decoded, and data that ends or breaks off before that header gives no result.
std::optional<ImageInfo> jpegHeader(std::string_view b) {
    // Skips the two start bytes, which readImageHeader() has already checked.
    std::size_t i = 2;
    while (i + 4 <= b.size()) {
        if (static_cast<unsigned char>(b[i]) != 0xFF) return std::nullopt;
        const unsigned char marker = static_cast<unsigned char>(b[i + 1]);
        if (marker == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        // These markers stand alone with no length field, so only their two bytes are skipped.
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            i += 2;
            continue;
        }
        // The length counts its own two bytes but not the marker, so a value below 2 is malformed.
        const std::size_t len =
            (static_cast<unsigned char>(b[i + 2]) << 8) | static_cast<unsigned char>(b[i + 3]);
        if (len < 2) return std::nullopt;
        // C0 to CF are frame headers, except C4 (Huffman tables), C8 (reserved) and CC (arithmetic
        // coding conditions).
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // After the length come one precision byte, the height and then the width. In FF C0 00
            // 11 08 00 C8 01 2C the height is 200 and the width 300.
            if (i + 9 > b.size() || len < 7) return std::nullopt;
            const long h = (static_cast<unsigned char>(b[i + 5]) << 8) | static_cast<unsigned char>(b[i + 6]);
            const long w = (static_cast<unsigned char>(b[i + 7]) << 8) | static_cast<unsigned char>(b[i + 8]);
            return sized(ImageKind::Jpeg, w, h);
        }
        if (marker == 0xDA || marker == 0xD9) return std::nullopt;  // image data before any frame header
        // A segment at 2 with length 16 puts the next marker at 20. The step is at least 4, so the
        // loop always ends.
        i += 2 + len;
    }
    return std::nullopt;
}

}  // namespace

bool isOnThisMachine(std::string_view url) {
    // An address that cannot be parsed counts as not on this machine.
    auto parsed = rt::parseUrl(url);
    return parsed && rt::isLoopbackHost(parsed->host);
}

// Version text and list share one file name: platform "GP" with the list name "x" gives
// "x-bottombar_Android", as .txt and as .xml. An unknown platform gives no addresses, which leaves
// the update off.
std::optional<FeedUrls> feedUrls(const std::string& platform, const FeedSettings& settings) {
    std::string suffix;
    if (platform == "IOS")
        suffix = "iOS";
    else if (platform == "Amazon")
        suffix = "Amazon";
    else if (platform == "GP")
        suffix = "Android";
    else
        return std::nullopt;
    const std::string file = settings.listName + "-bottombar_" + suffix;
    return FeedUrls{joinPath(settings.address, "/versionInfo/" + file + ".txt"),
                    joinPath(settings.address, "/xmlForThumbs/" + file + ".xml")};
}

// The keys must match those entriesFromRecord() looks up, or stored entries lose their values on
// the next load.
nlohmann::json toJson(const Entry& e) {
    return {{"downloadLink", e.downloadLink}, {"name", e.name},          {"type", e.type}, {"scale", e.scale},
            {"autoplay", e.autoplay},         {"clickLink", e.clickLink}};
}

// Accepts digits with an optional point and more digits, so "3" and "3.1" pass while "3.", ".5",
// "-1" and "1e3" do not. The result is a plain number, not a dotted version: "2.10" equals 2.1 and
// is lower than "2.9".
std::optional<double> parseVersion(std::string_view text) {
    text = text::trim(text);
    if (text.empty() || text.size() > 32) return std::nullopt;
    std::size_t i = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    if (i == 0) return std::nullopt;
    if (i < text.size()) {
        if (text[i] != '.' || i + 1 == text.size()) return std::nullopt;
        for (std::size_t j = i + 1; j < text.size(); ++j)
            if (!std::isdigit(static_cast<unsigned char>(text[j]))) return std::nullopt;
    }
    double value = 0;
    // from_chars() ignores the locale, so the point is always the decimal sign. By itself it would
    // also take "-1" or "inf", which the digit checks above have ruled out.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<double> parseScale(std::string_view text) {
    // The number format is shared with versions; only the range differs. "0.2" is accepted, "0"
    // and "0.25" are not.
    auto v = parseVersion(text);
    if (!v || *v <= 0 || *v > 0.2) return std::nullopt;
    return v;
}

// The name becomes a file name in the cache folder, so it may hold no path separator, and the
// first character rules out "..", hidden files and a leading dash.
bool isIconName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    if (!std::isalnum(static_cast<unsigned char>(name[0]))) return false;
    for (char c : name) {
        const unsigned char u = static_cast<unsigned char>(c);
        // The 0x80 bound keeps names to ASCII even where the locale counts higher bytes as
        // letters.
        if (!(u < 0x80 && (std::isalnum(u) || c == '.' || c == '_' || c == '-'))) return false;
    }
    const std::string l = text::lower(name);
    return endsWith(l, ".png") || endsWith(l, ".jpg") || endsWith(l, ".jpeg");
}

std::optional<FeedList> parseList(std::string_view xml, const std::string& listUrl, std::string& why,
                                  std::vector<std::string>& dropped) {
    // The size is checked before the text is searched or parsed.
    if (xml.size() > kMaxListBytes) {
        why = "the list is too large";
        return std::nullopt;
    }
    // No document type means no entity of any kind beyond the five built-in ones.
    if (containsNoCase(xml, "<!DOCTYPE") || containsNoCase(xml, "<!ENTITY")) {
        why = "the list declares a document type or an entity";
        return std::nullopt;
    }
    const bool trial = isOnThisMachine(listUrl);
    pugi::xml_document doc;
    const auto result = doc.load_buffer(xml.data(), xml.size(), pugi::parse_default & ~pugi::parse_doctype);
    if (!result) {
        why = std::string("the list is not XML: ") + result.description();
        return std::nullopt;
    }
    const pugi::xml_node root = doc.document_element();
    std::vector<pugi::xml_node> lists;
    std::vector<pugi::xml_node> imgs;
    for (auto n : root.child("download").children("list")) lists.push_back(n);
    for (auto n : root.child("functions").children("Img")) imgs.push_back(n);
    if (lists.size() > kMaxEntries) {
        why = "the list has more than " + std::to_string(kMaxEntries) + " entries";
        return std::nullopt;
    }
    // The two kinds of element are paired by position, the first "list" with the first "Img", so
    // each address needs a partner. Extra Img elements are ignored.
    if (imgs.size() < lists.size()) {
        why = "the list has fewer Img than list elements";
        return std::nullopt;
    }
    FeedList out;
    std::set<std::string> names;
    for (std::size_t i = 0; i < lists.size(); ++i) {
        const auto img = imgs[i];
        Entry e{std::string(text::trim(lists[i].text().get())),
                img.attribute("Image").value(),
                img.attribute("type").value(),
                img.attribute("scale").value(),
                img.attribute("autoplay").value(),
                std::string(text::trim(img.attribute("ImageClicklink").value()))};
        // A relative address is resolved against the list's own. One that cannot be resolved is
        // kept as it stands for entryFault() to judge, and an overlong one is left alone because
        // it is refused there.
        if (e.downloadLink.size() <= kMaxValueBytes)
            e.downloadLink = rt::resolveUrl(listUrl, e.downloadLink).value_or(e.downloadLink);
        std::string fault = entryFault(e, trial);
        // Case-folded, so that two names cannot meet in one file on a case-insensitive disk.
        if (fault.empty() && !names.insert(text::lower(e.name)).second)
            fault = "icon name \"" + e.name + "\" repeats";
        if (!fault.empty()) {
            // Numbers in the messages count from 1. Dropping an entry does not shift the pairing
            // of those after it, since both vectors are read by the same index.
            dropped.push_back("entry " + std::to_string(i + 1) + " dropped: " + fault);
            continue;
        }
        out.entries.push_back(std::move(e));
    }
    for (auto set : root.child("section").children("set")) {
        for (auto subset : set.children("subset")) {
            std::vector<std::string> parts;
            std::string_view text = subset.text().get();
            if (text.size() > kMaxValueBytes) continue;
            std::size_t start = 0;
            // Splits at each comma and keeps empty parts: "a,,b" gives "a", "" and "b", and an
            // empty text gives one empty part.
            while (true) {
                const auto comma = text.find(',', start);
                parts.emplace_back(
                    text.substr(start, comma == std::string_view::npos ? text.npos : comma - start));
                if (comma == std::string_view::npos) break;
                start = comma + 1;
            }
            out.sets.push_back(std::move(parts));
            if (out.sets.size() >= kMaxEntries) break;
        }
    }
    return out;
}

// Rebuilds the entries from the stored record under the same name, scale and length rules as the
// feed. Data that is not an array gives an empty list without a message.
std::vector<Entry> entriesFromRecord(const nlohmann::json& data, std::vector<std::string>& dropped) {
    std::vector<Entry> out;
    if (!data.is_array()) return out;
    std::set<std::string> names;
    // A missing or non-string value reads as empty. For the name, scale and download address that
    // gets the entry dropped; the other fields may be empty.
    auto text = [](const nlohmann::json& o, const char* key) {
        auto it = o.find(key);
        return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    // The cap counts the entries kept, so dropped ones do not use up places.
    for (std::size_t i = 0; i < data.size() && out.size() < kMaxEntries; ++i) {
        const auto& o = data[i];
        if (!o.is_object()) {
            dropped.push_back("stored entry " + std::to_string(i + 1) + " dropped: not an object");
            continue;
        }
        Entry e{text(o, "downloadLink"), text(o, "name"),     text(o, "type"),
                text(o, "scale"),        text(o, "autoplay"), text(o, "clickLink")};
        // The stored addresses are never fetched again: icons from a trial feed stay shown.
        std::string fault = entryFault(e, true);
        if (fault.empty() && !names.insert(text::lower(e.name)).second)
            fault = "icon name \"" + e.name + "\" repeats";
        if (!fault.empty()) {
            dropped.push_back("stored entry " + std::to_string(i + 1) + " dropped: " + fault);
            continue;
        }
        out.push_back(std::move(e));
    }
    return out;
}

// Allows https links that name a host and links in the platform's own store scheme; everything
// else is refused, plain http included.
bool isAllowedLink(std::string_view link, const std::string& platform) {
    if (link.empty() || link.front() == '-') return false;
    auto url = rt::parseUrl(link);
    if (!url) return false;
    if (url->scheme == "https") return !url->host.empty();
    // No mail from a feed: only the web and the store.
    const auto store = ParentConfig::storeScheme(platform);
    // The empty test keeps a platform without a store scheme from matching a link whose scheme is
    // empty.
    return !store.empty() && url->scheme == store;
}

std::optional<ImageInfo> readImageHeader(std::string_view b) {
    static constexpr unsigned char kPng[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // 24 bytes cover the 8-byte signature, the first chunk's length and type, and the width and
    // height at 16 and 20.
    if (b.size() >= 24 &&
        std::equal(std::begin(kPng), std::end(kPng), b.begin(),
                   [](unsigned char a, char c) { return a == static_cast<unsigned char>(c); })) {
        // A PNG has to begin with the IHDR chunk; with another chunk first, the bytes at 16 would
        // not be a size.
        if (b.substr(12, 4) != "IHDR") return std::nullopt;
        return sized(ImageKind::Png, be32(b, 16), be32(b, 20));
    }
    if (b.size() >= 4 && static_cast<unsigned char>(b[0]) == 0xFF &&
        static_cast<unsigned char>(b[1]) == 0xD8 && static_cast<unsigned char>(b[2]) == 0xFF)
        return jpegHeader(b);
    return std::nullopt;
}

// Takes the value after the first "asin=", up to "&", "#" or the end: "asin=AB12CD34EF&ref=x"
// gives "AB12CD34EF". It must be exactly ten capital letters or digits, so lower case gives no
// result.
std::optional<std::string> asinOf(std::string_view location) {
    const auto at = location.find("asin=");
    if (at == std::string_view::npos) return std::nullopt;
    std::string_view rest = location.substr(at + 5);
    const auto end = rest.find_first_of("&#");
    rest = rest.substr(0, end);
    if (rest.size() != 10) return std::nullopt;
    for (char c : rest)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return std::nullopt;
    return std::string(rest);
}

}  // namespace more_apps
