// The page as it goes on paper: unfilled grey turned white, a black frame six pixels wide, stretched
// onto the printer's rectangle. The page image itself is never changed.
#pragma once
#include "pages/load_pages.h"

// rcDraw holds left, top, width and height on the printer; rcDrawTop is only logged. Returns 1 when
// drawn, 0 when there is no page or the drawing call failed with an exception.
int PrintPicDibBottom(LoadPages& pages, HDC hdc, RECT rcDraw, RECT rcDrawTop);
