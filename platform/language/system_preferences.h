// The languages the user's system asks for, most wanted first, as the system writes them
// ("de_AT.UTF-8@euro", "pt-BR", "fr"): each system's own part (posix/, win32/, web/) reads them.
// An empty list means the system names none.
#pragma once
#include <string>
#include <vector>

std::vector<std::string> SystemLanguagePreferences();
