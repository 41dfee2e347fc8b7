/*
 * Turns the stored record into display clips, one queue task per icon. init() checks the record,
 * fills pending_ and posts loadNext(), which handles one entry and posts itself again until the
 * list is used up and finish() runs the callback. The tasks carry the owner's token, so resetting
 * the owner drops what is queued.
 */
#include "app/parent/more_apps/images_loader.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/core/helper.h"
#include "runtime/display/shape.h"
#include "runtime/engine/runtime.h"
#include "runtime/image/image_decoder.h"

ImagesLoader::ImagesLoader(rt::Runtime& runtime, const CacheFolder& cache, std::function<void()> whenLoaded)
    : rt_(runtime), cache_(cache), whenLoaded_(std::move(whenLoaded)) {}

void ImagesLoader::init() {
    if (loading_) return;
    auto record = rt_.store.get("DynamicMoreApps");
    if (!record || !record->is_object() || !record->contains("Data")) return;
    std::vector<std::string> dropped;
    pending_ = more_apps::entriesFromRecord((*record)["Data"], dropped);
    for (const auto& line : dropped) rt_.log.write("MoreApps :: " + line);
    set_.clear();
    if (auto it = record->find("folder"); it != record->end() && it->is_string()) {
        set_ = it->get<std::string>();
        // A refused name returns before loaded_ is cleared, so the icons of an earlier run stay.
        if (!CacheFolder::isSetName(set_)) {
            rt_.log.write("MoreApps :: the stored cache folder name is refused");
            return;
        }
    }
    loaded_.clear();
    next_ = 0;
    loading_ = true;
    rt_.queue.post(
        owner_.token(), [this] { loadNext(); }, true);
}

void ImagesLoader::loadNext() {
    if (next_ >= pending_.size()) {
        finish();
        return;
    }
    // The reference points into pending_, which is left unchanged until finish(), so it holds for
    // the whole call.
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
    std::optional<rt::DecodedImage> decoded;
    if (info) {
        // Decoded now, at the size the bar draws it: a broken icon is never shown as an empty slot,
        // and a large one costs only its share of the bar.
        rt::DecodeFit fit;
        // A scale of 0.1 on a height of 768 gives ceil(76.8), so that icon is decoded at most 77
        // pixels high.
        fit.maxHeight = int(std::ceil(more_apps::parseScale(entry.scale).value_or(0.2) * Helper::_height));
        // The budget is split over the whole list, skipped entries included: with 10 entries each
        // gets a tenth, or kMaxIconPixels if that is less.
        fit.maxPixels = std::min(more_apps::kMaxIconPixels,
                                 more_apps::kBarPixels / std::max<std::size_t>(1, pending_.size()));
        fit.maxSourceSide = more_apps::kMaxIconSide;
        std::string decodeWhy;
        decoded = rt::decodeImage(*bytes, fit, decodeWhy);
        if (!decoded) why = entry.name + " cannot be decoded: " + decodeWhy;
    }
    bytes.reset();
    if (!decoded) {
        rt_.log.write("MoreApps :: icon skipped: " + why);
    } else {
        auto image = std::make_shared<rt::Image>();
        image->width = decoded->width;
        image->height = decoded->height;
        image->rgba = std::move(decoded->rgba);
        auto clip = rt::Clip::create();
        clip->addChild(rt::Bitmap::create(std::move(image), decoded->width, decoded->height));
        loaded_.push_back({entry, std::move(clip)});
    }
    rt_.queue.post(
        owner_.token(), [this] { loadNext(); }, true);
}

void ImagesLoader::finish() {
    // The flags change before the callback, so code it runs sees a finished loading and can call
    // init() again.
    loading_ = false;
    done_ = true;
    pending_.clear();
    if (whenLoaded_) whenLoaded_();
}
