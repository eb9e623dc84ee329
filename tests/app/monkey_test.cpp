// A child at the keyboard and mouse for a long time: random clicks anywhere, keys, activation
// changes, close requests and page moves, with the test's own model of every page beside it. The
// program may not crash, and at the end of every run each page file holds exactly what the fills
// and clears the test made put there. Quit and close requests end a run; the next run starts on
// the files the last one left, as a child's next day would.
//
// PINTALOO_MONKEY_EVENTS sets the number of events (100000 by default, 30000 in a sanitized build),
// PINTALOO_MONKEY_SEED the seed (a fresh one by default; it is printed, and a failure names it).
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <random>
#include <string>

#include "app/app_globals.h"
#include "app/page_sequence.h"
#include "pages/load_pages.h"
#include "pages/page_colour_table.h"
#include "tests/support/program_state.h"
#include "screen/button_layout.h"
#include "tests/app/page_model.h"
#include "tests/app/program_fixture.h"
#include "tests/app/run_settings.h"

namespace app_test {
namespace {

constexpr int kPageX = 90, kPageY = 90;
constexpr int kScreenCheckEvery = 200;

bool Inside(const ControlRecord& r, int x, int y) {
    return x >= r.x && y >= r.y && x < r.x + r.width && y < r.y + r.height;
}

// What a click at a screen point meets on the colouring screen.
struct Hit {
    enum Kind { Nothing, Page, Family, Shade, Quit, Print, Clear, Info, Up, Down } kind = Nothing;
    int number = 0;  // the family or shade
};

Hit HitTest(int x, int y) {
    for (int f = 0; f < FamilyButtonCount; ++f)
        if (Inside(FamilyButtons[f], x, y)) return {Hit::Family, f};
    for (int s = 0; s < ShadeButtonCount; ++s)
        if (Inside(ShadeButtons[s], x, y)) return {Hit::Shade, s};
    constexpr Hit::Kind commands[] = {Hit::Nothing, Hit::Quit, Hit::Print, Hit::Clear, Hit::Info, Hit::Up, Hit::Down};
    for (int row = 1; row < CommandButtonCount; ++row)
        if (Inside(CommandButtons[row], x, y)) return {commands[row]};
    if (x >= kPageX && y >= kPageY && x < kPageX + LoadPages::kPageWidth && y < kPageY + LoadPages::kPageHeight)
        return {Hit::Page};
    return {};
}

// One run of the program, from its start to its end, in a child process. Its failures are printed
// and end the child with 1; the events it used are written to `report`.
class MonkeyRun {
public:
    MonkeyRun(std::string workDir, std::string runtimeDir, std::uint64_t seed, std::uint64_t budget)
        : workDir_(std::move(workDir)), runtimeDir_(std::move(runtimeDir)), random_(seed), budget_(budget) {}

    [[noreturn]] void Run(int report) {
        for (int index = 0; index < kPageCount; ++index) {
            std::string why;
            auto page = ReadModelPage(PageFile(index), &why);
            if (!page) Fail("page " + std::to_string(index) + " does not read at the start of the run: " + why);
            pages_[index] = std::move(*page);
            pristine_[index] = pages_[index];
            for (std::uint8_t& p : pristine_[index].pixels) p = p == 0 ? 0 : 225;
        }
        ProgramOptions options;
        options.resources = pintaloo_resources;
        options.resourceCount = pintaloo_resource_count;
        options.workDir = workDir_;
        options.runtimeDir = runtimeDir_;
        test_support::ResetProgramState();
        program_ = std::make_unique<ProgramHarness>(options);
        program_->Start();
        Idle("the start");
        program_->Key(VK_RETURN, '\r');
        Idle("leaving the intro");
        if (ScreenState != MainScreen) Fail("the colouring screen did not come up");

        std::uint64_t used = 0;
        while (used < budget_ && !program_->Finished()) {
            ++used;
            const bool modal = !IsWindowEnabled(MainWindow);
            Step(modal);
            Idle(history_.back());
            if (!program_->Finished() && IsWindowEnabled(MainWindow) && used % kScreenCheckEvery == 0) CheckScreen();
        }
        // Out of events: end the run as a child would leave, through the window's close.
        for (int attempt = 0; attempt < 20 && !program_->Finished(); ++attempt) {
            program_->RequestClose();
            program_->WaitIdle(5000);
            if (!program_->Finished()) program_->Key(VK_RETURN, '\r');
            program_->WaitIdle(5000);
        }
        if (!program_->Join()) Fail("the program did not end");
        if (program_->ExitCode() != 0) Fail("the program ended with " + std::to_string(program_->ExitCode()));
        program_.reset();
        CheckFiles();
        if (write(report, &used, sizeof used) != sizeof used) Fail("cannot report");
        std::_Exit(0);
    }

private:
    fs::path PageFile(int index) const { return PageFilePath(workDir_, index); }

    int Random(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }

    void Note(std::string what) {
        history_.push_back(std::move(what));
        if (history_.size() > 30) history_.pop_front();
    }

    [[noreturn]] void Fail(const std::string& what) {
        std::fprintf(stderr, "monkey: %s\nmonkey: the last events, oldest first:\n", what.c_str());
        for (const std::string& event : history_) std::fprintf(stderr, "  %s\n", event.c_str());
        std::fflush(stderr);
        std::_Exit(1);
    }

    void Idle(const std::string& after) {
        if (!program_->WaitIdle()) Fail("the program did not come to rest after " + after);
    }

    // The colouring screen's page area shows the model's page, pixel for pixel.
    void CheckScreen() {
        const ModelPage& page = pages_[index_];
        for (int y = 0; y < page.height; ++y)
            for (int x = 0; x < page.width; ++x) {
                const PageColour c = PageColourTable[page.At(x, y)];
                const std::uint32_t want = (std::uint32_t{c.red} << 16) | (std::uint32_t{c.green} << 8) | c.blue;
                const std::uint32_t got = program_->Pixel(x + kPageX, y + kPageY) & 0xffffff;
                if (got != want) {
                    char text[160];
                    std::snprintf(text, sizeof text, "page %d on screen: (%d,%d) shows %06x, the model says %06x (index %d)",
                                  index_, x, y, got, want, page.At(x, y));
                    Fail(text);
                }
            }
    }

    void CheckFiles() {
        for (int index = 0; index < kPageCount; ++index) {
            std::string why;
            auto page = ReadModelPage(PageFile(index), &why);
            if (!page) Fail("page file " + std::to_string(index) + " does not read after the run: " + why);
            if (std::string difference = ModelDifference(pages_[index], *page); !difference.empty())
                Fail("page file " + std::to_string(index) + " after the run: " + difference);
        }
    }

    // What the colouring screen does with a command; the model follows.
    void Command(Hit hit) {
        switch (hit.kind) {
        case Hit::Page:
        case Hit::Nothing:
        case Hit::Print:
        case Hit::Info:
            break;
        case Hit::Family:
            family_ = hit.number;
            colour_ = family_ * 28 + shade_ + 1;
            break;
        case Hit::Shade:
            shade_ = hit.number;
            colour_ = family_ * 28 + shade_ + 1;
            break;
        case Hit::Quit:
            break;
        case Hit::Clear:
            if (pages_[index_].marker == 0) {
                pages_[index_] = pristine_[index_];
                pages_[index_].marker = 1;
            }
            break;
        case Hit::Up:
            index_ = (index_ + kPageCount - 1) % kPageCount;
            break;
        case Hit::Down:
            index_ = (index_ + 1) % kPageCount;
            break;
        }
    }

    void Click(int x, int y, bool modal) {
        Note("click " + std::to_string(x) + "," + std::to_string(y) + (modal ? " (a dialog is up)" : ""));
        program_->Click(x, y);
        if (modal) return;
        const Hit hit = HitTest(x, y);
        if (hit.kind == Hit::Page) {
            if (ModelFillable(pages_[index_], x - kPageX, y - kPageY, colour_))
                ModelFill(pages_[index_], x - kPageX, y - kPageY, colour_);
            return;
        }
        Command(hit);
    }

    void ClickButton(const ControlRecord& button, bool modal) {
        Click(button.x + Random(button.width), button.y + Random(button.height), modal);
    }

    void PressKey(bool modal) {
        struct KeyCase {
            UINT vk;
            char ch;
            Hit::Kind effect;
            int weight;
        };
        // Print stays out: its dialog is the printing tests' to drive.
        static constexpr KeyCase keys[] = {
            {VK_RETURN, '\r', Hit::Nothing, 450}, {VK_SPACE, ' ', Hit::Nothing, 450}, {VK_ESCAPE, 27, Hit::Nothing, 450},
            {'A', 'a', Hit::Nothing, 600},       {'7', '7', Hit::Nothing, 300},       {VK_TAB, '\t', Hit::Nothing, 300},
            {VK_F4, 0, Hit::Nothing, 150},        {VK_LEFT, 0, Hit::Up, 1},            {VK_UP, 0, Hit::Up, 1},
            {VK_PRIOR, 0, Hit::Up, 1},           {VK_RIGHT, 0, Hit::Down, 1},         {VK_DOWN, 0, Hit::Down, 1},
            {VK_NEXT, 0, Hit::Down, 1},          {'C', 'c', Hit::Clear, 1},           {'I', 'i', Hit::Info, 3},
            {'Q', 'q', Hit::Quit, 1},
        };
        int total = 0;
        for (const KeyCase& k : keys) total += k.weight;
        int pick = Random(total);
        const KeyCase* key = keys;
        while (pick >= key->weight) pick -= (key++)->weight;
        // A button the mouse pressed keeps the keys until the mouse comes back over the window: it
        // takes Space as a click of its own and nothing else.
        const Hit focused = FocusedButton();
        Note("key " + std::to_string(key->vk) + (modal ? " (a dialog is up)" : "") +
             (focused.kind != Hit::Nothing ? " (a button has the focus)" : ""));
        program_->Key(key->vk, key->ch);
        if (modal) return;
        if (focused.kind == Hit::Nothing) Command({key->effect});
        else if (key->vk == VK_SPACE) Command(focused);
    }

    static Hit FocusedButton() {
        HWND focus = GetFocus();
        if (!focus || focus == MainWindow) return {};
        for (int f = 0; f < FamilyButtonCount; ++f)
            if (FamilyButtons[f].window == focus) return {Hit::Family, f};
        for (int s = 0; s < ShadeButtonCount; ++s)
            if (ShadeButtons[s].window == focus) return {Hit::Shade, s};
        for (int row = 1; row < CommandButtonCount; ++row)
            if (CommandButtons[row].window == focus) {
                const ControlRecord& r = CommandButtons[row];
                return HitTest(r.x, r.y);
            }
        return {};
    }

    // Weights out of 10000. Most of a child's clicks land where they change nothing; a colour
    // change or a new page makes the next click a large fill, and those, with clears, set the run
    // time, so they are rarer here than the cheap events around them.
    void Step(bool modal) {
        int roll = Random(10000);
        if ((roll -= 4000) < 0) {
            Click(kPageX + Random(LoadPages::kPageWidth), kPageY + Random(LoadPages::kPageHeight), modal);
        } else if ((roll -= 40) < 0) {
            int x, y;
            do {
                x = Random(1024);
                y = Random(768);
            } while (HitTest(x, y).kind == Hit::Print);
            Click(x, y, modal);
        } else if ((roll -= 2) < 0) {
            ClickButton(FamilyButtons[Random(FamilyButtonCount)], modal);
        } else if ((roll -= 5) < 0) {
            ClickButton(ShadeButtons[Random(ShadeButtonCount)], modal);
        } else if ((roll -= 4) < 0) {
            ClickButton(CommandButtons[5 + Random(2)], modal);  // Up or Down
        } else if ((roll -= 8) < 0) {
            ClickButton(CommandButtons[3], modal);  // Clear
        } else if ((roll -= 8) < 0) {
            ClickButton(CommandButtons[4], modal);  // Info
        } else if ((roll -= 3000) < 0) {
            PressKey(modal);
        } else if ((roll -= 4) < 0) {
            Note("close request");
            program_->RequestClose();
        } else {
            const bool active = Random(2) == 0;
            Note(active ? "activate" : "deactivate");
            program_->SetActive(active);
        }
    }

    std::string workDir_;
    std::string runtimeDir_;
    std::mt19937_64 random_;
    std::uint64_t budget_;
    std::unique_ptr<ProgramHarness> program_;
    std::array<ModelPage, kPageCount> pages_;
    std::array<ModelPage, kPageCount> pristine_;
    int index_ = 0;  // every page loads, so the first is page 0
    int family_ = 1, shade_ = 0, colour_ = 29;
    std::deque<std::string> history_;
};

class Monkey : public ProgramTest {};

TEST_F(Monkey, RandomUseChangesNoPageButByItsFillsAndClears) {
    const std::uint64_t events = SettingOr("PINTALOO_MONKEY_EVENTS", kSanitizedBuild ? 30000 : 100000);
    const std::uint64_t seed = SeedFrom("PINTALOO_MONKEY_SEED");
    std::printf("monkey: %llu events, PINTALOO_MONKEY_SEED=%llu\n", static_cast<unsigned long long>(events),
                static_cast<unsigned long long>(seed));
    SCOPED_TRACE("repeat with PINTALOO_MONKEY_SEED=" + std::to_string(seed));
    const auto started = std::chrono::steady_clock::now();

    std::uint64_t used = 0;
    int runs = 0;
    while (used < events) {
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        std::fflush(nullptr);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(report[0]);
            MonkeyRun(workDir, runtimeDir, seed + 0x9e3779b97f4a7c15ull * runs, events - used).Run(report[1]);
        }
        close(report[1]);
        std::uint64_t took = 0;
        const bool reported = read(report[0], &took, sizeof took) == sizeof took;
        close(report[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0 && reported)
            << "run " << runs << " after " << used << " events "
            << (WIFSIGNALED(status) ? "was killed by signal " + std::to_string(WTERMSIG(status)) : "failed");
        used += took;
        ++runs;
    }

    // Each file loads in the program's own reader too.
    for (int index = 0; index < kPageCount; ++index)
        EXPECT_EQ(LoadPages::Instance().LoadCOL(PageFile(index).c_str()), 1) << PageFile(index);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("monkey: %llu events in %d runs, %.1f s\n", static_cast<unsigned long long>(used), runs, seconds);
}

}  // namespace
}  // namespace app_test
