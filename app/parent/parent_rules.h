#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/parent/parent_config.h"

// The display-free rules of the parent area: links, the mail, the gate's check and the rating cadence.
namespace parent_rules {

inline constexpr const char* kGP = "GP";
inline constexpr const char* kAmazon = "Amazon";
inline constexpr const char* kIOS = "IOS";

std::string privacyLink(const ParentConfig& config);
std::string termsLink(const ParentConfig& config);
// The store's rating page; on "GP" the public web page, for when there is no rating service.
std::string storeRatingLink(const ParentConfig& config, const std::string& platform);

// Percent-encodes everything but the unreserved characters, so that the text stays one component.
std::string encodeComponent(const std::string& text);
std::string htmlEscape(const std::string& text);
// The device text as it goes into a mail: control characters dropped, cut to the cap.
std::string deviceText(const std::string& text);
inline constexpr std::size_t kDeviceCap = 80;

std::string mailSubject(const std::string& platform, const std::string& version);
std::string mailHtmlBody(const std::string& device);
std::string mailTextBody(const std::string& device);
std::string mailLink(const ParentConfig& config, const std::string& subject, const std::string& device);

// The digit a keypad key types: the second character of its name.
std::optional<char> keyDigit(const std::string& keyName);
// Four digits read as a year of birth: passes when the age is within the config's bounds.
bool gatePasses(const ParentConfig& config, int currentYear, const std::string& typed);

// The record "RatingsDone".
bool ratingDone(const nlohmann::json& record);
int shownTimes(const nlohmann::json& record);

// Games entered in this run, and when a prompt is due.
struct RateCadence {
    int gameCount = 0;
    int step = 5;
    // Counts one game; true when a prompt is due now.
    bool countGame(bool done);
};

enum class RateRoute { OwnPopUp, InAppReview, RateDialog };
RateRoute rateRoute(const std::string& platform, int shownTimes, bool serviceSupported, bool reviewSupported);
// Logged when the system's rating service is missing or fails.
inline constexpr const char* kRatingNotSupported = "Rating not supported";

}  // namespace parent_rules
