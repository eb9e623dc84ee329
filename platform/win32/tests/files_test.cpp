// The file calls over the wide-character Windows API: UTF-8 paths, the share modes of both families
// of calls, the atomic replace, the errors the program tells apart, and the full-disk seam.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/error.h"
#include "platform/files.h"
#include "platform/files/win32/native_files.h"

namespace {

using platform::win32::CreateFolderNative;
using platform::win32::IsFileNative;

// Gives each test a folder of its own under the current folder, named after the test
// (files-ErrorsSayWhatWasWrong), so that page names such as p0001.q20 can recur without the tests
// meeting. A failed assertion in SetUp skips the test's body.
class WindowsFiles : public ::testing::Test {
protected:
    void SetUp() override {
        std::string cwd;
        std::uint32_t error = 0;
        ASSERT_TRUE(platform::win32::CurrentFolderNative(&cwd, &error));
        folder_ = cwd + "\\files-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        ASSERT_TRUE(CreateFolderNative(folder_.c_str(), &error)) << error;
    }
    // The write limit is global to the process. GoogleTest calls this even when an ASSERT left the
    // test early, so a limit set there cannot reach the next test.
    void TearDown() override { platform::FailFileWritesAfter(-1); }

    std::string Path(const std::string& name) const { return folder_ + "\\" + name; }

    // An ASSERT here returns from this helper only; the calling test goes on with its next line.
    void Write(const std::string& path, const std::string& bytes) {
        HFILE f = _lcreat(path.c_str(), 0);
        ASSERT_NE(f, HFILE_ERROR) << path << ": " << GetLastError();
        ASSERT_EQ(_lwrite(f, bytes.data(), static_cast<UINT>(bytes.size())), bytes.size());
        ASSERT_EQ(_lclose(f), 0);
    }

    // A failed open comes back as the error number in angle brackets, so a missing file reads as
    // <2> and the failed comparison shows the cause. Reads at most 256 bytes, enough for the short
    // contents used here.
    std::string Read(const std::string& path) {
        HFILE f = _lopen(path.c_str(), OF_READ);
        if (f == HFILE_ERROR) return "<" + std::to_string(GetLastError()) + ">";
        std::string bytes(256, '\0');
        const UINT got = _lread(f, bytes.data(), static_cast<UINT>(bytes.size()));
        _lclose(f);
        bytes.resize(got);
        return bytes;
    }

    // Absolute and without a trailing backslash; Path adds the separator.
    std::string folder_;
};

TEST(WidePaths, ConvertUtf8AndReadOtherBytesInTheAnsiCodePage) {
    struct Case {
        const char* utf8;
        std::u16string wide;
    };
    const std::vector<Case> cases = {
        {"SaveQZ20\\p0001.q20", u"SaveQZ20\\p0001.q20"},
        {"C:/Users/Zo\xc3\xa9/Pintaloo", u"C:\\Users\\Zo\u00e9\\Pintaloo"},  // slashes become backslashes
        {"\xe3\x81\x95\xe3\x81\x8f\xe3\x82\x89", u"\u3055\u304f\u3089"},
        {"\xf0\x9f\x8e\xa8.q20", u"\U0001F3A8.q20"},  // beyond the BMP: a surrogate pair
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::win32::WidePath(c.utf8), c.wide) << c.utf8;
        // The way back yields backslashes, so the expected text is the input with its slashes
        // turned: C:/Users becomes C:\Users.
        std::string back = c.utf8;
        for (char& ch : back)
            if (ch == '/') ch = '\\';
        EXPECT_EQ(platform::win32::Utf8FromWide(c.wide), back);
    }
    // A lone 0xE9 is no UTF-8: the old calls' reading (Windows-1252 here) makes it an e with acute.
    EXPECT_EQ(platform::win32::WidePath("Zo\xe9"), u"Zo\u00e9");
}

TEST_F(WindowsFiles, AUserNameWithAccentsKeepsItsPages) {
    std::uint32_t error = 0;
    // The literal is split after \xa9 because a hex escape takes in every hex digit that follows,
    // and the next letter is an e.
    const std::string user = Path("Ren\xc3\xa9" "e M\xc3\xbcller");
    ASSERT_TRUE(CreateFolderNative(user.c_str(), &error)) << error;
    Write(user + "\\p0001.q20", "page");
    EXPECT_EQ(Read(user + "\\p0001.q20"), "page");
    // The same name read as UTF-16 by the system: the file is there under its real name.
    EXPECT_TRUE(IsFileNative((user + "\\p0001.q20").c_str()));
    // The name that would arise if each UTF-8 byte were taken for a Windows-1252 character: C3 A9
    // becomes two characters, encoded again as C3 83 C2 A9. No file may exist under it.
    EXPECT_FALSE(IsFileNative(Path("Ren\xc3\x83\xc2\xa9" "e M\xc3\x83\xc2\xbc" "ller\\p0001.q20").c_str()));
}

TEST_F(WindowsFiles, TheReplaceIsAtomicAndNeverOverAPageUnasked) {
    const std::string page = Path("p0001.q20");
    const std::string fresh = Path("p0001.tmp");
    Write(page, "old");
    Write(fresh, "new");
    // Without the flag an existing page stays, and the caller learns why.
    EXPECT_FALSE(MoveFileExA(fresh.c_str(), page.c_str(), 0));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(Read(page), "old");
    // The refused move left the source in place, so the same file can be moved again, this time
    // with the flag.
    ASSERT_TRUE(MoveFileExA(fresh.c_str(), page.c_str(), MOVEFILE_REPLACE_EXISTING)) << GetLastError();
    EXPECT_EQ(Read(page), "new");
    // A move, not a copy: the temporary name is gone and can be created afresh below.
    EXPECT_FALSE(IsFileNative(fresh.c_str()));
    // The handle calls flush before the move, as the page writer does.
    HANDLE h = CreateFileA(fresh.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(h, "newer", 5, &written, nullptr));
    EXPECT_TRUE(FlushFileBuffers(h));
    // The handle was opened with share mode 0, so it has to be closed before the move can take the
    // file.
    EXPECT_TRUE(CloseHandle(h));
    ASSERT_TRUE(MoveFileExA(fresh.c_str(), page.c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(Read(page), "newer");
}

// Opens one file twice per case and checks whether the second open gets in. Sharing is judged both
// ways: the second open's access against what the first shares, and the first's access against
// what the second shares. That is why a reader denying writers fails when a writer is already
// there.
TEST_F(WindowsFiles, ShareModesExcludeAsTheyAsk) {
    struct Case {
        const char* what;
        int first;   // _lopen mode
        int second;  // _lopen mode
        bool secondOpens;
    };
    const std::vector<Case> cases = {
        {"deny write keeps writers out", OF_READ | OF_SHARE_DENY_WRITE, OF_WRITE | OF_SHARE_DENY_NONE, false},
        {"deny write lets readers in", OF_READ | OF_SHARE_DENY_WRITE, OF_READ | OF_SHARE_DENY_WRITE, true},
        {"exclusive keeps readers out", OF_READWRITE | OF_SHARE_EXCLUSIVE, OF_READ | OF_SHARE_DENY_NONE, false},
        {"deny read keeps readers out", OF_WRITE | OF_SHARE_DENY_READ, OF_READ | OF_SHARE_DENY_NONE, false},
        // A writer holds the file alone on every system, whatever its mode says (POSIX locks cannot
        // say "deny write, allow read").
        {"two writers exclude each other", OF_READWRITE | OF_SHARE_DENY_NONE, OF_READWRITE | OF_SHARE_DENY_NONE, false},
        {"readers that share everything", OF_READ | OF_SHARE_DENY_NONE, OF_READ | OF_SHARE_DENY_NONE, true},
        {"a reader sharing everything meets one denying writers", OF_READ | OF_SHARE_DENY_NONE, OF_READ | OF_SHARE_DENY_WRITE, true},
        {"a reader that denies writing meets a writer", OF_WRITE | OF_SHARE_DENY_NONE, OF_READ | OF_SHARE_DENY_WRITE, false},
    };
    const std::string path = Path("shared.q20");
    Write(path, "x");
    for (const Case& c : cases) {
        HFILE first = _lopen(path.c_str(), c.first);
        // The first open has the file to itself and must succeed in each case; otherwise the
        // second result would say nothing about sharing.
        ASSERT_NE(first, HFILE_ERROR) << c.what;
        HFILE second = _lopen(path.c_str(), c.second);
        EXPECT_EQ(second != HFILE_ERROR, c.secondOpens) << c.what;
        if (second == HFILE_ERROR) EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION) << c.what;
        else _lclose(second);
        // Both handles are closed by now, so the next case starts with nobody holding the file.
        _lclose(first);
    }
    // The handle calls and the old calls meet on the same share flags.
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    // This handle shares reading only: the reader below gets in beside it, and the writer is
    // refused with the same error as between two _lopen calls.
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    HFILE reader = _lopen(path.c_str(), OF_READ | OF_SHARE_DENY_NONE);
    EXPECT_NE(reader, HFILE_ERROR);
    EXPECT_EQ(_lopen(path.c_str(), OF_WRITE), HFILE_ERROR);
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    _lclose(reader);
    CloseHandle(h);
}

// Callers tell failures apart by GetLastError, so a missing file and a missing folder must give
// different codes, and a folder or a device must not open as a page.
TEST_F(WindowsFiles, ErrorsSayWhatWasWrong) {
    struct Case {
        const char* what;
        std::string path;
        DWORD error;
    };
    const std::vector<Case> cases = {
        {"a missing page", Path("p0099.q20"), ERROR_FILE_NOT_FOUND},
        {"a page in a missing folder", Path("nowhere\\p0001.q20"), ERROR_PATH_NOT_FOUND},
        {"a folder", folder_, ERROR_ACCESS_DENIED},
        {"a device", "NUL", ERROR_ACCESS_DENIED},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(_lopen(c.path.c_str(), OF_READ), HFILE_ERROR) << c.what;
        EXPECT_EQ(GetLastError(), c.error) << c.what;
    }
    char buffer[4];
    // 12345 is a number no open returned here. _lread returns an unsigned count, so its failure
    // value is HFILE_ERROR cast to UINT, not a negative number.
    EXPECT_EQ(_lread(12345, buffer, 4), static_cast<UINT>(HFILE_ERROR));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(_lclose(12345), HFILE_ERROR);
    EXPECT_FALSE(ReadFile(nullptr, buffer, 4, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

// With room for 3 bytes, a write of 5 stores "123" and then reports failure instead of a short
// count. The partial file stays on disk, so a caller cannot take a failed write for an untouched
// file.
TEST_F(WindowsFiles, AFullDiskStopsTheWriteWhereTheSpaceEnds) {
    const std::string path = Path("full.q20");
    HFILE f = _lcreat(path.c_str(), 0);
    ASSERT_NE(f, HFILE_ERROR);
    platform::FailFileWritesAfter(3);
    EXPECT_EQ(_lwrite(f, "12345", 5), static_cast<UINT>(HFILE_ERROR));
    EXPECT_EQ(GetLastError(), ERROR_DISK_FULL);
    // Lifted before the close and the read, so that only the one write meets the limit.
    platform::FailFileWritesAfter(-1);
    _lclose(f);
    EXPECT_EQ(Read(path), "123");
}

TEST_F(WindowsFiles, PositionsSizesAndTheCurrentFolder) {
    const std::string path = Path("sized.q20");
    Write(path, "0123456789");
    HFILE f = _lopen(path.c_str(), OF_READ);
    ASSERT_NE(f, HFILE_ERROR);
    // Three bytes before the end of ten is position 7, and the call returns the new position from
    // the start. The read below therefore gets "789".
    EXPECT_EQ(_llseek(f, -3, FILE_END), 7);
    char tail[3];
    EXPECT_EQ(_lread(f, tail, 3), 3u);
    EXPECT_EQ(std::string(tail, 3), "789");
    // The origin is 0, 1 or 2 (start, current position, end), so 7 is refused.
    EXPECT_EQ(_llseek(f, 0, 7), HFILE_ERROR);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    _lclose(f);
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    // Starts at 1 so that the zero checked below proves the call wrote the high half.
    DWORD high = 1;
    EXPECT_EQ(GetFileSize(h, &high), 10u);
    EXPECT_EQ(high, 0u);
    CloseHandle(h);
    char small[2];
    // Two bytes cannot hold the path, so the call returns the size needed, terminator included.
    // With a large enough buffer it returns the length without the terminator, hence needed - 1
    // below.
    const DWORD needed = GetCurrentDirectoryA(sizeof small, small);
    std::vector<char> cwd(needed);
    EXPECT_EQ(GetCurrentDirectoryA(needed, cwd.data()), needed - 1);
}

}  // namespace
