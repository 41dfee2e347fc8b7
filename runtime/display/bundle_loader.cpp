/*
 * Reads and parses a bundle file within the load() call itself, then posts a job that defines its
 * exports and hands over the bundle, or reports the failure text.
 */
#include "runtime/display/bundle_loader.h"

#include "runtime/storage/files.h"

namespace rt {

void BundleLoader::load(Owner& owner, const std::filesystem::path& file,
                        std::function<void(BundlePtr)> onLoaded,
                        std::function<void(const std::string&)> onFailed) {
    auto bytes = Files::readAll(file, kMaxBundleBytes);
    std::variant<BundleDocument, std::string> parsed =
        bytes ? parseBundle(*bytes)
              : std::variant<BundleDocument, std::string>(std::string("cannot read ") + file.string());
    // Shared so that the job can move the document out, although its captures are const.
    auto result = std::make_shared<decltype(parsed)>(std::move(parsed));
    queue_.post(
        owner.token(),
        [this, life = lifeline_.watch(), result, onLoaded = std::move(onLoaded),
         onFailed = std::move(onFailed)] {
            if (life.expired()) return;
            if (auto* error = std::get_if<std::string>(result.get())) {
                if (onFailed) onFailed(*error);
                return;
            }
            auto bundle = std::make_shared<Bundle>(std::move(std::get<BundleDocument>(*result)));
            // Exports go in before onLoaded runs, so the callback can already rely on them.
            for (const auto& symbol : bundle->document().exports) symbols_.defineSymbol(symbol);
            if (onLoaded) onLoaded(bundle);
        },
        /*laterTick=*/true);
}

}  // namespace rt
