/*
 * Turns the cached icon files of the stored record into clips for the strip. init reads the
 * entries and the folder name from the record, then posts loadNext, which handles one entry and
 * posts itself again until finish ends the run. The posted steps carry the owner's token, so that
 * stop can drop them between two icons.
 */
#include "app/parent/more_apps/images_loader.h"

#include <memory>

#include "app/core/app_context.h"
#include "app/core/helper.h"
#include "app/core/names.h"
#include "app/screens/homescreen.h"
#include "runtime/display/shape.h"

ImagesLoader::ImagesLoader(AppContext& ctx, const CacheFolder& cache) : ctx_(ctx), cache_(cache) {}

void ImagesLoader::init() {
    if (loading_) return;
    auto record = ctx_.rt.store.get("DynamicMoreApps");
    if (!record || !record->is_object() || !record->contains("Data")) return;
    std::vector<std::string> dropped;
    pending_ = more_apps::entriesFromRecord((*record)["Data"], dropped);
    for (const auto& line : dropped) ctx_.rt.log.write("MoreApps :: " + line);
    // A record without a folder name leaves set_ empty, which makes the cache read from its top
    // folder.
    set_.clear();
    if (auto it = record->find("folder"); it != record->end() && it->is_string()) {
        set_ = it->get<std::string>();
        if (!CacheFolder::isSetName(set_)) {
            ctx_.rt.log.write("MoreApps :: the stored cache folder name is refused");
            return;
        }
    }
    // Cleared only once the record has passed its checks; a refusal above keeps the icons of an
    // earlier run.
    loaded_.clear();
    next_ = 0;
    loading_ = true;
    ctx_.rt.queue.post(
        owner_.token(), [this] { loadNext(); }, true);
}

void ImagesLoader::loadNext() {
    if (next_ >= pending_.size()) {
        finish();
        return;
    }
    // next_ moves on before the outcome is known, so a bad icon is passed over and not tried again
    // in this run.
    const auto& entry = pending_[next_++];
    std::string why;
    auto bytes = cache_.read(set_, entry.name, more_apps::kMaxIconBytes, why);
    std::optional<more_apps::ImageInfo> info;
    if (bytes) {
        info = more_apps::readImageHeader(*bytes);
        if (!info)
            why = entry.name + " is not a PNG or JPEG image within " +
                  std::to_string(more_apps::kMaxIconSide) + " pixels a side";
    }
    // info is set only when bytes is, so both may be used without a further check in the else
    // branch.
    if (!info) {
        ctx_.rt.log.write("MoreApps :: icon skipped: " + why);
    } else {
        auto image = std::make_shared<rt::Image>();
        image->png = std::move(*bytes);
        image->width = info->width;
        image->height = info->height;
        auto clip = rt::Clip::create();
        clip->addChild(rt::Bitmap::create(std::move(image), info->width, info->height));
        loaded_.push_back({entry, std::move(clip)});
    }
    ctx_.rt.queue.post(
        owner_.token(), [this] { loadNext(); }, true);
}

void ImagesLoader::finish() {
    loading_ = false;
    done_ = true;
    pending_.clear();
    // Elsewhere nothing is added; the icons just stay in loaded_. An empty list ends here too,
    // with no icons.
    if (Helper::currentScreen == names::screen::kHomeScreen) ctx_.homescreen().AddMoreApps();
}
