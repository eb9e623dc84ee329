#include "app/start_notices.h"

#include <string>

#include "app/page_sequence.h"
#include "diag/log.h"
#include "platform/files.h"
#include "platform/shell.h"

namespace {

void Say(const std::string& text) {
    const std::string line = "pintaloo: " + text;
    OutputDebugStringA(line.c_str());
    LogMessage("%s\n", line.c_str());
}

}  // namespace

void ReportStartNotices() {
    const std::string home = platform::HomeOwnerNotice();
    if (!home.empty()) Say(home);
    // A page that cannot be opened is skipped at every move without a word; said once here, a parent
    // learns why a page is missing and how to get it back.
    for (const char* path : PagePaths) {
        const std::string why = platform::WhyCannotOpen(path);
        if (why.empty()) continue;
        const std::string name = std::string(path).substr(std::string(path).rfind('\\') + 1);
        Say(name + " " + why + "; until then the page is skipped");
    }
}
