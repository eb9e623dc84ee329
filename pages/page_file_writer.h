// Writing a file so that a failure never costs the file that was there: the bytes go to a temporary
// file beside it, reach the disk, and only then are renamed over it.
#pragma once
#include <cstddef>
#include <initializer_list>
#include <string>

#include "platform/platform.h"

struct FilePart {
    const void* data;
    std::size_t size;
};

// 1 when path holds the parts; 0 with the last error saying why (a full disk, a folder that cannot
// be written, a read-only file), the old file unchanged and no temporary left behind.
int ReplaceFileWith(const char* path, std::initializer_list<FilePart> parts);

// The system's text for an error code without its line end; "" when it has none.
std::string SystemErrorText(DWORD code);
