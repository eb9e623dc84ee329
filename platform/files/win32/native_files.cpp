// The wide-character file calls behind native_files.h.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <vector>

#include "platform/files/win32/native_files.h"

namespace platform::win32 {
namespace {

// The casts between wchar_t and char16_t pointers below depend on this equal size.
static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wide characters are UTF-16 units");

// Call this straight after the failing Windows call, before another one can change the last error.
// It returns false so that callers can return its result directly; error may be null.
bool Fail(std::uint32_t* error) {
    if (error) *error = GetLastError();
    return false;
}

}  // namespace

// Tries strict UTF-8 first and falls back to the system's ANSI code page when the bytes are not
// valid UTF-8, as with a lone 0xE9. An empty result stands for a null, empty or unconvertible
// path, and callers must check for it.
std::u16string WidePath(const char* path) {
    if (!path || !*path) return {};
    UINT codePage = CP_UTF8;
    // The length -1 makes the count include the terminator, so the buffer filled below ends in a
    // null and can be read as a C string.
    int n = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, path, -1, nullptr, 0);
    if (n <= 0) {
        codePage = CP_ACP;
        n = MultiByteToWideChar(codePage, 0, path, -1, nullptr, 0);
    }
    if (n <= 0) return {};
    std::vector<wchar_t> wide(static_cast<std::size_t>(n));
    MultiByteToWideChar(codePage, codePage == CP_UTF8 ? MB_ERR_INVALID_CHARS : 0, path, -1, wide.data(), n);
    std::u16string out(reinterpret_cast<const char16_t*>(wide.data()));
    // Forward slashes are separators to Windows too, but the program's own paths use backslashes.
    for (char16_t& c : out)
        if (c == u'/') c = u'\\';
    return out;
}

std::string Utf8FromWide(const std::u16string& wide) {
    if (wide.empty()) return {};
    const auto* in = reinterpret_cast<const wchar_t*>(wide.c_str());
    // The explicit length leaves the terminator out of n, so out gets exactly the text's bytes and
    // no trailing null.
    int n = WideCharToMultiByte(CP_UTF8, 0, in, static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    if (n <= 0) return {};
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, in, static_cast<int>(wide.size()), out.data(), n, nullptr, nullptr);
    return out;
}

// Returns an open handle, or null on failure; INVALID_HANDLE_VALUE is turned into null so that
// callers have one value to test. error is written only on failure.
NativeHandle OpenNativeFile(const char* path, const FileOpen& how, std::uint32_t* error) {
    const std::u16string wide = WidePath(path);
    if (wide.empty()) {
        if (error) *error = ERROR_PATH_NOT_FOUND;
        return nullptr;
    }
    const DWORD access = (how.read ? GENERIC_READ : 0) | (how.write ? GENERIC_WRITE : 0);
    // A share flag left out makes Windows refuse other opens that ask for that access while this
    // handle is open. It also makes this open fail if such a handle already exists.
    const DWORD share = (how.shareRead ? FILE_SHARE_READ : 0) | (how.shareWrite ? FILE_SHARE_WRITE : 0);
    HANDLE file = CreateFileW(W(wide), access, share, nullptr, static_cast<DWORD>(how.disposition),
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        Fail(error);
        return nullptr;
    }
    // CreateFileW also opens consoles, pipes and devices by name, so the handle's type is checked
    // and anything but a disk file is closed again and refused.
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        if (error) *error = ERROR_ACCESS_DENIED;
        return nullptr;
    }
    return file;
}

// Reads until count bytes have come or the file ends, so success with *got below count means the
// end was reached. On failure *got is not written.
bool ReadNative(NativeHandle file, void* buffer, std::size_t count, std::size_t* got, std::uint32_t* error) {
    auto* out = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        // ReadFile takes a 32-bit count, so large requests go in pieces of at most 1 GiB: 2.5 GiB
        // takes pieces of 1, 1 and 0.5 GiB if each is filled.
        const DWORD chunk = static_cast<DWORD>(count - done > 0x40000000u ? 0x40000000u : count - done);
        DWORD read = 0;
        if (!ReadFile(static_cast<HANDLE>(file), out + done, chunk, &read, nullptr)) return Fail(error);
        if (read == 0) break;
        done += read;
    }
    *got = done;
    return true;
}

// Unlike ReadNative, this reports progress on failure too: *put then holds the bytes written by
// the calls that succeeded before it.
bool WriteNative(NativeHandle file, const void* buffer, std::size_t count, std::size_t* put, std::uint32_t* error) {
    const auto* in = static_cast<const char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const DWORD chunk = static_cast<DWORD>(count - done > 0x40000000u ? 0x40000000u : count - done);
        DWORD written = 0;
        if (!WriteFile(static_cast<HANDLE>(file), in + done, chunk, &written, nullptr)) {
            *put = done;
            return Fail(error);
        }
        done += written;
    }
    *put = done;
    return true;
}

bool SeekNative(NativeHandle file, std::int64_t offset, int origin, std::int64_t* position, std::uint32_t* error) {
    LARGE_INTEGER distance{};
    distance.QuadPart = offset;
    LARGE_INTEGER now{};
    // Origin 0 counts from the start and 1 from the current position; any other value counts from
    // the end.
    const DWORD method = origin == 0 ? FILE_BEGIN : origin == 1 ? FILE_CURRENT : FILE_END;
    if (!SetFilePointerEx(static_cast<HANDLE>(file), distance, &now, method)) return Fail(error);
    *position = now.QuadPart;
    return true;
}

bool SizeNative(NativeHandle file, std::uint64_t* size, std::uint32_t* error) {
    LARGE_INTEGER n{};
    if (!GetFileSizeEx(static_cast<HANDLE>(file), &n)) return Fail(error);
    *size = static_cast<std::uint64_t>(n.QuadPart);
    return true;
}

bool FlushNative(NativeHandle file, std::uint32_t* error) {
    if (!FlushFileBuffers(static_cast<HANDLE>(file))) return Fail(error);
    return true;
}

// The file is cut at its current position, so seek to the wanted length first. A position past the
// end lengthens the file instead.
bool TruncateNative(NativeHandle file, std::uint32_t* error) {
    if (!SetEndOfFile(static_cast<HANDLE>(file))) return Fail(error);
    return true;
}

bool CloseNative(NativeHandle file) { return CloseHandle(static_cast<HANDLE>(file)) != FALSE; }

bool MoveNative(const char* from, const char* to, bool replace, std::uint32_t* error) {
    const std::u16string source = WidePath(from);
    const std::u16string target = WidePath(to);
    if (source.empty() || target.empty()) {
        if (error) *error = ERROR_PATH_NOT_FOUND;
        return false;
    }
    // Write-through makes the call return only once the move is on the disk. Without replace, an
    // existing target makes the move fail. Copying is not allowed for, so a file cannot be moved
    // to another volume this way.
    const DWORD flags = replace ? MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH : MOVEFILE_WRITE_THROUGH;
    if (!MoveFileExW(W(source), W(target), flags)) return Fail(error);
    return true;
}

bool DeleteNative(const char* path, std::uint32_t* error) {
    const std::u16string wide = WidePath(path);
    if (wide.empty()) {
        if (error) *error = ERROR_PATH_NOT_FOUND;
        return false;
    }
    if (!DeleteFileW(W(wide))) return Fail(error);
    return true;
}

bool CurrentFolderNative(std::string* path, std::uint32_t* error) {
    // Asked with size 0, the call returns the size needed including the terminator; the second
    // call returns the length without it. For "C:\a" n is 5 and got is 4. If got reaches n, the
    // folder changed to a longer one between the calls and the buffer was too small.
    const DWORD n = GetCurrentDirectoryW(0, nullptr);
    if (n == 0) return Fail(error);
    std::u16string wide(n, u'\0');
    const DWORD got = GetCurrentDirectoryW(n, reinterpret_cast<wchar_t*>(wide.data()));
    if (got == 0 || got >= n) return Fail(error);
    wide.resize(got);
    *path = Utf8FromWide(wide);
    return true;
}

bool SetCurrentFolderNative(const char* path, std::uint32_t* error) {
    const std::u16string wide = WidePath(path);
    if (wide.empty() || !SetCurrentDirectoryW(W(wide))) return Fail(error);
    return true;
}

bool CreateFolderNative(const char* path, std::uint32_t* error) {
    const std::u16string wide = WidePath(path);
    if (wide.empty()) {
        if (error) *error = ERROR_PATH_NOT_FOUND;
        return false;
    }
    // A folder that already exists counts as success, but a file of that name does not, which is
    // why IsFolderNative decides. GetLastError is read only after CreateDirectoryW has failed.
    if (CreateDirectoryW(W(wide), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS) return IsFolderNative(path);
    return Fail(error);
}

bool IsFolderNative(const char* path) {
    const std::u16string wide = WidePath(path);
    // An empty path is treated like a missing entry, so both this and IsFileNative answer false
    // for it.
    const DWORD a = wide.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(W(wide));
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool IsFileNative(const char* path) {
    const std::u16string wide = WidePath(path);
    const DWORD a = wide.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(W(wide));
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Returns 0 for nothing found, 1 for a file, 2 for a folder and 3 for a device or reparse point.
// The folder test comes first, so a reparse point that is also a folder gives 2. *readOnly can
// become true only with 1.
int LookUpNative(const char* path, bool* readOnly) {
    *readOnly = false;
    const std::u16string wide = WidePath(path);
    if (wide.empty()) return 0;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(W(wide), GetFileExInfoStandard, &data)) return 0;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return 2;
    if (data.dwFileAttributes & (FILE_ATTRIBUTE_DEVICE | FILE_ATTRIBUTE_REPARSE_POINT)) return 3;
    *readOnly = (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
    return 1;
}

std::vector<std::string> FileNamesIn(const char* folder, unsigned olderThanSeconds) {
    std::vector<std::string> names;
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    // Joins the two 32-bit halves of a FILETIME into one number that can be compared and
    // subtracted.
    const auto ticks = [](const FILETIME& t) { return (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    // An age of 60 seconds is 600,000,000 steps; a file written exactly that long ago is still
    // listed.
    const std::uint64_t newest = ticks(now) - static_cast<std::uint64_t>(olderThanSeconds) * 10000000u;  // 100 ns steps
    // The pattern matches every entry, including "." and "..", which the folder test below drops.
    // A folder that cannot be searched gives an empty list.
    const std::u16string pattern = WidePath((std::string(folder) + "\\*").c_str());
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(W(pattern), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        // Never through a link: a reparse point is left alone.
        if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0 &&
            ticks(found.ftLastWriteTime) <= newest)
            names.push_back(Utf8FromWide(reinterpret_cast<const char16_t*>(found.cFileName)));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

bool RandomBytesNative(unsigned char* bytes, std::size_t count) {
    // RtlGenRandom (advapi32's SystemFunction036), there since Windows XP.
    using Generate = BOOLEAN(WINAPI*)(PVOID, ULONG);
    // Looked up once, on the first call, and kept; the library is never freed, so the pointer
    // stays valid. If the library or the function is absent, the pointer is null and every call
    // returns false.
    static const Generate generate = [] {
        HMODULE advapi = LoadLibraryW(L"advapi32.dll");
        return advapi ? reinterpret_cast<Generate>(reinterpret_cast<void*>(GetProcAddress(advapi, "SystemFunction036")))
                      : nullptr;
    }();
    return generate && generate(bytes, static_cast<ULONG>(count));
}

unsigned ProcessNumberNative() { return static_cast<unsigned>(GetCurrentProcessId()); }

}  // namespace platform::win32
