#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "app/parent/more_apps/cache_folder.h"
#include "app/parent/more_apps/more_apps_rules.h"
#include "runtime/core/owner.h"
#include "runtime/display/clip.h"

namespace rt {
class Runtime;
}  // namespace rt

struct LoadedImage {
    more_apps::Entry data;
    rt::ClipPtr icon;
};

// Loads the cached icons of the record "DynamicMoreApps" into clips, one a tick, in list order, each
// decoded whole and shrunk to the size the bar draws it, within the bar's pixel budget. An icon that is
// missing, is not a PNG or JPEG within the caps, or does not decode is skipped with a log line, so the
// bar still shows the rest. `whenLoaded` runs each time a loading has gone through the list.
class ImagesLoader {
  public:
    ImagesLoader(rt::Runtime& runtime, const CacheFolder& cache, std::function<void()> whenLoaded = {});

    void init();
    // Drops a loading under way (the loaded icons stay).
    void stop() {
        owner_.reset();
        loading_ = false;
    }
    bool loading() const { return loading_; }
    bool isLoadingDone() const { return done_; }
    const std::vector<LoadedImage>& loadedImages() const { return loaded_; }

  private:
    void loadNext();
    void finish();

    rt::Runtime& rt_;
    const CacheFolder& cache_;
    std::function<void()> whenLoaded_;
    rt::Owner owner_;
    bool loading_ = false;
    bool done_ = false;
    std::string set_;
    std::vector<more_apps::Entry> pending_;
    std::size_t next_ = 0;
    std::vector<LoadedImage> loaded_;
};
