// The held working folder over POSIX (system_files.h's SystemHoldWorkFolder and its kin).
#pragma once
#include <string>

namespace platform::core {

// The absolute name of the held working folder, or false when none is held.
bool HeldWorkFolderName(std::string& name);

}  // namespace platform::core
