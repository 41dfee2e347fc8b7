#pragma once

#include <functional>
#include <memory>
#include <string>

#include "runtime/core/log.h"
#include "runtime/platform/link_opener.h"
#include "runtime/platform/mail_composer.h"
#include "runtime/platform/rating_service.h"
#include "runtime/platform/web_view.h"

namespace rt {

// The services of the system the app runs on.
struct Platform {
    virtual ~Platform() = default;

    std::unique_ptr<LinkOpener> links;
    std::unique_ptr<MailComposer> mail;
    std::unique_ptr<RatingService> rating;
    std::function<std::string()> systemName;
    std::function<int()> year;
    // The device clock in milliseconds since 1970, for waits that outlast a run.
    std::function<double()> clockMs;
    // A web page over the stage; null when there is none. A windowed backend puts in its own.
    std::function<std::unique_ptr<WebView>()> makeWebView;

    // The desktop: links through xdg-open, no mail composer, no rating service; until a window says
    // otherwise, web views that only record.
    static std::unique_ptr<Platform> desktop(Log& log);
};

// Every service recorded: nothing leaves the process. The year is fixed unless set.
struct RecordingPlatform : Platform {
    RecordingPlatform();
    RecordingLinkOpener& recordedLinks() { return static_cast<RecordingLinkOpener&>(*links); }
    RecordingMailComposer& recordedMail() { return static_cast<RecordingMailComposer&>(*mail); }
    RecordingRatingService& recordedRating() { return static_cast<RecordingRatingService&>(*rating); }

    static constexpr int kYear = 2026;
    std::string systemText = "Testix 1.0";
    int yearValue = kYear;
    // 2026-01-01, fixed unless set.
    double clockValue = 1767225600000.0;
};

}  // namespace rt
