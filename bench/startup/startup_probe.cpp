// Times a program's start on an X screen from the outside: it starts the program and watches the
// root window until the picture has settled. Prints one line of key=value figures:
//   first_ms   exec to the first change on the screen
//   full_ms    exec to the last change before the screen settled (the first full frame)
//   rss_kb     resident memory of the program once settled (VmRSS)
//   second_ms  with --second: a second start of the same command, exec to its end
//   second_exit its exit code
//   click_ms   with --click X,Y (repeatable; after Enter has left the intro): from each button press
//              (sent with XTest) to the first change on the screen, the median and the worst
//   click_end_ms each press to the last change before the screen settled (a whole fill), in order
//   click_frames each press's count of different pictures the screen showed until it settled (the
//              frames of the fill that reached the screen), in order
//   term_ms    SIGTERM to the program's end (it is asked to end once the figures are taken)
// --shot FILE writes the settled screen (after the clicks) as a PPM picture before that end.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

double NowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1000.0 + double(ts.tv_nsec) / 1e6;
}

void SleepMs(double ms) {
    timespec ts{0, static_cast<long>(ms * 1e6)};
    nanosleep(&ts, nullptr);
}

pid_t Start(char** argv) {
    pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[0], argv);
        std::perror(argv[0]);
        _exit(127);
    }
    return pid;
}

// Grabs the root window through shared memory (MIT-SHM): one request and no copy through the
// socket, so the probe takes as little of the X server's time as it can from the program it watches.
class Grabber {
public:
    Grabber(Display* display, int width, int height) : display_(display), height_(height) {
        int screen = DefaultScreen(display);
        if (!XShmQueryExtension(display)) return;
        image_ = XShmCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen), ZPixmap,
                                 nullptr, &info_, width, height);
        if (!image_) return;
        info_.shmid = shmget(IPC_PRIVATE, std::size_t(image_->bytes_per_line) * height, IPC_CREAT | 0600);
        if (info_.shmid < 0) {
            Drop();
            return;
        }
        info_.shmaddr = image_->data = static_cast<char*>(shmat(info_.shmid, nullptr, 0));
        info_.readOnly = False;
        // Marked for removal at once: it goes when the last process detaches, even after a crash.
        shmctl(info_.shmid, IPC_RMID, nullptr);
        if (info_.shmaddr == reinterpret_cast<char*>(-1) || !XShmAttach(display, &info_)) {
            Drop();
            return;
        }
        XSync(display, False);
        attached_ = true;
    }
    ~Grabber() { Release(); }
    // Before the display closes.
    void Release() {
        if (attached_) XShmDetach(display_, &info_);
        attached_ = false;
        Drop();
    }
    bool Ready() const { return attached_; }
    // The root window's pixels, 32 bits each.
    bool Grab(std::vector<char>* out) {
        if (!attached_ || !XShmGetImage(display_, DefaultRootWindow(display_), image_, 0, 0, AllPlanes)) return false;
        out->assign(image_->data, image_->data + std::size_t(image_->bytes_per_line) * height_);
        return true;
    }

private:
    void Drop() {
        if (info_.shmaddr && info_.shmaddr != reinterpret_cast<char*>(-1)) shmdt(info_.shmaddr);
        info_.shmaddr = nullptr;
        if (image_) {
            image_->data = nullptr;
            XDestroyImage(image_);
            image_ = nullptr;
        }
    }
    Display* display_;
    int height_;
    XImage* image_ = nullptr;
    XShmSegmentInfo info_{};
    bool attached_ = false;
};

long StatusKb(pid_t pid, const char* field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    std::size_t len = std::strlen(field);
    while (std::getline(in, line))
        if (line.compare(0, len, field) == 0) return std::atol(line.c_str() + len + 1);
    return -1;
}

// Runs a command to its end; the time it took.
double Run(const std::vector<std::string>& words) {
    std::vector<char*> argv;
    for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    double t0 = NowMs();
    pid_t pid = Start(argv.data());
    int status = 0;
    waitpid(pid, &status, 0);
    return NowMs() - t0;
}

// Waits until the screen has not changed for settleMs; the time of its first change after `from`
// (negative when it never changed).
// `*lastMs`, when given, gets the time of the last change, and `*changes` the number of changes.
double Settle(Grabber& grabber, double from, double settleMs, double timeoutMs, std::vector<char>* before,
              double* lastMs = nullptr, int* changes = nullptr) {
    std::vector<char> now;
    double first = -1, last = NowMs();
    if (lastMs) *lastMs = -1;
    if (changes) *changes = 0;
    while (NowMs() - from < timeoutMs) {
        if (!grabber.Grab(&now)) break;
        double t = NowMs();
        if (now != *before) {
            if (first < 0) first = t - from;
            if (lastMs) *lastMs = t - from;
            if (changes) ++*changes;
            last = t;
            before->swap(now);
        } else if (t - last >= settleMs) {
            break;
        }
    }
    return first;
}

bool EndsWithin(pid_t pid, double ms, int* status) {
    double until = NowMs() + ms;
    while (NowMs() < until) {
        if (waitpid(pid, status, WNOHANG) == pid) return true;
        SleepMs(1);
    }
    return false;
}

// The screen as a binary PPM (the grab is 32-bit 0x00RRGGBB per pixel).
bool WritePpm(const std::string& path, const std::vector<char>& pixels, int width, int height) {
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    std::fprintf(out, "P6\n%d %d\n255\n", width, height);
    std::vector<unsigned char> row(std::size_t(width) * 3);
    std::size_t pitch = pixels.size() / std::size_t(height);
    for (int y = 0; y < height; ++y) {
        const unsigned char* in = reinterpret_cast<const unsigned char*>(pixels.data()) + std::size_t(y) * pitch;
        for (int x = 0; x < width; ++x) {
            row[std::size_t(x) * 3] = in[x * 4 + 2];
            row[std::size_t(x) * 3 + 1] = in[x * 4 + 1];
            row[std::size_t(x) * 3 + 2] = in[x * 4];
        }
        std::fwrite(row.data(), 1, row.size(), out);
    }
    return std::fclose(out) == 0;
}

// Times as "a,b,c", in the order they were taken.
std::string Joined(const std::vector<double>& times) {
    std::string out;
    char one[32];
    for (double t : times) {
        std::snprintf(one, sizeof one, "%s%.1f", out.empty() ? "" : ",", t);
        out += one;
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    bool second = false;
    std::vector<std::string> clicks;
    std::string shot;
    double settleMs = 1000, timeoutMs = 15000;
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (!std::strcmp(argv[i], "--second")) second = true;
        else if (!std::strcmp(argv[i], "--settle-ms") && i + 1 < argc) settleMs = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--timeout-ms") && i + 1 < argc) timeoutMs = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--click") && i + 1 < argc) clicks.push_back(argv[++i]);
        else if (!std::strcmp(argv[i], "--shot") && i + 1 < argc) shot = argv[++i];
    }
    if (i + 1 >= argc) {
        std::fprintf(stderr, "usage: %s [--second] [--settle-ms MS] [--timeout-ms MS] [--click X,Y]... [--shot FILE] -- PROGRAM ARGS...\n", argv[0]);
        return 2;
    }
    char** command = argv + i + 1;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "startup_probe: no X display\n");
        return 2;
    }
    int width = DisplayWidth(display, DefaultScreen(display));
    int height = DisplayHeight(display, DefaultScreen(display));
    Grabber grabber(display, width, height);
    std::vector<char> before, now;
    if (!grabber.Ready() || !grabber.Grab(&before)) {
        std::fprintf(stderr, "startup_probe: the X server cannot share its screen (MIT-SHM)\n");
        return 2;
    }

    double start = NowMs();
    pid_t pid = Start(command);
    double first = -1, last = -1, grabMs = 0;
    int grabs = 0, status = 0;
    bool ended = false;
    while (NowMs() - start < timeoutMs) {
        double t0 = NowMs();
        if (!grabber.Grab(&now)) break;
        grabMs += NowMs() - t0;
        ++grabs;
        double t = NowMs() - start;
        if (now != before) {
            if (first < 0) first = t;
            last = t;
            before.swap(now);
        } else if (first >= 0 && t - last >= settleMs) {
            break;
        }
        if (waitpid(pid, &status, WNOHANG) == pid) {
            ended = true;
            break;
        }
    }
    long rss = ended ? -1 : StatusKb(pid, "VmRSS:");
    long hwm = ended ? -1 : StatusKb(pid, "VmHWM:");
    std::printf("first_ms=%.1f full_ms=%.1f rss_kb=%ld hwm_kb=%ld grab_ms=%.1f", first, last, rss, hwm,
                grabs ? grabMs / grabs : 0.0);
    if (second && !ended) {
        double t0 = NowMs();
        pid_t other = Start(command);
        int otherStatus = 0;
        bool otherEnded = EndsWithin(other, 10000, &otherStatus);
        double took = NowMs() - t0;
        if (!otherEnded) {
            kill(other, SIGKILL);
            waitpid(other, &otherStatus, 0);
        }
        std::printf(" second_ms=%.1f second_exit=%d", otherEnded ? took : -1.0,
                    otherEnded && WIFEXITED(otherStatus) ? WEXITSTATUS(otherStatus) : -1);
    }
    if (!clicks.empty() && !ended) {
        Run({"xdotool", "key", "Return"});
        Settle(grabber, NowMs(), settleMs, timeoutMs, &before);
        std::vector<double> times, ends;
        std::vector<int> frames;
        for (const std::string& at : clicks) {
            std::string x = at.substr(0, at.find(',')), y = at.substr(at.find(',') + 1);
            XTestFakeMotionEvent(display, -1, std::atoi(x.c_str()), std::atoi(y.c_str()), 0);
            XSync(display, False);
            Settle(grabber, NowMs(), 300, timeoutMs, &before);
            double sent = NowMs();
            XTestFakeButtonEvent(display, 1, True, 0);
            XSync(display, False);
            double end = -1;
            int changes = 0;
            double first = Settle(grabber, sent, settleMs, timeoutMs, &before, &end, &changes);
            frames.push_back(changes);
            XTestFakeButtonEvent(display, 1, False, 0);
            XSync(display, False);
            if (first >= 0) times.push_back(first);
            if (end >= 0) ends.push_back(end);
        }
        std::sort(times.begin(), times.end());
        if (!times.empty())
            std::printf(" click_ms=%.1f click_worst_ms=%.1f clicks=%zu", times[times.size() / 2], times.back(),
                        times.size());
        if (!ends.empty()) std::printf(" click_end_ms=%s", Joined(ends).c_str());
        std::string counts;
        for (int n : frames) counts += (counts.empty() ? "" : ",") + std::to_string(n);
        std::printf(" click_frames=%s", counts.c_str());
    }
    std::printf("%s", ended ? " ended_early=1" : "");
    if (!shot.empty() && !ended && !WritePpm(shot, before, width, height))
        std::fprintf(stderr, "startup_probe: cannot write %s\n", shot.c_str());
    if (!ended) {
        double sent = NowMs();
        kill(pid, SIGTERM);
        bool obeyed = EndsWithin(pid, 3000, &status);
        std::printf(" term_ms=%.1f", obeyed ? NowMs() - sent : -1.0);
        if (!obeyed) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
    }
    std::printf("\n");
    grabber.Release();
    XCloseDisplay(display);
    return first < 0 ? 1 : 0;
}
