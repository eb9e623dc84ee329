// The languages a Windows user asks for: the UI language first (GetUserDefaultUILanguage, the one
// Windows itself speaks to them), then the rest of their preferred list (Settings, Language), each
// as the choice reads locale names: "de-AT" becomes "de_AT". Sees only system_preferences.h, which
// declares nothing of the program's Windows names.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <cwchar>

#include "platform/language/system_preferences.h"

namespace {

// A locale name is ASCII letters, digits and hyphens; anything else is no name the choice knows.
std::string PosixStyle(const wchar_t* name) {
    std::string out;
    for (; *name; ++name) {
        if (*name > 0x7e || *name < 0x21) return {};
        out += *name == L'-' ? '_' : static_cast<char>(*name);
    }
    return out;
}

void Add(std::vector<std::string>& list, std::string name) {
    if (!name.empty() && std::find(list.begin(), list.end(), name) == list.end()) list.push_back(std::move(name));
}

}  // namespace

std::vector<std::string> SystemLanguagePreferences() {
    std::vector<std::string> list;
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    if (LCIDToLocaleName(MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT), name, LOCALE_NAME_MAX_LENGTH, 0) > 0)
        Add(list, PosixStyle(name));
    ULONG count = 0;
    ULONG size = 0;
    if (GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &size) && size > 0) {
        std::vector<wchar_t> names(size);
        if (GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, names.data(), &size)) {
            // One name after another, each ended by a NUL, the list by an empty one.
            for (const wchar_t* at = names.data(); at < names.data() + names.size() && *at; at += std::wcslen(at) + 1)
                Add(list, PosixStyle(at));
        }
    }
    return list;
}
