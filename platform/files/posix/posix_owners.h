// Whose files are whose over POSIX: what root makes in another user's folder is that user's, and
// why a file cannot be opened, said for a person.
#pragma once
#include <string>

namespace platform::core {

// When this process runs as root and path's folder belongs to another user, gives the file (or
// folder) fd to that user and group, so a run as root with a child's HOME (sudo -E, su -m) leaves
// nothing the child cannot open afterwards. Otherwise does nothing.
void GiveToFolderOwner(int fd, const std::string& path);

}  // namespace platform::core
