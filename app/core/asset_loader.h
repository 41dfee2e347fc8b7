#pragma once

#include <any>
#include <functional>
#include <string>

#include "app/core/file_path.h"
#include "runtime/core/owner.h"
#include "runtime/display/bundle.h"
#include "runtime/engine/runtime.h"

// One bundle load; not shared. Callbacks always come on a later tick, never from inside load().
class AssetLoader {
  public:
    using Success = std::function<void(const rt::BundlePtr&)>;
    using SuccessWithData = std::function<void(const rt::BundlePtr&, const std::any&)>;
    using Failure = std::function<void(const std::string&)>;

    explicit AssetLoader(rt::Runtime& runtime) : rt_(runtime) {}
    ~AssetLoader() { unloadLoader(); }
    AssetLoader(const AssetLoader&) = delete;
    AssetLoader& operator=(const AssetLoader&) = delete;

    // False when the file does not exist: logged, and neither callback will run.
    bool load(const FileHandle& file, Success successFn, Failure failureFn = {});
    bool load(const FileHandle& file, SuccessWithData successFn, Failure failureFn, std::any callBackData);

    // Releases the bundle; children already moved into the app's tree stay and keep playing.
    void unloadLoader();
    const rt::BundlePtr& bundle() const { return bundle_; }

  private:
    bool start(const FileHandle& file);

    rt::Runtime& rt_;
    rt::Owner owner_;
    Success success_;
    SuccessWithData successWithData_;
    Failure failure_;
    std::any data_;
    rt::BundlePtr bundle_;
};
