// Last error per thread, the system text of every code, and wsprintfA's limit.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <thread>

#include "platform/platform.h"

namespace {

// Checks the platform's last-error code, message texts, string formatting and memory blocks
// against the Windows calls they stand for. With these flags FormatMessageA allocates the text
// itself: the caller passes the address of a pointer in place of a buffer and gives the block back
// with LocalFree. Failures are recognised by their return values, and sentinel values show that
// nothing was written where nothing should be.
constexpr DWORD kLogFlags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_FROM_SYSTEM;

TEST(LastError, BelongsToEachThread) {
    SetLastError(ERROR_ACCESS_DENIED);
    // Starts at 1 so that the 0 expected below must have been read in the other thread.
    DWORD seenOnOtherThread = 1;
    std::thread other([&] {
        seenOnOtherThread = GetLastError();
        SetLastError(ERROR_DISK_FULL);
    });
    // Joined first, so the other thread has set its own code before this thread's code is
    // compared.
    other.join();
    EXPECT_EQ(seenOnOtherThread, 0u);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST(FormatMessage, EveryKnownCodeHasAnEnglishLineEndingInCrLf) {
    const DWORD codes[] = {ERROR_SUCCESS, ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, ERROR_TOO_MANY_OPEN_FILES,
                           ERROR_ACCESS_DENIED, ERROR_INVALID_HANDLE, ERROR_NOT_ENOUGH_MEMORY, ERROR_WRITE_FAULT,
                           ERROR_READ_FAULT, ERROR_SHARING_VIOLATION, ERROR_LOCK_VIOLATION, ERROR_HANDLE_EOF,
                           ERROR_FILE_EXISTS, ERROR_INVALID_PARAMETER, ERROR_DISK_FULL, ERROR_ALREADY_EXISTS,
                           ERROR_DIRECTORY, ERROR_INVALID_WINDOW_HANDLE, ERROR_CANNOT_FIND_WND_CLASS,
                           ERROR_CLASS_ALREADY_EXISTS, ERROR_NO_SYSTEM_RESOURCES, ERROR_RESOURCE_DATA_NOT_FOUND,
                           ERROR_RESOURCE_TYPE_NOT_FOUND, ERROR_RESOURCE_NAME_NOT_FOUND};
    for (DWORD code : codes) {
        char* text = nullptr;
        const DWORD length = FormatMessageA(kLogFlags, nullptr, code, LANG_USER_DEFAULT_NEUTRAL,
                                            reinterpret_cast<LPSTR>(&text), 0, nullptr);
        // More than 2 means there is some text before the closing CR and LF.
        ASSERT_GT(length, 2u) << code;
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(std::strlen(text), length);
        EXPECT_EQ(std::string(text + length - 2), "\r\n") << code;
        EXPECT_TRUE(std::isupper(static_cast<unsigned char>(text[0]))) << code;
        EXPECT_EQ(LocalFree(text), nullptr);
    }
}

TEST(FormatMessage, UnknownCodeAndSmallBuffers) {
    // A marker that is only compared and never followed; it must survive the failed call.
    char* text = reinterpret_cast<char*>(0x1);
    EXPECT_EQ(FormatMessageA(kLogFlags, nullptr, 987654, 0, reinterpret_cast<LPSTR>(&text), 0, nullptr), 0u);
    EXPECT_EQ(text, reinterpret_cast<char*>(0x1)) << "nothing handed out for an unknown code";

    char small[8];
    std::memset(small, 'Z', sizeof small);
    // The text does not fit in 8 bytes: the call returns 0 and does not leave a cut-off start in
    // the buffer.
    EXPECT_EQ(FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_ACCESS_DENIED, 0, small, 8, nullptr), 0u);
    EXPECT_EQ(small[0], 'Z');
    char enough[64];
    // The length leaves out the terminator: 17 characters of text plus CR and LF make 19.
    EXPECT_EQ(FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_ACCESS_DENIED, 0, enough, 64, nullptr), 19u);
    EXPECT_STREQ(enough, "Access is denied.\r\n");
}

TEST(Wsprintf, FormatsAndStopsAtTheLimit) {
    char buffer[2048];
    // 11 characters, a backslash and 11 more give 23, again without the terminator.
    EXPECT_EQ(wsprintfA(buffer, "%s\\%s", "C:\\Pintaloo", "zirko20.mid"), 23);
    EXPECT_STREQ(buffer, "C:\\Pintaloo\\zirko20.mid");
    std::memset(buffer, 'Z', sizeof buffer);
    const std::string longText(1500, 'a');
    EXPECT_EQ(wsprintfA(buffer, "%s", longText.c_str()), 1023);
    EXPECT_EQ(std::strlen(buffer), 1023u);
    // Of 1500 characters 1023 are kept, and the terminator sits at index 1023, so index 1024 still
    // holds the fill.
    EXPECT_EQ(buffer[1024], 'Z');
}

// The free calls return null on success and the handle itself on refusal. The freed block is used
// below only as a handle value; its memory is not touched again.
TEST(Memory, GlobalBlocksZeroFillAndRefuseUnknownHandles) {
    HGLOBAL block = GlobalAlloc(GMEM_ZEROINIT, 4096);
    ASSERT_NE(block, nullptr);
    auto* bytes = static_cast<unsigned char*>(GlobalLock(block));
    ASSERT_NE(bytes, nullptr);
    for (int i = 0; i < 4096; ++i) ASSERT_EQ(bytes[i], 0) << i;
    GlobalUnlock(block);
    EXPECT_EQ(GlobalFree(block), nullptr);
    EXPECT_EQ(GlobalFree(block), block) << "a freed block is refused, not freed twice";
    EXPECT_EQ(GlobalLock(block), nullptr);
    int notABlock = 0;
    EXPECT_EQ(LocalFree(&notABlock), &notABlock);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

}  // namespace
