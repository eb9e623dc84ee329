// The tests' own idea of a page: read from its file with no help from the program, filled and cleared
// by plain floods, so a test can say what every page must hold after whatever it did.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app_test {

struct ModelPage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // top row first, unlike the file
    std::uint16_t marker = 0;          // the clean marker of the file header

    std::uint8_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    bool operator==(const ModelPage&) const = default;
};

// The file of page index `index` in a working folder.
std::filesystem::path PageFilePath(const std::filesystem::path& workDir, int index);

// A whole file in one read (empty when it cannot be read): fast enough to run between kills, and
// under a sanitizer.
std::vector<char> ReadFileBytes(const std::filesystem::path& path);

// Either form of page file; empty with the reason in `why` when it is not one.
std::optional<ModelPage> ReadModelPage(const std::filesystem::path& path, std::string* why = nullptr);

// What a click with `colour` at page point (x, y) would start: a fill, or nothing.
bool ModelFillable(const ModelPage& page, int x, int y, int colour);
// A plain breadth-first four-way fill; the seed is recoloured only when a neighbour reaches it.
void ModelFill(ModelPage& page, int x, int y, int colour);

// "" when the pages hold the same pixels and marker, else where they first differ.
std::string ModelDifference(const ModelPage& expected, const ModelPage& got);

}  // namespace app_test
