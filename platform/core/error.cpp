// The thread's last error, the text of each error code, and wsprintfA.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/core/kernel_handles.h"
#include "platform/error.h"
#include "platform/memory.h"

namespace {

// One value per thread, so a failing call on one thread does not overwrite the code another is
// about to read.
thread_local DWORD lastError = ERROR_SUCCESS;

// wsprintfA never writes more than this, terminator included.
constexpr int kFormatLimit = 1024;
constexpr DWORD kInsufficientBuffer = 122;
constexpr DWORD kMessageNotFound = 317;

struct ErrorText {
    DWORD code;
    const char* text;
};

// Each text ends in a carriage return and line feed, which FormatMessageA copies and counts in the
// length it returns.
constexpr ErrorText kErrorTexts[] = {
    {ERROR_SUCCESS, "The operation completed successfully.\r\n"},
    {ERROR_FILE_NOT_FOUND, "The system cannot find the file specified.\r\n"},
    {ERROR_PATH_NOT_FOUND, "The system cannot find the path specified.\r\n"},
    {ERROR_TOO_MANY_OPEN_FILES, "The system cannot open the file.\r\n"},
    {ERROR_ACCESS_DENIED, "Access is denied.\r\n"},
    {ERROR_INVALID_HANDLE, "The handle is invalid.\r\n"},
    {ERROR_NOT_ENOUGH_MEMORY, "Not enough memory resources are available to process this command.\r\n"},
    {ERROR_WRITE_FAULT, "The system cannot write to the specified device.\r\n"},
    {ERROR_READ_FAULT, "The system cannot read from the specified device.\r\n"},
    {ERROR_SHARING_VIOLATION, "The process cannot access the file because it is being used by another process.\r\n"},
    {ERROR_LOCK_VIOLATION,
     "The process cannot access the file because another process has locked a portion of the file.\r\n"},
    {ERROR_HANDLE_EOF, "Reached the end of the file.\r\n"},
    {ERROR_FILE_EXISTS, "The file exists.\r\n"},
    {ERROR_INVALID_PARAMETER, "The parameter is incorrect.\r\n"},
    {ERROR_DISK_FULL, "There is not enough space on the disk.\r\n"},
    {kInsufficientBuffer, "The data area passed to a system call is too small.\r\n"},
    {ERROR_ALREADY_EXISTS, "Cannot create a file when that file already exists.\r\n"},
    {ERROR_DIRECTORY, "The directory name is invalid.\r\n"},
    {ERROR_INVALID_WINDOW_HANDLE, "Invalid window handle.\r\n"},
    {ERROR_CANNOT_FIND_WND_CLASS, "Cannot find window class.\r\n"},
    {ERROR_CLASS_ALREADY_EXISTS, "Class already exists.\r\n"},
    {ERROR_NO_SYSTEM_RESOURCES, "Insufficient system resources exist to complete the requested service.\r\n"},
    {ERROR_RESOURCE_DATA_NOT_FOUND, "The specified image file did not contain a resource section.\r\n"},
    {ERROR_RESOURCE_TYPE_NOT_FOUND, "The specified resource type cannot be found in the image file.\r\n"},
    {ERROR_RESOURCE_NAME_NOT_FOUND, "The specified resource name cannot be found in the image file.\r\n"},
};

struct ErrnoCode {
    int error;
    DWORD code;
};

// Several errno values share one code, so the errno cannot be recovered from the last error. Code
// that must tell them apart has to look at errno first.
constexpr ErrnoCode kErrnoCodes[] = {
    {ENOENT, ERROR_FILE_NOT_FOUND},
    {ENOTDIR, ERROR_PATH_NOT_FOUND},
    {ENAMETOOLONG, ERROR_PATH_NOT_FOUND},
    {ELOOP, ERROR_PATH_NOT_FOUND},
    {EACCES, ERROR_ACCESS_DENIED},
    {EPERM, ERROR_ACCESS_DENIED},
    {EROFS, ERROR_ACCESS_DENIED},
    {EISDIR, ERROR_ACCESS_DENIED},  // a folder is not a file: refused like a protected one
    {EMFILE, ERROR_TOO_MANY_OPEN_FILES},
    {ENFILE, ERROR_TOO_MANY_OPEN_FILES},
    {ENOSPC, ERROR_DISK_FULL},
    {EDQUOT, ERROR_DISK_FULL},
    {EFBIG, ERROR_DISK_FULL},  // over the file-size limit (SIGXFSZ ignored): as a full disk
    {EWOULDBLOCK, ERROR_SHARING_VIOLATION},
    {EEXIST, ERROR_FILE_EXISTS},
    {EBADF, ERROR_INVALID_HANDLE},
    {ENOMEM, ERROR_NOT_ENOUGH_MEMORY},
    {EINVAL, ERROR_INVALID_PARAMETER},
    {EIO, ERROR_READ_FAULT},
};

// The text lives in static storage and is not to be freed. Null means the code has no entry, which
// FormatMessageA reports as kMessageNotFound.
const char* TextOf(DWORD code) {
    for (const ErrorText& entry : kErrorTexts) {
        if (entry.code == code) return entry.text;
    }
    return nullptr;
}

}  // namespace

namespace platform::core {

// An errno without an entry becomes ERROR_ACCESS_DENIED, and so does 0: a failure passed through
// here cannot end up as ERROR_SUCCESS.
DWORD ErrorFromErrno(int error) {
    for (const ErrnoCode& entry : kErrnoCodes) {
        if (entry.error == error) return entry.code;
    }
    return ERROR_ACCESS_DENIED;
}

}  // namespace platform::core

DWORD GetLastError() { return lastError; }

void SetLastError(DWORD code) { lastError = code; }

// Serves only the built-in table: `source`, `languageId` and `arguments` are not used, so nothing
// is inserted into the text. Returns the length without the terminator, or 0 with the last error
// set.
DWORD FormatMessageA(DWORD flags, const void* source, DWORD messageId, DWORD languageId, LPSTR buffer, DWORD size,
                     va_list* arguments) {
    if ((flags & FORMAT_MESSAGE_FROM_SYSTEM) == 0 || buffer == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const char* text = TextOf(messageId);
    if (text == nullptr) {
        SetLastError(kMessageNotFound);
        return 0;
    }
    const std::size_t length = std::strlen(text);
    if ((flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) != 0) {
        // Here `size` is a minimum for the allocation, not a limit. The text for ERROR_FILE_EXISTS
        // has 18 characters: size 0 allocates 19 bytes, size 64 allocates 64.
        const std::size_t bytes = length + 1 > size ? length + 1 : size;
        auto* copy = static_cast<char*>(LocalAlloc(0, bytes));
        if (copy == nullptr) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return 0;
        }
        // In this mode `buffer` is really the address of the caller's pointer, which receives the
        // block; the caller then owns it and releases it with LocalFree.
        std::memcpy(copy, text, length + 1);
        *reinterpret_cast<LPSTR*>(buffer) = copy;
        return static_cast<DWORD>(length);
    }
    // The terminator must fit too: an 18-character text needs a size of 19. A smaller buffer is
    // left untouched.
    if (size < length + 1) {
        SetLastError(kInsufficientBuffer);
        return 0;
    }
    std::memcpy(buffer, text, length + 1);
    return static_cast<DWORD>(length);
}

int wsprintfA(LPSTR buffer, LPCSTR format, ...) {
    if (buffer == nullptr || format == nullptr) return 0;
    va_list arguments;
    va_start(arguments, format);
    // The caller's buffer must have room for the formatted text, up to kFormatLimit bytes; longer
    // output is cut there and still terminated.
    const int wanted = std::vsnprintf(buffer, kFormatLimit, format, arguments);
    va_end(arguments);
    // After a formatting error the buffer's content is not dependable, so the caller gets an empty
    // string.
    if (wanted < 0) {
        buffer[0] = '\0';
        return 0;
    }
    // vsnprintf returns the length the whole text would have had. For 1500 only 1023 characters
    // were stored, so 1023 is returned; a length of 1023 fits exactly and passes unchanged.
    return wanted < kFormatLimit ? wanted : kFormatLimit - 1;
}
