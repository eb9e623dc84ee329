/*
 * Turns a browser key name into a virtual-key code and a typed character. Single letters and
 * digits are computed from the character itself, F1 to F12 from their number, and whatever still
 * has no code is looked up in a fixed table. A null name, or one found nowhere, leaves both fields
 * zero.
 */
#include "platform/web/web_keys.h"

#include <cstring>

#include "platform/types.h"

namespace platform::web {
namespace {

struct Named {
    const char* key;
    UINT vk;
    char ch;
};

constexpr Named kNamed[] = {
    {"Enter", VK_RETURN, '\r'},   {"Escape", VK_ESCAPE, 0x1B}, {" ", VK_SPACE, ' '},
    {"Backspace", VK_BACK, 0x08}, {"Tab", VK_TAB, 0x09},       {"Delete", VK_DELETE, 0},
    {"PageUp", VK_PRIOR, 0},      {"PageDown", VK_NEXT, 0},    {"End", VK_END, 0},
    {"Home", VK_HOME, 0},         {"ArrowLeft", VK_LEFT, 0},   {"ArrowUp", VK_UP, 0},
    {"ArrowRight", VK_RIGHT, 0},  {"ArrowDown", VK_DOWN, 0},   {"Shift", VK_SHIFT, 0},
    {"Control", VK_CONTROL, 0},   {"Alt", VK_MENU, 0},
};

}  // namespace

WebKey TranslateKey(const char* key, bool ctrl) {
    WebKey out;
    if (!key) return out;
    const std::size_t n = std::strlen(key);
    if (n == 1) {
        const char c = key[0];
        if (c >= 'a' && c <= 'z') out = {static_cast<UINT>(c - 'a' + 'A'), c};
        else if (c >= 'A' && c <= 'Z') out = {static_cast<UINT>(c), c};
        else if (c >= '0' && c <= '9') out = {static_cast<UINT>(c), c};
    } else if (n >= 2 && n <= 3 && key[0] == 'F' && key[1] >= '1' && key[1] <= '9') {
        // "F12" gives 1 * 10 + 2 = 12, hence the code 0x70 + 11 = 0x7B.
        const int number = n == 2 ? key[1] - '0' : (key[1] - '0') * 10 + (key[2] - '0');
        if (number >= 1 && number <= 12 && (n == 2 || key[1] == '1')) out.vk = static_cast<UINT>(0x70 + number - 1);
    }
    // The space bar gets here too: its name is one character long, yet no branch above gives it a
    // code.
    if (!out.vk) {
        for (const Named& named : kNamed)
            if (std::strcmp(named.key, key) == 0) out = {named.vk, named.ch};
    }
    if (ctrl) out.ch = 0;
    return out;
}

}  // namespace platform::web
