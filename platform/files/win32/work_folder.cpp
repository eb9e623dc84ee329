#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <shlobj.h>

#include <vector>

#include "platform/files/win32/native_files.h"
#include "platform/files/win32/work_folder.h"

namespace platform::win32 {
namespace {

// 1 seeded, 0 already there, -1 failed.
int SeedFile(const std::string& from, const std::string& to) {
    if (IsFileNative(to.c_str()) || IsFolderNative(to.c_str())) return 0;
    const std::string partial = to + ".seeding";
    const std::u16string source = WidePath(from.c_str());
    const std::u16string temporary = WidePath(partial.c_str());
    const std::u16string target = WidePath(to.c_str());
    if (!CopyFileW(W(source), W(temporary), FALSE)) return -1;
    if (!MoveFileExW(W(temporary), W(target), MOVEFILE_WRITE_THROUGH)) {
        // Another start seeded it meanwhile: theirs stays.
        DeleteFileW(W(temporary));
        return IsFileNative(to.c_str()) ? 0 : -1;
    }
    return 1;
}

std::vector<std::string> PagesIn(const std::string& folder) {
    std::vector<std::string> names;
    const std::u16string pattern = WidePath((folder + "\\p*.q20").c_str());
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(W(pattern), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
            names.push_back(Utf8FromWide(reinterpret_cast<const char16_t*>(found.cFileName)));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

}  // namespace

int SeedFolder(const std::string& pristine, const std::string& work) {
    std::uint32_t error = 0;
    if (!CreateFolderNative(work.c_str(), &error) || !CreateFolderNative((work + "\\SaveQZ20").c_str(), &error))
        return -1;
    int seeded = 0;
    bool failed = false;
    for (const std::string& page : PagesIn(pristine + "\\SaveQZ20")) {
        const int r = SeedFile(pristine + "\\SaveQZ20\\" + page, work + "\\SaveQZ20\\" + page);
        if (r < 0) failed = true;
        else seeded += r;
    }
    if (IsFileNative((pristine + "\\zirko20.mid").c_str())) {
        const int r = SeedFile(pristine + "\\zirko20.mid", work + "\\zirko20.mid");
        if (r < 0) failed = true;
        else seeded += r;
    }
    return failed ? -1 : seeded;
}

std::string PristineFolder() {
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return {};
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
    if (SeedFolder(pristine, work) < 0) *error = "not every page could be copied into " + work;
    std::uint32_t code = 0;
    if (!SetCurrentFolderNative(work.c_str(), &code)) {
        *error = "cannot enter " + work + " (error " + std::to_string(code) + ")";
        return false;
    }
    return true;
}

}  // namespace platform::win32
