/*
 * Builds an ordered language list from the locale variables, reading them through a lookup the
 * caller passes in; the process's own environment is one such source. An empty list means that no
 * translation is asked for.
 */
#include "platform/language/posix/environment_preferences.h"

#include <cstdlib>
#include <string_view>

#include "platform/language/system_preferences.h"

namespace {

bool IsUntranslated(std::string_view locale) {
    return locale.empty() || locale == "C" || locale == "POSIX" || locale.starts_with("C.") ||
           locale.starts_with("POSIX.");
}

}  // namespace

std::vector<std::string> EnvironmentLanguagePreferences(const EnvironmentLookup& lookup) {
    auto value = [&](const char* name) -> std::string_view {
        const char* text = lookup(name);
        return text != nullptr ? text : "";
    };
    std::string_view locale;
    // The first non-empty variable wins, so an empty LC_ALL does not hide LANG.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = value(name);
        if (!locale.empty()) break;
    }
    // Checked before LANGUAGE is read: with LANG=C in effect, LANGUAGE=de changes nothing.
    if (IsUntranslated(locale)) return {};

    std::vector<std::string> list;
    std::string_view languages = value("LANGUAGE");
    while (!languages.empty()) {
        const std::size_t colon = languages.find(':');
        const std::string_view item = languages.substr(0, colon);
        languages = colon == std::string_view::npos ? std::string_view{} : languages.substr(colon + 1);
        if (item.empty()) continue;
        // An untranslated entry ends the list: "de:C:fr" gives only "de", and "C" alone gives an
        // empty list without falling back to the locale.
        if (IsUntranslated(item)) return list;
        list.emplace_back(item);
    }
    if (list.empty()) list.emplace_back(locale);
    return list;
}

std::vector<std::string> SystemLanguagePreferences() {
    return EnvironmentLanguagePreferences([](const char* name) -> const char* { return std::getenv(name); });
}
