#include "app/kit/victory_anim_handler.h"

#include "app/core/app_context.h"
#include "app/core/app_data.h"
#include "app/core/asset_loader.h"
#include "app/core/file_path.h"
#include "app/core/helper.h"
#include "app/core/last_frame.h"
#include "app/core/utilities.h"
#include "app/sound/sound_manager.h"
#include "runtime/display/bundle.h"

const std::string VictoryAnimHandler::STAR_ANIM = std::string("Star_Anim") + rt::kBundleExtension;

VictoryAnimHandler::VictoryAnimHandler(AppContext& ctx)
    : ctx_(ctx), praise_(AppData::AppreciationWords.begin(), AppData::AppreciationWords.end()) {}

VictoryAnimHandler::~VictoryAnimHandler() = default;

bool VictoryAnimHandler::showVictory(const rt::ContainerPtr& container, const std::string& victoryName,
                                     rt::Owner& owner, std::function<void()> callback) {
    return start(container, victoryName, owner.token(), std::move(callback));
}

bool VictoryAnimHandler::showVictory(const rt::ContainerPtr& container, const std::string& victoryName) {
    // The empty owner token does no harm here: ended() and failed() test the callback first, and
    // it is empty too.
    return start(container, victoryName, {}, {});
}

bool VictoryAnimHandler::showing() const {
    // A load whose container has expired does not count, nor does a clip off the stage, so a game
    // left midway does not block the next victory.
    if (loading_) return !container_.expired();
    return clip_ && clip_->onStage();
}

bool VictoryAnimHandler::start(const rt::ContainerPtr& container, const std::string& victoryName,
                               rt::OwnerToken owner, std::function<void()> callback) {
    if (showing()) {
        // A second call would stack two animations and call the game back twice.
        ctx_.rt.log.write("VictoryAnimHandler: a victory is already showing; ignored");
        return false;
    }
    // What a game left without its teardown: an animation off the stage, a load for a container gone.
    cancel();
    container_ = container;
    callback_ = std::move(callback);
    callbackOwner_ = std::move(owner);
    victoryName_ = victoryName.empty() ? STAR_ANIM : victoryName;
    loading_ = true;
    const std::uint64_t run = ++run_;
    if (!container) {
        failed("no container");
        // True means accepted, not shown: the callback is already on its way through failed().
        return true;
    }
    auto path = FilePath::join(ctx_.rt.log, kFolder, victoryName_);
    loader_ = std::make_unique<AssetLoader>(ctx_.rt);
    const bool started = path && loader_->load(
                                     FilePath::getFilePath(ctx_.rt.files, *path),
                                     [this, run](const rt::BundlePtr&) { loaded(run); },
                                     [this, run](const std::string& error) {
                                         if (run == run_) failed(error);
                                     });
    // Should the error callback have reported this run already, callback_ is empty by now and the
    // second failed() posts nothing.
    if (!started) failed("cannot load " + victoryName_);
    return true;
}

void VictoryAnimHandler::loaded(std::uint64_t run) {
    if (run != run_ || !loading_) return;
    loading_ = false;
    auto container = container_.lock();
    if (!container) {
        // The game has gone meanwhile: nothing to show and no one to call back.
        ctx_.rt.log.write("VictoryAnimHandler: the game's container is gone; " + victoryName_ + " not shown");
        cancel();
        return;
    }
    const auto& bundle = loader_->bundle();
    auto mainAct = bundle ? std::dynamic_pointer_cast<rt::Clip>(bundle->child(kMainAct)) : nullptr;
    if (!mainAct) {
        failed(victoryName_ + " lacks " + kMainAct);
        return;
    }
    Utilities::scalingHeight(mainAct.get(), 1.0);
    mainAct->setPosition(Helper::stageCenterX, Helper::stageCenterY);
    container->addChild(mainAct);
    const int frame = Utilities::randomRange(ctx_.rt.random, 1, 2);
    mainAct->gotoAndStop(frame);
    auto clip = std::dynamic_pointer_cast<rt::Clip>(mainAct->getChildByName(kClip));
    if (!clip) {
        container->removeChild(mainAct.get());
        failed(victoryName_ + " lacks " + kMainAct + "/" + kClip + " on frame " + std::to_string(frame));
        return;
    }
    mainAct_ = mainAct;
    clip_ = clip;
    variant_ = frame;
    clip_->gotoAndPlay(1);

    if (victoryName_ == STAR_ANIM) {
        Utilities::ShuffleArray(ctx_.rt.random, praise_);
        // The praise never talks over the word it praises: a word voice still playing ends first (one
        // whose file is missing has ended already).
        praiseDue_ = true;
        ctx_.soundManager().whenNoneUnder(AppData::WordSound, owner_.token(), [this, run] { praise(run); });
        vicSound_.play(ctx_.soundManager(), std::string(AppData::SFXSound) + kSuccessSound);
    }

    hookFrame_ = hookLastFrame(ctx_.rt.timers, *clip_, owner_, [this] { ended(); });
}

void VictoryAnimHandler::praise(std::uint64_t run) {
    if (run != run_) return;
    // A missing or broken file ends at once.
    appreciationSound_.play(ctx_.soundManager(), std::string(AppData::OtherSound) + praise_.front(), 1,
                            [this, run, life = owner_.token()] {
                                if (rt::isAlive(life) && run == run_) praiseEnded();
                            });
}

void VictoryAnimHandler::praiseEnded() {
    praiseDue_ = false;
    auto waiting = std::move(afterPraise_);
    afterPraise_.clear();
    for (auto& [owner, fn] : waiting)
        if (rt::isAlive(owner)) rt::guarded(ctx_.rt.log, "after the praise", fn);
}

void VictoryAnimHandler::whenPraiseEnded(rt::Owner& owner, std::function<void()> fn) {
    if (!fn || !owner.alive()) return;
    if (!praiseDue_) {
        fn();
        return;
    }
    afterPraise_.emplace_back(owner.token(), std::move(fn));
}

void VictoryAnimHandler::ended() {
    if (!clip_) return;
    if (hookFrame_) clip_->clearFrameHook(hookFrame_);
    hookFrame_ = 0;
    clip_->gotoAndStop(1);
    if (auto* parent = mainAct_->parent()) parent->removeChild(mainAct_.get());
    loader_.reset();
    // The praise voice plays on to its end.
    vicSound_.stop();
    clip_.reset();
    mainAct_.reset();
    container_.reset();
    auto callback = std::move(callback_);
    callback_ = nullptr;
    auto owner = std::move(callbackOwner_);
    callbackOwner_.reset();
    if (callback && rt::isAlive(owner)) rt::guarded(ctx_.rt.log, "victory callback", callback);
}

void VictoryAnimHandler::failed(const std::string& why) {
    ctx_.rt.log.write("VictoryAnimHandler: " + why);
    // run_ is not raised here; it is loading_ being off that turns away a later loaded() of the
    // same run.
    loading_ = false;
    if (loader_) loader_->unloadLoader();
    container_.reset();
    // Called back on a later tick all the same, so the game is not left waiting for a round that never
    // comes; a game left meanwhile tears its owner down and is not called.
    auto callback = std::move(callback_);
    callback_ = nullptr;
    auto owner = std::move(callbackOwner_);
    callbackOwner_.reset();
    if (!callback) return;
    // The game's token travels with the callback, since callbackOwner_ is cleared above and the
    // owner's state matters only when the post runs.
    ctx_.rt.queue.post(owner_.token(), [callback = std::move(callback), owner = std::move(owner)] {
        if (rt::isAlive(owner)) callback();
    });
}

void VictoryAnimHandler::cancel() {
    ++run_;
    loading_ = false;
    // No praise is owed any more; whoever waited for it goes on, unless it is gone itself.
    if (praiseDue_) praiseEnded();
    if (clip_ && hookFrame_) clip_->clearFrameHook(hookFrame_);
    hookFrame_ = 0;
    owner_.reset();
    if (mainAct_)
        if (auto* parent = mainAct_->parent()) parent->removeChild(mainAct_.get());
    loader_.reset();
    clip_.reset();
    mainAct_.reset();
    container_.reset();
    callback_ = nullptr;
    callbackOwner_.reset();
}

void VictoryAnimHandler::leave() {
    if (loading_) {
        cancel();
    } else {
        // The praise's wait is the victory's; the end hook stays for the animation on show.
        ++run_;
        callback_ = nullptr;
        callbackOwner_.reset();
        if (praiseDue_) praiseEnded();
    }
    vicSound_.stop();
    appreciationSound_.stop();
}

void VictoryAnimHandler::removeAllStuff() {
    cancel();
    vicSound_.stop();
    appreciationSound_.stop();
}
