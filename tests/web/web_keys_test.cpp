// The browser's key names as the program's virtual keys and characters.
#include <gtest/gtest.h>

#include "platform/web/web_keys.h"
#include "platform/window.h"

namespace {

struct KeyCase {
    const char* key;
    bool ctrl;
    UINT vk;
    char ch;
};

class WebKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(WebKeys, TranslateAsTheProgramExpects) {
    const KeyCase& c = GetParam();
    const platform::web::WebKey k = platform::web::TranslateKey(c.key, c.ctrl);
    EXPECT_EQ(k.vk, c.vk) << c.key;
    EXPECT_EQ(k.ch, c.ch) << c.key;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, WebKeys,
    ::testing::Values(
        // Letters: the capital's code, the character as typed (the shift state is in the name).
        KeyCase{"i", false, 'I', 'i'}, KeyCase{"Q", false, 'Q', 'Q'}, KeyCase{"7", false, '7', '7'},
        // A held Control or Meta types nothing, but the key still has its code.
        KeyCase{"p", true, 'P', 0}, KeyCase{"Enter", true, VK_RETURN, 0},
        KeyCase{"Enter", false, VK_RETURN, '\r'}, KeyCase{"Escape", false, VK_ESCAPE, 0x1B},
        KeyCase{" ", false, VK_SPACE, ' '}, KeyCase{"Backspace", false, VK_BACK, 0x08},
        KeyCase{"Tab", false, VK_TAB, 0x09}, KeyCase{"ArrowRight", false, VK_RIGHT, 0},
        KeyCase{"ArrowLeft", false, VK_LEFT, 0}, KeyCase{"PageDown", false, VK_NEXT, 0},
        KeyCase{"Home", false, VK_HOME, 0}, KeyCase{"Shift", false, VK_SHIFT, 0},
        KeyCase{"Alt", false, VK_MENU, 0},
        // The function keys by number, and names that only look like them.
        KeyCase{"F1", false, 0x70, 0}, KeyCase{"F10", false, 0x79, 0}, KeyCase{"F12", false, 0x7B, 0},
        KeyCase{"F13", false, 0, 0}, KeyCase{"F0", false, 0, 0}, KeyCase{"F21", false, 0, 0},
        KeyCase{"Fn", false, 0, 0},
        // Keys the program has no code for: nothing, rather than a wrong key.
        KeyCase{"!", false, 0, 0}, KeyCase{"é", false, 0, 0}, KeyCase{"Dead", false, 0, 0},
        KeyCase{"", false, 0, 0}, KeyCase{"Unidentified", false, 0, 0}));

TEST(WebKeysNull, NoNameIsNoKey) {
    const platform::web::WebKey k = platform::web::TranslateKey(nullptr, false);
    EXPECT_EQ(k.vk, 0u);
    EXPECT_EQ(k.ch, 0);
}

}  // namespace
