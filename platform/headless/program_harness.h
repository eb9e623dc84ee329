// Runs the whole program on the headless host for a test: WinMain on its own thread, input injected
// like a child would give it, and the screen, cursor, windows and files read back while it is idle.
#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include "platform/headless/headless_host.h"
#include "platform/null/recording_printers.h"
#include "platform/resource_table.h"

namespace platform::headless {

struct ProgramOptions {
    const EmbeddedResource* resources = nullptr;  // usually pintaloo_resources
    std::size_t resourceCount = 0;
    std::string workDir;          // the program's working folder; a fresh temporary one when empty
    bool failTimers = false;      // SetTimer fails
    bool refuseFullScreen = false;
    // The private folder of the single-instance marker (XDG_RUNTIME_DIR); a fresh one when empty, so
    // a program running elsewhere on the machine does not count as the first instance.
    std::string runtimeDir;
};

class ProgramHarness {
public:
    explicit ProgramHarness(ProgramOptions options);
    ~ProgramHarness();

    // Makes an empty temporary folder and returns its path. It is removed, with everything in it,
    // when the process ends.
    static std::string MakeTempDir();

    void Start();
    // True once the program waits for input with nothing left to do (real-time watchdog).
    bool WaitIdle(int realTimeoutMs = 20000);

    // The input calls below queue their events for the program at once: a key's press and release,
    // a click's move, press and release, arrive together, as they would from a person quicker than
    // the program. Inside Together, everything the calls give arrives as one: the program takes none
    // of it before the last is queued (keys typed back to back, a second click made during the first).
    // Given one by one, the program could run between them, and what it does then (a repaint drops the
    // keys and clicks queued meanwhile) would depend on how the test thread was scheduled.
    void Together(const std::function<void()>& input);
    void MouseMove(int x, int y);
    void MouseDown(int x, int y);
    void MouseUp(int x, int y);
    void Click(int x, int y);  // move, press, release
    void KeyDown(UINT vk, char ch = 0, bool repeat = false);
    void KeyUp(UINT vk);
    void Key(UINT vk, char ch = 0);  // press and release
    void RequestClose();             // the window manager's close request
    void SetActive(bool active);
    void Advance(std::uint64_t ms) { host_.Advance(ms); }

    // Reads the screen surface (only while idle).
    std::uint32_t Pixel(int x, int y) const;
    HeadlessHost& Host() { return host_; }
    // The program prints to these, never to the machine's printers.
    RecordingPrinters& Printers() { return printers_; }
    const std::string& WorkDir() const { return options_.workDir; }

    // Waits for WinMain to return; false on time-out.
    bool Join(int realTimeoutMs = 20000);
    bool Finished() const { return finished_.load(); }
    int ExitCode() const { return exitCode_; }

private:
    void EndProgram();
    void Give(std::initializer_list<InputEvent> events);  // one arrival, or into the Together batch
    ProgramOptions options_;
    HeadlessHost host_;
    RecordingPrinters printers_;
    std::thread thread_;
    std::atomic<bool> finished_{false};
    int exitCode_ = -1;
    bool together_ = false;            // test thread only
    std::vector<InputEvent> batch_;    // what Together has gathered so far
};

}  // namespace platform::headless
