/*
 * Gives the command-line tools their Windows behaviour: UTF-8 arguments, binary output streams,
 * and a working folder with backslash paths that is filled from the installed pages.
 */
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <shellapi.h>
#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "platform/files/win32/public.h"
#include "tools/tool-system/tool_system.h"

std::vector<std::string> ToolArguments(int argc, char** argv) {
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    // Without a parsed wide command line, the narrow arguments are used as they came.
    if (wide == nullptr) return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i)
        arguments.push_back(platform::win32::Utf8FromWide(reinterpret_cast<const char16_t*>(wide[i])));
    // The array and its strings are one allocation, released by this single call.
    LocalFree(wide);
    return arguments;
}

void UseUnchangedStreams() {
    // Text buffered so far goes out under the old mode before the switch.
    std::fflush(stdout);
    std::fflush(stderr);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    SetConsoleOutputCP(CP_UTF8);
}

void ReportFailedWritesInsteadOfEnding() {}

std::string WorkFolderPages() {
    const std::string work = platform::win32::UserWorkFolder();
    return work.empty() ? "" : work + "\\SaveQZ20\\";
}

void SeedWorkFolderWhenMissing() {
    const std::string work = platform::win32::UserWorkFolder();
    const std::string pristine = platform::win32::PristineFolder();
    // Seeding needs an installed page folder to copy from and no SaveQZ20 folder in the working
    // one.
    if (work.empty() || !platform::win32::IsFolderNative((pristine + "\\SaveQZ20").c_str()) ||
        platform::win32::IsFolderNative((work + "\\SaveQZ20").c_str()))
        return;
    if (platform::win32::SeedFolder(pristine, work) < 0)
        std::fprintf(stderr, "pintaloo: not every page could be copied into %s\n", work.c_str());
}
