// Seeding a working folder from the pristine data, in plain C++ types so that every system's part
// can call it (the Windows program includes the system's own headers, not platform/files.h).
#pragma once
#include <string>
#include <vector>

namespace platform {

// Fills the free places of a working folder from the pristine data: work and work/SaveQZ20 are made
// (the user's alone) when missing, and each pristine page (SaveQZ20/*.q20) and the song
// (zirko20.mid) whose place is free is written new beside its place and renamed into it only while
// the place is still free: never over a child's page, never through a link, never half a file.
// Nothing is removed, since a running copy may be saving beside it. Paths take '/' or '\'.
struct WorkFolderSeeding {
    int seeded = 0;                     // files placed
    std::vector<std::string> failures;  // one "PATH: reason" each
};
WorkFolderSeeding SeedWorkFolder(const std::string& pristine, const std::string& work);
// True when every pristine page and the song have their place filled in work (nothing to seed).
bool WorkFolderComplete(const std::string& pristine, const std::string& work);

}  // namespace platform
