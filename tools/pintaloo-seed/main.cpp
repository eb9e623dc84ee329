// pintaloo-seed: fills the per-user working folder's free places from the pristine data.
//   pintaloo-seed [PRISTINE [WORK]]
// Without arguments, the data installed with this program and the user's working folder.
#include <csignal>
#include <cstdio>

#include "platform/language.h"
#include "tools/pintaloo-seed/work_folder.h"
#include "tools/tool-system/tool_language.h"

int main(int argc, char** argv) {
    // Over a file-size limit a copy fails, is reported and leaves no temporary file.
    std::signal(SIGXFSZ, SIG_IGN);
    UseProgramCatalogues();
    if (argc > 3) {
        std::fputs(Tr("usage: pintaloo-seed [PRISTINE [WORK]]\n"), stderr);
        return 2;
    }
    const std::string pristine = argc > 1 ? argv[1] : PristineFolder();
    const std::string work = argc > 2 ? argv[2] : WorkFolder();
    if (pristine.empty()) {
        std::fputs(Tr("pintaloo-seed: the program's pages are not installed beside it\n"), stderr);
        return 1;
    }
    return SeedWorkFolder(pristine, work, stderr);
}
