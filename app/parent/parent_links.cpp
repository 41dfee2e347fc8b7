/*
 * Checks a link against the current platform's schemes before looking for an opener, so a refusal
 * is logged even where the platform offers none.
 */
#include "app/parent/parent_links.h"

#include "app/core/helper.h"
#include "app/parent/parent_config.h"
#include "runtime/engine/runtime.h"
#include "runtime/platform/link_opener.h"

bool ParentLinks::open(const std::string& link) {
    if (!rt::linkAllowed(link, ParentConfig::allowedSchemes(Helper::currentPlatform))) {
        rt_.log.write("Refused link: " + link);
        return false;
    }
    if (!rt_.platform || !rt_.platform->links) return false;
    return rt_.platform->links->open(link);
}
