// PENDING: the user's Windows UI language (GetUserDefaultUILanguage, GetUserPreferredUILanguages)
// is not read yet: Windows names no language, which the choice takes as English.
#include "platform/language/system_preferences.h"

std::vector<std::string> SystemLanguagePreferences() { return {}; }
