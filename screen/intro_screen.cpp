/*
 * Paints the intro screen off-screen and copies it to the target in one step. The constructor
 * loads the tiles and paints at once, and the destructor deletes the tiles. Within a paint the
 * order builds up layers: background, shadow strips, then the picture on top.
 */
#include "screen/intro_screen.h"

#include "pages/screen_geometry.h"
#include "screen/bitmap_copy.h"
#include "screen/memory_canvas.h"

namespace {

constexpr int ScreenWidth = layout::kScreenWidth;
constexpr int ScreenHeight = layout::kScreenHeight;
constexpr int Tile = 8;
constexpr int PictureX = 282;  // (1024 - 460) / 2
constexpr int PictureY = 150;  // (768 - 468) / 2
// The shadow lies 8 pixels right of and below the picture, which spans x 282..741 and y 150..617.
constexpr int RightShadowX = 742;
constexpr int RightShadowTop = 158;
constexpr int RightShadowLast = 618;
constexpr int BottomShadowY = 618;
constexpr int BottomShadowLeft = 290;
constexpr int BottomShadowLast = 742;

}  // namespace

IntroScreen::IntroScreen(HDC dc) : BackgroundTile(LoadBitmapResource("DotPattern")), ShadowTile(LoadBitmapResource("DotPattern")) {
    PaintIntro(dc);
}

IntroScreen::~IntroScreen() {
    if (BackgroundTile != nullptr) DeleteObject(BackgroundTile);
    if (ShadowTile != nullptr) DeleteObject(ShadowTile);
}

void IntroScreen::PaintIntro(HDC dc) {
    MemoryCanvas canvas(dc, ScreenWidth, ScreenHeight);
    HDC canvasDc = canvas.GetDc();
    HDC tiles = CreateCompatibleDC(canvasDc);
    HGDIOBJ tilesDefault = nullptr;
    auto selectTile = [&](HBITMAP tile) {
        // A tile that did not load leaves the previous selection in place. Only the first
        // successful selection returns the context's own bitmap, which is kept for the end.
        if (tile == nullptr) return;
        HGDIOBJ previous = SelectObject(tiles, tile);
        if (tilesDefault == nullptr) tilesDefault = previous;
    };

    selectTile(BackgroundTile);
    for (int y = 0; y < ScreenHeight; y += Tile)
        for (int x = 0; x < ScreenWidth; x += Tile) BitBlt(canvasDc, x, y, Tile, Tile, tiles, 0, 0, SRCCOPY);

    // Drawn last, the bottom strip covers the right strip where the two overlap.
    selectTile(ShadowTile);
    // Tiles start at y 158, 166 and so on up to 614, so the last one reaches y 621 and runs into
    // the bottom strip, which starts at 618.
    for (int y = RightShadowTop; y <= RightShadowLast; y += Tile)
        BitBlt(canvasDc, RightShadowX, y, Tile, Tile, tiles, 0, 0, SRCCOPY);
    for (int x = BottomShadowLeft; x <= BottomShadowLast; x += Tile)
        BitBlt(canvasDc, x, BottomShadowY, Tile, Tile, tiles, 0, 0, SRCCOPY);

    DrawIntroPicture(canvasDc, PictureX, PictureY);
    canvas.CopyTo(dc, 0, 0);

    // The tiles outlive this context, and the destructor can delete them only when they are no
    // longer selected.
    if (tilesDefault != nullptr) SelectObject(tiles, tilesDefault);
    if (tiles != nullptr) DeleteDC(tiles);
}

int IntroScreen::DrawIntroPicture(HDC dc, int x, int y) {
    DrawWholeBitmapResource(dc, "IntroScr", x, y);
    return 1;
}
