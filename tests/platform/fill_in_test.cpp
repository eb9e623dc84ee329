// Values filled into a text's placeholders, in the order a translation puts them.
#include <gtest/gtest.h>

#include "platform/language.h"

namespace {

TEST(FillIn, PutsTheValuesWhereTheTextSays) {
    struct Case {
        const char* text;
        std::initializer_list<std::string_view> values;
        const char* filled;
    };
    const Case cases[] = {
        {"Enter prints on %s, Escape cancels", {"Kitchen"}, "Enter prints on Kitchen, Escape cancels"},
        {"%s and %s", {"a", "b"}, "a and b"},
        {"%2$s vor %1$s", {"a", "b"}, "b vor a"},
        {"%1$s, %1$s", {"x"}, "x, x"},
        {"100%% done in %s", {"/home"}, "100% done in /home"},
        {"no placeholder", {"unused"}, "no placeholder"},
        {"%s is %s", {"one"}, "one is "},         // a placeholder without a value is left out
        {"%3$s!", {"a"}, "!"},
        {"50% off", {}, "50% off"},               // a % that starts no placeholder stays
        {"ends with %", {}, "ends with %"},
        {"%1x", {"a"}, "%1x"},
        {"%s", {"%s"}, "%s"},                     // a value is not read again
        {"", {"a"}, ""},
    };
    for (const Case& test : cases) EXPECT_EQ(FillIn(test.text, test.values), test.filled) << test.text;
}

}  // namespace
