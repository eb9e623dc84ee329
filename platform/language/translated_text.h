// The chosen language's translation of a text that need not end in a NUL (a string-table entry),
// or null when there is none.
#pragma once
#include <string_view>

const char* TranslatedText(std::string_view english);
