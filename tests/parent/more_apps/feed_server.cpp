/*
 * Runs a tiny HTTP server on a background thread, so that a test decides what each path answers
 * and can see afterwards which paths were asked for. The constructor listens before it starts the
 * thread, so url() is usable as soon as the object exists. From then on loop() accepts a
 * connection, serve() reads its request head and answerFor() picks the reply. The routes and the
 * list of asked paths are shared by both threads under one mutex. A pipe ends the waits in poll()
 * once the destructor writes to it.
 */
#include "tests/parent/more_apps/feed_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace feedtest {

namespace {

// send() may take only part of the data, so the loop goes on from what was taken. MSG_NOSIGNAL
// turns a client's hang-up into a failed call; without it SIGPIPE could end the test process.
bool sendAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

const char* reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 302:
            return "Found";
        case 404:
            return "Not Found";
        default:
            return "Status";
    }
}

}  // namespace

std::string outsideAddress() {
    ifaddrs* all = nullptr;
    if (::getifaddrs(&all) != 0) return {};
    std::string found;
    for (ifaddrs* i = all; i && found.empty(); i = i->ifa_next) {
        // An interface can be listed without an address, so the pointer is tested before the
        // family is read.
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET || (i->ifa_flags & IFF_LOOPBACK)) continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* in = reinterpret_cast<const sockaddr_in*>(i->ifa_addr);
        if (::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text) && std::string(text).rfind("127.", 0) != 0)
            found = text;
    }
    ::freeifaddrs(all);
    return found;
}

FeedServer::FeedServer(std::filesystem::path folder, std::string address)
    : folder_(std::move(folder)), address_(std::move(address)) {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) throw std::runtime_error("socket failed");
    int yes = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    if (::inet_pton(AF_INET, address_.c_str(), &addr.sin_addr) != 1) {
        ::close(listenFd_);
        throw std::runtime_error("not an IPv4 address: " + address_);
    }
    socklen_t len = sizeof addr;
    // The zeroed sin_port asks the kernel for a free port, and getsockname() writes the chosen one
    // back into addr for port_.
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0 ||
        ::listen(listenFd_, 16) != 0 || ::pipe2(wake_, O_CLOEXEC) != 0) {
        ::close(listenFd_);
        throw std::runtime_error("cannot listen on " + address_);
    }
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { loop(); });
}

FeedServer::~FeedServer() {
    // Nobody reads this byte, so the pipe stays readable: serve() leaves its wait and loop() then
    // sees it too. The descriptors are closed only after the join, when the thread no longer uses
    // them.
    char byte = 1;
    (void)!::write(wake_[1], &byte, 1);
    thread_.join();
    ::close(listenFd_);
    ::close(wake_[0]);
    ::close(wake_[1]);
}

void FeedServer::route(const std::string& path, Route route) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(route);
}

std::string FeedServer::url(const std::string& path) const {
    return "http://" + address_ + ":" + std::to_string(port_) + path;
}

std::vector<std::string> FeedServer::paths() const {
    std::lock_guard lock(mutex_);
    return paths_;
}

Route FeedServer::answerFor(const std::string& path) {
    std::lock_guard lock(mutex_);
    // Noted before the lookup, so paths() also lists requests that end in a 404.
    paths_.push_back(path);
    if (auto it = routes_.find(path); it != routes_.end()) return it->second;
    // A route wins over a file. The leading slash is cut off because an absolute right-hand path
    // would replace folder_ instead of extending it.
    if (!folder_.empty() && path.find("..") == std::string::npos && path.size() > 1) {
        std::ifstream in(folder_ / path.substr(1), std::ios::binary);
        if (in) {
            std::ostringstream s;
            s << in.rdbuf();
            return {200, s.str()};
        }
    }
    return {404, "<html>not here</html>"};
}

void FeedServer::loop() {
    while (true) {
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) continue;
        if (fds[1].revents) return;
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        serve(fd);
        ::close(fd);
    }
}

void FeedServer::serve(int fd) {
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        pollfd p[2] = {{fd, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (::poll(p, 2, 3000) <= 0 || p[1].revents) return;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        request.append(buffer, static_cast<std::size_t>(n));
    }
    const auto first = request.find(' ');
    // For "GET /x HTTP/1.1" the spaces are at 3 and 6, which gives "/x".
    const auto second = request.find(' ', first + 1);
    if (first == std::string::npos || second == std::string::npos) return;
    const Route r = answerFor(request.substr(first + 1, second - first - 1));
    std::string head = "HTTP/1.1 " + std::to_string(r.status) + " " + reason(r.status) +
                       "\r\nConnection: close\r\nContent-Length: " + std::to_string(r.body.size()) + "\r\n";
    if (!r.location.empty()) head += "Location: " + r.location + "\r\n";
    head += "\r\n";
    sendAll(fd, head + (r.cut ? r.body.substr(0, r.body.size() / 2) : r.body));
}

}  // namespace feedtest
