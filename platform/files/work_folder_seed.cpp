// Seeding a working folder from the pristine data, for every system alike, over the file service:
// the launcher's seeding step, the Windows program at its start and the browser's site all call it.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/error.h"
#include "platform/files.h"
#include "platform/files/file_io.h"
#include "platform/files/system_files.h"

namespace {

using platform::core::EntryKind;
using platform::core::SystemLookUp;

std::string ReasonText(DWORD code) {
    char* text = nullptr;
    const DWORD length =
        FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_FROM_SYSTEM,
                       nullptr, code, LANG_USER_DEFAULT_NEUTRAL, reinterpret_cast<LPSTR>(&text), 0, nullptr);
    std::string reason = length > 0 && text != nullptr ? std::string(text, length) : "error " + std::to_string(code);
    LocalFree(text);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == '.')) reason.pop_back();
    return reason;
}

bool Taken(const std::string& path) { return SystemLookUp(platform::core::HostPath(path.c_str())).kind != EntryKind::Missing; }

// A folder and its missing parents.
bool MakeFolders(const std::string& path, std::string& why) {
    const std::string host = platform::core::HostPath(path.c_str());
    if (SystemLookUp(host).kind == EntryKind::Folder) return true;
    const std::size_t slash = host.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && host[slash - 1] != ':' && !MakeFolders(host.substr(0, slash), why))
        return false;
    if (platform::core::SystemCreateFolder(host)) return true;
    const DWORD reason = GetLastError();
    // Made meanwhile by another start: as good as made here.
    if (reason == ERROR_ALREADY_EXISTS && SystemLookUp(host).kind == EntryKind::Folder) return true;
    why = path + ": " + (reason == ERROR_ALREADY_EXISTS ? std::string("not a folder") : ReasonText(reason));
    return false;
}

bool ReadWhole(const std::string& path, std::string& bytes, std::string& why) {
    const HFILE file = _lopen(path.c_str(), OF_READ | OF_SHARE_DENY_NONE);
    const LONG size = file == HFILE_ERROR ? HFILE_ERROR : _llseek(file, 0, FILE_END);
    bool read = size >= 0 && _llseek(file, 0, FILE_BEGIN) == 0;
    if (read) {
        bytes.assign(static_cast<std::size_t>(size), '\0');
        read = _hread(file, bytes.data(), size) == size;
    }
    const DWORD reason = GetLastError();
    if (file != HFILE_ERROR) _lclose(file);
    if (!read) why = path + ": " + ReasonText(reason);
    return read;
}

// The bytes as a new file at target, unless something is there by the time it is renamed.
bool PlaceNew(const std::string& target, const std::string& bytes, std::string& why) {
    std::string temporary;
    const HFILE file = platform::CreateTemporaryBeside(target.c_str(), temporary);
    if (file == HFILE_ERROR) {
        why = target + ": " + ReasonText(GetLastError());
        return false;
    }
    const bool written =
        _hwrite(file, bytes.data(), static_cast<long>(bytes.size())) == static_cast<long>(bytes.size()) && _commit(file) == 0;
    DWORD reason = GetLastError();
    const bool closed = _lclose(file) == 0;
    if (written && !closed) reason = GetLastError();
    // No replacing: a page that appeared meanwhile (a running copy's save) is the child's.
    if (written && closed && MoveFileExA(temporary.c_str(), target.c_str(), 0)) return true;
    if (written && closed) reason = GetLastError();
    DeleteFileA(temporary.c_str());
    if (written && closed && Taken(target)) return true;
    why = target + ": " + ReasonText(reason);
    return false;
}

// The pristine files and their places in work: the pages, in order, then the song.
std::vector<std::pair<std::string, std::string>> Places(const std::string& pristine, const std::string& work) {
    std::vector<std::string> pages;
    for (const std::string& name : platform::core::SystemFileNames(platform::core::HostPath((pristine + "/SaveQZ20").c_str()))) {
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".q20") == 0 && name[0] != '.') pages.push_back(name);
    }
    std::sort(pages.begin(), pages.end());
    std::vector<std::pair<std::string, std::string>> places;
    for (const std::string& name : pages) places.emplace_back(pristine + "/SaveQZ20/" + name, work + "/SaveQZ20/" + name);
    if (Taken(pristine + "/zirko20.mid")) places.emplace_back(pristine + "/zirko20.mid", work + "/zirko20.mid");
    return places;
}

}  // namespace

platform::WorkFolderSeeding platform::SeedWorkFolder(const std::string& pristine, const std::string& work) {
    WorkFolderSeeding result;
    std::string why;
    if (!MakeFolders(work + "/SaveQZ20", why)) {
        result.failures.push_back(why);
        return result;
    }
    for (const auto& [from, to] : Places(pristine, work)) {
        if (Taken(to)) continue;
        std::string bytes;
        if (ReadWhole(from, bytes, why) && PlaceNew(to, bytes, why)) ++result.seeded;
        else result.failures.push_back(why);
    }
    return result;
}

bool platform::WorkFolderComplete(const std::string& pristine, const std::string& work) {
    const auto places = Places(pristine, work);
    return std::all_of(places.begin(), places.end(), [](const auto& place) { return Taken(place.second); });
}
