// The per-user working folder %APPDATA%\Pintaloo, seeded from the install folder (the pages and the
// song beside pintaloo.exe), and made the program's current folder. Plain C++ types: a seam header,
// as native_window.h is to the host.
#pragma once
#include <string>

namespace platform::win32 {

// Copies each pristine file the working folder lacks, never over one that is there (it holds a
// child's colouring): copied beside it under a temporary name, then renamed into place without
// replacing, so a start cut short leaves no half page. The number of files seeded, or -1.
int SeedFolder(const std::string& pristine, const std::string& work);
// The folder the pristine data is in: the install folder, or its data\ folder in a build tree.
std::string PristineFolder();
// %APPDATA% itself (UTF-8); empty when the user has none.
std::string ApplicationDataFolder();
// %APPDATA%\Pintaloo; empty when the user has no application-data folder.
std::string UserWorkFolder();
// Hands a line to the debugger (OutputDebugStringW).
void SendToDebugger(const char* text);
// Seeds the user's working folder and enters it. False with a reason (the program then runs in
// the folder it was started in).
bool EnterWorkFolder(std::string* error);

}  // namespace platform::win32
