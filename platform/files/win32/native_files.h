// The file calls of KERNEL32 through the wide-character API, seen through plain C++ types (a seam
// header, as native_window.h is to the host). Paths are UTF-8 (a path that is not valid UTF-8 is
// read in the system's ANSI code page, as the old calls read it), and errors are Windows' own
// codes, which are the numbers the program's error constants have.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::win32 {

using NativeHandle = void*;

struct FileOpen {
    bool read = false;
    bool write = false;
    bool shareRead = true;
    bool shareWrite = true;
    int disposition = 3;  // 1 create new, 2 create always, 3 open existing, 4 open always
};

// Null with *error set when the file cannot be opened. Anything but a file on a disk (a folder, a
// console, a pipe) is refused with ERROR_ACCESS_DENIED, as a folder is.
NativeHandle OpenNativeFile(const char* path, const FileOpen& how, std::uint32_t* error);
bool ReadNative(NativeHandle file, void* buffer, std::size_t count, std::size_t* got, std::uint32_t* error);
bool WriteNative(NativeHandle file, const void* buffer, std::size_t count, std::size_t* put, std::uint32_t* error);
// origin 0 begin, 1 current, 2 end.
bool SeekNative(NativeHandle file, std::int64_t offset, int origin, std::int64_t* position, std::uint32_t* error);
bool SizeNative(NativeHandle file, std::uint64_t* size, std::uint32_t* error);
bool FlushNative(NativeHandle file, std::uint32_t* error);
// Ends the file at its position.
bool TruncateNative(NativeHandle file, std::uint32_t* error);
bool CloseNative(NativeHandle file);
// Renames within the volume; with replace, over an existing file, written through to the disk.
bool MoveNative(const char* from, const char* to, bool replace, std::uint32_t* error);
bool DeleteNative(const char* path, std::uint32_t* error);
// The current folder in UTF-8.
bool CurrentFolderNative(std::string* path, std::uint32_t* error);
bool SetCurrentFolderNative(const char* path, std::uint32_t* error);
bool CreateFolderNative(const char* path, std::uint32_t* error);  // an existing folder is fine
bool IsFolderNative(const char* path);
bool IsFileNative(const char* path);

// What is at path: 0 missing, 1 file, 2 folder, 3 anything else; readOnly for a read-only file.
int LookUpNative(const char* path, bool* readOnly);
// The names of the entries of folder that are not folders (UTF-8), of those last written at least
// olderThanSeconds ago.
std::vector<std::string> FileNamesIn(const char* folder, unsigned olderThanSeconds = 0);
bool RandomBytesNative(unsigned char* bytes, std::size_t count);
unsigned ProcessNumberNative();

// UTF-8 and UTF-16 (exposed for the tests of the conversion).
std::u16string WidePath(const char* path);
// The text as the wide-character calls take it: UTF-16 is what wchar_t holds on Windows.
inline const wchar_t* W(const std::u16string& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }
std::string Utf8FromWide(const std::u16string& wide);

}  // namespace platform::win32
