#!/usr/bin/env python3
"""Checks for the real-window scenarios: screenshots and page files, read with no help from the program.

A screenshot is read through ImageMagick as raw RGB. A page file is read in either of its forms (one-bit
line art or eight-bit pixel indices). The expected page is the seed page with the scenario's fills and
clears applied by a flood of our own, so a check compares every pixel, not a sample.

Operations on a page are given as words: fill:X,Y,C (screen point X,Y, colour index C) and clear.
Each command prints what it found and exits 0 when the check holds, 1 when it does not.
"""
import struct
import subprocess
import sys
from collections import deque

SCREEN_W, SCREEN_H = 1024, 768
PAGE_X, PAGE_Y = 90, 90
OUTLINE, UNFILLED = 0, 225
# The colours of the indices the scenarios produce, as the colour table gives them.
INDEX_RGB = {0: (0, 0, 0), 225: (239, 239, 239), 29: (32, 32, 34), 87: (142, 142, 142)}


class Page:
    def __init__(self, width, height, pixels, header):
        self.width, self.height, self.pixels, self.header = width, height, pixels, header

    def index(self, x, y):
        return (self.height - 1 - y) * self.width + x

    def at(self, x, y):
        return self.pixels[self.index(x, y)]


def read_page(path):
    data = open(path, "rb").read()
    if len(data) < 54 or data[:2] != b"PG":
        raise ValueError(f"{path}: not a page file (starts {data[:2]!r})")
    bf_size, marker, reserved2, off_bits = struct.unpack_from("<IHHI", data, 2)
    (bi_size, width, height, planes, bit_count, compression, size_image,
     _xppm, _yppm, clr_used, _clr_important) = struct.unpack_from("<IiiHHIIiiII", data, 14)
    header = dict(bfSize=bf_size, marker=marker, bfOffBits=off_bits, biSize=bi_size, biWidth=width,
                  biHeight=height, biPlanes=planes, biBitCount=bit_count, biCompression=compression,
                  biSizeImage=size_image, biClrUsed=clr_used, length=len(data))
    if bit_count == 8:
        pixels = bytearray(data[off_bits:off_bits + width * height])
        if len(pixels) != width * height:
            raise ValueError(f"{path}: {len(pixels)} pixel bytes, expected {width * height}")
        header["colours"] = data[54:54 + 1024]
        return Page(width, height, pixels, header)
    if bit_count != 1:
        raise ValueError(f"{path}: {bit_count} bits per pixel")
    set_index, clear_index = (UNFILLED, OUTLINE) if data[54] == 0 else (OUTLINE, UNFILLED)
    per_line = (width + 31) // 32 * 4
    pixels = bytearray(width * height)
    for row in range(height):
        line = data[off_bits + row * per_line:off_bits + (row + 1) * per_line]
        for x in range(width):
            bit = line[x >> 3] >> (7 - (x & 7)) & 1 if (x >> 3) < len(line) else 0
            pixels[row * width + x] = set_index if bit else clear_index
    return Page(width, height, pixels, header)


def fill(page, x, y, colour):
    """The click's flood: four-way, through every index but outline and the colour itself."""
    w, h, px = page.width, page.height, page.pixels

    def fillable(i):
        return px[i] != OUTLINE and px[i] != colour

    if not (0 <= x < w and 0 <= y < h) or not fillable(page.index(x, y)):
        return 0
    queue = deque([(x, y)])
    count = 0
    while queue:
        qx, qy = queue.popleft()
        for nx, ny in ((qx, qy - 1), (qx, qy + 1), (qx - 1, qy), (qx + 1, qy)):
            if 0 <= nx < w and 0 <= ny < h:
                i = (h - 1 - ny) * w + nx
                if fillable(i):
                    px[i] = colour
                    queue.append((nx, ny))
                    count += 1
    return count


def apply_ops(page, ops):
    for op in ops:
        if op == "clear":
            page.pixels = bytearray(p if p == OUTLINE else UNFILLED for p in page.pixels)
        elif op.startswith("fill:"):
            sx, sy, colour = (int(v) for v in op[5:].split(","))
            if fill(page, sx - PAGE_X, sy - PAGE_Y, colour) == 0:
                raise ValueError(f"{op}: nothing to fill there")
        else:
            raise ValueError(f"unknown operation {op}")
    return page


def read_any_shot(path):
    """A screenshot of any size as (RGB bytes, width, height)."""
    ppm = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], check=True, capture_output=True).stdout
    fields, pos = [], 0
    while len(fields) < 4:
        while ppm[pos:pos + 1].isspace():
            pos += 1
        end = pos
        while not ppm[end:end + 1].isspace():
            end += 1
        fields.append(ppm[pos:end])
        pos = end
    if fields[0] != b"P6" or fields[3] != b"255":
        raise ValueError(f"{path}: unexpected image form {fields}")
    width, height = int(fields[1]), int(fields[2])
    raw = ppm[pos + 1:]
    if len(raw) != width * height * 3:
        raise ValueError(f"{path}: {len(raw)} bytes of RGB for {width}x{height}")
    return raw, width, height


def read_shot(path):
    raw, width, height = read_any_shot(path)
    if (width, height) != (SCREEN_W, SCREEN_H):
        raise ValueError(f"{path}: {width}x{height}, expected a {SCREEN_W}x{SCREEN_H} screen")
    return raw


def rgb(shot, x, y, width=SCREEN_W):
    i = (y * width + x) * 3
    return tuple(shot[i:i + 3])


def region(shot, x, y, w, h, width=SCREEN_W):
    return b"".join(shot[((row * width) + x) * 3:((row * width) + x + w) * 3] for row in range(y, y + h))


def parse_box(text):
    x, y, w, h = (int(v) for v in text.split(","))
    return x, y, w, h


def cmd_points(seed_path, count):
    """Screen points deep inside the largest areas of the seed page, largest first."""
    page = read_page(seed_path)
    w, h, px = page.width, page.height, page.pixels
    label = [0] * (w * h)
    sizes = {}
    next_label = 0
    for start in range(w * h):
        if px[start] == OUTLINE or label[start]:
            continue
        next_label += 1
        label[start] = next_label
        queue, size = deque([start]), 0
        while queue:
            i = queue.popleft()
            size += 1
            x = i % w
            for j, ok in ((i - w, i >= w), (i + w, i < w * (h - 1)), (i - 1, x > 0), (i + 1, x < w - 1)):
                if ok and not label[j] and px[j] != OUTLINE:
                    label[j] = next_label
                    queue.append(j)
        sizes[next_label] = size
    # Distance to the nearest pixel of another area (or the page edge), chessboard metric, two passes.
    far = w + h
    dist = [0 if px[i] == OUTLINE else far for i in range(w * h)]
    for i in range(w * h):
        if dist[i]:
            x, y = i % w, i // w
            if x == 0 or y == 0 or x == w - 1 or y == h - 1:
                dist[i] = 1
            else:
                dist[i] = min(dist[i], dist[i - 1] + 1, dist[i - w] + 1, dist[i - w - 1] + 1, dist[i - w + 1] + 1)
    for i in range(w * h - 1, -1, -1):
        if dist[i] > 1:
            dist[i] = min(dist[i], dist[i + 1] + 1, dist[i + w] + 1, dist[i + w + 1] + 1, dist[i + w - 1] + 1)
    best = {}
    for i in range(w * h):
        lab = label[i]
        if lab and (lab not in best or dist[i] > dist[best[lab]]):
            best[lab] = i
    ranked = sorted(sizes, key=lambda lab: -sizes[lab])[:count]
    if len(ranked) < count:
        print(f"the page has only {len(ranked)} areas")
        return 1
    for lab in ranked:
        i = best[lab]
        x, row = i % w, i // w
        print(PAGE_X + x, PAGE_Y + (h - 1 - row), sizes[lab], dist[i])
    return 0


def cmd_page(shot_path, seed_path, ops):
    """The page area of the screen shows exactly the seed page with the operations applied."""
    shot = read_shot(shot_path)
    page = apply_ops(read_page(seed_path), ops)
    bad = []
    for y in range(page.height):
        for x in range(page.width):
            want = INDEX_RGB[page.at(x, y)]
            got = rgb(shot, PAGE_X + x, PAGE_Y + y)
            if got != want:
                bad.append((PAGE_X + x, PAGE_Y + y, got, want))
    if bad:
        print(f"{len(bad)} page pixels differ; first: " +
              "; ".join(f"({x},{y}) is {g} not {e}" for x, y, g, e in bad[:5]))
        return 1
    print(f"all {page.width * page.height} page pixels as expected")
    return 0


def cmd_file(saved_path, seed_path, marker, ops):
    """The saved page file is the eight-bit form holding exactly the seed page with the operations."""
    try:
        saved = read_page(saved_path)
    except (OSError, ValueError) as e:
        print(e)
        return 1
    expected = apply_ops(read_page(seed_path), ops)
    hd = saved.header
    w, h = expected.width, expected.height
    wants = dict(biBitCount=8, bfOffBits=1078, bfSize=w * h + 1078, length=w * h + 1078, biWidth=w,
                 biHeight=h, biSizeImage=w * h, biClrUsed=0)
    if marker is not None:
        wants["marker"] = marker
    problems = [f"{k} {hd[k]} not {v}" for k, v in wants.items() if hd[k] != v]
    # A one-bit file (the page as first shipped, never saved) has no palette to look at.
    for i, (r, g, b) in INDEX_RGB.items() if "colours" in hd else ():
        blue, green, red = hd["colours"][i * 4:i * 4 + 3]
        if (red, green, blue) != (r, g, b):
            problems.append(f"colour {i} is {(red, green, blue)} not {(r, g, b)}")
    if saved.pixels != expected.pixels:
        diff = [i for i in range(w * h) if saved.pixels[i] != expected.pixels[i]]
        first = diff[0]
        x, y = first % w, h - 1 - first // w
        problems.append(f"{len(diff)} pixels differ; first at page ({x},{y}): "
                        f"{saved.pixels[first]} not {expected.pixels[first]}")
    if problems:
        print(f"{saved_path}: " + "; ".join(problems))
        return 1
    print(f"{saved_path}: form 2, marker {hd['marker']}, every pixel as expected")
    return 0


def cmd_compare(first_path, second_path, box, want_same):
    """Two screenshots agree (or differ) over a box, or over the whole screen."""
    a, b = read_shot(first_path), read_shot(second_path)
    if box:
        a, b = region(a, *box), region(b, *box)
    changed = sum(1 for i in range(0, len(a), 3) if a[i:i + 3] != b[i:i + 3])
    total = len(a) // 3
    print(f"{changed} of {total} pixels differ")
    return 0 if (changed == 0) == want_same else 1


def changed_pixels(a, b, box):
    pa, pb = region(a, *box), region(b, *box)
    return sum(1 for i in range(0, len(pa), 3) if pa[i:i + 3] != pb[i:i + 3])


def cmd_only_within(shot_path, ref_path, box):
    """Against the reference, the box changed and nothing outside it did (a screen over the old one)."""
    a, b = read_shot(shot_path), read_shot(ref_path)
    x, y, w, h = box
    outside = [(0, 0, SCREEN_W, y), (0, y + h, SCREEN_W, SCREEN_H - y - h), (0, y, x, h),
               (x + w, y, SCREEN_W - x - w, h)]
    inside = changed_pixels(a, b, box)
    around = sum(changed_pixels(a, b, part) for part in outside if part[2] > 0 and part[3] > 0)
    print(f"{inside} pixels changed inside the box, {around} outside it")
    return 0 if inside > w * h // 4 and around == 0 else 1


def cmd_replaced(shot_path, ref_path):
    """A new full-screen picture: every corner and the middle changed, and no bare root shows."""
    a, b = read_shot(shot_path), read_shot(ref_path)
    boxes = [(0, 0, 128, 64), (SCREEN_W - 128, 0, 128, 64), (0, SCREEN_H - 64, 128, 64),
             (SCREEN_W - 128, SCREEN_H - 64, 128, 64), (SCREEN_W // 2 - 64, SCREEN_H // 2 - 32, 128, 64)]
    unchanged = [box for box in boxes if changed_pixels(a, b, box) == 0]
    black = sum(1 for i in range(0, len(a), 3) if a[i:i + 3] == b"\0\0\0")
    print(f"{len(boxes) - len(unchanged)} of {len(boxes)} sample boxes changed; {black} black pixels")
    return 0 if not unchanged and black < SCREEN_W * SCREEN_H // 100 else 1


def cmd_varied(shot_path, box, least):
    """A box holds at least this many different colours (a picture or text, not a flat fill; screens of
    any size)."""
    shot, width, _height = read_any_shot(shot_path)
    part = region(shot, *box, width=width)
    colours = {part[i:i + 3] for i in range(0, len(part), 3)}
    print(f"{len(colours)} colours in the box")
    return 0 if len(colours) >= least else 1


def cmd_covered(shot_path):
    """Nothing of the bare X root (black) shows: the program's picture covers the whole screen."""
    shot = read_shot(shot_path)
    black = sum(1 for i in range(0, len(shot), 3) if shot[i:i + 3] == b"\0\0\0")
    corners = [rgb(shot, x, y) for x, y in ((0, 0), (SCREEN_W - 1, 0), (0, SCREEN_H - 1),
                                             (SCREEN_W - 1, SCREEN_H - 1))]
    print(f"{black} black pixels; corners {corners}")
    return 0 if black < SCREEN_W * SCREEN_H // 100 and (0, 0, 0) not in corners else 1


def cmd_pixel(shot_path, x, y, want):
    shot, width, _height = read_any_shot(shot_path)
    got = rgb(shot, x, y, width)
    print(f"({x},{y}) is {got}")
    return 0 if got == want else 1


def cmd_flat(shot_path, box, want):
    """Every pixel of the box has the one colour (screens of any size)."""
    shot, width, _height = read_any_shot(shot_path)
    part = region(shot, *box, width=width)
    colours = {tuple(part[i:i + 3]) for i in range(0, len(part), 3)}
    print(f"colours in the box: {sorted(colours)[:4]}{' ...' if len(colours) > 4 else ''}")
    return 0 if colours == {want} else 1


def cmd_matches(image_path, reference_path, band):
    """An image (a crop of a screen) equals a reference image pixel for pixel; with a band height, the
    image is a stack of bands (one a page, say) and the first differing pixel is said by its band."""
    a, aw, ah = read_any_shot(image_path)
    b, bw, bh = read_any_shot(reference_path)
    if (aw, ah) != (bw, bh):
        print(f"{aw}x{ah}, the reference {bw}x{bh}")
        return 1
    differ = [i // 3 for i in range(0, len(a), 3) if a[i:i + 3] != b[i:i + 3]]
    if not differ:
        print(f"all {aw * ah} pixels as the reference")
        return 0
    x, y = differ[0] % aw, differ[0] // aw
    where = f" (band {y // band + 1}, row {y % band})" if band else ""
    print(f"{len(differ)} of {aw * ah} pixels differ from the reference; the first at ({x},{y}){where} "
          f"is {rgb(a, x, y, aw)} not {rgb(b, x, y, aw)}")
    return 1


def main(argv):
    try:
        return run(argv)
    except (OSError, ValueError, subprocess.CalledProcessError) as e:
        print(f"cannot check: {e}")
        return 1


def run(argv):
    if len(argv) < 2:
        print(__doc__)
        return 2
    cmd, args = argv[1], argv[2:]
    if cmd == "points":
        return cmd_points(args[0], int(args[1]))
    if cmd == "page":
        return cmd_page(args[0], args[1], args[2:])
    if cmd == "file":
        marker = None if args[2] == "any" else int(args[2])
        return cmd_file(args[0], args[1], marker, args[3:])
    if cmd in ("same", "differ"):
        box = parse_box(args[2]) if len(args) > 2 else None
        return cmd_compare(args[0], args[1], box, cmd == "same")
    if cmd == "only-within":
        return cmd_only_within(args[0], args[1], parse_box(args[2]))
    if cmd == "replaced":
        return cmd_replaced(args[0], args[1])
    if cmd == "varied":
        return cmd_varied(args[0], parse_box(args[1]), int(args[2]))
    if cmd == "covered":
        return cmd_covered(args[0])
    if cmd == "pixel":
        return cmd_pixel(args[0], int(args[1]), int(args[2]), tuple(int(v) for v in args[3].split(",")))
    if cmd == "flat":
        return cmd_flat(args[0], parse_box(args[1]), tuple(int(v) for v in args[2].split(",")))
    if cmd == "matches":
        return cmd_matches(args[0], args[1], int(args[2]) if len(args) > 2 else 0)
    print(f"unknown command {cmd}")
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
