// Through the wide-character calls, so a path with any letters in it is found.
#include <cerrno>
#include <cstring>

#include "platform/files/win32/public.h"
#include "tools/pintaloo-page/path_kind.h"

PathKind LookUpPath(const char* path, std::string& error) {
    bool readOnly = false;
    switch (platform::win32::LookUpNative(path, &readOnly)) {
        case 1: return PathKind::File;
        case 2: return PathKind::Folder;
        case 3: return PathKind::Device;  // a device or a link: neither is a page or a picture
        default: error = std::strerror(ENOENT); return PathKind::Missing;
    }
}

// The lookup above already takes a link for a device, so an output link is refused as one.
PathKind LookUpOutputPath(const char* path, std::string& error) { return LookUpPath(path, error); }
