#!/usr/bin/env python3
"""Checks a printed PDF against the colouring screen it was printed from, read with poppler's tools.

    print_check.py PDF SCREENSHOT

The PDF must hold one landscape page (of the sheet the locale or the queue gives). Rendered back with pdftoppm, it must show the page where the
print job puts it (three quarters of the sheet's width, centred), framed in black, on white paper, with
the screen's colours in every flat part of the page and white where the screen shows unfilled grey.
Prints what it found; exits 0 when everything holds.
"""
import subprocess
import sys

sys.path.insert(0, __file__.rsplit("/", 1)[0])
from rwcheck import PAGE_X, PAGE_Y, INDEX_RGB, UNFILLED, read_any_shot, rgb  # noqa: E402

PAGE_W, PAGE_H, FRAME = 844, 588, 6
DPI, RENDER_DPI = 300, 150
WHITE, BLACK = (255, 255, 255), (0, 0, 0)
GREY = INDEX_RGB[UNFILLED]


def near(a, b, tolerance):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


def pdf_pages(path):
    info = subprocess.run(["pdfinfo", path], check=True, capture_output=True, text=True).stdout
    fields = dict(line.split(":", 1) for line in info.splitlines() if ":" in line)
    width, _, height = fields["Page size"].split()[:3]
    return int(fields["Pages"]), float(width), float(height)


def render(path):
    png = path + ".png"
    subprocess.run(["pdftoppm", "-r", str(RENDER_DPI), "-singlefile", "-png", path, path], check=True)
    return read_any_shot(png)


def place_picture(width_pt, height_pt):
    """The picture's rectangle at 300 dpi as the print job computes it, for a sheet without margins."""
    global X_PAGE, Y_PAGE, WIDTH, HEIGHT, LEFT, TOP
    # The sheet in hundredths of a millimetre, as the printing layer holds it, then in printer pixels.
    X_PAGE = round(width_pt * 2540 / 72) * DPI // 2540
    Y_PAGE = round(height_pt * 2540 / 72) * DPI // 2540
    WIDTH = X_PAGE * 3 // 4
    HEIGHT = PAGE_H * WIDTH // PAGE_W
    LEFT, TOP = (X_PAGE - WIDTH) // 2, (Y_PAGE - HEIGHT) // 2


def to_render(printer_x, printer_y):
    scale = RENDER_DPI / DPI
    return int(printer_x * scale), int(printer_y * scale)


def picture_point(px, py):
    """Where page pixel (px, py) lands in the render (its middle)."""
    step_x, step_y = WIDTH / (PAGE_W + 2 * FRAME), HEIGHT / (PAGE_H + 2 * FRAME)
    return to_render(LEFT + (px + FRAME + 0.5) * step_x, TOP + (py + FRAME + 0.5) * step_y)


def flat_around(shot, x, y):
    colour = rgb(shot, x, y)
    return all(rgb(shot, x + dx, y + dy) == colour for dx in range(-3, 4) for dy in range(-3, 4))


def main(pdf, shot_path):
    faults = []
    pages, width, height = pdf_pages(pdf)
    if pages != 1 or not width > height:
        faults.append(f"{pages} page(s) of {width} x {height} pt, not one landscape page")
    place_picture(width, height)
    image, iw, ih = render(pdf)
    shot, _, _ = read_any_shot(shot_path)
    at = lambda p: rgb(image, p[0], p[1], iw)  # noqa: E731

    middle_x, middle_y = LEFT + WIDTH // 2, TOP + HEIGHT // 2
    frame = FRAME * WIDTH / (PAGE_W + 2 * FRAME)
    edges = {
        "left frame": to_render(LEFT + frame / 2, middle_y),
        "right frame": to_render(LEFT + WIDTH - frame / 2, middle_y),
        "top frame": to_render(middle_x, TOP + frame / 2),
        "bottom frame": to_render(middle_x, TOP + HEIGHT - frame / 2),
    }
    for name, point in edges.items():
        if not near(at(point), BLACK, 60):
            faults.append(f"{name} at {point} is {at(point)}, not black")
    paper = {
        "paper left of the picture": to_render(LEFT - 12, middle_y),
        "paper above the picture": to_render(middle_x, TOP - 12),
        "paper right of the picture": to_render(LEFT + WIDTH + 12, middle_y),
        "paper below the picture": to_render(middle_x, TOP + HEIGHT + 12),
        "paper in a corner": (5, 5),
    }
    for name, point in paper.items():
        if at(point) != WHITE:
            faults.append(f"{name} at {point} is {at(point)}, not white")

    compared = wrong = unfilled = 0
    for py in range(4, PAGE_H - 4, 6):
        for px in range(4, PAGE_W - 4, 6):
            if not flat_around(shot, PAGE_X + px, PAGE_Y + py):
                continue
            want = rgb(shot, PAGE_X + px, PAGE_Y + py)
            if want == GREY:
                want, unfilled = WHITE, unfilled + 1
            got = at(picture_point(px, py))
            compared += 1
            if not near(got, want, 24):
                wrong += 1
                if wrong <= 5:
                    faults.append(f"page point ({px},{py}) prints {got}, the screen shows {want}")
    if compared < 2000 or unfilled == 0:
        faults.append(f"only {compared} flat page points ({unfilled} unfilled) to compare")
    if wrong:
        faults.append(f"{wrong} of {compared} page points print in another colour")
    greys = sum(1 for i in range(0, len(image), 3) if near(tuple(image[i:i + 3]), GREY, 2))
    if greys > iw * ih // 1000:
        faults.append(f"{greys} pixels of the unfilled grey on paper")
    print(f"{pages} page {width:.0f}x{height:.0f} pt, {compared} page points compared, {unfilled} unfilled")
    for fault in faults:
        print("FAULT:", fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
