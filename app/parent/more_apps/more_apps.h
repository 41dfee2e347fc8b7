#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/parent/more_apps/cache_folder.h"
#include "app/parent/more_apps/images_loader.h"
#include "app/parent/more_apps/more_apps_rules.h"
#include "runtime/core/owner.h"
#include "runtime/net/http_client.h"

namespace rt {
class Runtime;
}  // namespace rt

// Keeps the feed's list and icons in the storage folder: the version text is checked on every update
// and the list and icons are fetched only for a higher version, then the record "DynamicMoreApps"
// names the new set. The cached icons are loaded afterwards either way; `iconsLoaded` runs each time
// they have been.
class MoreApps {
  public:
    MoreApps(rt::Runtime& runtime, more_apps::FeedSettings settings, std::string platform,
             std::function<void()> iconsLoaded = {});
    ~MoreApps();
    MoreApps(const MoreApps&) = delete;
    MoreApps& operator=(const MoreApps&) = delete;

    void init();
    void destroy();
    bool updating() const { return state_ != State::Idle; }
    bool loading() const { return loader_.loading(); }
    bool isLoadingDone() const { return loader_.isLoadingDone(); }
    const std::vector<LoadedImage>& getLoadedImages() const { return loader_.loadedImages(); }
    const more_apps::FeedSettings& settings() const { return settings_; }
    const std::string& platform() const { return platform_; }

    static constexpr const char* kRecord = "DynamicMoreApps";

  private:
    enum class State { Idle, Version, List, Icons };

    nlohmann::json record();
    rt::HttpOptions options(const std::string& url, std::size_t maxBytes) const;
    void versionDone(const rt::HttpResult& result);
    void listDone(const rt::HttpResult& result);
    void fetchIcon();
    void iconDone(const rt::HttpResult& result);
    void commit();
    // The update ends; `why` non-empty is logged after "MoreApps ::".
    void stop(const std::string& why);
    void loadCached();
    std::string committedSet();

    rt::Runtime& rt_;
    more_apps::FeedSettings settings_;
    std::string platform_;
    std::optional<more_apps::FeedUrls> urls_;
    CacheFolder cache_;
    ImagesLoader loader_;
    State state_ = State::Idle;
    rt::Owner owner_;  // the update's downloads
    double newVersion_ = 0;
    more_apps::FeedList list_;
    std::string set_;
    std::size_t nextIcon_ = 0;
};
