#include "app/parent/parent_rules.h"

#include <climits>

namespace parent_rules {

std::string privacyLink(const ParentConfig& config) {
    return config.website + config.privacyPage;
}

std::string termsLink(const ParentConfig& config) {
    return config.website + config.termsPage;
}

std::string storeRatingLink(const ParentConfig& config, const std::string& platform) {
    if (platform == kAmazon) return "amzn://apps/android?asin=" + config.amazonStoreId;
    if (platform == kIOS)
        return "itms-apps://itunes.apple.com/us/app/" + config.appStoreSlug + "/id" + config.appStoreId +
               "?mt=8&action=write-review";
    return config.androidStoreWeb + "/store/apps/details?id=" + encodeComponent(config.androidPackageId);
}

std::string encodeComponent(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (char c : text) {
        auto u = static_cast<unsigned char>(c);
        bool unreserved = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
                          u == '-' || u == '_' || u == '.' || u == '~';
        if (unreserved) {
            out += c;
        } else {
            out += '%';
            out += hex[u >> 4];
            out += hex[u & 15];
        }
    }
    return out;
}

std::string htmlEscape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string deviceText(const std::string& text) {
    std::string out;
    for (char c : text) {
        auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u != 0x7f) out += c;
    }
    if (out.size() > kDeviceCap) {
        std::size_t cut = kDeviceCap;
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
        out.resize(cut);
    }
    return out;
}

std::string mailSubject(const std::string& platform, const std::string& version) {
    return "Feedback for Ziduvivi Rir(" + platform + "-" + version + ")";
}

std::string mailHtmlBody(const std::string& device) {
    return "Hello,<br/><br/>Your feedback for us :<br/><br/><br/><br/>***DO NOT EDIT BELOW***<br/>Device : " +
           htmlEscape(deviceText(device));
}

std::string mailTextBody(const std::string& device) {
    return "Hello,\n\nYour feedback for us :\n\n\n\n***DO NOT EDIT BELOW***\nDevice : " + deviceText(device);
}

std::string mailLink(const ParentConfig& config, const std::string& subject, const std::string& device) {
    return "mailto:" + config.supportEmail + "?subject=" + encodeComponent(subject) +
           "&body=" + encodeComponent(mailTextBody(device));
}

std::optional<char> keyDigit(const std::string& keyName) {
    if (keyName.size() < 2 || keyName[1] < '0' || keyName[1] > '9') return std::nullopt;
    return keyName[1];
}

bool gatePasses(const ParentConfig& config, int currentYear, const std::string& typed) {
    if (typed.size() != 4) return false;
    int born = 0;
    for (char c : typed) {
        if (c < '0' || c > '9') return false;
        born = born * 10 + (c - '0');
    }
    int age = currentYear - born;
    return age >= config.gateMinAge && age <= config.gateMaxAge;
}

bool ratingDone(const nlohmann::json& record) {
    if (!record.is_object()) return false;
    auto it = record.find("isDone");
    if (it == record.end()) return false;
    return (it->is_boolean() && it->get<bool>()) || (it->is_string() && it->get<std::string>() == "true");
}

int shownTimes(const nlohmann::json& record) {
    if (!record.is_object()) return 0;
    auto it = record.find("ratingsShownTimes");
    if (it == record.end()) return 0;
    if (it->is_number_unsigned())
        return static_cast<int>(std::min<std::uint64_t>(it->get<std::uint64_t>(), INT_MAX));
    if (it->is_number_integer()) {
        auto v = it->get<std::int64_t>();
        return v < 0 ? 0 : static_cast<int>(std::min<std::int64_t>(v, INT_MAX));
    }
    return 0;
}

bool RateCadence::countGame(bool done) {
    ++gameCount;
    if (gameCount % step != 0 || done) return false;
    step *= 2;
    gameCount = 0;
    if (step > 15) step = 5;
    return true;
}

RateRoute rateRoute(const std::string& platform, int shown, bool serviceSupported, bool reviewSupported) {
    if (platform == kAmazon || shown > 3 || !serviceSupported) return RateRoute::OwnPopUp;
    return reviewSupported ? RateRoute::InAppReview : RateRoute::RateDialog;
}

}  // namespace parent_rules
