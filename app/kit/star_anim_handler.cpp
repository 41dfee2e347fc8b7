#include "app/kit/star_anim_handler.h"

#include "app/core/asset_loader.h"
#include "app/core/file_path.h"
#include "app/core/last_frame.h"
#include "app/core/utilities.h"
#include "runtime/display/bundle.h"
#include "runtime/engine/runtime.h"

const std::string StarAnimHandler::STAR_ANIM = std::string("stars") + rt::kBundleExtension;

StarAnimHandler::StarAnimHandler(rt::Runtime& runtime) : rt_(runtime) {}

// Defined here because the header only declares AssetLoader, and destroying the unique_ptr needs
// the full type.
StarAnimHandler::~StarAnimHandler() = default;

void StarAnimHandler::showStars(const rt::ContainerPtr& container, const rt::DisplayObjectPtr& target,
                                const std::string& starname) {
    // Dropping the loader of a request still loading is what lets only the latest one show.
    removeAllStuff();
    if (!target) {
        rt_.log.write("StarAnimHandler: no target for " + starname);
        return;
    }
    container_ = container;
    refObject_ = target;
    starname_ = starname;
    const std::uint64_t run = ++run_;
    loading_ = true;
    loader_ = std::make_unique<AssetLoader>(rt_);
    const bool started = loader_->load(
        FilePath::getFilePath(rt_.files, std::string(kFolder) + STAR_ANIM),
        [this, run](const rt::BundlePtr&) { loaded(run); },
        [this, run](const std::string&) {
            if (run == run_) loading_ = false;
        });
    if (!started) loading_ = false;
}

void StarAnimHandler::loaded(std::uint64_t run) {
    if (run != run_ || !loading_) return;
    loading_ = false;
    auto target = refObject_.lock();
    rt::Container* parent = target ? target->parent() : nullptr;
    if (!parent) {
        rt_.log.write("StarAnimHandler: the target of " + starname_ + " has no parent any more; skipped");
        release();
        return;
    }
    const auto& bundle = loader_->bundle();
    auto mainAct = bundle ? std::dynamic_pointer_cast<rt::Clip>(bundle->child(kMainAct)) : nullptr;
    if (!mainAct) {
        rt_.log.write(std::string("StarAnimHandler: ") + STAR_ANIM + " lacks " + kMainAct);
        release();
        return;
    }
    if (!mainAct->frameOf(starname_)) {
        rt_.log.write("StarAnimHandler: no burst labelled \"" + starname_ + "\"");
        release();
        return;
    }
    parent->addChild(mainAct);
    mainAct->setPosition(target->x(), target->y());
    Utilities::scalingHeight(mainAct.get(), kHeight);
    mainAct->gotoAndStop(starname_);
    auto clip = std::dynamic_pointer_cast<rt::Clip>(mainAct->getChildByName(kStarAnimation));
    mainAct_ = mainAct;
    if (!clip) {
        rt_.log.write("StarAnimHandler: no " + std::string(kStarAnimation) + " at \"" + starname_ + "\"");
        release();
        return;
    }
    clip_ = clip;
    clip_->gotoAndPlay(1);
    hookFrame_ = hookLastFrame(rt_.timers, *clip_, owner_, [this] { ended(); });
}

void StarAnimHandler::ended() {
    if (!clip_) return;
    if (hookFrame_) clip_->clearFrameHook(hookFrame_);
    hookFrame_ = 0;
    clip_->gotoAndStop(1);
    release();
}

// Can run at any point, even twice in a row, as each part is tested first. The hook is cleared
// while clip_ is still held. The request's own data, such as starname_, stays until
// removeAllStuff().
void StarAnimHandler::release() {
    if (clip_ && hookFrame_) clip_->clearFrameHook(hookFrame_);
    hookFrame_ = 0;
    if (clip_) clip_->gotoAndStop(1);
    if (mainAct_)
        if (auto* parent = mainAct_->parent()) parent->removeChild(mainAct_.get());
    owner_.reset();
    loader_.reset();
    clip_.reset();
    mainAct_.reset();
}

void StarAnimHandler::removeAllStuff() {
    ++run_;
    loading_ = false;
    release();
    container_.reset();
    refObject_.reset();
    starname_.clear();
}
