/*
 * Checks which face of a button image is drawn for each kind of owner-drawn button and each state.
 * The first group fills the global image slots with flat colours that name kind, slot and face,
 * sets the current family and shade, and sends a DRAWITEMSTRUCT through DrawControl. The second
 * group registers named bitmaps as test resources and draws faces that are looked up by name. Both
 * read pixels back from a canvas, where the Untouched colour shows that nothing was painted.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "drawing_fixture.h"
#include "test_resources.h"
#include "screen/button_layout.h"
#include "screen/colouring_screen.h"

namespace {

using screen_test::MakeBitmap;
using screen_test::TargetCanvas;

// The upper bits name kind and face, the low byte the slot. The highest slot is shade 223, so the
// two parts do not overlap.
std::uint32_t CommandUp(int slot) { return 0x010000u + slot; }
std::uint32_t CommandDown(int slot) { return 0x020000u + slot; }
std::uint32_t FamilyNormal(int family) { return 0x030000u + family; }
std::uint32_t FamilySelected(int family) { return 0x040000u + family; }
std::uint32_t ShadeNormal(int slot) { return 0x050000u + slot; }
std::uint32_t ShadeSelected(int slot) { return 0x060000u + slot; }

// Fills every image slot with test images whose halves have colours naming slot and half, and puts
// the slots and the selection back afterwards.
class ButtonFaces : public ::testing::Test {
protected:
    void SetUp() override {
        for (int slot = 0; slot < CommandButtonCount; ++slot) {
            if (slot == 3) continue;  // id 1004 has no button
            CommandUpBitmaps[slot] = screen_test::MakeSolidBitmap(128, 64, CommandUp(slot));
            CommandDownBitmaps[slot] = screen_test::MakeSolidBitmap(128, 64, CommandDown(slot));
        }
        for (int family = 0; family < FamilyButtonCount; ++family)
            FamilyBitmaps[family] = MakeBitmap(60, 130, [family](int, int y) {
                return y < 65 ? FamilyNormal(family) : FamilySelected(family);
            });
        for (int slot = 0; slot < ShadeBitmapCount; ++slot)
            ShadeBitmaps[slot] =
                MakeBitmap(128, 64, [slot](int x, int) { return x < 64 ? ShadeNormal(slot) : ShadeSelected(slot); });
    }

    void TearDown() override {
        // Skips the command slot left empty and nulls each handle, so that no later test finds a
        // deleted bitmap in a slot.
        auto release = [](HBITMAP& bitmap) {
            if (bitmap != nullptr) DeleteObject(bitmap);
            bitmap = nullptr;
        };
        for (HBITMAP& b : CommandUpBitmaps) release(b);
        for (HBITMAP& b : CommandDownBitmaps) release(b);
        for (HBITMAP& b : FamilyBitmaps) release(b);
        for (HBITMAP& b : ShadeBitmaps) release(b);
        // Fixed values are put back, not ones saved in SetUp. They agree with each other: family 1
        // starts at shade slot 28, and its first shade, 2008, is colour 28 + 1 = 29.
        CurrentFamilyId = 2001;
        ShadeBase = 28;
        CurrentShadeId = 2008;
        ColourIndex = 29;
    }
};

struct FaceCase {
    const char* what;
    int id;
    UINT state;
    // Width and height of the button's rectangle, which for most command cases is smaller than the
    // 128 by 64 image.
    int width;
    int height;
    int familyId;  // the selection at draw time
    int shadeId;
    std::uint32_t expected;
};

// Command buttons follow ODS_SELECTED and ignore focus. Family and shade buttons show the selected
// face when they are the current choice or have the focus, and ignore ODS_SELECTED. A shade's slot
// is 28 * (family - 2000) + (id - 2008), so 2010 in family 2003 is 84 + 2 = 86.
const FaceCase FaceCases[] = {
    {"command up", 1002, 0, 64, 60, 2001, 2008, CommandUp(1)},
    {"command held down", 1002, ODS_SELECTED, 64, 60, 2001, 2008, CommandDown(1)},
    {"command held down with focus", 1007, ODS_SELECTED | ODS_FOCUS, 64, 60, 2001, 2008, CommandDown(6)},
    {"command with focus only stays up", 1005, ODS_FOCUS, 128, 64, 2001, 2008, CommandUp(4)},
    {"quit up", 1001, 0, 128, 64, 2001, 2008, CommandUp(0)},
    {"current family", 2001, 0, 60, 65, 2001, 2008, FamilySelected(1)},
    {"other family", 2003, 0, 60, 65, 2001, 2008, FamilyNormal(3)},
    {"other family with focus", 2003, ODS_FOCUS, 60, 65, 2001, 2008, FamilySelected(3)},
    {"other family only pushed", 2003, ODS_SELECTED, 60, 65, 2001, 2008, FamilyNormal(3)},
    {"family after a change of family", 2001, 0, 60, 65, 2003, 2008, FamilyNormal(1)},
    {"current shade", 2008, 0, 64, 64, 2001, 2008, ShadeSelected(28)},
    {"other shade", 2010, 0, 64, 64, 2001, 2008, ShadeNormal(30)},
    {"other shade with focus", 2010, ODS_FOCUS, 64, 64, 2001, 2008, ShadeSelected(30)},
    {"other shade only pushed", 2010, ODS_SELECTED, 64, 64, 2001, 2008, ShadeNormal(30)},
    {"shade of family 3", 2010, 0, 64, 64, 2003, 2010, ShadeSelected(86)},
    {"first shade of family 0", 2008, 0, 64, 64, 2000, 2008, ShadeSelected(0)},
    {"last shade of family 7", 2035, 0, 64, 64, 2007, 2035, ShadeSelected(223)},
};

TEST_F(ButtonFaces, EachButtonKindDrawsTheFaceItsStateAsksFor) {
    for (const FaceCase& face : FaceCases) {
        SCOPED_TRACE(face.what);
        CurrentFamilyId = face.familyId;
        // Has to change together with the family, as shade ids 2008 to 2035 are shared by all
        // eight families.
        ShadeBase = (face.familyId - 2000) * 28;
        CurrentShadeId = face.shadeId;
        TargetCanvas target(130, 132);
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_BUTTON;
        item.CtlID = static_cast<UINT>(face.id);
        item.itemAction = ODA_DRAWENTIRE;
        item.itemState = face.state;
        item.hDC = target.Dc();
        item.rcItem = RECT{0, 0, face.width, face.height};

        EXPECT_EQ(DrawControl(&item), 1);

        // All four corners must match, so a face that is shifted or taken partly from the other
        // half is noticed.
        EXPECT_EQ(target.Pixel(0, 0), face.expected);
        EXPECT_EQ(target.Pixel(face.width - 1, 0), face.expected);
        EXPECT_EQ(target.Pixel(0, face.height - 1), face.expected);
        EXPECT_EQ(target.Pixel(face.width - 1, face.height - 1), face.expected);
        // The pixel diagonally outside the rectangle. A 64 by 60 button drawn with its whole 128
        // by 64 image would colour it.
        EXPECT_EQ(target.Pixel(face.width, face.height), TargetCanvas::Untouched);
    }
}

TEST_F(ButtonFaces, IdsWithoutImagesDrawNothing) {
    // The gap among the command ids, an id below them, one between the groups, and the first id
    // after the last shade. DrawControl still returns 1 for each.
    const int ids[] = {1004, 1000, 1500, 2036};
    for (int id : ids) {
        SCOPED_TRACE(id);
        TargetCanvas target(64, 64);
        DRAWITEMSTRUCT item{};
        item.CtlID = static_cast<UINT>(id);
        item.hDC = target.Dc();
        item.rcItem = RECT{0, 0, 64, 64};
        EXPECT_EQ(DrawControl(&item), 1);
        EXPECT_EQ(target.Pixel(0, 0), TargetCanvas::Untouched);
        EXPECT_EQ(target.Pixel(63, 63), TargetCanvas::Untouched);
    }
}

}  // namespace

namespace {

struct LoadedFaceCase {
    const char* what;
    int id;
    UINT state;
    // Passed straight to DrawButtonFace when upName is set.
    const char* pressedName;  // null: DrawControl chooses the names
    const char* upName;
    int expectedResult;
    std::uint32_t expected;
};

constexpr std::uint32_t OkUp = 0x00AA0001;
constexpr std::uint32_t OkDown = 0x00AA0002;
constexpr std::uint32_t AboutUp = 0x00AA0003;
constexpr std::uint32_t AboutDown = 0x00AA0004;

// These draws return 0, unlike the slot images above. Only ODS_SELECTED picks the pressed face,
// names match in any case, and a name that is not found leaves the canvas as it was.
const LoadedFaceCase LoadedFaceCases[] = {
    {"OK up", 1008, 0, nullptr, nullptr, 0, OkUp},
    {"OK held down", 1008, ODS_SELECTED, nullptr, nullptr, 0, OkDown},
    {"OK with focus stays up", 1008, ODS_FOCUS, nullptr, nullptr, 0, OkUp},
    {"dialog button up", 1, 0, "OKButtonDownAbout", "OKButtonUpAbout", 0, AboutUp},
    {"dialog button held down", 1, ODS_SELECTED | ODS_FOCUS, "OKButtonDownAbout", "OKButtonUpAbout", 0, AboutDown},
    {"names in another case", 1, 0, "okbuttondownabout", "OKBUTTONUPABOUT", 0, AboutUp},
    {"missing face", 1, 0, "NoSuchDown", "NoSuchUp", 0, TargetCanvas::Untouched},
};

TEST(LoadedButtonFaces, FacesLoadedAtEachDrawFollowThePushedState) {
    screen_test::TestResources resources;
    resources.AddSolidBitmap("OKButtonUp", 128, 64, OkUp);
    resources.AddSolidBitmap("OKButtonDown", 128, 64, OkDown);
    resources.AddSolidBitmap("OKButtonUpAbout", 128, 70, AboutUp);
    resources.AddSolidBitmap("OKButtonDownAbout", 128, 70, AboutDown);
    for (const LoadedFaceCase& face : LoadedFaceCases) {
        SCOPED_TRACE(face.what);
        TargetCanvas target(130, 72);
        DRAWITEMSTRUCT item{};
        item.CtlID = static_cast<UINT>(face.id);
        item.itemState = face.state;
        item.hDC = target.Dc();
        item.rcItem = RECT{0, 0, 128, 64};

        const int result =
            face.upName == nullptr ? DrawControl(&item) : DrawButtonFace(&item, face.pressedName, face.upName);

        EXPECT_EQ(result, face.expectedResult);
        EXPECT_EQ(target.Pixel(0, 0), face.expected);
        // Row 63 lies inside both the 64-row and the 70-row images, so one check serves every
        // case.
        EXPECT_EQ(target.Pixel(127, 63), face.expected);
    }
}

TEST(LoadedButtonFaces, FacesAreDrawnAtTheirOwnSize) {
    screen_test::TestResources resources;
    resources.AddSolidBitmap("OKButtonUpAbout", 128, 70, AboutUp);
    TargetCanvas target(130, 72);
    DRAWITEMSTRUCT item{};
    item.CtlID = 1;
    item.hDC = target.Dc();
    // Two rows shorter than the image, so paint in row 69 proves that the height comes from the
    // bitmap and not from this rectangle.
    item.rcItem = RECT{0, 0, 128, 68};

    DrawButtonFace(&item, "OKButtonDownAbout", "OKButtonUpAbout");

    EXPECT_EQ(target.Pixel(127, 69), AboutUp);
    EXPECT_EQ(target.Pixel(128, 69), TargetCanvas::Untouched);
    EXPECT_EQ(target.Pixel(127, 70), TargetCanvas::Untouched);
}

}  // namespace
