/*
 * Plays one-shot sounds by id, and one background track, through the runtime's mixer. A one-shot
 * request enters the table, is loaded later from the queue, gets its channel, and leaves the table
 * when it ends or is stopped by id, which may wake the waits on its folder. The background track
 * is loaded the same way but is held in bg_, so stopping the one-shot sounds leaves it alone.
 * Queued loads and end callbacks first check that their request is still the current one, since it
 * may have been stopped or replaced meanwhile.
 */
#include "app/sound/sound_manager.h"

#include <algorithm>

#include "runtime/engine/runtime.h"

SoundManager::SoundManager(rt::Runtime& rt, std::optional<nlohmann::json>& musicRecord)
    : rt_(rt), music_(musicRecord) {}

SoundManager::~SoundManager() {
    destroy();
}

std::optional<std::filesystem::path> SoundManager::resolve(const std::string& path) const {
    std::filesystem::path p(path);
    if (!p.is_absolute()) return rt_.files.resolve(path);
    // A handle's address: only files inside the install folder.
    auto normal = p.lexically_normal();
    // Normalizing comes first so that ".." cannot hide: with /opt/app installed, /opt/app/../x.mp3
    // becomes /opt/x.mp3, whose relative path starts with ".." and is refused.
    auto rel = normal.lexically_relative(rt_.files.installDir().lexically_normal());
    if (rel.empty() || *rel.begin() == "..") {
        rt_.log.write("Refused sound path: " + path);
        return std::nullopt;
    }
    return normal;
}

void SoundManager::runCallback(const std::function<void()>& fn) {
    if (fn) rt::guarded(rt_.log, "sound callback", fn);
}

int SoundManager::playSound(const std::string& path, int times, std::function<void()> callBack) {
    const int id = ++lastId_;
    auto rq = std::make_shared<SoundRqst>(id, path, times, std::move(callBack));
    table_[id] = rq;
    auto file = resolve(path);
    std::error_code ec;
    if (!file || !std::filesystem::is_regular_file(*file, ec)) {
        // Nothing will ever finish it, so it is not kept.
        table_.erase(id);
        rt_.log.write("Sound Not Found " + (file ? file->string() : path));
        // This callback runs before playSound returns, so the caller does not have the id yet.
        auto cb = std::move(rq->callBack);
        runCallback(cb);
        return id;
    }
    rq->file = *file;
    // Loading waits for the queue, so a stop or pause made right after playSound still keeps the
    // sound from starting.
    rt_.queue.post(owner_.token(), [this, rq] { loaded(rq); });
    return id;
}

void SoundManager::loaded(const std::shared_ptr<SoundRqst>& rq) {
    auto it = table_.find(rq->id);
    if (rq->stopped || rq->paused || it == table_.end() || it->second != rq) return;
    auto result = rt_.sounds.load(rq->file);
    if (!result.ok()) {
        rt_.log.write("Sound Not Found " + rq->file.string() + " (" + result.error + ")");
        // Completes as a missing file does, so a game waiting for this voice goes on.
        finished(rq);
        return;
    }
    rq->sound = result.data;
    // Zero passes would loop without end, as playBGPass uses it, so 0 is raised to 1.
    const int passes = std::max(1, rq->times);
    rq->channel =
        rt_.mixer.play(rq->sound, rq->path, 0, passes, owner_.token(), [this, rq] { finished(rq); });
}

void SoundManager::finished(const std::shared_ptr<SoundRqst>& rq) {
    auto it = table_.find(rq->id);
    if (it == table_.end() || it->second != rq) return;
    // A copy, because the callback may stop this same id, and clean would then drop the function
    // while it runs.
    auto cb = rq->callBack;
    auto life = owner_.token();
    runCallback(cb);
    // The callback may have destroyed this manager.
    if (!rt::isAlive(life)) return;
    // Looked up again, since the callback may have changed the table and left the old iterator
    // invalid.
    it = table_.find(rq->id);
    if (it != table_.end() && it->second == rq) table_.erase(it);
    // The channel has already ended; zeroed, it leaves clean nothing to stop.
    rq->channel = 0;
    rq->clean(rt_.mixer);
    wakeWaits();
}

void SoundManager::stopSound(int id) {
    auto it = table_.find(id);
    if (it == table_.end()) return;
    auto rq = it->second;
    table_.erase(it);
    rq->stopped = true;
    rq->clean(rt_.mixer);
    wakeWaits();
}

// The entry stays, so anyUnder still counts a paused sound and waits on its folder hold until it
// is stopped.
void SoundManager::pauseSound(int id) {
    auto it = table_.find(id);
    if (it == table_.end()) return;
    auto& rq = it->second;
    rq->paused = true;
    if (rq->channel) rt_.mixer.stop(rq->channel);
    rq->channel = 0;
}

void SoundManager::stopAllSound() {
    stopAllSoundBut({});
}

void SoundManager::stopAllSoundBut(std::initializer_list<int> keep) {
    // What waited for a sound to end has nothing left to follow.
    waits_.clear();
    // The table is rebuilt from the kept ids: with 1, 2 and 3 playing and 2 kept, only 2 goes
    // back.
    auto table = std::move(table_);
    table_.clear();
    for (auto& [id, rq] : table) {
        if (std::find(keep.begin(), keep.end(), id) != keep.end()) {
            table_.emplace(id, rq);
            continue;
        }
        rq->stopped = true;
        rq->clean(rt_.mixer);
    }
}

void SoundManager::destroy() {
    stopAllSound();
    // The background track goes with its manager, whatever the caller forgot.
    stopBG();
    // Ending the owner comes last; from then on life() tokens are dead and playBG starts nothing.
    owner_.teardown();
}

void SoundManager::whenNoneUnder(const std::string& folder, rt::OwnerToken owner, std::function<void()> fn) {
    if (!fn || !rt::isAlive(owner)) return;
    if (!anyUnder(folder)) {
        runCallback(fn);
        return;
    }
    waits_.push_back({folder, std::move(owner), std::move(fn)});
}

bool SoundManager::anyUnder(const std::string& folder) const {
    // A plain prefix test: "games/a" also matches "games/ab/x.mp3", so end a folder with its
    // slash.
    for (const auto& [id, rq] : table_)
        if (!rq->stopped && rq->path.compare(0, folder.size(), folder) == 0) return true;
    return false;
}

void SoundManager::wakeWaits() {
    if (waits_.empty()) return;
    // Due waits leave waits_ before any of them runs, because a waiter may add a new wait and
    // upset the loop over the list.
    std::vector<Wait> due;
    for (auto it = waits_.begin(); it != waits_.end();) {
        if (rt::isAlive(it->owner) && anyUnder(it->folder)) {
            ++it;
            continue;
        }
        if (rt::isAlive(it->owner)) due.push_back(std::move(*it));
        it = waits_.erase(it);
    }
    auto life = owner_.token();
    for (auto& wait : due) {
        // A waiter may destroy this manager or end another waiter's owner.
        if (!rt::isAlive(life)) return;
        if (rt::isAlive(wait.owner)) runCallback(wait.fn);
    }
}

bool SoundManager::bgPlaying() const {
    return bg_ && bg_->channel && rt_.mixer.playing(bg_->channel);
}

void SoundManager::playBG(const std::string& path) {
    if (!GetBGSound()) {
        stopBG();
        return;
    }
    if (bg_) stopBG();
    if (!owner_.alive()) return;
    auto rq = std::make_shared<SoundRqst>(0, path, 0, nullptr);
    bg_ = rq;
    auto file = resolve(path);
    std::error_code ec;
    // Nothing plays, but the broken track is named, as a one-shot sound's is.
    if (!file || !std::filesystem::is_regular_file(*file, ec)) {
        rt_.log.write("Sound Not Found " + (file ? file->string() : path));
        return;
    }
    rq->file = *file;
    rt_.queue.post(owner_.token(), [this, rq] {
        // If track B is asked for before A's load runs, bg_ already holds B and A ends here.
        if (bg_ != rq || rq->paused || rq->stopped) return;
        auto result = rt_.sounds.load(rq->file);
        if (!result.ok() || !result.data || result.data->frames() == 0) {
            rt_.log.write("Sound Not Found " + rq->file.string() +
                          (result.ok() ? std::string(" (no sound in it)") : " (" + result.error + ")"));
            return;
        }
        rq->sound = result.data;
        playBGPass(rq, bgPosition_);
    });
}

// For a stored position of 12,000 ms, a 60,000 ms track plays once from there and then loops
// whole, while a 10,000 ms track starts at 0.
void SoundManager::playBGPass(const std::shared_ptr<SoundRqst>& rq, double start) {
    // A position at or past the end would finish at once, pass after pass: such a track starts over.
    if (!(start >= 0 && start < rq->sound->lengthMs())) start = 0;
    rq->playPosition = start;
    if (start == 0) {
        rq->channel = rt_.mixer.play(rq->sound, rq->path, 0, 0, owner_.token(), {});
        return;
    }
    rq->channel = rt_.mixer.play(rq->sound, rq->path, start, 1, owner_.token(), [this, rq] {
        // The paused position is for the first pass only; the repeats are of the whole track.
        if (bg_ == rq && !rq->paused && !rq->stopped) playBGPass(rq, 0);
    });
}

void SoundManager::stopBG() {
    if (!bg_) return;
    // bg_ is emptied before the channel stops, so an end callback cannot take this track for the
    // current one and start another pass.
    auto rq = std::move(bg_);
    bg_.reset();
    rq->stopped = true;
    rq->clean(rt_.mixer);
}

void SoundManager::pauseBG() {
    if (!bg_) return;
    // Read before the channel is stopped; when nothing plays, the earlier stored position stays.
    if (bg_->channel && rt_.mixer.playing(bg_->channel)) bgPosition_ = rt_.mixer.position(bg_->channel);
    if (bg_->channel) rt_.mixer.stop(bg_->channel);
    bg_->channel = 0;
    bg_->paused = true;
}

// Opens the record once per run; a missing or non-boolean "turnOn" becomes true and is written
// back.
void SoundManager::initSoundObjects() {
    if (music_) return;
    auto record = rt_.store.get(kMusicRecord);
    if (!record || !record->is_object()) record = nlohmann::json::object();
    auto it = record->find("turnOn");
    if (it == record->end() || !it->is_boolean()) {
        (*record)["turnOn"] = true;
        rt_.store.set(kMusicRecord, *record);
    }
    music_ = std::move(record);
}

// Reads the store directly while the record is unopened, writing nothing; whatever is missing or
// malformed counts as on.
bool SoundManager::GetBGSound() const {
    std::optional<nlohmann::json> stored;
    const nlohmann::json* record = music_ ? &*music_ : nullptr;
    if (!record) {
        stored = rt_.store.get(kMusicRecord);
        if (stored) record = &*stored;
    }
    if (!record || !record->is_object()) return true;
    auto it = record->find("turnOn");
    return it == record->end() || !it->is_boolean() || it->get<bool>();
}

void SoundManager::saveMusic(bool on) {
    if (!music_) initSoundObjects();
    (*music_)["turnOn"] = on;
    rt_.store.set(kMusicRecord, *music_);
}

void SoundManager::SetAppBGSound(const std::string& track) {
    if (GetBGSound()) {
        saveMusic(false);
        stopBG();
    } else {
        // The setting must be saved first, as playBG asks GetBGSound and would refuse while it is
        // off.
        saveMusic(true);
        playBG(track);
    }
}
