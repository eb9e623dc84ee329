#include "platform/headless/program_harness.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <vector>

#include "platform/resources/public.h"
#include "platform/window/public.h"
#include "platform/window.h"

namespace platform::headless {

ProgramHarness::ProgramHarness(ProgramOptions options) : options_(std::move(options)) {
    if (options_.workDir.empty()) options_.workDir = MakeTempDir();
    if (options_.runtimeDir.empty()) options_.runtimeDir = MakeTempDir();
    host_.RefuseFullScreen(options_.refuseFullScreen);
}

ProgramHarness::~ProgramHarness() {
    if (thread_.joinable()) EndProgram();
    // Whether the test or this destructor ended the program: nothing may reach this host afterwards
    // (the music's static objects still sleep, and so present, at process exit).
    print::SetPrintService(nullptr);
    SetHost(nullptr);
}

void ProgramHarness::EndProgram() {
    // Ask the program to end as a person would: a close request, then Enter for the ending screen
    // and any box, until it has ended (real time, so a slow machine still gets there).
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    if (!finished_) RequestClose();
    while (!finished_ && std::chrono::steady_clock::now() < deadline) {
        host_.WaitUntilIdle(200);
        if (!finished_) Key(VK_RETURN, '\r');
    }
    if (!finished_) {
        // A program that cannot be ended would crash the process at exit; end it plainly instead.
        std::fprintf(stderr, "program harness: the program did not end\n");
        std::_Exit(3);
    }
    thread_.join();
}

namespace {

// The folders MakeTempDir made, removed when the process that made them ends (a child forked from
// it leaves them to the parent).
class MadeFolders {
public:
    ~MadeFolders() {
        if (getpid() != owner_) return;
        std::lock_guard<std::mutex> hold(lock_);
        for (const std::string& path : paths_) Remove(path);
    }
    void Add(const std::string& path) {
        std::lock_guard<std::mutex> hold(lock_);
        paths_.push_back(path);
    }

private:
    static void Remove(const std::string& path) {
        namespace fs = std::filesystem;
        std::error_code ignored;
        // A test may have left folders inside read-only.
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ignored);
        for (auto it = fs::recursive_directory_iterator(path, ignored); it != fs::recursive_directory_iterator();
             it.increment(ignored))
            if (it->is_directory(ignored) && !it->is_symlink(ignored))
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(path, ignored);
    }
    std::mutex lock_;
    std::vector<std::string> paths_;
    pid_t owner_ = getpid();
};

MadeFolders& Made() {
    static MadeFolders folders;
    return folders;
}

}  // namespace

std::string ProgramHarness::MakeTempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/pintaloo-test-XXXXXX";
    std::string path = pattern;
    if (!mkdtemp(path.data())) std::abort();
    Made().Add(path);
    return path;
}

void ProgramHarness::Start() {
    setenv("XDG_RUNTIME_DIR", options_.runtimeDir.c_str(), 1);
    // A parent's own settings (music off, quieter effects) must not change what a test sees.
    setenv("XDG_CONFIG_HOME", (options_.runtimeDir + "/config").c_str(), 1);
    // Nor the machine's language: the program speaks English unless the test's settings say otherwise.
    setenv("LANGUAGE", "en", 1);
    SetHost(&host_);
    print::SetPrintService(&printers_);
    if (options_.resources) core::SetResourceTable(options_.resources, options_.resourceCount);
    core::SetTimerFailureForTests(options_.failTimers);
    if (chdir(options_.workDir.c_str()) != 0) std::abort();
    thread_ = std::thread([this] {
        exitCode_ = WinMain(GetModuleHandleA(nullptr), nullptr, const_cast<char*>(""), SW_SHOW);
        finished_ = true;
        host_.Stop();
    });
}

bool ProgramHarness::WaitIdle(int realTimeoutMs) {
    if (finished_) return true;
    return host_.WaitUntilIdle(realTimeoutMs);
}

void ProgramHarness::Give(std::initializer_list<InputEvent> events) {
    if (together_) batch_.insert(batch_.end(), events);
    else PushInputs(events.begin(), events.size());
}

void ProgramHarness::Together(const std::function<void()>& input) {
    together_ = true;
    input();
    together_ = false;
    std::vector<InputEvent> events;
    events.swap(batch_);
    PushInputs(events.data(), events.size());
}

namespace {

InputEvent Mouse(InputEvent::Kind kind, int x, int y) {
    InputEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    return e;
}

InputEvent KeyEvent(InputEvent::Kind kind, UINT vk, char ch = 0, bool repeat = false) {
    InputEvent e;
    e.kind = kind;
    e.vk = vk;
    e.ch = ch;
    e.repeat = repeat;
    return e;
}

}  // namespace

void ProgramHarness::MouseMove(int x, int y) { Give({Mouse(InputEvent::Kind::MouseMove, x, y)}); }
void ProgramHarness::MouseDown(int x, int y) { Give({Mouse(InputEvent::Kind::MouseDown, x, y)}); }
void ProgramHarness::MouseUp(int x, int y) { Give({Mouse(InputEvent::Kind::MouseUp, x, y)}); }

void ProgramHarness::Click(int x, int y) {
    Give({Mouse(InputEvent::Kind::MouseMove, x, y), Mouse(InputEvent::Kind::MouseDown, x, y),
          Mouse(InputEvent::Kind::MouseUp, x, y)});
}

void ProgramHarness::KeyDown(UINT vk, char ch, bool repeat) { Give({KeyEvent(InputEvent::Kind::KeyDown, vk, ch, repeat)}); }
void ProgramHarness::KeyUp(UINT vk) { Give({KeyEvent(InputEvent::Kind::KeyUp, vk)}); }

void ProgramHarness::Key(UINT vk, char ch) {
    Give({KeyEvent(InputEvent::Kind::KeyDown, vk, ch), KeyEvent(InputEvent::Kind::KeyUp, vk)});
}

void ProgramHarness::RequestClose() {
    InputEvent e;
    e.kind = InputEvent::Kind::Close;
    Give({e});
}

void ProgramHarness::SetActive(bool active) {
    InputEvent e;
    e.kind = active ? InputEvent::Kind::Activate : InputEvent::Kind::Deactivate;
    Give({e});
}

std::uint32_t ProgramHarness::Pixel(int x, int y) const {
    const core::Surface& s = core::Screen();
    if (x < 0 || y < 0 || x >= s.width || y >= s.height) return 0;
    return s.Row(y)[x];
}

bool ProgramHarness::Join(int realTimeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(realTimeoutMs);
    while (!finished_ && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (!finished_) return false;
    if (thread_.joinable()) thread_.join();
    return true;
}

}  // namespace platform::headless
