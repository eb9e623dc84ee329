// The intro screen: the intro picture with a drop shadow on a tiled background. One object paints
// one paint's worth and is discarded.
#pragma once
#include "platform/platform.h"

class IntroScreen {
public:
    // Loads the tiles and paints the whole screen on the context.
    explicit IntroScreen(HDC dc);
    virtual ~IntroScreen();
    IntroScreen(const IntroScreen&) = delete;
    IntroScreen& operator=(const IntroScreen&) = delete;

    void PaintIntro(HDC dc);
    int DrawIntroPicture(HDC dc, int x, int y);

private:
    HBITMAP BackgroundTile;
    HBITMAP ShadowTile;
};
