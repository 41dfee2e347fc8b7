/*
 * Implements the loopback HTTP server that the download tests talk to. The constructor binds a
 * port, opens a wake-up pipe and starts the acceptor thread, which gives each accepted connection
 * a worker that reads one request, records its path and answers by route. Blocking waits go
 * through waitFor or waitOrStop, which also watch the pipe, so the single byte written by the
 * destructor ends them all. mutex_ guards the recorded paths and, while the acceptor runs, the
 * list of workers.
 */
#include "tests/net/test_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>

namespace nettest {

namespace {

// Limits each single wait for a socket, not a whole exchange: a slow peer gets the full 3 s again
// for every piece.
constexpr int kIoWaitMs = 3000;
// Finished workers stay in the list until the server is destroyed, so this limits connections over
// its whole lifetime, not those open at once. The 65th is closed without an answer.
constexpr std::size_t kMaxConnections = 64;

int bindLoopback(int& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("socket failed");
    int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port; getsockname then writes the chosen one into addr.
    // On success the caller owns the returned socket, which is bound but not yet listening.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        throw std::runtime_error("bind to 127.0.0.1 failed");
    }
    port = ntohs(addr.sin_port);
    return fd;
}

// `extra` must consist of whole header lines, each with its own line end, because the last line
// end added here closes the header block.
std::string head(int code, const char* reason, const std::string& extra) {
    return "HTTP/1.1 " + std::to_string(code) + " " + reason + "\r\nConnection: close\r\n" + extra + "\r\n";
}

std::string reply(int code, const char* reason, const std::string& type, const std::string& body) {
    return head(code, reason,
                "Content-Type: " + type + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n") +
           body;
}

// The length goes out in hexadecimal: 4096 bytes are framed as "1000", the data and a line end.
// Empty data would yield the chunk that ends the body.
std::string chunk(const std::string& data) {
    char size[32];
    std::snprintf(size, sizeof size, "%zx\r\n", data.size());
    return size + data + "\r\n";
}

}  // namespace

TestServer::TestServer() {
    listenFd_ = bindLoopback(port_);
    if (::listen(listenFd_, 16) != 0 || ::pipe2(wake_, O_CLOEXEC) != 0) {
        ::close(listenFd_);
        throw std::runtime_error("listen failed");
    }
    // Started last, because the thread uses the listening socket and the pipe straight away.
    acceptor_ = std::thread([this] { acceptLoop(); });
}

TestServer::~TestServer() {
    char byte = 1;
    (void)!::write(wake_[1], &byte, 1);
    // The threads poll these descriptors until they end, so closing them has to wait for all the
    // joins.
    acceptor_.join();
    // The acceptor has stopped, so no worker is added any more.
    for (auto& worker : workers_) worker.join();
    ::close(listenFd_);
    ::close(wake_[0]);
    ::close(wake_[1]);
}

std::string TestServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> TestServer::paths() const {
    std::lock_guard lock(mutex_);
    return paths_;
}

std::string TestServer::feedText() {
    return R"({"apps":[{"name":"Letters","icon":"/icon.png"},{"name":"Sounds","icon":"/icon.png"}]})";
}

std::string TestServer::iconBytes() {
    // The result has 8 + 4 * 256 + 16 = 1048 bytes and holds each byte value at least four times,
    // so a client that drops or converts some bytes is caught.
    std::string bytes("\x89PNG\r\n\x1a\n", 8);
    for (int round = 0; round < 4; ++round)
        for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
    bytes.append(16, '\0');
    return bytes;
}

// False on timeout, on a poll error and on shutdown, which wins even if the socket is ready too. A
// hang-up or socket error counts as ready, so that the next recv or send reports it. A negative
// `ms` waits without limit.
bool TestServer::waitFor(int fd, short events, int ms) const {
    pollfd fds[2] = {{fd, events, 0}, {wake_[0], POLLIN, 0}};
    int n = ::poll(fds, 2, ms);
    return n > 0 && !(fds[1].revents & POLLIN) && (fds[0].revents & (events | POLLHUP | POLLERR));
}

// True when the server is shutting down; otherwise returns after `ms`.
bool TestServer::waitOrStop(int ms) const {
    pollfd fds[1] = {{wake_[0], POLLIN, 0}};
    return ::poll(fds, 1, ms) > 0;
}

bool TestServer::sendAll(int fd, const std::string& data) const {
    std::size_t sent = 0;
    while (sent < data.size()) {
        if (!waitFor(fd, POLLOUT, kIoWaitMs)) return false;
        // send may take just part of the data, hence the loop. MSG_NOSIGNAL turns writing to a
        // closed connection into an error return instead of a signal that would end the test
        // process.
        ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

void TestServer::acceptLoop() {
    for (;;) {
        if (!waitFor(listenFd_, POLLIN, -1)) {
            // With no time limit, false means shutdown or a failed poll; asking the pipe alone
            // tells them apart.
            if (waitOrStop(0)) return;
            continue;
        }
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::lock_guard lock(mutex_);
        if (workers_.size() >= kMaxConnections) {
            ::close(fd);
            continue;
        }
        // The worker owns the socket and closes it once serve() returns, whichever way that
        // happens.
        workers_.emplace_back([this, fd] {
            serve(fd);
            ::close(fd);
        });
    }
}

void TestServer::serve(int fd) {
    std::string request;
    // Headers may arrive in pieces, so the search covers everything gathered so far. The size
    // bound stops a peer that never sends the blank line.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 8192) {
        if (!waitFor(fd, POLLIN, kIoWaitMs)) return;
        char buffer[1024];
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        request.append(buffer, static_cast<std::size_t>(n));
    }
    // In "GET /moved HTTP/1.1" the spaces are at 3 and 10, so the path is the six characters from
    // 4. The check for missing spaces comes before anything is cut out.
    auto start = request.find(' ');
    auto end = request.find(' ', start + 1);
    if (start == std::string::npos || end == std::string::npos) return;
    const std::string path = request.substr(start + 1, end - start - 1);
    {
        // Recorded before the reply, so a test that has its answer is sure to find the path. The
        // lock is released before the route runs, as some routes take seconds.
        std::lock_guard lock(mutex_);
        paths_.push_back(path);
    }

    if (path == "/feed.json") {
        sendAll(fd, reply(200, "OK", "application/json", feedText()));
    } else if (path == "/icon.png") {
        sendAll(fd, reply(200, "OK", "image/png", iconBytes()));
    } else if (path == "/icon-chunked") {
        const std::string icon = iconBytes();
        const std::size_t half = icon.size() / 2;
        // Two chunks of 524 bytes ("20c") and the closing one, so the client has to join the parts
        // itself.
        sendAll(fd, head(200, "OK", "Content-Type: image/png\r\nTransfer-Encoding: chunked\r\n") +
                        chunk(icon.substr(0, half)) + chunk(icon.substr(half)) + "0\r\n\r\n");
    } else if (path == "/moved") {
        sendAll(fd, head(302, "Found", "Location: /feed.json\r\nContent-Length: 0\r\n"));
    } else if (path == "/to-ftp") {
        sendAll(fd, head(302, "Found",
                         "Location: ftp://127.0.0.1:" + std::to_string(port_) +
                             "/feed.json\r\nContent-Length: 0\r\n"));
    } else if (path == "/to-file") {
        sendAll(fd, head(302, "Found", "Location: file:///etc/passwd\r\nContent-Length: 0\r\n"));
    } else if (path == "/slow") {
        // Watching the socket rather than sleeping, so a client that gives up is seen to hang up.
        if (waitFor(fd, POLLIN, 5000))
            ++hangups_;
        else if (!waitOrStop(0))
            sendAll(fd, reply(200, "OK", "text/plain", "late"));
    } else if (path == "/big") {
        if (!sendAll(fd, head(200, "OK", "Content-Length: " + std::to_string(kBigBytes) + "\r\n"))) return;
        // Sending nothing more: only a client that trusts the announced length ends this quickly.
        waitFor(fd, POLLIN, 5000);
    } else if (path == "/big-chunked") {
        if (!sendAll(fd, head(200, "OK", "Transfer-Encoding: chunked\r\n"))) return;
        // Four pieces make exactly 16384 bytes, so a client capped at 16 KiB has to stop at the
        // fifth.
        const std::string piece = chunk(std::string(4096, 'x'));
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // Throttled, so a client that ignored the cap would time out rather than eat the memory.
        while (std::chrono::steady_clock::now() < until && sendAll(fd, piece) && !waitOrStop(1)) {
        }
    } else {
        sendAll(fd, reply(404, "Not Found", "text/plain", "not found"));
    }
}

int closedPort() {
    int port = 0;
    // The socket never listens, so a connection to this port is refused once it is closed.
    int fd = bindLoopback(port);
    ::close(fd);
    return port;
}

}  // namespace nettest
