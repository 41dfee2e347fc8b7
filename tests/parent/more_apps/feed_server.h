#pragma once

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace feedtest {

// What the server answers for one path.
struct Route {
    Route() = default;
    Route(int s, std::string b, bool c = false, std::string l = {})
        : status(s), body(std::move(b)), cut(c), location(std::move(l)) {}
    int status = 200;
    std::string body;
    bool cut = false;      // announces the whole body, sends half of it, then hangs up
    std::string location;  // for a 3xx
};

// A small HTTP/1.1 server on 127.0.0.1 (or the IPv4 address given; ephemeral port) answering from a
// table of routes, or from a folder of files when one is given. Connections are served one at a time on one
// thread; every wait is bounded and ends when the server is destroyed. An IPv4 address of this machine
// outside 127.0.0.0/8, or empty when it has none.
std::string outsideAddress();

class FeedServer {
  public:
    explicit FeedServer(std::filesystem::path folder = {}, std::string address = "127.0.0.1");
    ~FeedServer();
    FeedServer(const FeedServer&) = delete;
    FeedServer& operator=(const FeedServer&) = delete;

    void route(const std::string& path, Route route);
    std::string url(const std::string& path = "") const;
    std::vector<std::string> paths() const;

  private:
    void loop();
    void serve(int fd);
    Route answerFor(const std::string& path);

    std::filesystem::path folder_;
    std::string address_;
    int listenFd_ = -1;
    int wake_[2] = {-1, -1};
    int port_ = 0;
    mutable std::mutex mutex_;
    std::map<std::string, Route> routes_;
    std::vector<std::string> paths_;
    std::thread thread_;
};

}  // namespace feedtest
