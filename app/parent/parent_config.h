#pragma once

#include <string>
#include <vector>

// The settings of the parent area, in one place: the maker's addresses, the store ids and the gate's
// ages. A store build replaces these values; the demo ones name reserved example hosts only, so that
// nothing a demo opens reaches a real site.
struct ParentConfig {
    // The maker's web site; the privacy and terms pages lie under it.
    std::string website = "https://www.example.org/";
    std::string privacyPage = "privacypolicy.php";
    std::string termsPage = "terms_of_service.php";
    std::string supportEmail = "support@example.org";

    // Store ids.
    std::string amazonStoreId = "B000EXAMPLE";
    std::string androidPackageId = "org.example.brimwick";
    std::string androidStoreWeb = "https://play.example.com";
    std::string appStoreId = "0000000000";
    std::string appStoreSlug = "brimwick-example";

    // The more-apps feed: its address, the host its pages may lead back to (empty: the address's host)
    // and the list name in its file names. No address, no feed: no bar, one line in the log.
    std::string feedAddress;
    std::string feedHost;
    std::string feedList;

    // The parental gate passes an age from the adult minimum to a plausible maximum, both included.
    int gateMinAge = 18;
    int gateMaxAge = 100;

    // The link schemes a build may open: the web, mail, and the store's own scheme where it has one.
    static std::vector<std::string> allowedSchemes(const std::string& platform);
    // That store scheme ("amzn", "market", "itms-apps"); empty for an unknown platform.
    static std::string storeScheme(const std::string& platform);
};
