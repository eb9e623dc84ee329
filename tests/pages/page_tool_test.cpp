// The page tool's commands: check tells whole, short and refused pages apart; import replaces a page
// only with a whole new one and refuses pictures it cannot make a page of.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/headless/headless_host.h"
#include "tests/pages/page_fixture.h"
#include "tools/pintaloo-page/page_tool.h"

namespace {

namespace fs = std::filesystem;

Art FullArt() {
    Art art(588, "#" + std::string(842, '.') + "#");
    art.front() = art.back() = std::string(844, '#');
    return art;
}

// What a command wrote to its stream.
class Capture {
public:
    Capture() : file_(std::tmpfile()) {}
    ~Capture() { std::fclose(file_); }
    std::FILE* Stream() { return file_; }
    std::string Text() {
        std::fflush(file_);
        std::rewind(file_);
        std::string text;
        for (int c; (c = std::fgetc(file_)) != EOF;) text.push_back(static_cast<char>(c));
        return text;
    }

private:
    std::FILE* file_;
};

// A PNG of the given size drawn by the callback (white background).
void WritePng(const char* path, int width, int height, void (*draw)(cairo_t*)) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    draw(cr);
    cairo_destroy(cr);
    ASSERT_EQ(cairo_surface_write_to_png(surface, path), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(surface);
}

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void PutBig32(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void PutChunk(Bytes& png, const char* type, const Bytes& data) {
    Bytes chunk(type, type + 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    PutBig32(png, static_cast<std::uint32_t>(data.size()));
    png.insert(png.end(), chunk.begin(), chunk.end());
    PutBig32(png, Crc32(chunk.data(), chunk.size()));
}

// A grey PNG whose header gives its size and whose pixel data is cut short: its size can be read,
// and a reader that tried to decode it would fail with some other message.
Bytes PngHeaderOnly(std::uint32_t width, std::uint32_t height) {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    PutBig32(header, width);
    PutBig32(header, height);
    header.insert(header.end(), {8, 0, 0, 0, 0});
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", {0x78, 0x9C, 0x63, 0x60});
    PutChunk(png, "IEND", {});
    return png;
}

class PageToolTest : public ::testing::Test {
protected:
    void SetUp() override { platform::SetHost(&host); }
    void TearDown() override {
        platform::FailFileWritesAfter(-1);
        platform::SetHost(nullptr);
    }

    int Check(std::vector<std::string> files, std::string& report) {
        std::vector<char*> names;
        for (std::string& file : files) names.push_back(file.data());
        Capture out;
        const int status = CheckPages(static_cast<int>(names.size()), names.data(), out.Stream());
        report = out.Text();
        return status;
    }
    int Import(const char* image, const char* page, std::string& message) {
        Capture err;
        const int status = ImportPicture(image, page, err.Stream());
        message = err.Text();
        return status;
    }

    TempFolder folder;
    platform::headless::HeadlessHost host;
};

TEST_F(PageToolTest, CheckTellsWholeShortAndRefusedPagesApart) {
    struct Case {
        const char* name;
        Bytes file;
        const char* line;
        int status;
    };
    const Bytes eightBit = EightBitFile(FullArt());
    const Bytes oneBit = FullOneBitFile(true);
    Bytes bitmap = eightBit;
    bitmap[0] = 'B';
    bitmap[1] = 'M';
    const Case cases[] = {
        {"eight.q20", eightBit, "eight.q20: ok\n", 0},
        {"one.q20", oneBit, "one.q20: ok\n", 0},
        {"eight-short.q20", Bytes(eightBit.begin(), eightBit.end() - 844 * 2 - 10),
         "eight-short.q20: short: 1698 of 496272 pixel bytes missing (3 of 588 rows incomplete)\n", 1},
        {"one-short.q20", Bytes(oneBit.begin(), oneBit.end() - 1),
         "one-short.q20: short: 1 of 63504 pixel bytes missing (1 of 588 rows incomplete)\n", 1},
        {"headers-only.q20", Bytes(eightBit.begin(), eightBit.begin() + 1078),
         "headers-only.q20: short: 496272 of 496272 pixel bytes missing (588 of 588 rows incomplete)\n", 1},
        {"bitmap.q20", bitmap, "bitmap.q20: refused: not a page file (type is not \"PG\")\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(c.name, c.file);
        std::string report;
        EXPECT_EQ(Check({c.name}, report), c.status);
        EXPECT_EQ(report, c.line);
    }
    std::string report;
    EXPECT_EQ(Check({"eight.q20", "one-short.q20", "one.q20"}, report), 1) << "one bad file makes the status";
}

TEST_F(PageToolTest, ImportMakesAPageTheProgramLoads) {
    WritePng("boxes.png", 300, 200, [](cairo_t* cr) {
        cairo_set_line_width(cr, 4);
        cairo_rectangle(cr, 20, 20, 260, 160);
        cairo_move_to(cr, 150, 20);
        cairo_line_to(cr, 150, 180);
        cairo_stroke(cr);
    });
    fs::create_directory("SaveQZ20");
    std::string message;
    ASSERT_EQ(Import("boxes.png", "SaveQZ20/p0007.q20", message), 0) << message;
    std::string report;
    EXPECT_EQ(Check({"SaveQZ20/p0007.q20"}, report), 0);
    EXPECT_EQ(report, "SaveQZ20/p0007.q20: ok\n");
    EXPECT_FALSE(fs::exists("SaveQZ20/p0007.q20.tmp"));
}

TEST_F(PageToolTest, AFailedImportLeavesThePageThatWasThere) {
    WritePng("boxes.png", 300, 200, [](cairo_t* cr) {
        cairo_rectangle(cr, 20, 20, 260, 160);
        cairo_stroke(cr);
    });
    const Bytes before = EightBitFile(FullArt());
    WriteBytes("page.q20", before);
    for (long long room : {0LL, 1000LL, 60000LL}) {
        SCOPED_TRACE(room);
        platform::FailFileWritesAfter(room);
        std::string message;
        EXPECT_EQ(Import("boxes.png", "page.q20", message), 1);
        platform::FailFileWritesAfter(-1);
        EXPECT_NE(message.find("There is not enough space on the disk."), std::string::npos) << message;
        EXPECT_EQ(ReadBytes("page.q20"), before);
        EXPECT_FALSE(fs::exists("page.q20.tmp"));
    }
}

TEST_F(PageToolTest, PicturesItCannotMakeAPageOfAreRefusedAndWriteNothing) {
    WriteBytes("huge.png", PngHeaderOnly(30000, 30000));
    WriteBytes("just-over.png", PngHeaderOnly(10000, 5001));
    WritePng("black.png", 1, 1, [](cairo_t* cr) { cairo_paint(cr); });
    WritePng("dark.png", 400, 300, [](cairo_t* cr) {
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_rectangle(cr, 100, 100, 1, 1);  // a speck the thickened lines close over
        cairo_fill(cr);
    });
    const struct {
        const char* image;
        const char* says;
    } cases[] = {
        {"huge.png", "30000 x 30000 pixels is over 50 megapixels"},
        {"just-over.png", "10000 x 5001 pixels is over 50 megapixels"},
        {"black.png", "no area to colour"},
        {"dark.png", "no area to colour"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.image);
        std::string message;
        EXPECT_EQ(Import(c.image, "page.q20", message), 1);
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
        EXPECT_FALSE(fs::exists("page.q20"));
    }
}

}  // namespace
