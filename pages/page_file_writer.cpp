/*
 * Replaces a file by writing its parts in order to a temporary, flushing, closing and renaming it,
 * and turns error codes into text. A failure at any step after creation deletes the temporary and
 * hands back the reason as the last error.
 */
#include "pages/page_file_writer.h"

#include <string>

int ReplaceFileWith(const char* path, std::initializer_list<FilePart> parts) {
    std::string temporary;
    const HFILE file = platform::CreateTemporaryBeside(path, temporary);
    if (file == HFILE_ERROR) return 0;
    bool written = true;
    // After one failed or short write the remaining parts are skipped, which leaves that write's
    // error in place.
    for (const FilePart& part : parts)
        written = written && _hwrite(file, static_cast<LPCCH>(part.data), static_cast<long>(part.size)) ==
                                 static_cast<long>(part.size);
    written = written && _commit(file) == 0;
    // A failed write's reason is kept over whatever the clean-up calls leave.
    DWORD reason = written ? ERROR_SUCCESS : GetLastError();
    // The handle is closed even after a failed write, because an open file could block the rename
    // or the delete.
    const bool closed = _lclose(file) != HFILE_ERROR;
    if (written && !closed) reason = GetLastError();
    if (written && closed) {
        if (MoveFileExA(temporary.c_str(), path, MOVEFILE_REPLACE_EXISTING)) return 1;
        reason = GetLastError();
    }
    DeleteFileA(temporary.c_str());
    SetLastError(reason);
    return 0;
}

std::string SystemErrorText(DWORD code) {
    char* text = nullptr;
    const DWORD length =
        FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_FROM_SYSTEM,
                       nullptr, code, LANG_USER_DEFAULT_NEUTRAL, reinterpret_cast<LPSTR>(&text), 0, nullptr);
    std::string result = length > 0 && text != nullptr ? std::string(text, length) : std::string();
    // FormatMessageA allocated this buffer itself, so it is copied first and then freed with
    // LocalFree.
    LocalFree(text);
    while (!result.empty() && (result.back() == '\n' || result.back() == '\r')) result.pop_back();
    return result;
}
