#include "screen/dialog_template.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace {

// Header: style, extended style, item count, x, y, width, height, then empty menu, class and title.
// One item on the next 4-byte boundary: style with WS_CHILD, extended style, x, y, width, height, id,
// the class "BUTTON", the title "&OK" and an empty creation-data word.
const std::vector<unsigned char> AboutTemplate = {
    0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00,                          // style, ex, count
    0x00, 0x00, 0x00, 0x00, 0xB4, 0x00, 0xB4, 0x00,                                      // 0, 0, 180, 180
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00,                                                  // menu, class, title
    0x0B, 0x00, 0x00, 0x50, 0x00, 0x00, 0x00, 0x00,                                      // item style, ex
    0x3A, 0x00, 0x8E, 0x00, 0x40, 0x00, 0x22, 0x00, 0x01, 0x00,                          // 58, 142, 64, 34, IDOK
    'B', 0, 'U', 0, 'T', 0, 'T', 0, 'O', 0, 'N', 0, 0, 0,                                // class
    '&', 0, 'O', 0, 'K', 0, 0, 0,                                                        // title
    0x00, 0x00,                                                                          // no creation data
};

const std::vector<unsigned char> EndingTemplate = {
    0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x80, 0x01,                                      // 0, 0, 512, 384
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x0B, 0x00, 0x00, 0x50, 0x00, 0x00, 0x00, 0x00,
    0xE0, 0x00, 0x5B, 0x01, 0x40, 0x00, 0x23, 0x00, 0x01, 0x00,                          // 224, 347, 64, 35, IDOK
    'B', 0, 'U', 0, 'T', 0, 'T', 0, 'O', 0, 'N', 0, 0, 0,
    '&', 0, 'O', 0, 'K', 0, 0, 0,
    0x00, 0x00,
};

struct TemplateCase {
    const char* what;
    int number;
    const std::vector<unsigned char>* bytes;
};

const TemplateCase TemplateCases[] = {
    {"About", AboutDialog, &AboutTemplate},
    {"ending", EndingDialog, &EndingTemplate},
};

TEST(DialogTemplate, BuildsThePublishedLayoutByteForByte) {
    ASSERT_EQ(GetDialogBaseUnits(), 8 | (16 << 16));
    InitDialogItemLists();
    for (const TemplateCase& dialog : TemplateCases) {
        SCOPED_TRACE(dialog.what);
        HGLOBAL block = BuildDialogTemplate(dialog.number);
        ASSERT_NE(block, nullptr);
        const auto* bytes = static_cast<const unsigned char*>(GlobalLock(block));
        const std::vector<unsigned char> built(bytes, bytes + dialog.bytes->size());
        EXPECT_EQ(built, *dialog.bytes);
        std::size_t nonZeroAfter = 0;
        for (std::size_t at = dialog.bytes->size(); at < DialogTemplateBytes; ++at) nonZeroAfter += bytes[at] != 0;
        EXPECT_EQ(nonZeroAfter, 0u) << "the rest of the block stays zero";
        GlobalUnlock(block);
        GlobalFree(block);
    }
}

TEST(DialogTemplate, UnusedAndUnknownNumbers) {
    InitDialogItemLists();
    HGLOBAL unused = BuildDialogTemplate(1);
    ASSERT_NE(unused, nullptr);
    const auto* bytes = static_cast<const unsigned char*>(GlobalLock(unused));
    EXPECT_EQ(bytes[8], 0) << "no items";
    GlobalUnlock(unused);
    GlobalFree(unused);

    EXPECT_EQ(BuildDialogTemplate(-1), nullptr);
    EXPECT_EQ(BuildDialogTemplate(DialogCount), nullptr);
}

}  // namespace
