/*
 * Maps a platform value to the link schemes a build may open, adding the store's own to https and
 * mailto when the platform is known.
 */
#include "app/parent/parent_config.h"

std::string ParentConfig::storeScheme(const std::string& platform) {
    if (platform == "Amazon") return "amzn";
    if (platform == "GP") return "market";
    if (platform == "IOS") return "itms-apps";
    return "";
}

std::vector<std::string> ParentConfig::allowedSchemes(const std::string& platform) {
    std::vector<std::string> schemes = {"https", "mailto"};
    if (auto store = storeScheme(platform); !store.empty()) schemes.push_back(store);
    return schemes;
}
