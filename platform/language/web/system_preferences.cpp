// PENDING: the browser's navigator.languages is not read yet: the browser names no language, which
// the choice takes as English.
#include "platform/language/system_preferences.h"

std::vector<std::string> SystemLanguagePreferences() { return {}; }
