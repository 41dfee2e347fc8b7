#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "runtime/net/recording_http_client.h"

namespace rt::testing {

// Answers every request still waiting on `http` with the file of the bundled demo feed that its address
// names below `feedBase`, as the feed's server would.
inline void answerFromDemoFeed(rt::RecordingHttpClient& http, const std::string& feedBase) {
    for (const auto& r : http.requests()) {
        if (!http.waiting(r.id)) continue;
        std::ifstream in(std::string(BRIMWICK_SOURCE_DIR) + "/demo/feed" + r.url.substr(feedBase.size()),
                         std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        rt::HttpResult result;
        result.ok = true;
        result.status = 200;
        result.body = bytes.str();
        http.respond(r.id, result);
    }
}

}  // namespace rt::testing
