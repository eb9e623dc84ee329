// A page save reaches the disk before it replaces the old file, and a flush or a close that fails is
// a failed save. This program supplies its own fsync and close, which the linker binds in place of
// the C library's, so the test sees every flush and can make one, or the close after it, fail
// without a special file system (a network file system reports a write it deferred on the close).
#include <errno.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "pages/load_pages.h"
#include "tests/pages/page_fixture.h"

namespace {

struct Flush {
    std::string path;
    long long size;
    bool oldFileThere;  // the file being saved still had its old bytes
};

std::vector<Flush> flushes;
bool failFlushes = false;
int closeErrno = 0;  // the watched temporary's close fails with it, after closing
std::string watchedTemporary;
std::string watchedPage;

std::string PathOf(int fd) {
    char link[PATH_MAX] = {};
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t length = readlink(self.c_str(), link, sizeof link - 1);
    return length > 0 ? std::string(link, static_cast<std::size_t>(length)) : std::string();
}

// Where the save's temporary file "<folder>/.<page>.new-XXXXXX" starts its name in path, or npos.
std::size_t WatchedMark(const std::string& path) {
    const std::size_t mark = watchedTemporary.empty() ? std::string::npos : path.rfind(watchedTemporary);
    if (mark == std::string::npos || path.find('/', mark + 1) != std::string::npos) return std::string::npos;
    return mark;
}

}  // namespace

extern "C" int close(int fd) {
    const bool fail = closeErrno != 0 && WatchedMark(PathOf(fd)) != std::string::npos;
    const int result = static_cast<int>(syscall(SYS_close, fd));
    if (fail && result == 0) {
        errno = closeErrno;
        return -1;
    }
    return result;
}

extern "C" int fsync(int fd) {
    struct stat info {};
    fstat(fd, &info);
    const std::string path = PathOf(fd);
    const std::size_t mark = WatchedMark(path);
    if (mark != std::string::npos) {
        const std::string saved = path.substr(0, mark) + "/" + watchedPage;
        flushes.push_back(Flush{path, static_cast<long long>(info.st_size), std::filesystem::exists(saved)});
        if (failFlushes) {
            errno = EIO;
            return -1;
        }
    }
    return static_cast<int>(syscall(SYS_fsync, fd));
}

namespace {

const Art kPage = {
    "############",
    "#....#.....#",
    "#....#.....#",
    "############",
};

class PageSaveFlush : public ::testing::Test {
protected:
    void SetUp() override {
        pages.InitPalette();
        pages.AcceptPageSize(12, 4);
        WriteBytes("page.q20", EightBitFile(kPage));
        ASSERT_EQ(pages.LoadCOL(".\\page.q20"), 1);
        before = ReadBytes("page.q20");
        pages.Pixel(1, 1) = 3;
        flushes.clear();
        failFlushes = false;
        watchedPage = "page.q20";
        watchedTemporary = "/." + watchedPage + ".new-";
    }
    void TearDown() override {
        watchedTemporary.clear();
        failFlushes = false;
        closeErrno = 0;
    }

    TempFolder folder;
    LoadPages pages;
    Bytes before;
};

TEST_F(PageSaveFlush, TheWholeNewFileReachesTheDiskBeforeItReplacesTheOld) {
    ASSERT_EQ(pages.SaveBMP("page.q20"), 1);
    const Bytes after = ReadBytes("page.q20");
    ASSERT_NE(after, before);
    ASSERT_EQ(flushes.size(), 1u) << "the temporary file was not flushed";
    EXPECT_EQ(flushes[0].size, static_cast<long long>(after.size())) << "flushed before every byte was written";
    EXPECT_TRUE(flushes[0].oldFileThere) << "flushed after the rename";
}

TEST_F(PageSaveFlush, AFailedFlushOrCloseIsAFailedSaveWithItsReasonAndTheOldFileStays) {
    struct Case {
        const char* name;
        bool failFlush;
        int closeErrno;
        DWORD reason;
    };
    const Case cases[] = {
        {"the flush fails", true, 0, ERROR_READ_FAULT},  // the flush's EIO
        {"the close reports a full disk", false, ENOSPC, ERROR_DISK_FULL},
        {"the close fails after a failed flush", true, ENOSPC, ERROR_READ_FAULT},  // the first reason
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        failFlushes = c.failFlush;
        closeErrno = c.closeErrno;
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(pages.SaveBMP("page.q20"), 0);
        EXPECT_EQ(GetLastError(), c.reason);
        EXPECT_EQ(ReadBytes("page.q20"), before);
        for (const auto& entry : std::filesystem::directory_iterator("."))
            EXPECT_EQ(entry.path().filename().string().find(".new-"), std::string::npos)
                << entry.path() << " was left behind";
    }
}

}  // namespace
