// The per-user working folder (the pages a child colours and the song) and its seeding from the
// installed, pristine data. Seeding never replaces a file already there, which holds the child's
// colouring, and never writes through a link: each file is made new beside its place and renamed
// into it only if the place is still free.
#pragma once
#include <cstdio>
#include <string>

// $XDG_DATA_HOME/pintaloo when XDG_DATA_HOME is absolute, else ~/.local/share/pintaloo; "" with no home.
std::string WorkFolder();
// The pristine data of the program this tool was installed with (PREFIX/lib/pintaloo/data, beside
// the seed or reached from PREFIX/bin), or of the build (data/ beside the tool); "" when none is found.
std::string PristineFolder();
// True when every pristine page and the song have their place filled in work (nothing to seed).
bool WorkFolderComplete(const std::string& pristine, const std::string& work);
// Makes work and work/SaveQZ20 (0700) and copies in each pristine page and the song whose place is
// free (platform::SeedWorkFolder). 0 when done; otherwise 1, with a line naming the path and the
// reason on err. It removes nothing.
int SeedWorkFolder(const std::string& pristine, const std::string& work, std::FILE* err);
