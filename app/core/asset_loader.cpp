/*
 * Loads one bundle and passes it, or the error text, to the callbacks given to load(). Both forms
 * of load() store their callbacks and then share start(), whose handlers empty those slots before
 * calling out.
 */
#include "app/core/asset_loader.h"

bool AssetLoader::load(const FileHandle& file, Success successFn, Failure failureFn) {
    success_ = std::move(successFn);
    failure_ = std::move(failureFn);
    return start(file);
}

bool AssetLoader::load(const FileHandle& file, SuccessWithData successFn, Failure failureFn,
                       std::any callBackData) {
    successWithData_ = std::move(successFn);
    failure_ = std::move(failureFn);
    data_ = std::move(callBackData);
    return start(file);
}

bool AssetLoader::start(const FileHandle& file) {
    if (!file.exists()) {
        rt_.log.write("AssetLoader :: Find Not Found " + file.address());
        // The stored callbacks stay in place until the next load() or unloadLoader().
        return false;
    }
    rt_.bundles.load(
        owner_, *file.path(),
        [this](rt::BundlePtr bundle) {
            // Kept before the callback runs, so bundle() already answers inside it.
            bundle_ = bundle;
            // Taken out first: the callback may release this loader.
            auto success = std::move(success_);
            auto successWithData = std::move(successWithData_);
            // Copied, not moved: the local copy outlives a release of the loader, while data_
            // stays until unloadLoader().
            auto data = data_;
            failure_ = nullptr;
            if (successWithData)
                successWithData(bundle, data);
            else if (success)
                success(bundle);
        },
        [this, address = file.address()](const std::string& error) {
            // The parser's reason alone does not say which file was broken.
            rt_.log.write("Error Loading " + error + " (" + address + ")");
            auto failure = std::move(failure_);
            success_ = nullptr;
            successWithData_ = nullptr;
            if (failure) failure(error);
        });
    return true;
}

void AssetLoader::unloadLoader() {
    owner_.reset();
    // Null while the load is unfinished or failed, and on a repeated call, such as the
    // destructor's after an explicit unload.
    if (bundle_) bundle_->release();
    bundle_.reset();
    success_ = nullptr;
    successWithData_ = nullptr;
    failure_ = nullptr;
    data_.reset();
}
