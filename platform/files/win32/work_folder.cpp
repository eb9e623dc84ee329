/*
 * Finds the program's own data and a per-user folder, fills the second from the first and makes it
 * the current folder. EnterWorkFolder runs the sequence: target, source, seeding, then the change
 * of folder. Paths travel between the steps as UTF-8 and are wide only at the system calls.
 */
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <shlobj.h>

#include <vector>

#include "platform/files/win32/native_files.h"
#include "platform/files/work_folder_seed.h"
#include "platform/files/win32/work_folder.h"

namespace platform::win32 {
int SeedFolder(const std::string& pristine, const std::string& work) {
    const platform::WorkFolderSeeding seeding = platform::SeedWorkFolder(pristine, work);
    // One failure outweighs any successes: three files placed and one failed still gives -1.
    return seeding.failures.empty() ? seeding.seeded : -1;
}

std::string PristineFolder() {
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return {};
        // A result equal to the buffer size means the path was cut off, so the buffer doubles
        // (260, 520, ...) until the path fits with its terminator.
        if (n < path.size()) break;
        path.resize(path.size() * 2);
    }
    std::string exe = Utf8FromWide(reinterpret_cast<const char16_t*>(path.data()));
    const std::size_t slash = exe.find_last_of("\\/");
    const std::string folder = slash == std::string::npos ? "." : exe.substr(0, slash);
    if (IsFolderNative((folder + "\\SaveQZ20").c_str())) return folder;
    if (IsFolderNative((folder + "\\data\\SaveQZ20").c_str())) return folder + "\\data";
    return folder;
}

std::string ApplicationDataFolder() {
    wchar_t appData[MAX_PATH] = {};
    if (SHGetFolderPathW(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, appData) != S_OK)
        return {};
    return Utf8FromWide(reinterpret_cast<const char16_t*>(appData));
}

std::string UserWorkFolder() {
    const std::string appData = ApplicationDataFolder();
    return appData.empty() ? std::string() : appData + "\\Pintaloo";
}

void SendToDebugger(const char* text) {
    // Length -1 makes the count include the terminator, so wide needs no extra element.
    const int n = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    if (n <= 0) return;
    std::vector<wchar_t> wide(static_cast<std::size_t>(n));
    MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), n);
    OutputDebugStringW(wide.data());
}

bool EnterWorkFolder(std::string* error) {
    const std::string work = UserWorkFolder();
    if (work.empty()) {
        *error = "there is no application-data folder";
        return false;
    }
    const std::string pristine = PristineFolder();
    // A failed seeding doesn't stop the entry: *error can be set although the result is true.
    if (SeedFolder(pristine, work) < 0) *error = "not every page could be copied into " + work;
    std::uint32_t code = 0;
    if (!SetCurrentFolderNative(work.c_str(), &code)) {
        *error = "cannot enter " + work + " (error " + std::to_string(code) + ")";
        return false;
    }
    return true;
}

}  // namespace platform::win32
