// The watcher thread of the single-instance channel over POSIX: poll on the listening socket and an
// eventfd that stops it.
#include "platform/instance/linux/instance_watch.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>

#include "platform/core/host.h"

namespace platform::core {
namespace {

struct Watch {
    int listenFd = -1;
    int stopFd = -1;
    std::mutex lock;
    std::vector<ChannelRequest> ready;
    std::thread thread;
};

// On the heap and freed only once its thread has ended: a process that ends without closing the
// channel leaves it alone (the thread never outlives the process, and no destructor waits for it).
Watch* current = nullptr;

bool SameUser(int fd) {
    ucred cred{};
    socklen_t len = sizeof(cred);
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == getuid();
}

void Serve(Watch* w, int fd) {
    std::string line;
    if (!SameUser(fd) || !ReadLineWithin(fd, line, kLongestRequest, kRequestDeadlineMs, w->stopFd)) {
        close(fd);
        return;
    }
    {
        std::lock_guard<std::mutex> hold(w->lock);
        w->ready.push_back({fd, std::move(line)});
    }
    WakeHost();
}

void Run(Watch* w) {
    for (;;) {
        pollfd fds[2] = {{w->listenFd, POLLIN, 0}, {w->stopFd, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (fds[1].revents) break;
        if (!(fds[0].revents & POLLIN)) continue;
        for (;;) {
            const int fd = accept4(w->listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (fd < 0) break;
            Serve(w, fd);
        }
    }
}

}  // namespace

bool ReadLineWithin(int fd, std::string& line, std::size_t most, int deadlineMs, int stopFd) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(deadlineMs);
    line.clear();
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd fds[2] = {{fd, POLLIN, 0}, {stopFd, POLLIN, 0}};
        const int ready = poll(fds, stopFd >= 0 ? 2 : 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0 || (stopFd >= 0 && fds[1].revents)) return false;
        char chunk[64];
        const ssize_t got = recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
        if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        if (got <= 0) return false;
        for (ssize_t i = 0; i < got; ++i) {
            if (chunk[i] == '\n') return true;  // a caller sends one request and waits for its answer
            if (line.size() >= most) return false;
            line.push_back(chunk[i]);
        }
    }
}

void StartChannelWatch(int listenFd) {
    if (current) return;
    int stopFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (stopFd < 0) return;
    auto* w = new Watch;
    w->listenFd = listenFd;
    w->stopFd = stopFd;
    try {
        w->thread = std::thread(Run, w);
    } catch (const std::system_error&) {
        close(stopFd);
        delete w;
        return;
    }
    current = w;
}

std::vector<ChannelRequest> TakeChannelRequests() {
    std::vector<ChannelRequest> taken;
    if (!current) return taken;
    std::lock_guard<std::mutex> hold(current->lock);
    taken.swap(current->ready);
    return taken;
}

void StopChannelWatch() {
    Watch* w = current;
    if (!w) return;
    current = nullptr;
    std::uint64_t one = 1;
    if (write(w->stopFd, &one, sizeof(one)) != sizeof(one)) return;  // cannot stop it: leave it be
    w->thread.join();
    for (const ChannelRequest& request : w->ready) close(static_cast<int>(request.connection));
    close(w->stopFd);
    delete w;
}

}  // namespace platform::core
