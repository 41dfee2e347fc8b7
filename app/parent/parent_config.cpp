#include "app/parent/parent_config.h"

std::vector<std::string> ParentConfig::allowedSchemes(const std::string& platform) {
    std::vector<std::string> schemes = {"https", "mailto"};
    if (platform == "Amazon") schemes.push_back("amzn");
    if (platform == "IOS") schemes.push_back("itms-apps");
    return schemes;
}
