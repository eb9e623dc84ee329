/*
 * Ties a history to the pixels it was saved with. Saving stores a hash of the page's pixels in the
 * file, and loading hashes the pixels now in memory and takes the history only when the two agree.
 * A load that fails at some step still gives an empty history of the right pixel count, so the
 * caller can go on recording. Both directions derive the file's place from the page path alone.
 */
#include "pages/page_history_store.h"

#include <vector>

#include "diag/log.h"
#include "pages/page_file_writer.h"

namespace {

std::size_t LastSeparator(const std::string& path) { return path.find_last_of("\\/"); }

// A history file is small (under 750 kB); a larger one is no file of ours.
constexpr long kLargestFile = static_cast<long>(PageHistory::kMaxFileBytes) + 4096;

bool ReadWholeFile(const std::string& path, std::vector<BYTE>& bytes, std::string& why) {
    const HFILE file = _lopen(path.c_str(), OF_READ | OF_SHARE_DENY_WRITE);
    if (file == HFILE_ERROR) {
        const DWORD error = GetLastError();
        why = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? "missing" : "cannot be opened";
        return false;
    }
    const LONG size = _llseek(file, 0, FILE_END);
    // The size is checked before the buffer is made, so an oversized file costs no memory.
    bool read = size >= 0 && size <= kLargestFile && _llseek(file, 0, FILE_BEGIN) == 0;
    if (read) {
        bytes.resize(static_cast<std::size_t>(size));
        // An empty file counts as read here; Parse then refuses it for lacking the magic.
        read = size == 0 || _hread(file, bytes.data(), size) == size;
    }
    _lclose(file);
    if (!read) why = size > kLargestFile ? "too large" : "cannot be read";
    return read;
}

}  // namespace

// A bare "p0007.q20" gives ".\.history"; otherwise the path's own last separator is used again.
std::string HistoryFolderFor(const std::string& pagePath) {
    const std::size_t slash = LastSeparator(pagePath);
    const char separator = slash == std::string::npos ? '\\' : pagePath[slash];
    const std::string folder = slash == std::string::npos ? std::string(".") : pagePath.substr(0, slash);
    return folder + separator + ".history";
}

std::string HistoryPathFor(const std::string& pagePath) {
    const std::size_t slash = LastSeparator(pagePath);
    const char separator = slash == std::string::npos ? '\\' : pagePath[slash];
    std::string name = slash == std::string::npos ? pagePath : pagePath.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    // The folder is already cut off, so a dot in its name cannot match. A name that only starts
    // with a dot stays whole: ".q20" becomes ".q20.undo".
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return HistoryFolderFor(pagePath) + separator + name + ".undo";
}

PageHistory LoadHistoryFor(const char* pagePath, const BYTE* pixels, std::size_t count, std::string* why) {
    const std::string path = HistoryPathFor(pagePath);
    std::vector<BYTE> bytes;
    std::string reason;
    if (ReadWholeFile(path, bytes, reason)) {
        LoadedHistory loaded = PageHistory::Parse(bytes.data(), bytes.size(), count);
        if (!loaded.history) reason = loaded.refusal;
        else if (loaded.pageHash != PagePixelHash(pixels, count))
            reason = "kept for other pixels than the page's (the page was replaced)";
        else {
            if (why) why->clear();
            return std::move(*loaded.history);
        }
    }
    LogMessage("PageHistory : %s %s, the page starts a new history", path.c_str(), reason.c_str());
    if (why) *why = reason;
    return PageHistory(count);
}

int SaveHistoryFor(const char* pagePath, const PageHistory& history, const BYTE* pixels) {
    // The folder has to exist first, because the new file is written beside its target before the
    // rename.
    const std::string folder = HistoryFolderFor(pagePath);
    if (!platform::EnsureFolder(folder.c_str())) return 0;
    // pixels must hold PixelCount() bytes, in the state that the applied steps lead to.
    const std::vector<BYTE> bytes = history.Serialize(PagePixelHash(pixels, history.PixelCount()));
    return ReplaceFileWith(HistoryPathFor(pagePath).c_str(), {{bytes.data(), bytes.size()}});
}
