/*
 * Runs the web page in a child process and exchanges lines of text with it over one non-blocking
 * socket pair. load() starts the child when none is attached; commands gather in out_ until
 * flush() gets them through, and poll() reads reports, answers navigations through handler_ and
 * flushes the rest. fd_ tells whether a child is attached. A failed send or read runs stop(),
 * which sets it to -1, so the loops test it on every pass.
 */
#include "runtime/platform/companion_web_view.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

extern char** environ;

namespace rt {

namespace wvp = web_view_protocol;

CompanionWebView::CompanionWebView(Log& log, CompanionWebViewOptions options)
    : log_(log), options_(std::move(options)) {}

CompanionWebView::~CompanionWebView() {
    stop();
}

bool CompanionWebView::start() {
    // One socket for both directions: unlike a pipe, a send to a program that has gone raises no
    // SIGPIPE here (MSG_NOSIGNAL).
    int sv[2];
    // SOCK_CLOEXEC keeps both descriptors from leaking into spawned programs. The copies that dup2
    // makes on 0 and 1 do not carry the flag, so those stay open in the child.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0) {
        log_.write(std::string("Web view: cannot make its channel: ") + std::strerror(errno));
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, sv[1], 0);
    posix_spawn_file_actions_adddup2(&actions, sv[1], 1);
    std::vector<std::string> args;
    args.push_back(options_.program);
    args.insert(args.end(), options_.arguments.begin(), options_.arguments.end());
    std::vector<char*> argv;
    // Pointers are taken only once `args` is complete, because growing it could move the strings.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int err = ::posix_spawn(&pid, options_.program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(sv[1]);
    if (err != 0) {
        ::close(sv[0]);
        log_.write("Web view: cannot start " + options_.program + ": " + std::strerror(err));
        return false;
    }
    ::fcntl(sv[0], F_SETFL, ::fcntl(sv[0], F_GETFL) | O_NONBLOCK);
    fd_ = sv[0];
    pid_ = pid;
    // A half line left by an earlier child must not join the first report of this one, and an
    // empty sentArea_ makes sendArea() tell the new child its place.
    in_ = {};
    out_.clear();
    sentArea_.clear();
    return true;
}

// Can be called repeatedly, as each half checks its own handle. in_ is left alone so that poll()
// can still read the lines that arrived before the end.
void CompanionWebView::stop() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (pid_ > 0) {
        // The program leaves by itself at the end of its input; a stuck one is made to.
        ::kill(pid_, SIGTERM);
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
        int status = 0;
        pid_t r = 0;
        while ((r = ::waitpid(pid_, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // Still 0 means the child outlasted the 200 ms. After SIGKILL the wait blocks, so that no
        // zombie remains, and it is repeated when a signal interrupts it.
        if (r == 0) {
            ::kill(pid_, SIGKILL);
            while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
            }
        }
        pid_ = 0;
    }
    out_.clear();
    sentArea_.clear();
}

void CompanionWebView::load(const std::string& url) {
    if (!wvp::isPlainUrl(url)) {
        log_.write("Web view: page address refused: " + url.substr(0, 120));
        return;
    }
    if (fd_ < 0 && !start()) return;
    send(wvp::Load{url});
    sendArea();
}

void CompanionWebView::setViewArea(Rect area) {
    area_ = area;
    sendArea();
}

void CompanionWebView::refreshArea() {
    sendArea();
}

void CompanionWebView::sendArea() {
    if (fd_ < 0) return;
    wvp::Area a;
    if (area_.width > 0 && area_.height > 0) {
        const Rect r = options_.toScreen ? options_.toScreen(area_) : area_;
        // NaN and infinities have no usable rounding and become 0; the rest is limited before the
        // cast to int, so a width of -3 becomes 0.
        auto clamp = [](double v, int low) {
            if (!std::isfinite(v)) return 0;
            return static_cast<int>(std::lround(std::fmax(low, std::fmin(v, wvp::kMaxCoordinate))));
        };
        a = {clamp(r.x, -wvp::kMaxCoordinate), clamp(r.y, -wvp::kMaxCoordinate), clamp(r.width, 0),
             clamp(r.height, 0)};
    }
    const std::string line = wvp::format(a);
    // Compared after rounding: a move from x = 10.2 to 10.4 gives the same line and sends nothing.
    if (line == sentArea_) return;
    // Set before send(), which may run stop() and clear it; the other order would leave it filled
    // with no child attached.
    sentArea_ = line;
    send(a);
}

void CompanionWebView::dispose() {
    // A load() after this starts a new child, but its navigations are cancelled until a handler is
    // set again.
    handler_ = nullptr;
    stop();
}

void CompanionWebView::send(const wvp::Command& command) {
    if (fd_ < 0) return;
    out_ += wvp::format(command);
    if (out_.size() > kMaxUnsent) {
        log_.write("Web view: its program stopped reading; it is ended");
        stop();
        return;
    }
    flush();
}

void CompanionWebView::flush() {
    while (fd_ >= 0 && !out_.empty()) {
        const ssize_t n = ::send(fd_, out_.data(), out_.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            // A send may take only part of the text; the remainder stays at the front for the next
            // pass or the next poll().
            out_.erase(0, static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return;
        } else {
            log_.write("Web view: its program has gone");
            stop();
        }
    }
}

void CompanionWebView::poll() {
    // Compared with the count after reading, so several overlong lines in one poll make one log
    // entry.
    const std::size_t dropped = in_.dropped();
    std::size_t total = 0;
    char buffer[8192];
    // Keeps a talkative child from holding up the tick. The limit is tested before each read, so
    // the total can pass 64 KiB by less than one buffer.
    while (fd_ >= 0 && total < kReadPerPoll) {
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) {
            total += static_cast<std::size_t>(n);
            in_.append({buffer, static_cast<std::size_t>(n)});
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            break;
        } else {
            // What it said before it went is still read below.
            log_.write("Web view: its program has ended");
            stop();
        }
    }
    while (auto line = in_.next()) report(*line);
    if (in_.dropped() != dropped) refused("an overlong line");
    flush();
}

void CompanionWebView::report(const std::string& line) {
    auto r = wvp::parseReport(line);
    if (!r) {
        std::string shown = line.substr(0, 80);
        // Line breaks and control bytes must not reach the log. Bytes above 0x7f are caught
        // whether char is signed (below ' ') or unsigned (above '~').
        for (char& c : shown)
            if (c < ' ' || c > '~') c = '?';
        refused("\"" + shown + "\"");
        return;
    }
    if (auto* nav = std::get_if<wvp::Navigate>(&*r)) {
        const Decision d = handler_ ? handler_(nav->url) : Decision::Cancel;
        // The id ties the answer to its question. If the child has already ended, send() drops it.
        send(wvp::Answer{nav->id, d == Decision::Allow});
    } else if (std::holds_alternative<wvp::Back>(*r)) {
        if (options_.onBack) options_.onBack();
    }
}

void CompanionWebView::refused(const std::string& what) {
    // A program that talks nonsense gets a few lines in the log, not a flood.
    if (refusedLogged_ >= 5) return;
    ++refusedLogged_;
    log_.write("Web view: report dropped: " + what);
}

}  // namespace rt
