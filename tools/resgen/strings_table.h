// The string table of the program.
#pragma once

namespace resgen {

struct StringEntry {
    int id;
    const char* text;
};

constexpr StringEntry kStrings[] = {
    {1, "Start Up"},
    {2, "Could not start timer."},
    {5, "Pintaloo"},
    {9, "All the colouring pages are missing or damaged, so Pintaloo cannot be used. "
        "Reinstall Pintaloo to get fresh pages."},
};

}  // namespace resgen
