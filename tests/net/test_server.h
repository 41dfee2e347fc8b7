#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace nettest {

// A small HTTP/1.1 server on 127.0.0.1 (ephemeral port) with the routes the download tests need. One
// request a connection, each on its own thread; every wait is bounded and ends at once when the server
// is destroyed, so a test never hangs on it.
//   /feed.json      200, JSON text            /icon.png      200, binary (zero bytes included)
//   /icon-chunked   the icon, chunked         /moved         302 to /feed.json
//   /missing        404                       /slow          answers after 5 s (hangups() counts
//                                                             the clients that gave up before)
//   /big            announces kBigBytes, then sends nothing until the client hangs up
//   /big-chunked    chunked, no length, streams until the client hangs up (bounded to 5 s)
//   /to-ftp, /to-file   302 to ftp://127.0.0.1:<port>/feed.json and file:///etc/passwd
class TestServer {
  public:
    TestServer();
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path) const;
    // Paths requested so far, in order of arrival.
    std::vector<std::string> paths() const;
    int hangups() const { return hangups_; }

    static std::string feedText();
    static std::string iconBytes();
    static constexpr std::size_t kBigBytes = 64 * 1024 * 1024;

  private:
    void acceptLoop();
    void serve(int fd);
    bool waitOrStop(int ms) const;
    bool waitFor(int fd, short events, int ms) const;
    bool sendAll(int fd, const std::string& data) const;

    int listenFd_ = -1;
    int wake_[2] = {-1, -1};  // written once at shutdown; stays readable for every waiter
    int port_ = 0;
    std::thread acceptor_;
    mutable std::mutex mutex_;
    std::vector<std::thread> workers_;
    std::vector<std::string> paths_;
    std::atomic<int> hangups_{0};
};

// A 127.0.0.1 port that nothing listens on (bound, then released).
int closedPort();

}  // namespace nettest
