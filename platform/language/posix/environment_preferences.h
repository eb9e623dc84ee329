// The preferred languages as gettext reads them from the environment, with the lookup passed in
// so that a table of environments can be tried without touching the process's own.
#pragma once
#include <functional>
#include <string>
#include <vector>

using EnvironmentLookup = std::function<const char*(const char* name)>;

// The locale is the first set of LC_ALL, LC_MESSAGES and LANG. The C (or POSIX) locale, or none,
// means untranslated, whatever LANGUAGE says. Otherwise LANGUAGE's colon list, when it names
// anything, stands in for the locale; a "C" or "POSIX" in it ends the list.
std::vector<std::string> EnvironmentLanguagePreferences(const EnvironmentLookup& lookup);
