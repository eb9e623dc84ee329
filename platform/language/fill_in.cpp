/*
 * Expands placeholders in one pass from left to right, so a "%s" inside an inserted value is not
 * expanded itself.
 */
#include "platform/language.h"

std::string FillIn(std::string_view text, std::initializer_list<std::string_view> values) {
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        if (text[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        std::size_t index = next;
        std::size_t at = i + 1;
        if (text[at] >= '1' && text[at] <= '9') {
            std::size_t number = 0;
            while (at < text.size() && text[at] >= '0' && text[at] <= '9') number = number * 10 + (text[at++] - '0');
            if (at + 1 < text.size() && text[at] == '$' && text[at + 1] == 's') {
                index = number - 1;
                ++at;
            } else {
                // Digits without "$s" are no placeholder: going back to the first digit fails the
                // test below, so "%5d" stays as written.
                at = i + 1;
            }
        }
        if (text[at] != 's') {
            out += '%';
            continue;
        }
        // Only a plain "%s" moves the counter: "%2$s %s" with "a" and "b" gives "b a".
        if (at == i + 1) ++next;
        if (index < values.size()) out += values.begin()[index];
        i = at;
    }
    return out;
}
