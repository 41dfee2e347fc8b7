/*
 * Makes what the feed tests serve, PNG icons and the feed's XML list, and runs an app against a
 * loopback server that offers them. serve() sets the routes for a version, the list and the icons;
 * settle() then ticks the runtime until updating and loading are over; the readers at the end look
 * at the record, the log and the files left on disk. The PNGs are put together by hand over zlib,
 * so one can be made in a chosen size or with nothing but its pixel data broken.
 */
#include "tests/parent/more_apps/feed_fixture.h"

#include <zlib.h>

#include <chrono>
#include <thread>

#include "runtime/net/curl_http_client.h"

namespace feedtest {

namespace {

// PNG numbers have their highest byte first: 40 becomes 00 00 00 28.
void be32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xff);
}

// The length counts the data alone, while the checksum covers the type and the data. An empty IEND
// thus has length 0 and a checksum over its four letters.
void chunk(std::string& out, const char* type, const std::string& data) {
    be32(out, static_cast<std::uint32_t>(data.size()));
    const std::string body = type + data;
    out += body;
    be32(out, static_cast<std::uint32_t>(
                  crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

std::string ihdr(int w, int h) {
    std::string d;
    be32(d, static_cast<std::uint32_t>(w));
    be32(d, static_cast<std::uint32_t>(h));
    // The length is given because the literal holds zero bytes, at which a plain C string would
    // end.
    d += std::string("\x08\x06\0\0\0", 5);  // 8-bit RGBA, not interlaced
    return d;
}

}  // namespace

std::string png(int w, int h, std::uint32_t rgba) {
    std::string raw;
    // Without a positive width and height there are no rows, and IDAT holds an empty stream that
    // is still valid zlib.
    if (w > 0 && h > 0) {
        std::string row(1, '\0');  // no filter
        for (int x = 0; x < w; ++x)
            for (int shift = 24; shift >= 0; shift -= 8) row += static_cast<char>((rgba >> shift) & 0xff);
        // A row is its filter byte and four bytes a pixel: 40 by 20 pixels give 161 bytes a row
        // and 3220 in all.
        raw.reserve(row.size() * static_cast<std::size_t>(h));
        for (int y = 0; y < h; ++y) raw += row;
    }
    // The bound is the worst case. compress2 sets size to the bytes it wrote, and the resize cuts
    // off the rest.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(size, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
              static_cast<uLong>(raw.size()), 9);
    packed.resize(size);
    std::string b = "\x89PNG\r\n\x1a\n";
    chunk(b, "IHDR", ihdr(w, h));
    chunk(b, "IDAT", packed);
    chunk(b, "IEND", "");
    return b;
}

// Signature, header and checksums are right, so a reader fails only when it unpacks the pixels.
std::string brokenPng(int w, int h) {
    std::string b = "\x89PNG\r\n\x1a\n";
    chunk(b, "IHDR", ihdr(w, h));
    chunk(b, "IDAT", std::string(64, '\x5a'));  // not a zlib stream
    chunk(b, "IEND", "");
    return b;
}

// A negative imgs writes one Img line for each entry, and a number above the count is cut to it.
// Three entries with imgs 1 give three list lines and one Img, so the two halves can be made to
// disagree. Values go in unescaped, so entries must hold text that is fit for XML.
std::string listXml(const std::string& server, const std::vector<FeedEntry>& entries, int imgs) {
    std::string x = "<?xml version=\"1.0\"?>\n<apps>\n<download>\n";
    for (const auto& e : entries)
        x += "<list>" + (e.download.empty() ? server + "/icons/" + e.name : e.download) + "</list>\n";
    x += "</download>\n<functions>\n";
    const std::size_t n = imgs < 0 ? entries.size() : static_cast<std::size_t>(imgs);
    for (std::size_t i = 0; i < n && i < entries.size(); ++i) {
        const auto& e = entries[i];
        x += "<Img Image=\"" + e.name + "\" type=\"" + e.type + "\" scale=\"" + e.scale +
             "\" autoplay=\"false\" ImageClicklink=\"" + e.click + "\"/>\n";
    }
    x += "</functions>\n<section><set><subset>a,b</subset></set></section>\n</apps>\n";
    return x;
}

LoopbackFeed::LoopbackFeed() {
    rt::RuntimeOptions o;
    o.installDir = dir.path() / "install";
    o.storageDir = storage();
    // Both folders exist before the runtime is made on them, and the runtime before the context
    // and MoreApps, which refer to it.
    std::filesystem::create_directories(o.installDir);
    std::filesystem::create_directories(o.storageDir);
    o.makeHttp = [](rt::Log& log) { return std::make_unique<rt::CurlHttpClient>(log); };
    runtime = std::make_unique<rt::Runtime>(std::move(o));
    ctx = std::make_unique<AppContext>(*runtime);
    apps = std::make_unique<MoreApps>(*runtime, settings(), "GP");
}

// These two go first, while the runtime they refer to is still alive.
LoopbackFeed::~LoopbackFeed() {
    apps.reset();
    ctx.reset();
}

more_apps::FeedSettings LoopbackFeed::settings() const {
    return {server.url("/feed"), "", "test"};
}

void LoopbackFeed::serve(const std::string& version, const std::vector<FeedEntry>& entries) {
    server.route(versionPath(), {200, version});
    server.route(listPath(), {200, listXml(server.url(), entries)});
    // Served under the entry's name even if the entry lists a download address of its own; the
    // list then points to that address instead.
    for (const auto& e : entries) server.route("/icons/" + e.name, {200, png(40, 20)});
}

bool LoopbackFeed::settle(std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    // Counts idle ticks in a row, and a busy one sets it back to 0. A single idle tick might fall
    // between the end of an update and the loads that follow it.
    int quiet = 0;
    while (quiet < 3) {
        if (std::chrono::steady_clock::now() > end) return false;
        runtime->tick(16);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        quiet = apps->updating() || apps->loading() ? 0 : quiet + 1;
    }
    return true;
}

std::string LoopbackFeed::logText() const {
    std::string text;
    for (const auto& line : runtime->log.lines()) text += line + "\n";
    return text;
}

std::vector<std::string> LoopbackFeed::recordNames() const {
    std::vector<std::string> names;
    auto r = record();
    // No record, or one without its list, gives no names; an entry without a name still adds an
    // empty one, so the count stays true.
    if (!r || !r->contains("Data")) return names;
    for (const auto& e : (*r)["Data"]) names.push_back(e.value("name", ""));
    return names;
}

std::vector<std::string> LoopbackFeed::strayFiles() const {
    std::vector<std::string> stray;
    const auto cache = storage() / CacheFolder::kRoot;
    for (auto it = std::filesystem::recursive_directory_iterator(dir.path());
         it != std::filesystem::recursive_directory_iterator(); ++it) {
        const auto& p = it->path();
        // The status of the link itself is asked for, so a symbolic link to a folder is reported
        // and not passed over as a folder.
        if (it->symlink_status().type() == std::filesystem::file_type::directory) continue;
        const auto rel = p.lexically_relative(cache);
        // A path outside the cache starts with "..": a file next to the cache folder comes out as
        // ../name.
        const bool inCache = !rel.empty() && *rel.begin() != "..";
        // A record counts as expected only directly in the storage folder; a .json file deeper
        // down or elsewhere is a stray.
        const bool isRecord = p.parent_path() == storage() && p.extension() == ".json";
        if (!inCache && !isRecord) stray.push_back(p.lexically_relative(dir.path()).string());
    }
    return stray;
}

}  // namespace feedtest
