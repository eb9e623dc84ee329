// Prints the languages the user's Windows asks for (SystemLanguagePreferences), one a line, then
// "language: CODE", the one the program speaks with the build's catalogues (ProgramLanguage), for the
// Wine scenario language_preferences, which sets the UI language through LANG.
#include <cstdio>

#include "platform/language.h"
#include "platform/language/system_preferences.h"

int main() {
    for (const std::string& name : SystemLanguagePreferences()) std::printf("%s\n", name.c_str());
    std::printf("language: %s\n", ProgramLanguage());
    return 0;
}
