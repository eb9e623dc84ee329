#include "platform/core/instance_watch.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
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
    std::condition_variable changed;
    bool served = false;
    std::thread thread;
};

// On the heap and freed only once its thread has ended: a process that ends without closing the
// channel leaves it alone (the thread never outlives the process, and no destructor waits for it).
Watch* current = nullptr;

void Run(Watch* w) {
    for (;;) {
        pollfd fds[2] = {{w->listenFd, POLLIN, 0}, {w->stopFd, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (fds[1].revents) break;
        if (!(fds[0].revents & POLLIN)) continue;
        std::unique_lock<std::mutex> hold(w->lock);
        w->served = false;
        hold.unlock();
        WakeHost();
        // The connection stays readable until the window thread accepts it; a busy window thread
        // (a fill) serves it from its periodic pump, so look again after a while anyway.
        hold.lock();
        w->changed.wait_for(hold, std::chrono::milliseconds(100), [w] { return w->served; });
    }
}

}  // namespace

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

void ChannelServed() {
    if (!current) return;
    std::lock_guard<std::mutex> hold(current->lock);
    current->served = true;
    current->changed.notify_all();
}

void StopChannelWatch() {
    Watch* w = current;
    if (!w) return;
    current = nullptr;
    std::uint64_t one = 1;
    if (write(w->stopFd, &one, sizeof(one)) != sizeof(one)) return;  // cannot stop it: leave it be
    w->thread.join();
    close(w->stopFd);
    delete w;
}

}  // namespace platform::core
