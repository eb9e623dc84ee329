// The file calls: failures with their last-error codes and texts, share-mode exclusion between
// handles, backslash paths, and reads and writes that stay within their buffers.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

#include "platform/platform.h"

namespace {

// Exercises the Windows-style file calls, both the old _lopen family and the CreateFileA family,
// on real files. Each test works in its own scratch folder, made the current one, with a 12-byte
// SaveQZ20/page.q20 in it. Paths given to the calls often use backslashes, while Write and Read go
// round those calls with plain streams to prepare and inspect the files. Where a code is checked
// after a failure, the last error is often cleared beforehand so that an older one cannot pass for
// it.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/pintaloo-files-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        // The old folder is noted before the change, because TearDown has to return to it.
        ASSERT_NE(getcwd(previous_, sizeof previous_), nullptr);
        ASSERT_EQ(chdir(folder_.c_str()), 0);
        ASSERT_EQ(mkdir("SaveQZ20", 0755), 0);
        Write("SaveQZ20/page.q20", "PG0123456789");
    }
    void TearDown() override {
        // Leaves the scratch folder before deleting it, so the next test does not start in a
        // folder that is gone.
        ASSERT_EQ(chdir(previous_), 0);
        const std::string command = "rm -rf '" + folder_ + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    // Replaces the whole content. The stream is a temporary, so the file is closed and complete
    // when the statement ends.
    static void Write(const char* path, const std::string& content) { std::ofstream(path) << content; }
    static std::string Read(const char* path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The system text of the last error, as the log would write it.
    static std::string LastErrorText() {
        char* text = nullptr;
        const DWORD length = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS |
                                                FORMAT_MESSAGE_FROM_SYSTEM,
                                            nullptr, GetLastError(), LANG_USER_DEFAULT_NEUTRAL,
                                            reinterpret_cast<LPSTR>(&text), 0, nullptr);
        // Copied out before the block is freed; an unknown code yields an empty string.
        std::string result = length > 0 && text != nullptr ? std::string(text, length) : std::string();
        LocalFree(text);
        return result;
    }

    std::string folder_;
    char previous_[4096] = {};
};

// Runs each path through _lopen and then CreateFileA and expects the same code from both. A
// missing last part is told apart from a missing folder on the way, and using a file as a folder
// counts as the latter.
TEST_F(FilesTest, OpeningFailsWithCodeAndText) {
    struct Case {
        const char* what;
        const char* path;
        int mode;
        DWORD error;
        const char* text;
    } cases[] = {
        {"missing file", ".\\SaveQZ20\\p0099.q20", OF_READ | OF_SHARE_DENY_WRITE, ERROR_FILE_NOT_FOUND,
         "The system cannot find the file specified.\r\n"},
        {"missing folder", ".\\NoSuchFolder\\p0000.q20", OF_READ, ERROR_PATH_NOT_FOUND,
         "The system cannot find the path specified.\r\n"},
        {"file used as a folder", ".\\SaveQZ20\\page.q20\\x", OF_READ, ERROR_PATH_NOT_FOUND,
         "The system cannot find the path specified.\r\n"},
        {"folder for reading", ".\\SaveQZ20", OF_READ | OF_SHARE_DENY_WRITE, ERROR_ACCESS_DENIED,
         "Access is denied.\r\n"},
        {"folder for writing", "SaveQZ20", OF_WRITE, ERROR_ACCESS_DENIED, "Access is denied.\r\n"},
    };
    for (const Case& c : cases) {
        SetLastError(0);
        EXPECT_EQ(_lopen(c.path, c.mode), HFILE_ERROR) << c.what;
        // The code is compared before the text is fetched, since fetching it makes further
        // platform calls.
        EXPECT_EQ(GetLastError(), c.error) << c.what;
        EXPECT_EQ(LastErrorText(), c.text) << c.what;

        SetLastError(0);
        EXPECT_EQ(CreateFileA(c.path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr),
                  INVALID_HANDLE_VALUE)
            << c.what;
        EXPECT_EQ(GetLastError(), c.error) << c.what;
    }
    SetLastError(0);
    // Creating over a folder is refused with the same code as opening it.
    EXPECT_EQ(_lcreat(".\\SaveQZ20", 0), HFILE_ERROR);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

// Root reads anything, so the check runs as an ordinary user in a child process.
TEST_F(FilesTest, UnreadableFileFailsWithAccessDenied) {
    Write("locked.q20", "PG");
    ASSERT_EQ(chmod("locked.q20", 0), 0);
    // The block runs in a child process, so giving up root there does not touch the test itself.
    // The child reports through its exit status: the last-error code if the open failed with the
    // right text, 99 if not, and 100 if it could not change user.
    EXPECT_EXIT(
        {
            if (geteuid() == 0 && setuid(65534) != 0) std::_Exit(100);
            const HFILE file = _lopen("locked.q20", OF_READ | OF_SHARE_DENY_WRITE);
            const bool textRight = LastErrorText() == "Access is denied.\r\n";
            std::_Exit(file == HFILE_ERROR && textRight ? static_cast<int>(GetLastError()) : 99);
        },
        ::testing::ExitedWithCode(static_cast<int>(ERROR_ACCESS_DENIED)), "");
}

// Opens the same file twice in different ways. The rule works in both directions: the second open
// is refused if the first handle does not share what it wants, and also if it does not itself
// share what the first handle already has. WriteCompat followed by ReadDenyWrite fails for the
// second reason, while ReadShareAll followed by WriteCompat passes.
TEST_F(FilesTest, ShareModesExcludeOtherHandles) {
    enum Opener { ReadDenyWrite, ReadExclusive, ReadShareAll, WriteCompat, Create, FileReadShareRead, FileWrite };
    // Returns whether the open worked and a function that closes whichever kind of handle it
    // produced.
    auto open = [](Opener how) -> std::pair<bool, std::function<void()>> {
        const char* path = ".\\SaveQZ20\\page.q20";
        HFILE file = HFILE_ERROR;
        HANDLE handle = INVALID_HANDLE_VALUE;
        switch (how) {
            case ReadDenyWrite: file = _lopen(path, OF_READ | OF_SHARE_DENY_WRITE); break;
            case ReadExclusive: file = _lopen(path, OF_READ | OF_SHARE_EXCLUSIVE); break;
            case ReadShareAll: file = _lopen(path, OF_READ | OF_SHARE_DENY_NONE); break;
            case WriteCompat: file = _lopen(path, OF_WRITE); break;
            case Create: file = _lcreat(path, 0); break;
            case FileReadShareRead:
                handle = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
                break;
            case FileWrite:
                handle = CreateFileA(path, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
                break;
        }
        if (file != HFILE_ERROR) return {true, [file] { _lclose(file); }};
        if (handle != INVALID_HANDLE_VALUE) return {true, [handle] { CloseHandle(handle); }};
        // A closer that does nothing, so the loop can call it without asking whether the open
        // worked.
        return {false, [] {}};
    };
    struct Case {
        Opener first;
        Opener second;
        bool secondOpens;
    } cases[] = {
        {ReadDenyWrite, ReadDenyWrite, true},     {ReadDenyWrite, FileReadShareRead, true},
        {ReadDenyWrite, ReadShareAll, true},      {ReadDenyWrite, WriteCompat, false},
        {ReadDenyWrite, Create, false},           {ReadDenyWrite, FileWrite, false},
        {ReadExclusive, ReadDenyWrite, false},    {WriteCompat, ReadDenyWrite, false},
        {FileReadShareRead, WriteCompat, false},  {ReadShareAll, WriteCompat, true},
        {Create, FileReadShareRead, false},
    };
    for (const Case& c : cases) {
        auto [firstOpened, closeFirst] = open(c.first);
        ASSERT_TRUE(firstOpened) << c.first;
        SetLastError(0);
        auto [secondOpened, closeSecond] = open(c.second);
        EXPECT_EQ(secondOpened, c.secondOpens) << c.first << " then " << c.second;
        if (!c.secondOpens) {
            EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION) << c.first << " then " << c.second;
        }
        closeSecond();
        closeFirst();
        // With both handles closed the second way must work alone, which shows that the refusal
        // came from the first handle and that closing it gave the file free.
        auto [againOpened, closeAgain] = open(c.second);
        EXPECT_TRUE(againOpened) << c.second << " after the first handle closed";
        closeAgain();
        // The Create opener empties the file, so the content is put back for the next case.
        Write("SaveQZ20/page.q20", "PG0123456789");
    }
}

// Creating empties an existing file, so the sharing check has to come before the truncation. The
// old 12 bytes prove that it does.
TEST_F(FilesTest, RefusedCreateLeavesTheFileAlone) {
    const HFILE reader = _lopen(".\\SaveQZ20\\page.q20", OF_READ | OF_SHARE_DENY_WRITE);
    ASSERT_NE(reader, HFILE_ERROR);
    EXPECT_EQ(_lcreat(".\\SaveQZ20\\page.q20", 0), HFILE_ERROR);
    _lclose(reader);
    EXPECT_EQ(Read("SaveQZ20/page.q20"), "PG0123456789");
}

// Writes 5 and 5 bytes to get PGabcdefgh, then reads it back through a second handle.
TEST_F(FilesTest, OldStyleCallsReadSeekAndWrite) {
    const HFILE created = _lcreat(".\\SaveQZ20\\new.q20", 0);
    ASSERT_NE(created, HFILE_ERROR);
    EXPECT_EQ(_lwrite(created, "PGabc", 5), 5u);
    EXPECT_EQ(_hwrite(created, "defgh", 5), 5);
    EXPECT_EQ(_commit(created), 0);
    EXPECT_EQ(_lclose(created), 0);
    EXPECT_EQ(_lclose(created), HFILE_ERROR) << "a closed file cannot be closed twice";
    struct stat info {};
    ASSERT_EQ(stat("SaveQZ20/new.q20", &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "what the program makes is its user's alone";

    const HFILE file = _lopen("SaveQZ20\\new.q20", OF_READ | OF_SHARE_DENY_WRITE);
    ASSERT_NE(file, HFILE_ERROR);
    char buffer[8] = {};
    // A guard just behind the four bytes asked for.
    buffer[4] = 'X';
    EXPECT_EQ(_lread(file, buffer, 4), 4u);
    EXPECT_EQ(std::string(buffer, 4), "PGab");
    EXPECT_EQ(buffer[4], 'X') << "no byte past the count";
    // Offset 7 is the f, so three of the ten bytes remain and the request for eight comes back
    // with 3. The next read then returns 0, which is the end and not an error.
    EXPECT_EQ(_llseek(file, 7, FILE_BEGIN), 7);
    EXPECT_EQ(_hread(file, buffer, 8), 3) << "a short read at the end counts what came";
    EXPECT_EQ(std::string(buffer, 3), "fgh");
    EXPECT_EQ(_lread(file, buffer, 8), 0u);
    EXPECT_EQ(_llseek(file, -1, FILE_BEGIN), HFILE_ERROR);
    // These calls return an unsigned count, so the error value is cast to match.
    EXPECT_EQ(_lwrite(file, "no", 2), static_cast<UINT>(HFILE_ERROR)) << "opened for reading only";
    _lclose(file);

    // A genuine open descriptor that the platform did not hand out. It must be refused, and it
    // must stay open for the plain close at the end.
    const int notOurs = dup(0);
    EXPECT_EQ(_lread(notOurs, buffer, 1), static_cast<UINT>(HFILE_ERROR));
    EXPECT_EQ(_lclose(notOurs), HFILE_ERROR);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    close(notOurs);
}

TEST_F(FilesTest, HandleCallsReadSeekAndReportSize) {
    HANDLE file = CreateFileA(".\\SaveQZ20\\page.q20", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetFileSize(file, nullptr), 12u);
    char buffer[4];
    // Starts at 99 so that the count must really have been stored.
    DWORD got = 99;
    ASSERT_TRUE(ReadFile(file, buffer, 2, &got, nullptr));
    EXPECT_EQ(got, 2u);
    // Two bytes are read, so 3 further on is offset 5. The letters PG come first, which puts the
    // digit 3 there, and four bytes from it are 3456.
    EXPECT_EQ(SetFilePointer(file, 3, nullptr, FILE_CURRENT), 5u);
    ASSERT_TRUE(ReadFile(file, buffer, 4, &got, nullptr));
    EXPECT_EQ(std::string(buffer, got), "3456");
    EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_END), 12u);
    ASSERT_TRUE(ReadFile(file, buffer, 4, &got, nullptr));
    EXPECT_EQ(got, 0u) << "end of file is a successful read of nothing";
    EXPECT_FALSE(WriteFile(file, "x", 1, &got, nullptr));
    EXPECT_TRUE(CloseHandle(file));
    EXPECT_FALSE(CloseHandle(file));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    // The address of a local is no handle: the call fails, and the count is set to 0 all the same.
    int notAHandle = 0;
    EXPECT_FALSE(ReadFile(&notAHandle, buffer, 1, &got, nullptr));
    EXPECT_EQ(got, 0u);
}

// Takes the dispositions one by one. A null contentAfter means there is no file to read
// afterwards.
TEST_F(FilesTest, CreateDispositions) {
    struct Case {
        const char* what;
        const char* path;
        DWORD disposition;
        bool opens;
        DWORD error;
        const char* contentAfter;
    } cases[] = {
        {"create new over existing", "SaveQZ20\\page.q20", CREATE_NEW, false, ERROR_FILE_EXISTS, "PG0123456789"},
        {"create always truncates", "SaveQZ20\\page.q20", CREATE_ALWAYS, true, 0, ""},
        {"open existing on missing", "SaveQZ20\\gone.q20", OPEN_EXISTING, false, ERROR_FILE_NOT_FOUND, nullptr},
        {"open always creates", "SaveQZ20\\made.q20", OPEN_ALWAYS, true, 0, ""},
    };
    for (const Case& c : cases) {
        // Written afresh on each pass, because the truncating case would otherwise leave an empty
        // page to the later ones.
        Write("SaveQZ20/page.q20", "PG0123456789");
        SetLastError(0);
        HANDLE file = CreateFileA(c.path, GENERIC_WRITE, 0, nullptr, c.disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
        EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.opens) << c.what;
        if (!c.opens) {
            EXPECT_EQ(GetLastError(), c.error) << c.what;
        }
        if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
        if (c.contentAfter != nullptr) {
            std::string hostPath = c.path;
            // SaveQZ20 is 8 characters long, so index 8 is the backslash. A path in the table has
            // to begin with that folder and have no other separator.
            hostPath[8] = '/';
            EXPECT_EQ(Read(hostPath.c_str()), c.contentAfter) << c.what;
        }
    }
}

TEST_F(FilesTest, MoveDeleteAndCurrentDirectory) {
    Write("SaveQZ20/p.tmp", "new");
    // Without the replace flag an existing target stops the move. The source must survive this,
    // since the next move uses it.
    EXPECT_FALSE(MoveFileExA("SaveQZ20\\p.tmp", "SaveQZ20\\page.q20", 0));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_TRUE(MoveFileExA("SaveQZ20\\p.tmp", "SaveQZ20\\page.q20", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(Read("SaveQZ20/page.q20"), "new");
    EXPECT_TRUE(DeleteFileA(".\\SaveQZ20\\page.q20"));
    EXPECT_FALSE(DeleteFileA(".\\SaveQZ20\\page.q20"));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // A folder is not deleted by the call for files; the name still exists at this point.
    EXPECT_FALSE(DeleteFileA("SaveQZ20"));

    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    char buffer[260];
    EXPECT_EQ(GetCurrentDirectoryA(sizeof buffer, buffer), std::strlen(cwd));
    EXPECT_STREQ(buffer, cwd);
    char tiny[4] = {'a', 'b', 'c', 'd'};
    // On success the result leaves out the terminator, and when the buffer is too small it
    // includes it: a folder name of 26 characters gives 26 or 27. The small buffer is not written
    // to.
    EXPECT_EQ(GetCurrentDirectoryA(sizeof tiny, tiny), std::strlen(cwd) + 1) << "asks for room with the terminator";
    EXPECT_EQ(tiny[0], 'a');
}

// Tries a pipe, a socket and a device with six ways of opening, 18 combinations, and wants the
// same refusal from each.
TEST_F(FilesTest, WhatIsNotARegularFileIsRefusedWithoutBlocking) {
    // A blocking open would wait for ever for a writer; the alarm ends the test instead of hanging it.
    ASSERT_EQ(mkfifo("SaveQZ20/pipe.q20", 0644), 0);
    // Binding the socket to a path creates a socket file under that name.
    const int socketFd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, "SaveQZ20/socket.q20");
    ASSERT_EQ(bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    alarm(10);
    const struct Opener {
        const char* what;
        std::function<bool(const char*)> opens;
    } openers[] = {
        {"read, deny write", [](const char* p) { return _lopen(p, OF_READ | OF_SHARE_DENY_WRITE) != HFILE_ERROR; }},
        {"read and write", [](const char* p) { return _lopen(p, OF_READWRITE | OF_SHARE_DENY_WRITE) != HFILE_ERROR; }},
        {"write", [](const char* p) { return _lopen(p, OF_WRITE) != HFILE_ERROR; }},
        {"create", [](const char* p) { return _lcreat(p, 0) != HFILE_ERROR; }},
        {"handle, read",
         [](const char* p) {
             return CreateFileA(p, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr) !=
                    INVALID_HANDLE_VALUE;
         }},
        {"handle, write always",
         [](const char* p) {
             return CreateFileA(p, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr) != INVALID_HANDLE_VALUE;
         }},
    };
    for (const char* path : {".\\SaveQZ20\\pipe.q20", "SaveQZ20/socket.q20", "/dev/null"})
        for (const Opener& opener : openers) {
            SCOPED_TRACE(std::string(path) + ", " + opener.what);
            SetLastError(0);
            EXPECT_FALSE(opener.opens(path));
            EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
        }
    // Cancels the alarm, which would otherwise go off during a later test and end the whole run.
    alarm(0);
    close(socketFd);
    struct stat info {};
    ASSERT_EQ(stat("SaveQZ20/pipe.q20", &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "the pipe is left as it was";
}

TEST_F(FilesTest, AReadOnlyFileIsNotReplacedByAMove) {
    // The mode bits decide, not the rights of the user, so this holds for root too.
    ASSERT_EQ(chmod("SaveQZ20/page.q20", 0444), 0);
    Write("SaveQZ20/p.tmp", "new");
    // A rename on POSIX depends on the rights of the folder and not on the mode of the file it
    // replaces, so the platform has to look at the target's mode bits itself.
    EXPECT_FALSE(MoveFileExA("SaveQZ20\\p.tmp", "SaveQZ20\\page.q20", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(Read("SaveQZ20/page.q20"), "PG0123456789");
    struct stat info {};
    ASSERT_EQ(stat("SaveQZ20/page.q20", &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0444u);
    EXPECT_EQ(Read("SaveQZ20/p.tmp"), "new") << "the source stays for the caller to remove";
}

TEST_F(FilesTest, TheFaultSeamFillsTheDiskAfterItsBytes) {
    // The allowance counts bytes across writes, and across files as the second half shows; a
    // negative number lifts it.
    platform::FailFileWritesAfter(10);
    const HFILE file = _lcreat("full.q20", 0);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_EQ(_hwrite(file, "PG01", 4), 4);
    SetLastError(0);
    // Four of the ten bytes are used up, so six of these ten still reach the file. The call
    // nevertheless reports an error and not a count of 6.
    EXPECT_EQ(_hwrite(file, "23456789AB", 10), HFILE_ERROR);
    EXPECT_EQ(GetLastError(), ERROR_DISK_FULL);
    EXPECT_EQ(_lwrite(file, "x", 1), static_cast<UINT>(HFILE_ERROR)) << "the disk stays full";
    _lclose(file);
    EXPECT_EQ(Read("full.q20"), "PG01234567") << "the write that crossed the limit wrote its first part";

    // The file can still be created with the allowance used up, because only the writing of bytes
    // is held back.
    const HANDLE handle = CreateFileA("full2.q20", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    // Starts at 7 so that the 0 below must have been stored by the failed write.
    DWORD written = 7;
    EXPECT_FALSE(WriteFile(handle, "abc", 3, &written, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_DISK_FULL);
    EXPECT_EQ(written, 0u);

    platform::FailFileWritesAfter(-1);
    // The same handle works again, so the failed write did not spoil it.
    EXPECT_TRUE(WriteFile(handle, "abc", 3, &written, nullptr));
    EXPECT_EQ(written, 3u);
    CloseHandle(handle);
}

}  // namespace
