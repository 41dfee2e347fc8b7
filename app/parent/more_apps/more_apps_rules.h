#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

// The display-free rules of the more-apps feed. Everything the feed says is outside input: each rule
// here decides what of it may be fetched, stored, shown or opened.
namespace more_apps {

// Where the feed lives. An empty address means there is no feed: no update, no bar.
struct FeedSettings {
    std::string address;   // "https://feeds.example.org/apps", no trailing slash needed
    std::string host;      // the web view's own host; empty: the address's host
    std::string listName;  // first part of the feed's file names
};

struct FeedUrls {
    std::string version;
    std::string list;
};

// The version text and list addresses for a platform value ("IOS", "Amazon", "GP"); nullopt for an
// unknown platform.
std::optional<FeedUrls> feedUrls(const std::string& platform, const FeedSettings& settings);

struct Entry {
    std::string downloadLink;
    std::string name;
    std::string type;
    std::string scale;
    std::string autoplay;
    std::string clickLink;
};

nlohmann::json toJson(const Entry& entry);

struct FeedList {
    std::vector<Entry> entries;
    std::vector<std::vector<std::string>> sets;
};

// A finite non-negative decimal, trimmed of white space: digits with an optional fraction. Signs,
// exponents, hex, "Infinity" and "NaN" are not numbers here.
std::optional<double> parseVersion(std::string_view text);
// An icon's height as a fraction of the stage height, in (0, 0.2].
std::optional<double> parseScale(std::string_view text);

// Whether the address names this machine ("localhost", 127.x, ::1). A feed on this machine is a trial
// run; a feed from outside may name no address here, so that it cannot reach the services beside the
// app.
bool isOnThisMachine(std::string_view url);

// One plain file name with an image ending, usable as a single path component everywhere.
bool isIconName(std::string_view name);

constexpr std::size_t kMaxVersionBytes = 1024;
constexpr std::size_t kMaxListBytes = 256 * 1024;
constexpr std::size_t kMaxIconBytes = 1024 * 1024;
constexpr std::size_t kMaxEntries = 50;
constexpr std::size_t kMaxValueBytes = 2048;
constexpr long kMaxRedirects = 3;
constexpr long kConnectTimeoutMs = 10000;
constexpr long kTotalTimeoutMs = 30000;
constexpr int kMaxIconSide = 2048;
// Decoded icons of the whole bar together, and of one icon, in pixels (4 bytes each): a feed of large
// icons costs no more memory than one of small ones.
constexpr std::size_t kBarPixels = 1024 * 1024;
constexpr std::size_t kMaxIconPixels = 256 * 1024;

// Reads the list. nullopt (with the reason in `why`) when the document is refused as a whole: not
// XML, a DOCTYPE or ENTITY, too big, more than kMaxEntries entries, fewer `Img` than `list`
// elements. An entry with a bad name, a duplicate name, a scale out of range, a download address
// that is not allowed or an oversize value is dropped, with a line in `dropped`.
// Icon addresses may be relative to `listUrl` (a feed served from a plain folder). Icon addresses on
// this machine are kept only when `listUrl` is there too.
std::optional<FeedList> parseList(std::string_view xml, const std::string& listUrl, std::string& why,
                                  std::vector<std::string>& dropped);

// The entries of a stored record's "Data", checked again: a record may have been edited, or written by
// an older build. Entries that fail the checks are left out, with a line in `dropped`.
std::vector<Entry> entriesFromRecord(const nlohmann::json& data, std::vector<std::string>& dropped);

// Whether a link from the feed may go to the system opener: https, or the platform's store scheme
// ("amzn" on "Amazon", "market" on "GP", "itms-apps" on "IOS"); never a text starting with "-".
bool isAllowedLink(std::string_view link, const std::string& platform);

enum class ImageKind { Png, Jpeg };
struct ImageInfo {
    ImageKind kind;
    int width = 0;
    int height = 0;
};
// The kind and size from the file's own header; nullopt when the magic bytes are wrong, the header is
// cut short, or a side is 0 or above kMaxIconSide.
std::optional<ImageInfo> readImageHeader(std::string_view bytes);

// The part of a web page location after "asin=" when it is ten capital letters or digits.
std::optional<std::string> asinOf(std::string_view location);

}  // namespace more_apps
