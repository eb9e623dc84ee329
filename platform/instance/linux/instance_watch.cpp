// The watcher thread of the single-instance channel over POSIX: poll on the listening socket and an
// eventfd that stops it.
#include "platform/instance/linux/instance_watch.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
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

using Clock = std::chrono::steady_clock;

// A caller whose request line is still coming in, and when it must have come by.
struct Caller {
    int fd = -1;
    Clock::time_point deadline;
    std::string line;
};

bool SameUser(int fd) {
    ucred cred{};
    socklen_t len = sizeof(cred);
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == getuid();
}

enum class Reading { More, Done, Dropped };

// Takes what the caller has sent so far, without waiting.
Reading ReadSome(Caller& caller) {
    for (;;) {
        char chunk[64];
        const ssize_t got = recv(caller.fd, chunk, sizeof chunk, MSG_DONTWAIT);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return Reading::More;
        if (got <= 0) return Reading::Dropped;
        for (ssize_t i = 0; i < got; ++i) {
            if (chunk[i] == '\n') return Reading::Done;  // a caller sends one request and waits for its answer
            if (caller.line.size() >= kLongestRequest) return Reading::Dropped;
            caller.line.push_back(chunk[i]);
        }
    }
}

void Hand(Watch* w, Caller& caller) {
    {
        std::lock_guard<std::mutex> hold(w->lock);
        w->ready.push_back({caller.fd, std::move(caller.line)});
    }
    WakeHost();
}

// Every caller is read at once, each within its own deadline from its connection: silent callers,
// however many, neither hold up a real start nor lengthen its wait. Past kMostWaitingCallers the
// longest-waiting one is dropped to make room.
void Run(Watch* w) {
    std::vector<Caller> callers;
    for (;;) {
        const Clock::time_point now = Clock::now();
        for (auto it = callers.begin(); it != callers.end();) {
            if (it->deadline <= now) {
                close(it->fd);
                it = callers.erase(it);
            } else {
                ++it;
            }
        }
        int wait = -1;
        if (!callers.empty()) {
            Clock::time_point first = callers.front().deadline;
            for (const Caller& caller : callers) first = std::min(first, caller.deadline);
            wait = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(first - now).count()) + 1;
        }
        std::vector<pollfd> fds = {{w->listenFd, POLLIN, 0}, {w->stopFd, POLLIN, 0}};
        for (const Caller& caller : callers) fds.push_back({caller.fd, POLLIN, 0});
        if (poll(fds.data(), fds.size(), wait) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (fds[1].revents) break;
        std::vector<Caller> still;
        for (std::size_t i = 0; i < callers.size(); ++i) {
            Caller& caller = callers[i];
            const Reading reading = fds[i + 2].revents ? ReadSome(caller) : Reading::More;
            if (reading == Reading::Done) Hand(w, caller);
            else if (reading == Reading::Dropped) close(caller.fd);
            else still.push_back(std::move(caller));
        }
        callers.swap(still);
        if (!(fds[0].revents & POLLIN)) continue;
        for (;;) {
            const int fd = accept4(w->listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (fd < 0) break;
            if (!SameUser(fd)) {
                close(fd);
                continue;
            }
            Caller caller{fd, Clock::now() + std::chrono::milliseconds(kRequestDeadlineMs), {}};
            // A real start sends its line right after connecting: it is usually here already.
            const Reading reading = ReadSome(caller);
            if (reading == Reading::Done) {
                Hand(w, caller);
                continue;
            }
            if (reading == Reading::Dropped) {
                close(fd);
                continue;
            }
            if (callers.size() >= kMostWaitingCallers) {
                close(callers.front().fd);
                callers.erase(callers.begin());
            }
            callers.push_back(std::move(caller));
        }
    }
    for (const Caller& caller : callers) close(caller.fd);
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
