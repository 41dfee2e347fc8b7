#include "runtime/platform/platform.h"

#include <chrono>

#include "runtime/platform/system_info.h"

namespace rt {

std::unique_ptr<Platform> Platform::desktop(Log& log) {
    auto p = std::make_unique<Platform>();
    p->links = std::make_unique<SpawnLinkOpener>(log);
    p->mail = std::make_unique<NoMailComposer>();
    p->rating = std::make_unique<NoRatingService>();
    p->systemName = [] { return systemNameAndVersion(); };
    p->year = [] { return currentYear(); };
    p->clockMs = [] {
        return std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    };
    p->makeWebView = [] { return std::make_unique<RecordingWebView>(); };
    return p;
}

RecordingPlatform::RecordingPlatform() {
    links = std::make_unique<RecordingLinkOpener>();
    mail = std::make_unique<RecordingMailComposer>();
    rating = std::make_unique<RecordingRatingService>();
    systemName = [this] { return systemText; };
    year = [this] { return yearValue; };
    clockMs = [this] { return clockValue; };
    makeWebView = [] { return std::make_unique<RecordingWebView>(); };
}

}  // namespace rt
