// The Linux build's screens for the browser's pixel comparison: the whole program on the headless
// host walks through scenario.txt and writes each `shot` as NAME.rgb (1024 x 768, 3 bytes a pixel,
// top row first), and says how many frames the host was shown on the way to each (frames.txt), for
// the browser's figures. usage: web_reference_screens SCENARIO PRISTINE_DATA OUT_DIR
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/program_harness.h"
#include "platform/platform.h"
#include "platform/web/web_keys.h"

namespace fs = std::filesystem;
using platform::headless::ProgramHarness;
using platform::headless::ProgramOptions;

namespace {

bool WriteScreen(ProgramHarness& program, const fs::path& path) {
    std::vector<unsigned char> rgb;
    rgb.reserve(std::size_t(platform::kScreenWidth) * platform::kScreenHeight * 3);
    for (int y = 0; y < platform::kScreenHeight; ++y)
        for (int x = 0; x < platform::kScreenWidth; ++x) {
            const std::uint32_t p = program.Pixel(x, y);
            rgb.push_back(static_cast<unsigned char>(p >> 16));
            rgb.push_back(static_cast<unsigned char>(p >> 8));
            rgb.push_back(static_cast<unsigned char>(p));
        }
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: web_reference_screens SCENARIO PRISTINE_DATA OUT_DIR\n");
        return 2;
    }
    // The program runs in its own working folder: every path is made whole first.
    const fs::path out = fs::absolute(argv[3]);
    std::ifstream scenario(argv[1]);
    if (!scenario) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    fs::create_directories(out);
    ProgramOptions options;
    options.resources = pintaloo_resources;
    options.resourceCount = pintaloo_resource_count;
    options.workDir = ProgramHarness::MakeTempDir();
    options.runtimeDir = ProgramHarness::MakeTempDir();
    fs::copy(argv[2], options.workDir, fs::copy_options::recursive);
    ProgramHarness program(options);
    program.Start();
    std::string line;
    int failures = 0;
    std::ofstream frames(out / "frames.txt");
    int presentsBefore = 0;
    while (std::getline(scenario, line)) {
        std::istringstream words(line);
        std::string step;
        if (!(words >> step) || step[0] == '#') continue;
        if (!program.WaitIdle()) {
            std::fprintf(stderr, "the program did not come to rest before: %s\n", line.c_str());
            return 1;
        }
        if (step == "shot") {
            std::string name;
            words >> name;
            if (!WriteScreen(program, out / (name + ".rgb"))) ++failures;
            const int presents = program.Host().Presents();
            frames << name << ' ' << presents - presentsBefore << '\n';
            presentsBefore = presents;
        } else if (step == "click" || step == "tap") {
            int x = 0, y = 0;
            words >> x >> y;
            program.Click(x, y);
        } else if (step == "key") {
            std::string name;
            words >> name;
            const platform::web::WebKey key = platform::web::TranslateKey(name.c_str(), false);
            program.KeyDown(key.vk, key.ch);
            program.KeyUp(key.vk);
        } else {
            std::fprintf(stderr, "unknown step: %s\n", line.c_str());
            return 2;
        }
    }
    fs::remove_all(options.workDir);
    fs::remove_all(options.runtimeDir);
    return failures == 0 ? 0 : 1;
}
