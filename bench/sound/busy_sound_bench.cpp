// The sound through a PulseAudio server while a busy process runs on every core: the program's own
// output (SDL_mixer with the built-in synthesizer playing the song) into a private server's null
// sink, recorded from its monitor with parec. BM_SongUnderLoad counts the holes in the music, runs
// of digital silence the server put in because the stream ran dry (the song itself never holds
// exact silence that long). BM_TapUnderLoad times a tap, from the call that plays its sound to the
// sound's first sample at the sink's clock, which plays its buffer as a sound card would.
// Targets: no hole in 10 minutes of music, every tap within 50 ms.
//
// Each configuration is a server latency asked by the stream (0: SDL's own request, the device
// buffer; the program's choice is kSoundServerLatencyMs). The song plays
// PINTALOO_BENCH_SONG_SECONDS a run (30 by default; 600 for the 10-minute figure), and
// PINTALOO_BENCH_SERVER_LATENCIES="0,20,30" tries other latencies; PINTALOO_BENCH_HOLES=1 lists
// each hole. The player runs without the
// right to raise its threads' priority, as a desktop session without a realtime helper (rtkit)
// does; the server keeps its realtime thread, as with one. PINTALOO_BENCH_RAISE=1 (run as root)
// lets SDL raise its audio thread as rtkit would let it (audio_thread_nice says what it got). Needs pulseaudio and pulseaudio-utils
// (bench/install-bench-deps.sh); skipped without them.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "music/midi_sequencer.h"
#include "platform/core/host.h"
#include "platform/midi/linux/system_midi.h"
#include "platform/sdl/sdl_audio.h"

namespace {

constexpr int kRate = 44100;
constexpr int kMinHoleFrames = kRate / 1000;  // 1 ms of exact silence inside the music
constexpr const char* kSink = "capture";

std::int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool OnPath(const char* program) {
    const std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// A PulseAudio server of the benchmark's own, with a null sink at the program's format; the
// process's clients (SDL, parec, pactl) reach it through PULSE_SERVER.
class PrivateServer {
public:
    bool Start() {
        char folder[] = "/tmp/pintaloo-bench-pulse.XXXXXX";
        if (!mkdtemp(folder)) return false;
        dir_ = folder;
        const std::string socket = dir_ + "/native";
        const std::string protocol = "module-native-protocol-unix socket=" + socket + " auth-anonymous=1";
        const std::string sink = std::string("module-null-sink sink_name=") + kSink +
                                 " rate=44100 channels=2 format=s16le";
        pid_ = fork();
        if (pid_ == 0) {
            setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
            setenv("HOME", dir_.c_str(), 1);
            const int log = open((dir_ + "/server.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (log >= 0) {
                dup2(log, 1);
                dup2(log, 2);
            }
            execlp("pulseaudio", "pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                   "--disallow-exit", "--log-target=stderr", "-L", protocol.c_str(), "-L", sink.c_str(), nullptr);
            _exit(127);
        }
        if (pid_ < 0) return false;
        setenv("PULSE_SERVER", ("unix:" + socket).c_str(), 1);
        setenv("PULSE_COOKIE", (dir_ + "/cookie").c_str(), 1);  // not the user's own
        for (int i = 0; i < 100; ++i) {
            if (std::system("pactl info >/dev/null 2>&1") == 0) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    ~PrivateServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        std::error_code ignored;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
    }

private:
    std::string dir_;
    pid_t pid_ = -1;
};

struct Hole {
    std::int64_t frame;
    int frames;
};

// parec on the sink's monitor, read on a thread of its own: the holes of the music and the first
// sound after a tap, each with the time its bytes came.
class Recorder {
public:
    bool Start() {
        int fds[2];
        if (pipe(fds) != 0) return false;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(fds[1], 1);
            close(fds[0]);
            close(fds[1]);
            // The recorder is not what the load should starve: its lateness would count as the tap's.
            setpriority(PRIO_PROCESS, 0, -10);
            // 20 ms keeps parec from asking the sink for a smaller buffer than the player's stream does.
            const std::string device = std::string("--device=") + kSink + ".monitor";
            execlp("parec", "parec", "--raw", "--format=s16le", "--rate=44100", "--channels=2", "--latency-msec=20",
                   device.c_str(), nullptr);
            _exit(127);
        }
        close(fds[1]);
        if (pid_ < 0) {
            close(fds[0]);
            return false;
        }
        fd_ = fds[0];
        reader_ = std::thread([this] { Read(); });
        return true;
    }
    ~Recorder() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (reader_.joinable()) reader_.join();
        if (fd_ >= 0) close(fd_);
    }

    // The holes are counted from the music's first sound on.
    void BeginMusic() {
        std::lock_guard<std::mutex> hold(mutex_);
        holes_.clear();
        heardMusic_ = false;
        musicFrames_ = 0;
    }
    std::vector<Hole> EndMusic(double* seconds) {
        std::lock_guard<std::mutex> hold(mutex_);
        *seconds = double(musicFrames_) / kRate;
        heardMusic_ = false;
        return holes_;
    }

    // Presses, and waits for the first sound after the frames captured so far; its frame, or -1
    // after 5 s. `playsNs`: when that frame plays at the sink. The null sink renders its buffer
    // ahead of its clock, so the earliest that bytes came, less their place in the stream, is when
    // the stream's first frame played; taken over the half second before the press, as every new
    // stream (the sink rewinds for it) shifts the stream against the clock. A tap that restarts a
    // rested stream is timed as if the sink had not rewound for it: a little late, never early.
    std::int64_t NextSound(const std::function<void()>& press, double* playsNs, std::int64_t* arrivedNs) {
        std::unique_lock<std::mutex> hold(mutex_);
        armedFrom_ = frame_;
        sound_ = -1;
        hold.unlock();
        const std::int64_t pressedNs = NowNs();
        press();
        hold.lock();
        heard_.wait_for(hold, std::chrono::seconds(5), [&] { return sound_ >= 0; });
        armedFrom_ = -1;
        std::int64_t origin = INT64_MAX;
        for (const Arrival& read : reads_)
            if (read.ns <= pressedNs && read.ns >= pressedNs - 500'000'000)
                origin = std::min(origin, read.ns - read.frame * 1'000'000'000 / kRate);
        *playsNs = double(origin) + double(sound_) * 1e9 / kRate;
        *arrivedNs = soundArrivedNs_;
        return origin == INT64_MAX ? -1 : sound_;
    }

private:
    void Read() {
        std::vector<std::int16_t> samples(4096);
        std::size_t carried = 0;  // bytes of a frame split between reads
        auto* bytes = reinterpret_cast<char*>(samples.data());
        for (;;) {
            const ssize_t got = read(fd_, bytes + carried, samples.size() * 2 - carried);
            if (got <= 0) return;
            const std::int64_t now = NowNs();
            const std::size_t total = carried + std::size_t(got);
            const std::size_t frames = total / 4;
            std::lock_guard<std::mutex> hold(mutex_);
            reads_.push_back({now, frame_});
            while (reads_.front().ns < now - 2'000'000'000) reads_.pop_front();
            for (std::size_t i = 0; i < frames; ++i, ++frame_) {
                const bool silent = samples[2 * i] == 0 && samples[2 * i + 1] == 0;
                if (heardMusic_) ++musicFrames_;
                if (silent) {
                    ++zeroRun_;
                    continue;
                }
                if (heardMusic_ && zeroRun_ >= kMinHoleFrames) holes_.push_back({frame_ - zeroRun_, zeroRun_});
                zeroRun_ = 0;
                heardMusic_ = true;
                if (armedFrom_ >= 0 && sound_ < 0) {
                    sound_ = frame_;
                    soundArrivedNs_ = now;
                    heard_.notify_all();
                }
            }
            carried = total - frames * 4;
            std::memmove(bytes, bytes + frames * 4, carried);
        }
    }

    pid_t pid_ = -1;
    int fd_ = -1;
    std::thread reader_;
    std::mutex mutex_;
    std::condition_variable heard_;
    std::int64_t frame_ = 0;
    struct Arrival {
        std::int64_t ns;
        std::int64_t frame;  // the first whole frame of the read
    };
    std::deque<Arrival> reads_;  // the last 2 s
    int zeroRun_ = 0;
    bool heardMusic_ = false;
    std::int64_t musicFrames_ = 0;
    std::vector<Hole> holes_;
    std::int64_t armedFrom_ = -1;
    std::int64_t sound_ = -1;
    std::int64_t soundArrivedNs_ = 0;
};

Recorder* recorder = nullptr;
std::string missing;  // why the benchmarks cannot run

// One process spinning on every core for as long as it lives (none with PINTALOO_BENCH_BUSY=0, to
// see the same figures on a quiet machine).
class BusyCores {
public:
    BusyCores() {
        const char* busy = std::getenv("PINTALOO_BENCH_BUSY");
        const long cores = busy && std::string(busy) == "0" ? 0 : sysconf(_SC_NPROCESSORS_ONLN);
        for (long i = 0; i < cores; ++i) {
            const pid_t pid = fork();
            if (pid == 0) {
                for (;;) asm volatile("");
            }
            if (pid > 0) pids_.push_back(pid);
        }
    }
    ~BusyCores() {
        for (pid_t pid : pids_) kill(pid, SIGKILL);
        for (pid_t pid : pids_) waitpid(pid, nullptr, 0);
    }
    int Count() const { return int(pids_.size()); }

private:
    std::vector<pid_t> pids_;
};

double LoadAverage() {
    double load = 0;
    std::ifstream("/proc/loadavg") >> load;
    return load;
}

// The first "Key: N usec" of `pactl list WHAT`, in ms; -1 when there is none.
double PactlMs(const char* what, const std::string& key) {
    const std::string command = std::string("pactl list ") + what + " 2>/dev/null";
    FILE* out = popen(command.c_str(), "r");
    if (!out) return -1;
    char line[512];
    double found = -1;
    while (std::fgets(line, sizeof line, out)) {
        const char* at = std::strstr(line, key.c_str());
        if (at && found < 0) found = std::atof(at + key.size()) / 1000.0;
    }
    pclose(out);
    return found;
}

// The nice value of SDL's audio thread (SDLAudioP…), which SDL tries to raise.
double AudioThreadNice() {
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name.rfind("SDLAudio", 0) != 0) continue;
        std::ifstream stat(task.path() / "stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        std::istringstream fields(text.substr(text.rfind(')') + 2));
        std::string field;
        for (int i = 3; i <= 19 && fields >> field; ++i) {
        }
        return std::atof(field.c_str());
    }
    return 99;
}

void ServerFigures(benchmark::State& state) {
    state.counters["stream_buffer_ms"] = PactlMs("sink-inputs", "Buffer Latency: ");
    state.counters["sink_buffer_ms"] = PactlMs("sinks", "configured ");
    state.counters["audio_thread_nice"] = AudioThreadNice();
}

int SongSeconds() {
    const char* text = std::getenv("PINTALOO_BENCH_SONG_SECONDS");
    const int seconds = text ? std::atoi(text) : 0;
    return seconds > 0 ? seconds : 30;
}

// The program's output on the private server, or null with the benchmark skipped.
std::unique_ptr<platform::AudioOut> OpenOutput(benchmark::State& state, int latencyMs) {
    if (!missing.empty()) {
        state.SkipWithError(missing.c_str());
        return nullptr;
    }
    std::unique_ptr<platform::AudioOut> audio = CreateSdlAudio(latencyMs);
    if (!audio) state.SkipWithError("the audio output did not open on the private server");
    return audio;
}

void SongUnderLoad(benchmark::State& state, int latencyMs) {
    for (auto _ : state) {
        std::unique_ptr<platform::AudioOut> audio = OpenOutput(state, latencyMs);
        if (!audio) return;
        BusyCores load;
        // As in the program: the built-in synthesizer loads and renders into the output.
        platform::core::AnnounceAudioOutput(audio.get());
        MidiSequencer sequencer;
        sequencer.Output = sequencer.OpenMidiOut(0);
        recorder->BeginMusic();
        sequencer.StartSong(PINTALOO_SONG);
        std::this_thread::sleep_for(std::chrono::seconds(3));
        ServerFigures(state);
        std::this_thread::sleep_for(std::chrono::seconds(SongSeconds() - 3));
        double seconds = 0;
        const std::vector<Hole> holes = recorder->EndMusic(&seconds);
        state.counters["load_average"] = LoadAverage();
        sequencer.CloseMidiOut();
        platform::core::AnnounceAudioOutput(nullptr);
        audio.reset();
        int longest = 0;
        double total = 0;
        for (const Hole& hole : holes) {
            longest = std::max(longest, hole.frames);
            total += hole.frames;
            if (std::getenv("PINTALOO_BENCH_HOLES"))
                std::fprintf(stderr, "hole at %.3f s: %.2f ms\n", double(hole.frame) / kRate, hole.frames * 1000.0 / kRate);
        }
        state.counters["music_s"] = seconds;
        state.counters["holes"] = double(holes.size());
        state.counters["longest_hole_ms"] = longest * 1000.0 / kRate;
        state.counters["holes_total_ms"] = total * 1000.0 / kRate;
        state.counters["busy_processes"] = load.Count();
        if (seconds < SongSeconds() - 5) state.SkipWithError("the music was not heard at the sink");
    }
}

// An effect that is loud from its first sample: 105 ms of 16-bit mono at 22050 Hz.
std::vector<std::uint8_t> ClickWave() {
    constexpr std::uint32_t kFrames = 2315;
    std::vector<std::uint8_t> out;
    auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    put(36 + kFrames * 2, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(22050, 4);
    put(44100, 4);
    put(2, 2);
    put(16, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put(kFrames * 2, 4);
    for (std::uint32_t i = 0; i < kFrames; ++i) put((i / 25) % 2 ? 0xC000 : 0x4000, 2);
    return out;
}

// Stands in for the music while it plays: the output keeps pulling and the server's queue stays
// full, which is where a tap waits longest. It adds nothing, so the tap's sound is the first sound.
class Playing : public platform::AudioRenderer {
public:
    void MixInto(std::int16_t*, int) override {}
    bool Idle() const override { return false; }
    bool Sleep() override { return false; }
    void SetWake(std::function<void()>) override {}
};

// Taps while the music plays (`asleep` 0), or each after the output has rested in the silence
// (`asleep` 1: the output stops pulling after 2 s and the stream restarts with the tap).
void TapUnderLoad(benchmark::State& state, int latencyMs, bool asleep) {
    const std::vector<std::uint8_t> click = ClickWave();
    for (auto _ : state) {
        std::unique_ptr<platform::AudioOut> audio = OpenOutput(state, latencyMs);
        if (!audio) return;
        BusyCores load;
        Playing music;
        if (!asleep) audio->SetRenderer(&music);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        ServerFigures(state);
        std::mt19937 random(11);
        std::uniform_int_distribution<int> gapMs(asleep ? 2600 : 250, asleep ? 2900 : 450);
        const int taps = asleep ? 10 : 30;
        std::vector<double> plays, comes;
        for (int i = 0; i < taps; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(gapMs(random)));
            const std::int64_t pressedNs = NowNs();
            double playsNs = 0;
            std::int64_t arrivedNs = 0;
            const std::int64_t frame = recorder->NextSound(
                [&] { audio->PlayWave(click.data(), click.size(), false); }, &playsNs, &arrivedNs);
            if (frame < 0) {
                std::fprintf(stderr, "tap %d not heard\n", i);
                continue;
            }
            plays.push_back((playsNs - double(pressedNs)) / 1e6);
            comes.push_back(double(arrivedNs - pressedNs) / 1e6);
        }
        state.counters["load_average"] = LoadAverage();
        audio->SetRenderer(nullptr);
        audio.reset();
        if (int(plays.size()) < taps) {
            state.SkipWithError("a tap was not heard at the sink within 5 s");
            return;
        }
        std::sort(plays.begin(), plays.end());
        std::sort(comes.begin(), comes.end());
        state.counters["taps"] = double(plays.size());
        state.counters["median_ms"] = plays[plays.size() / 2];
        state.counters["worst_ms"] = plays.back();
        state.counters["best_ms"] = plays.front();
        state.counters["worst_bytes_came_ms"] = comes.back();
        state.counters["busy_processes"] = load.Count();
        state.SetIterationTime(plays.back() / 1000);
    }
}

std::vector<int> Latencies() {
    std::vector<int> latencies;
    if (const char* text = std::getenv("PINTALOO_BENCH_SERVER_LATENCIES")) {
        std::istringstream list(text);
        for (std::string item; std::getline(list, item, ',');) latencies.push_back(std::atoi(item.c_str()));
    }
    if (latencies.empty()) latencies = {0, kSoundServerLatencyMs};
    return latencies;
}

// Without the right to raise a thread's priority, SDL's request for its audio thread fails as it
// does in a session without a realtime helper (there is no system bus here to ask one).
void GiveUpRaisingPriorities() {
    __user_cap_header_struct head{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (syscall(SYS_capget, &head, data) != 0) return;
    const unsigned bit = 1u << (CAP_SYS_NICE % 32);
    data[CAP_SYS_NICE / 32].effective &= ~bit;
    data[CAP_SYS_NICE / 32].permitted &= ~bit;
    data[CAP_SYS_NICE / 32].inheritable &= ~bit;
    syscall(SYS_capset, &head, data);
    rlimit nice{0, 0};
    setrlimit(RLIMIT_NICE, &nice);
}

}  // namespace

int main(int argc, char** argv) {
    PrivateServer server;
    Recorder capture;
    if (!OnPath("pulseaudio") || !OnPath("parec") || !OnPath("pactl")) {
        missing = "needs pulseaudio and pulseaudio-utils (bench/install-bench-deps.sh)";
    } else if (!server.Start()) {
        missing = "the private PulseAudio server did not start";
    } else if (!capture.Start()) {
        missing = "parec did not start";
    }
    recorder = &capture;
    // The null sink's first stream starts a second late (the sink had settled on a long buffer with
    // nothing to play); one second of silence first keeps that out of the figures.
    if (missing.empty() && std::system("head -c 176400 /dev/zero | pacat --raw --format=s16le --rate=44100 --channels=2") != 0)
        missing = "pacat did not play";
    setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
    const char* raise = std::getenv("PINTALOO_BENCH_RAISE");
    if (!raise || std::string(raise) != "1") GiveUpRaisingPriorities();
    platform::midi::TheSystemBackend();  // listens for the audio output, as in the program

    for (int latency : Latencies()) {
        const std::string arg = "/server_latency_ms:" + std::to_string(latency);
        benchmark::RegisterBenchmark(("BM_SongUnderLoad" + arg).c_str(),
                                     [latency](benchmark::State& state) { SongUnderLoad(state, latency); })
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
        for (int asleep : {0, 1}) {
            benchmark::RegisterBenchmark(
                ("BM_TapUnderLoad" + arg + "/asleep:" + std::to_string(asleep)).c_str(),
                [latency, asleep](benchmark::State& state) { TapUnderLoad(state, latency, asleep != 0); })
                ->Iterations(1)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
