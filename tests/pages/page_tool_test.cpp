// The page tool's commands: check tells whole, short and refused pages apart; import replaces a page
// only with a whole new one and refuses pictures it cannot make a page of.
#include <cairo.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/headless/headless_host.h"
#include "platform/language/public.h"
#include "tests/pages/page_fixture.h"
#include "tools/pintaloo-page/page_tool.h"

namespace {

namespace fs = std::filesystem;

// Drives the page tool's check, import and export, mostly by calling their functions inside the
// test process, and by running the real program where its start-up or a process limit matters. The
// fixture installs a headless host, and its helpers lend a command a scratch stream and hand back
// the exit status with the text written there. Pages come from art such as FullArt, 588 rows of
// 844 characters with a one-cell '#' border; pictures are drawn with cairo or built byte by byte.
// A full disk is imitated by a write allowance, which a test sets just before the command and
// lifts straight after it.
Art FullArt() {
    Art art(588, "#" + std::string(842, '.') + "#");
    art.front() = art.back() = std::string(844, '#');
    return art;
}

// What a command wrote to its stream.
class Capture {
public:
    // tmpfile gives a stream with no name in the test's folder, so it cannot turn up among the
    // strays, and closing it deletes it.
    Capture() : file_(std::tmpfile()) {}
    ~Capture() { std::fclose(file_); }
    std::FILE* Stream() { return file_; }
    // Pushes out what is still buffered, goes back to the start and reads to the end. The stream
    // is then left at its end, so call this once the command has returned.
    std::string Text() {
        std::fflush(file_);
        std::rewind(file_);
        std::string text;
        // The character is kept in an int so that a byte of 0xFF is not taken for EOF.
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
    // The context goes before the surface is written, so no drawing is still pending on it.
    cairo_destroy(cr);
    ASSERT_EQ(cairo_surface_write_to_png(surface, path), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(surface);
}

// The CRC-32 that PNG uses, worked bit by bit from the low end: it starts from all ones and is
// inverted at the end.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // 0 minus the low bit is either zero or all ones, so the polynomial is mixed in only when
        // the bit shifted out was 1.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// PNG stores its numbers with the high byte first: 300 is 0x0000012C and goes out as 00 00 01 2C.
void PutBig32(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Appends length, type, data and checksum. The length counts the data alone while the checksum
// covers the type and the data, which is why those two are first joined in one buffer.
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
    // After the two sizes come bit depth 8, colour type 0 for grey, and zeros for compression,
    // filter and interlace, which brings the header to its 13 bytes.
    header.insert(header.end(), {8, 0, 0, 0, 0});
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", {0x78, 0x9C, 0x63, 0x60});
    PutChunk(png, "IEND", {});
    return png;
}

// Holds the temporary folder and the host for one test, and wraps the three commands so that a
// test sees just a status and a text.
class PageToolTest : public ::testing::Test {
protected:
    void SetUp() override { platform::SetHost(&host); }
    // Lifts the write allowance even when a test stopped early at an ASSERT, so it cannot leak
    // into the next test, and unhooks the host before the member it points to is destroyed.
    void TearDown() override {
        platform::FailFileWritesAfter(-1);
        platform::SetHost(nullptr);
    }

    // CheckPages wants an argv-like array of writable strings. The files are taken by value so
    // that their own buffers can serve, and they outlive the call that uses the pointers.
    int Check(std::vector<std::string> files, std::string& report) {
        std::vector<char*> names;
        for (std::string& file : files) names.push_back(file.data());
        Capture out;
        const int status = CheckPages(static_cast<int>(names.size()), names.data(), out.Stream());
        report = out.Text();
        return status;
    }
    // Returns the command's status, 0 for success, and replaces whatever message held before with
    // the text of this run.
    int Import(const char* image, const char* page, std::string& message) {
        Capture err;
        const int status = ImportPicture(image, page, err.Stream());
        message = err.Text();
        return status;
    }

    int Export(const char* page, const char* png, std::string& message) {
        Capture err;
        const int status = ExportPage(page, png, err.Stream());
        message = err.Text();
        return status;
    }
    // The names in the current folder that are neither the test's files nor pages: temporaries left.
    static std::string Strays() {
        std::string strays;
        for (const auto& entry : fs::directory_iterator(".")) {
            const std::string name = entry.path().filename().string();
            // Looks at the names directly in the current folder, not in folders below it. Hidden
            // names and names containing .tmp count as leftovers.
            if (name[0] == '.' || name.find(".tmp") != std::string::npos) strays += name + " ";
        }
        return strays;
    }
    TempFolder folder;
    platform::headless::HeadlessHost host;
};

// Runs the installed-style tool as its own process with XDG_DATA_HOME set and, when limit is not
// negative, a file-size limit of that many bytes; its exit status and what it wrote to stderr. It
// speaks English whatever the machine's language, unless lang names a locale to run it in.
int RunTool(const std::vector<std::string>& args, const std::string& dataHome, long long limit, std::string& err,
            const char* outFile = nullptr, const char* lang = nullptr) {
    const std::string errFile = fs::absolute("tool-err.txt").string();
    const pid_t pid = fork();
    if (pid == 0) {
        if (outFile != nullptr && !std::freopen(outFile, "w", stdout)) _exit(97);
        setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
        if (lang == nullptr) {
            setenv("LANGUAGE", "en", 1);
        } else {
            for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) unsetenv(name);
            setenv("LANG", lang, 1);
        }
        if (limit >= 0) {
            const rlimit size{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
            setrlimit(RLIMIT_FSIZE, &size);
        }
        if (!std::freopen(errFile.c_str(), "w", stderr)) _exit(99);
        std::vector<char*> argv{const_cast<char*>(PINTALOO_PAGE_TOOL)};
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(PINTALOO_PAGE_TOOL, argv.data());
        _exit(98);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    std::ifstream in(errFile);
    err.assign(std::istreambuf_iterator<char>(in), {});
    fs::remove(errFile);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Writes each sample under its own name and compares the complete report line, so the byte and row
// counts are checked along with the verdict. The eight-bit sample loses 844 * 2 + 10 = 1698 bytes,
// which is two whole rows and part of a third, hence 3 incomplete rows. A one-bit row takes 108
// bytes, 844 bits rounded up to a multiple of four bytes, so 588 rows make 63504.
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
    // Only the two type letters change; the rest is still a whole page, so the refusal can come
    // from nothing but the type.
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
    // The short page stands between two whole ones, so a good last file must not reset the status.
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
    for (const auto& entry : fs::directory_iterator("SaveQZ20"))
        EXPECT_EQ(entry.path().filename(), "p0007.q20") << "nothing else is left in the folder";
}

// Starts from a whole page and makes the import run out of room at three points. An imported page
// takes 62 + 108 * 588 = 63566 bytes, so the allowances of 0, 1000 and 60000 stop it at the first
// byte, early in the rows and close to the end. An allowance of 63566 or more would let the import
// succeed and break the test.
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
        // Lifted at once, so that the allowance covers the import and nothing after it.
        platform::FailFileWritesAfter(-1);
        EXPECT_NE(message.find("page.q20: not written, any page there is unchanged: No space left on device"),
                  std::string::npos)
            << message;
        EXPECT_EQ(ReadBytes("page.q20"), before);
        EXPECT_EQ(Strays(), "");
    }
}

TEST_F(PageToolTest, PicturesItCannotMakeAPageOfAreRefusedAndWriteNothing) {
    WriteBytes("huge.png", PngHeaderOnly(30000, 30000));
    // 10000 x 5001 is 50010000 pixels, one row of 10000 above the limit. Both oversized files
    // carry no usable pixels, so the size message has to come from the header.
    WriteBytes("just-over.png", PngHeaderOnly(10000, 5001));
    WritePng("black.png", 1, 1, [](cairo_t* cr) { cairo_paint(cr); });
    WritePng("dark.png", 400, 300, [](cairo_t* cr) {
        // Black is already the current colour here, so this paints the full 400 x 300 before the
        // single white pixel is added.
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
        // No page existed beforehand, so its absence shows that a refused picture leaves not even
        // an empty file.
        EXPECT_FALSE(fs::exists("page.q20"));
    }
}

// A named pipe would hold the tool until someone opened its other end; a folder or a device is no
// page or picture either. Each is refused at once, whichever side of the command it is on.
TEST_F(PageToolTest, AnythingButARegularFileIsRefusedAtOnce) {
    WritePng("boxes.png", 300, 200, [](cairo_t* cr) {
        cairo_rectangle(cr, 20, 20, 260, 160);
        cairo_stroke(cr);
    });
    // The picture and the page used in the table are good ones, so in a case that uses them the
    // refusal must be about the other name.
    WriteBytes("page.q20", EightBitFile(FullArt()));
    ASSERT_EQ(mkfifo("pipe", 0600), 0);
    fs::create_directory("folder");
    // Each message has to begin with the offending name, which shows that the tool blamed the
    // right side. The missing picture is the one case that gets the system's error text instead of
    // a refusal.
    const struct {
        const char* command;
        const char* from;
        const char* to;
        const char* says;
    } cases[] = {
        {"import", "pipe", "new.q20", "pipe: refused: a named pipe"},
        {"import", "boxes.png", "pipe", "pipe: refused: a named pipe"},
        {"import", "folder", "new.q20", "folder: refused: a folder"},
        {"import", "boxes.png", "folder", "folder: refused: a folder"},
        {"import", "/dev/zero", "new.q20", "/dev/zero: refused: a device"},
        {"import", "missing.png", "new.q20", "missing.png: No such file or directory"},
        {"export", "pipe", "new.png", "pipe: refused: a named pipe"},
        {"export", "page.q20", "pipe", "pipe: refused: a named pipe"},
        {"export", "page.q20", "folder", "folder: refused: a folder"},
        {"export", "page.q20", "/dev/null", "/dev/null: refused: a device"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.from + " " + c.to);
        std::string message;
        const int status = std::string(c.command) == "import" ? Import(c.from, c.to, message) : Export(c.from, c.to, message);
        EXPECT_EQ(status, 1);
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
        // Neither output name may appear, whichever command ran.
        EXPECT_FALSE(fs::exists("new.q20") || fs::exists("new.png"));
        EXPECT_EQ(Strays(), "");
    }
}

// An output is written beside its path and renamed over it, which would put a file in place of a
// link (as root, "/dev/stdout" became a PNG for the whole machine). A link, dangling or not, is
// refused and left as it was, with what it names.
TEST_F(PageToolTest, AnOutputThatIsALinkIsRefusedAndLeftAsItIs) {
    WritePng("boxes.png", 300, 200, [](cairo_t* cr) {
        cairo_rectangle(cr, 20, 20, 260, 160);
        cairo_stroke(cr);
    });
    WriteBytes("page.q20", EightBitFile(FullArt()));
    const Bytes kept = {'k', 'e', 'p', 't'};
    const struct {
        const char* command;
        const char* from;
        const char* names;  // what the link points at; "" leaves it dangling
    } cases[] = {
        {"import", "boxes.png", "target.q20"},
        {"import", "boxes.png", ""},
        {"export", "page.q20", "target.png"},
        {"export", "page.q20", ""},
        {"export", "page.q20", "/dev/null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " to a link to " + (*c.names ? c.names : "nothing"));
        fs::remove("out");
        fs::remove("gone");
        const std::string target = *c.names ? c.names : "gone";
        if (*c.names && c.names[0] != '/') WriteBytes(c.names, kept);
        fs::create_symlink(target, "out");
        std::string message;
        const int status = std::string(c.command) == "import" ? Import(c.from, "out", message) : Export(c.from, "out", message);
        EXPECT_EQ(status, 1);
        EXPECT_NE(message.find("out: refused: a link"), std::string::npos) << message;
        EXPECT_TRUE(fs::is_symlink("out"));
        EXPECT_EQ(fs::read_symlink("out"), target);
        if (*c.names && c.names[0] != '/') {
            EXPECT_EQ(ReadBytes(c.names), kept);
        }
        if (!*c.names) {
            EXPECT_FALSE(fs::exists(fs::symlink_status("gone")));
        }
        EXPECT_EQ(Strays(), "");
    }
}

// "-" writes to standard output: the same bytes the file would get, and nothing named "-" is made.
TEST_F(PageToolTest, MinusWritesToStandardOutput) {
    WritePng("boxes.png", 300, 200, [](cairo_t* cr) {
        cairo_rectangle(cr, 20, 20, 260, 160);
        cairo_stroke(cr);
    });
    WriteBytes("page.q20", EightBitFile(FullArt()));
    fs::create_directories("data/pintaloo/SaveQZ20");
    const std::string data = fs::absolute("data").string();
    const struct {
        const char* command;
        const char* from;
        const char* file;
    } cases[] = {
        {"export", "page.q20", "page.png"},
        {"import", "boxes.png", "new.q20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        std::string err;
        ASSERT_EQ(RunTool({c.command, c.from, c.file}, data, -1, err), 0) << err;
        const std::string out = fs::absolute("stdout.bin").string();
        ASSERT_EQ(RunTool({c.command, c.from, "-"}, data, -1, err, out.c_str()), 0) << err;
        EXPECT_EQ(ReadBytes("stdout.bin"), ReadBytes(c.file));
        EXPECT_FALSE(fs::exists("-"));
    }
}

// import's second argument as a page number: 1 to 26 is that page of the working folder (26 is
// p0000.q20), never a file of that name here; other numbers are refused as a slip; ./5 is a file.
// The title said is the one the title strip shows: in the system's language when it has a catalogue.
TEST_F(PageToolTest, ImportSaysTheTitleInTheSystemsLanguage) {
    WritePng("boxes.png", 300, 200, [](cairo_t* cr) {
        cairo_rectangle(cr, 20, 20, 260, 160);
        cairo_stroke(cr);
    });
    const std::string data = fs::absolute("data").string();
    const struct {
        const char* lang;
        const char* catalogue;  // null: English
    } cases[] = {{"de_DE.UTF-8", "de"}, {"pl_PL.UTF-8", "pl"}, {"C.UTF-8", nullptr}, {"ja_JP.UTF-8", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        std::string title = "Cat";
        if (c.catalogue != nullptr) {
            const Bytes mo = ReadBytes(fs::path(PINTALOO_CATALOGUE_DIR) / (std::string(c.catalogue) + ".mo"));
            const auto catalog = MessageCatalog::FromMo(mo.data(), mo.size());
            ASSERT_TRUE(catalog.has_value());
            ASSERT_NE(catalog->Find("Cat"), nullptr) << "the catalogue names page 1";
            title = catalog->Find("Cat");
        }
        fs::remove_all("data");
        std::string err;
        const std::string out = fs::absolute("stdout.txt").string();
        ASSERT_EQ(RunTool({"import", "boxes.png", "1"}, data, -1, err, out.c_str(), c.lang), 0) << err;
        const Bytes printed = ReadBytes("stdout.txt");
        const std::string said(printed.begin(), printed.end());
        EXPECT_NE(said.find("\"" + title + "\""), std::string::npos) << said;
    }
}

// Each import says the page number and the title the program will show it under.
TEST_F(PageToolTest, ImportTakesAPageNumberOfTheWorkingFolder) {
    WritePng("boxes.png", 300, 200, [](cairo_t* cr) {
        cairo_rectangle(cr, 20, 20, 260, 160);
        cairo_stroke(cr);
    });
    const std::string data = fs::absolute("data").string();
    const fs::path pages = fs::path(data) / "pintaloo" / "SaveQZ20";
    const struct {
        const char* target;
        int status;
        const char* written;  // relative to the test's folder; "" for none
        const char* said;     // on stdout for 0, on stderr otherwise
    } cases[] = {
        {"5", 0, "data/pintaloo/SaveQZ20/p0005.q20", "p0005.q20: page 5, shown under its title \"Car\"\n"},
        {"26", 0, "data/pintaloo/SaveQZ20/p0000.q20", "p0000.q20: page 26, shown under its title \"Duck\"\n"},
        {"1", 0, "data/pintaloo/SaveQZ20/p0001.q20", "p0001.q20: page 1, shown under its title \"Cat\"\n"},
        {"27", 2, "", "27: refused: there is no page 27; give a page number from 1 to 26"},
        {"0", 2, "", "0: refused: there is no page 0;"},
        {"007", 0, "data/pintaloo/SaveQZ20/p0007.q20", "page 7, shown under its title"},
        {"12345678901234567890", 2, "", "refused: there is no page 12345678901234567890;"},
        {"./5", 0, "5", "./5: written; Pintaloo shows a page only from p0000.q20 to p0025.q20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        fs::remove_all("data");
        fs::remove("5");
        std::string err;
        const std::string out = fs::absolute("stdout.txt").string();
        EXPECT_EQ(RunTool({"import", "boxes.png", c.target}, data, -1, err, out.c_str()), c.status) << err;
        const Bytes printed = ReadBytes("stdout.txt");
        const std::string said = c.status == 0 ? std::string(printed.begin(), printed.end()) : err;
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        if (*c.written) {
            LoadPages page;
            page.InitPalette();
            EXPECT_TRUE(page.LoadCOL(fs::absolute(c.written).string().c_str())) << "the drawing is not a page there";
            EXPECT_NE(ReadBytes(c.written), ReadBytes(fs::path(PINTALOO_DATA_DIR) / "SaveQZ20" / fs::path(c.written).filename()));
        }
        for (const char* stray : {"5", "26", "27", "0", "1", "007"}) {
            if (std::string(c.written) != stray) {
                EXPECT_FALSE(fs::exists(stray)) << stray << " was written here";
            }
        }
        if (c.status != 0 && fs::exists(pages)) {
            for (const auto& entry : fs::directory_iterator(pages)) {
                EXPECT_EQ(ReadBytes(entry.path()), ReadBytes(fs::path(PINTALOO_DATA_DIR) / "SaveQZ20" / entry.path().filename()))
                    << entry.path() << " changed by a refused import";
            }
        }
    }
}

// Over a file-size limit the tool is not killed: it says so and leaves the old page, with no
// temporary file beside it.
TEST_F(PageToolTest, AFileSizeLimitFailsTheImportLikeAFullDisk) {
    WritePng("boxes.png", 300, 200, [](cairo_t* cr) {
        cairo_rectangle(cr, 20, 20, 260, 160);
        cairo_stroke(cr);
    });
    const Bytes before = EightBitFile(FullArt());
    WriteBytes("page.q20", before);
    fs::create_directories("data/pintaloo/SaveQZ20");  // a working folder already made: nothing to seed
    std::string err;
    EXPECT_EQ(RunTool({"import", "boxes.png", "page.q20"}, fs::absolute("data").string(), 8192, err), 1);
    EXPECT_NE(err.find("page.q20: not written, any page there is unchanged: No space left on device"),
              std::string::npos)
        << err;
    EXPECT_EQ(ReadBytes("page.q20"), before);
    EXPECT_EQ(Strays(), "");
}

// The export is the page as the screen shows it, pixel for pixel, and replaces an older picture only
// once it is whole.
TEST_F(PageToolTest, ExportWritesThePageInItsColoursAndKeepsTheOldPictureOnAFullDisk) {
    Art art = FullArt();
    // The coloured runs lie in rows 1, 300 and 586. Rows 1 and 586 mirror each other in a page of
    // 588 rows, and their runs differ in letter and columns, so an upside-down export would not
    // match. The last run covers columns 800 to 842 and leaves the border at 843 alone.
    art[1].replace(1, 300, std::string(300, 'A'));
    art[300].replace(400, 20, "kkkkkwwwwwZZZZZBBBBB");
    art[586].replace(800, 43, std::string(43, 'C'));
    WriteBytes("page.q20", EightBitFile(art));
    // The program's own loader reads the same file and supplies the expected size, pixels and
    // palette.
    LoadPages pages;
    pages.InitPalette();
    ASSERT_TRUE(pages.LoadCOL("page.q20"));
    WriteBytes("page.png", {'o', 'l', 'd'});
    std::string message;
    ASSERT_EQ(Export("page.q20", "page.png", message), 0) << message;
    cairo_surface_t* png = cairo_image_surface_create_from_png("page.png");
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    ASSERT_EQ(cairo_image_surface_get_width(png), pages.Width());
    ASSERT_EQ(cairo_image_surface_get_height(png), pages.Height());
    int wrong = 0;
    for (int y = 0; y < pages.Height(); ++y) {
        // Rows are found through the stride, the bytes from one row to the next, which cairo
        // chooses and which need not equal the width times four.
        const auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(png) +
                                                                 y * cairo_image_surface_get_stride(png));
        for (int x = 0; x < pages.Width(); ++x) {
            const RGBQUAD& c = pages.m_bmp.bmiColors[pages.Pixel(x, y)];
            // Cairo keeps a pixel as one 32-bit word with alpha on top, then red, green and blue:
            // red 255, green 128, blue 0 is 0xFFFF8000.
            const std::uint32_t want = 0xFF000000u | c.rgbRed << 16 | c.rgbGreen << 8 | c.rgbBlue;
            // Every wrong pixel is counted but only the first five are printed, so a wholly wrong
            // picture does not flood the log.
            if (row[x] != want && wrong++ < 5) ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << row[x];
        }
    }
    cairo_surface_destroy(png);
    EXPECT_EQ(wrong, 0);

    // The good export now plays the old picture. The second export runs out after 1000 bytes and
    // must leave these bytes as they are.
    const Bytes exported = ReadBytes("page.png");
    platform::FailFileWritesAfter(1000);
    EXPECT_EQ(Export("page.q20", "page.png", message), 1);
    platform::FailFileWritesAfter(-1);
    EXPECT_NE(message.find("page.png: No space left on device"), std::string::npos) << message;
    EXPECT_EQ(ReadBytes("page.png"), exported);
    EXPECT_EQ(Strays(), "");
}

// A parent may import a page before the program has ever run: the working folder is made from the
// installed pages first, and the imported page takes its place.
TEST_F(PageToolTest, TheFirstUseMakesTheWorkingFolderBeforeTheImport) {
    WritePng("boxes.png", 300, 200, [](cairo_t* cr) {
        cairo_rectangle(cr, 20, 20, 260, 160);
        cairo_stroke(cr);
    });
    const fs::path work = fs::absolute("data") / "pintaloo";
    const fs::path page = work / "SaveQZ20" / "p0007.q20";
    std::string err;
    ASSERT_EQ(RunTool({"import", "boxes.png", page.string()}, fs::absolute("data").string(), -1, err), 0) << err;
    EXPECT_TRUE(fs::exists(work / "SaveQZ20" / "p0001.q20"));
    EXPECT_TRUE(fs::exists(work / "zirko20.mid"));
    struct stat info {};
    ASSERT_EQ(stat((work / "SaveQZ20").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // Fills info anew for the page itself; the size comparison at the end reads this result, so no
    // other stat may come between.
    ASSERT_EQ(stat(page.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    std::string report;
    std::vector<std::string> files{page.string()};
    EXPECT_EQ(Check(files, report), 0) << report;
    // 62 bytes of headers and 588 rows of 108 bytes make 63566, the size of a one-bit page.
    EXPECT_EQ(info.st_size, 62 + 108 * 588) << "the one-bit import, not the installed page";
}

}  // namespace
