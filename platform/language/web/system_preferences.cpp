// The languages the browser asks for (navigator.languages, read by the web host's library,
// platform/web/web_library.js), each as the choice reads locale names: "de-AT" becomes "de_AT".
#include <cstdlib>
#include <string_view>

#include "platform/language/system_preferences.h"

extern "C" char* pintaloo_js_languages();

std::vector<std::string> SystemLanguagePreferences() {
    std::vector<std::string> list;
    char* text = pintaloo_js_languages();
    if (text == nullptr) return list;
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string name(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        bool plain = !name.empty();
        for (char& c : name) {
            if (c == '-') c = '_';
            plain = plain && c > 0x20 && c < 0x7f;
        }
        if (plain) list.push_back(std::move(name));
    }
    std::free(text);
    return list;
}
