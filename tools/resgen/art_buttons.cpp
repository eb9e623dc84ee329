/*
 * Draws the faces of the command, family and shade buttons and stores them as bitmap resources.
 * Each face starts as a crop of the backdrop at the button's own position, and the rendered SVG
 * shapes are blended over it, so the positions here decide what shows at the corners. The
 * backdrops must therefore be filled, as AddScreens does, before AddButtons or AddSwatches runs.
 * Colours come from PageColourTable, indexed from 1 as 28 * family + shade + 1, and the same index
 * gives the resource number of a shade.
 */
#include "pages/page_colour_table.h"
#include "tools/resgen/art.h"
#include "tools/resgen/svg_render.h"

namespace resgen {
namespace {

enum class Backdrop { Frame, Intro, About, Ending };

// Each command face, its pictogram, its colour, and where it sits (so its corners match what is behind).
struct CommandFace {
    const char* upName;
    const char* downName;
    const char* pictogram;
    // Size of the face in pixels, used for rendering and for the crop of the backdrop alike.
    int width, height;
    // Colours as #rrggbb text, put into both button SVGs in place of LIGHT and DARK.
    const char* light;
    const char* dark;
    Backdrop on;
    int x, y;  // position on the backdrop picture
};

constexpr CommandFace kCommandFaces[] = {
    {"QuitBtn", "QuitBtnDn", "quit.svg", 128, 64, "#ff7a6b", "#d8322a", Backdrop::Frame, 6, 13},
    {"PrintBtn", "PrintBtnDn", "print.svg", 64, 60, "#7ee07a", "#2f9e3a", Backdrop::Frame, 447, 15},
    {"ClearBtn", "ClearBtnDn", "clear.svg", 64, 60, "#ffc25a", "#f07c10", Backdrop::Frame, 513, 15},
    {"InfoBtn", "InfoBtnDn", "info.svg", 128, 64, "#7fc4ff", "#2a6fd8", Backdrop::Frame, 890, 13},
    {"UpBtn", "UpBtnDn", "up.svg", 64, 60, "#c69cff", "#7b3fd6", Backdrop::Frame, 343, 694},
    {"DownBtn", "DownBtnDn", "down.svg", 64, 60, "#c69cff", "#7b3fd6", Backdrop::Frame, 617, 694},
    {"OKButtonUp", "OKButtonDown", "ok.svg", 128, 64, "#8ef08a", "#2f9e3a", Backdrop::Intro, 166, 383},
    {"OKButtonUpAbout", "OKButtonDownAbout", "ok.svg", 128, 70, "#8ef08a", "#2f9e3a", Backdrop::About, 116, 284},
    {"QuitBtnUpEnd", "QuitBtnDnEnd", "quit.svg", 128, 70, "#ff7a6b", "#d8322a", Backdrop::Ending, 448, 694},
};

// Where the family and shade buttons sit on the frame.
constexpr int kFamilyX[8] = {144, 218, 292, 366, 597, 671, 745, 819};
constexpr int kFamilyY = 12;
// Shades run down the left side (0-9), along the bottom (10-17) and up the right side (18-27).
// Steps of 65 leave one pixel between faces 64 wide. The order is that of the shades in the colour
// table, so moving an entry moves its colour.
constexpr int kShadeXY[28][2] = {
    {15, 109},  {15, 174},  {15, 239},  {15, 304},  {15, 369},  {15, 434},  {15, 499},
    {15, 564},  {15, 629},  {15, 694},  {80, 694},  {145, 694}, {210, 694}, {275, 694},
    {689, 694}, {754, 694}, {819, 694}, {884, 694}, {949, 694}, {949, 629}, {949, 564},
    {949, 499}, {949, 434}, {949, 369}, {949, 304}, {949, 239}, {949, 174}, {949, 109},
};
// The shades a family button fans out to show its family.
constexpr int kFamilyFanShades[5] = {3, 8, 13, 19, 24};

// Returns a reference into backdrops, so no large picture is copied. Frame leaves the switch and
// shares the final return, which also covers an unexpected value.
const Image& BackdropImage(const Backdrops& backdrops, Backdrop on) {
    switch (on) {
        case Backdrop::Intro: return backdrops.intro;
        case Backdrop::About: return backdrops.about;
        case Backdrop::Ending: return backdrops.ending;
        case Backdrop::Frame: break;
    }
    return backdrops.frame;
}

// Sizes derived from the face, as substitutions for the button SVGs. A face of 128 x 64 gives
// BW=122, BH=56, IW=118, IH=52, HW=112 and HH=21, the last by integer division. W and H are left
// to RenderArt.
std::string Geometry(int w, int h) {
    return "BW=" + std::to_string(w - 6) + ";BH=" + std::to_string(h - 8) + ";IW=" + std::to_string(w - 10) +
           ";IH=" + std::to_string(h - 12) + ";HW=" + std::to_string(w - 16) + ";HH=" + std::to_string(h / 3);
}

std::string ColourOf(int index) {
    const PageColour& c = PageColourTable[index];
    return HexColour(c.red, c.green, c.blue);
}

// Takes its picture by value, so the caller's copy keeps its alpha.
Image Flatten(Image image) {
    for (Rgba& p : image.pixels) p.a = 255;
    return image;
}

}  // namespace

// Stops at the first picture that fails to render; faces added before that stay in out, so a false
// result means the set is incomplete.
bool AddButtons(const ArtSources& src, ResourceSet& out, Image& contact, const Backdrops& backdrops) {
    for (const CommandFace& face : kCommandFaces) {
        const std::string colours = std::string("LIGHT=") + face.light + ";DARK=" + face.dark + ";" +
                                    Geometry(face.width, face.height);
        auto upBody = RenderArt(src, "button_up.svg", face.width, face.height, colours);
        auto downBody = RenderArt(src, "button_down.svg", face.width, face.height, colours);
        auto pictogram = RenderArt(src, face.pictogram, face.width, face.height);
        if (!upBody || !downBody || !pictogram) return false;
        const Image behind = BackdropImage(backdrops, face.on).crop(face.x, face.y, face.width, face.height);
        // Both faces start from the same untouched crop, so they differ only in what is blended on
        // top.
        Image up = behind, down = behind;
        BlendOver(up, *upBody);
        // One pixel up, so the pictogram sits slightly high on the raised face.
        BlendOver(up, *pictogram, 0, -1);
        // the pressed face: the body sunk in and the pictogram moved down and right with it
        BlendOver(down, *downBody);
        BlendOver(down, *pictogram, 2, 2);
        out.addNamed("BITMAP", face.upName, EncodeBmp24(Flatten(up)));
        out.addNamed("BITMAP", face.downName, EncodeBmp24(Flatten(down)));
        AddToContact(contact, Flatten(up));
        AddToContact(contact, Flatten(down));
    }
    return true;
}

bool AddSwatches(const ArtSources& src, ResourceSet& out, Image& contact, const Backdrops& backdrops) {
    for (int family = 0; family < 8; ++family) {
        // The five fan colours as C1 to C5. For family 0 the table indices are 4, 9, 14, 20 and
        // 25; for family 1 each is 28 higher.
        std::string colours;
        for (int i = 0; i < 5; ++i)
            colours += "C" + std::to_string(i + 1) + "=" + ColourOf(28 * family + kFamilyFanShades[i] + 1) + ";";
        auto normal = RenderArt(src, "family.svg", 60, 65, colours);
        auto selected = RenderArt(src, "family_selected.svg", 60, 65, colours);
        if (!normal || !selected) return false;
        const Image behind = backdrops.frame.crop(kFamilyX[family], kFamilyY, 60, 65);
        // One bitmap holds both states, normal above selected, each 60 x 65.
        Image faces(60, 130);
        Image top = behind, bottom = behind;
        BlendOver(top, *normal);
        BlendOver(bottom, *selected);
        faces.paste(top, 0, 0);
        faces.paste(bottom, 0, 65);
        // Families take numbers 91 to 98, just below the shades, which start at 101.
        out.addNumbered("BITMAP", 91 + family, EncodeBmp24(Flatten(faces)));
        AddToContact(contact, Flatten(faces));
    }
    // An overview for the contact sheet only, one row per family. Cells of 66 pixels around faces
    // of 64 leave a brown gap of two.
    Image sheet(28 * 66, 8 * 66, {90, 60, 30, 255});
    for (int family = 0; family < 8; ++family)
        for (int shade = 0; shade < 28; ++shade) {
            // Runs from 1 to 224 and never reads entry 0 of the table. Family 1, shade 0 gives 29
            // and so resource 129.
            const int index = 28 * family + shade + 1;
            const std::string colour = "COLOUR=" + ColourOf(index);
            auto normal = RenderArt(src, "shade.svg", 64, 64, colour);
            auto selected = RenderArt(src, "shade_selected.svg", 64, 64, colour);
            if (!normal || !selected) return false;
            const Image behind = backdrops.frame.crop(kShadeXY[shade][0], kShadeXY[shade][1], 64, 64);
            Image left = behind, right = behind;
            BlendOver(left, *normal);
            BlendOver(right, *selected);
            const PageColour& c = PageColourTable[index];
            const Rgba exact{c.red, c.green, c.blue, 255};
            // the swatch holds the exact colour the fill will write, with no blending at all
            left.fillRect(kSwatchLeft, kSwatchTop, kSwatchSize, kSwatchSize, exact);
            // The selected face gets the same square, so its colour is exact in both states.
            right.fillRect(kSwatchLeft, kSwatchTop, kSwatchSize, kSwatchSize, exact);
            // Unlike the family faces, the two states lie side by side, normal left and selected
            // right.
            Image faces(128, 64);
            faces.paste(left, 0, 0);
            faces.paste(right, 64, 0);
            out.addNumbered("BITMAP", 100 + index, EncodeBmp24(Flatten(faces)));
            // The first shade of each family is shown selected, so that the sheet has examples of
            // both states.
            sheet.paste(Flatten(shade == 0 ? right : left), shade * 66, family * 66);
        }
    // Added as one picture, which spares the shelf packer 224 separate faces.
    AddToContact(contact, sheet);
    return true;
}

}  // namespace resgen
