/*
 * Runs the feed's update as a chain of downloads. init() fetches the version text, versionDone()
 * opens a new cache folder, listDone() stores and parses the list, and fetchIcon() and iconDone()
 * take turns until commit() writes the record. set_ names the folder being filled; while it is
 * non-empty, stop() removes the folders the record does not name. The record changes only after
 * the last icon is written, so the earlier set stays in use until the new one is complete.
 */
#include "app/parent/more_apps/more_apps.h"

#include <cmath>

#include "runtime/engine/runtime.h"
#include "runtime/net/url.h"

using more_apps::FeedSettings;

MoreApps::MoreApps(rt::Runtime& runtime, FeedSettings settings, std::string platform,
                   std::function<void()> iconsLoaded)
    : rt_(runtime),
      settings_(std::move(settings)),
      platform_(std::move(platform)),
      cache_(runtime.files.storageDir()),
      loader_(runtime, cache_, std::move(iconsLoaded)) {
    // With an empty or refused address urls_ stays unset, and init() then does nothing.
    if (settings_.address.empty()) {
        rt_.log.write("MoreApps :: no feed address is set; the more-apps bar is off");
        return;
    }
    if (!rt::isSecureOrLoopbackUrl(settings_.address)) {
        rt_.log.write("MoreApps :: the feed address is refused: only https (or http on this machine)");
        return;
    }
    urls_ = more_apps::feedUrls(platform_, settings_);
    if (!urls_) rt_.log.write("MoreApps :: no feed for the platform \"" + platform_ + "\"");
    // A host given in the settings wins; only an empty one is filled from the feed address.
    if (settings_.host.empty())
        if (auto url = rt::parseUrl(settings_.address)) settings_.host = url->host;
}

MoreApps::~MoreApps() {
    owner_.teardown();
}

// Returns a copy of the record to be changed and stored again. A value that is not an object is
// set aside and replaced by an empty one, and a missing version is saved as 0.
nlohmann::json MoreApps::record() {
    auto stored = rt_.store.get(kRecord);
    if (stored && !stored->is_object()) {
        rt_.store.setAside(kRecord, "not an object");
        stored.reset();
    }
    nlohmann::json r = stored ? *stored : nlohmann::json::object();
    auto it = r.find("versionNumber");
    if (it == r.end()) {
        r["versionNumber"] = 0;
        rt_.store.set(kRecord, r);
    }
    return r;
}

std::string MoreApps::committedSet() {
    auto stored = rt_.store.get(kRecord);
    if (!stored || !stored->is_object()) return {};
    auto it = stored->find("folder");
    return it != stored->end() && it->is_string() ? it->get<std::string>() : std::string();
}

rt::HttpOptions MoreApps::options(const std::string& url, std::size_t maxBytes) const {
    rt::HttpOptions o;
    o.maxBytes = maxBytes;
    o.timeoutMs = more_apps::kTotalTimeoutMs;
    o.connectTimeoutMs = more_apps::kConnectTimeoutMs;
    o.maxRedirects = more_apps::kMaxRedirects;
    // Plain http is only ever let through for this machine; an https fetch may not be redirected to it.
    auto parsed = rt::parseUrl(url);
    // An address that cannot be parsed is held to https as well.
    o.httpsOnly = !parsed || parsed->scheme != "http";
    // Only a trial feed on this machine may fetch from it; nothing else may reach it, by name or by redirect.
    o.refuseLoopback = !more_apps::isOnThisMachine(settings_.address);
    return o;
}

void MoreApps::init() {
    // A loading under way also blocks the update: it reads icons from the committed folder, which
    // commit() removes once a newer set takes over.
    if (!urls_ || state_ != State::Idle || loader_.loading()) return;
    const nlohmann::json r = record();
    double stored = 0;
    if (auto it = r.find("versionNumber"); it != r.end()) {
        // A negative number, or a text such as "abc", leaves the stored version at 0, so a feed
        // version above 0 is fetched.
        if (it->is_number() && std::isfinite(it->get<double>()) && it->get<double>() >= 0)
            stored = it->get<double>();
        else if (it->is_string())
            stored = more_apps::parseVersion(it->get<std::string>()).value_or(0);
    }
    // Leftovers of an update cut short by a crash.
    cache_.removeSetsExcept(committedSet());
    state_ = State::Version;
    rt_.http->getText(owner_, urls_->version, options(urls_->version, more_apps::kMaxVersionBytes),
                      [this, stored](const rt::HttpResult& result) {
                          if (!result.ok) {
                              rt_.log.write("MoreApps :: version: " + result.message);
                              stop({});
                              loadCached();
                              return;
                          }
                          auto version = more_apps::parseVersion(result.body);
                          // Only a strictly higher version goes on: with 3 stored, "3" loads the
                          // cached icons and "3.1" starts fetching the list.
                          if (!version || !(stored < *version)) {
                              stop({});
                              loadCached();
                              return;
                          }
                          newVersion_ = *version;
                          versionDone(result);
                      });
}

void MoreApps::versionDone(const rt::HttpResult&) {
    std::string why;
    auto set = cache_.newSet(why);
    if (!set) {
        // set_ is still empty here, so stop() has no half-filled folder to remove.
        stop(why);
        return;
    }
    set_ = *set;
    state_ = State::List;
    rt_.http->getBytes(owner_, urls_->list, options(urls_->list, more_apps::kMaxListBytes),
                       [this](const rt::HttpResult& result) { listDone(result); });
}

void MoreApps::listDone(const rt::HttpResult& result) {
    if (!result.ok) {
        stop("list: " + result.message);
        return;
    }
    std::string why;
    if (!cache_.write(set_, CacheFolder::kListFile, result.body, why)) {
        stop(why);
        return;
    }
    // What gets parsed is the copy read back from the cache, so a list that cannot be read again
    // ends the update here.
    auto text = cache_.read(set_, CacheFolder::kListFile, more_apps::kMaxListBytes, why);
    if (!text) {
        stop(why);
        return;
    }
    std::vector<std::string> dropped;
    auto list = more_apps::parseList(*text, urls_->list, why, dropped);
    for (const auto& line : dropped) rt_.log.write("MoreApps :: " + line);
    // A well-formed list with no usable entry ends the update too, so it never replaces the
    // committed set.
    if (!list || list->entries.empty()) {
        if (!list) rt_.log.write("MoreApps :: list refused: " + why);
        stop({});
        return;
    }
    list_ = std::move(*list);
    nextIcon_ = 0;
    state_ = State::Icons;
    fetchIcon();
}

void MoreApps::fetchIcon() {
    if (nextIcon_ >= list_.entries.size()) {
        commit();
        return;
    }
    const std::string& url = list_.entries[nextIcon_].downloadLink;
    rt_.http->getBytes(owner_, url, options(url, more_apps::kMaxIconBytes),
                       [this](const rt::HttpResult& result) { iconDone(result); });
}

void MoreApps::iconDone(const rt::HttpResult& result) {
    const auto& entry = list_.entries[nextIcon_];
    if (!result.ok) {
        // One failed icon ends the whole update; stop() then removes the folder with the icons
        // fetched so far.
        stop("icon " + entry.name + ": " + result.message);
        return;
    }
    std::string why;
    if (!cache_.write(set_, entry.name, result.body, why)) {
        stop(why);
        return;
    }
    ++nextIcon_;
    fetchIcon();
}

void MoreApps::commit() {
    nlohmann::json data = nlohmann::json::array();
    for (const auto& e : list_.entries) data.push_back(more_apps::toJson(e));
    // Starting from the stored record keeps the keys that are not set below.
    nlohmann::json r = record();
    r["Data"] = std::move(data);
    r["sets"] = list_.sets;
    r["versionNumber"] = newVersion_;
    r["folder"] = set_;
    if (!rt_.store.set(kRecord, r)) {
        stop("the record cannot be saved");
        return;
    }
    // Copied first, because set_ is emptied before stop() and the name is still needed after it.
    const std::string committed = set_;
    set_.clear();  // committed: it stays
    stop({});
    // Older folders go only once the record names the new one. A crash before this line leaves
    // them for the next init() to clear.
    cache_.removeSetsExcept(committed);
    loadCached();
}

void MoreApps::stop(const std::string& why) {
    if (!why.empty()) rt_.log.write("MoreApps :: " + why);
    // Resetting the owner drops the update's downloads, so no late callback works on the list and
    // index cleared below.
    owner_.reset();
    state_ = State::Idle;
    list_ = {};
    nextIcon_ = 0;
    if (!set_.empty()) {
        set_.clear();
        cache_.removeSetsExcept(committedSet());
    }
}

void MoreApps::loadCached() {
    loader_.init();
}

void MoreApps::destroy() {
    stop({});
}
