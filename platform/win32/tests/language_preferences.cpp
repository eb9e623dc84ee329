// Prints the languages the user's Windows asks for (SystemLanguagePreferences), one a line, for the
// Wine scenario language_preferences, which sets the UI language through LANG.
#include <cstdio>

#include "platform/language/system_preferences.h"

int main() {
    for (const std::string& name : SystemLanguagePreferences()) std::printf("%s\n", name.c_str());
    return 0;
}
