// Prints the languages the user's Windows asks for (SystemLanguagePreferences), one a line, then
// "language: CODE", the one the program speaks with the build's catalogues (ProgramLanguage, with
// the program's embedded resources installed as its entry installs them), for the Wine scenario
// language_preferences, which sets the UI language through LANG.
#include <cstdio>

#include "platform/language.h"
#include "platform/language/system_preferences.h"
#include "platform/resource_table.h"

namespace platform::core {
void SetResourceTable(const EmbeddedResource* table, std::size_t count);
}

int main() {
    platform::core::SetResourceTable(pintaloo_resources, pintaloo_resource_count);
    for (const std::string& name : SystemLanguagePreferences()) std::printf("%s\n", name.c_str());
    std::printf("language: %s\n", ProgramLanguage());
    return 0;
}
