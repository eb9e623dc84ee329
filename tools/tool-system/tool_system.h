// What differs between systems for the command-line tools: their arguments, their standard streams
// and the per-user working folder. Plain C++ types, so the Windows side never sees the program's
// own declarations of the Windows names.
#pragma once
#include <string>
#include <vector>

// The arguments in UTF-8 (on Windows read from the wide command line, so a file name in any
// language arrives whole), the tool's own name first.
std::vector<std::string> ToolArguments(int argc, char** argv);
// The tools write the same bytes on every system: on Windows the standard streams stop turning
// line ends into CR LF, and a console shows UTF-8.
void UseUnchangedStreams();
// A write over a file-size limit or into a closed pipe fails and is reported, instead of ending
// the tool with a partial file left (on Windows such a write only fails).
void ReportFailedWritesInsteadOfEnding();
// When the per-user working folder has no pages yet, makes it from the installed ones, as the
// program's first start does: a parent may put a page there before the program has ever run.
void SeedWorkFolderWhenMissing();
// The per-user working folder's page folder, ending in the system's separator; "" when the user
// has no home (or application-data) folder.
std::string WorkFolderPages();
