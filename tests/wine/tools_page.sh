#!/usr/bin/env bash
# pintaloo-page.exe under Wine beside the Linux pintaloo-page, on the same files: the same pages from
# the same pictures, byte for byte (a picture made larger with transparency, one made smaller, one
# under a name with letters beyond ASCII and beyond the ANSI code page), the same check lines and
# exit codes for good and broken pages, the same PNG from the same page, and the same refusals.
source "$(dirname "$0")/wine.sh"
source "$(dirname "$0")/tools_common.sh"
wt_setup tools-page

page="$PINTALOO_DATA/SaveQZ20/p0001.q20"
wt_put "$PINTALOO_WINDOWS_BUILD/generated/icons/256x256/pintaloo.png" icon.png  # 256 x 256, with alpha
wt_put "$PINTALOO_WINDOWS_BUILD/pages-contact.png" contact.png                   # 1720 x 2114
wt_put "$page" p0001.q20
head -c -1000 "$page" >"$RW_WORK/short.q20"
wt_put "$RW_WORK/short.q20" short.q20
wt_put "$PINTALOO_WINDOWS_BUILD/generated/icons/256x256/pintaloo.png" notapage.q20
convert -size 40x30 xc:black "$RW_WORK/black.png"
wt_put "$RW_WORK/black.png" black.png
# A PNG and a BMP whose headers say 10000 x 5001 and whose pixels are missing: refused from the header
# alone, before a decoder tries to read them.
python3 - "$RW_WORK/huge.png" <<'PY'
import struct, sys, zlib
def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
open(sys.argv[1], 'wb').write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 10000, 5001, 8, 0, 0, 0, 0))
                              + chunk(b'IDAT', bytes([0x78, 0x9C, 0x63, 0x60])) + chunk(b'IEND', b''))
PY
wt_put "$RW_WORK/huge.png" huge.png
python3 -c "import struct, sys; open(sys.argv[1], 'wb').write(b'BM' + struct.pack('<IHHI', 0, 0, 0, 54)
    + struct.pack('<IiiHHIIiiII', 40, 10000, -5001, 1, 24, 0, 0, 0, 0, 0, 0))" "$RW_WORK/huge.bmp"
wt_put "$RW_WORK/huge.bmp" huge.bmp
mkdir -p "$WT_LINUX/folder" "$WT_WINDOWS/folder"

# check: one line per file, 1 when any is not ok.
wt_both page check p0001.q20
[ "$WT_CODE" = 0 ] && grep -qx 'p0001.q20: ok' "$WT_OUT" || rw_fail "check of a good page: $(cat "$WT_OUT")"
wt_both page check p0001.q20 short.q20 notapage.q20 missing.q20
[ "$WT_CODE" = 1 ] || rw_fail "check of broken pages ended with $WT_CODE"
for line in 'short.q20: short:' 'notapage.q20: refused:' 'missing.q20: refused:'; do
    grep -q "^$line" "$WT_OUT" || rw_fail "check printed no \"$line\" line: $(cat "$WT_OUT")"
done
echo "ok: check prints the same lines and exit codes for good, short, foreign and missing pages"

# import: the same page file from the same picture.
for picture in icon contact; do
    wt_both page import $picture.png $picture.q20
    [ "$WT_CODE" = 0 ] || rw_fail "import of $picture.png failed: $(cat "$WT_ERR")"
    wt_same_file $picture.q20
    wt_both page check $picture.q20
done
mkdir -p "$WT_LINUX/Łucja" "$WT_WINDOWS/Łucja"
wt_put "$PINTALOO_WINDOWS_BUILD/generated/icons/256x256/pintaloo.png" "Łucja/Zeichnung-ü.png"
wt_both page import "Łucja/Zeichnung-ü.png" "Łucja/Seite-é.q20"
[ "$WT_CODE" = 0 ] || rw_fail "import under a name beyond ASCII failed: $(cat "$WT_ERR")"
wt_same_file "Łucja/Seite-é.q20"
cmp -s "$WT_WINDOWS/Łucja/Seite-é.q20" "$WT_WINDOWS/icon.q20" || rw_fail "the page under a name beyond ASCII is not the picture's"
wt_both page check "Łucja/Seite-é.q20"
grep -qx 'Łucja/Seite-é.q20: ok' "$WT_OUT" || rw_fail "check named the page otherwise: $(cat "$WT_OUT")"
echo "ok: import makes the same page files from the same pictures, under any name"

# export: the same PNG, whose picture is the page's (its lines where the page has them).
wt_both page export p0001.q20 p0001.png
[ "$WT_CODE" = 0 ] || rw_fail "export failed: $(cat "$WT_ERR")"
wt_same_file p0001.png
(printf BM; tail -c +3 "$page") >"$RW_WORK/p0001.bmp"
convert "$RW_WORK/p0001.bmp" -threshold 50% -depth 8 gray:"$RW_WORK/page.gray"
convert "$WT_WINDOWS/p0001.png" -threshold 50% -depth 8 gray:"$RW_WORK/export.gray"
cmp -s "$RW_WORK/page.gray" "$RW_WORK/export.gray" || rw_fail "the exported picture is not the page's"
# Windows' own decoder reads the tool's PNG as gdk-pixbuf does.
wt_both page import p0001.png again.q20
wt_same_file again.q20
echo "ok: export writes the same PNG, which Windows reads as Linux does"

# A page made read-only is not replaced, and the import leaves no temporary file beside it.
chmod 444 "$WT_LINUX/p0001.q20" "$WT_WINDOWS/p0001.q20"
wt_both page import icon.png p0001.q20
[ "$WT_CODE" = 1 ] && grep -q 'any page there is unchanged' "$WT_ERR" || rw_fail "the import over a read-only page: $(cat "$WT_ERR")"
cmp -s "$WT_WINDOWS/p0001.q20" "$page" || rw_fail "the import changed the read-only page"
[ "$(ls -A "$WT_WINDOWS" | grep -c '^\.')" = 0 ] || rw_fail "the import left $(ls -A "$WT_WINDOWS" | grep '^\.')"
echo "ok: a read-only page stays as it was, with nothing left beside it"

# Refusals: the same words and exit codes, and nothing written.
refusals=(
    "import folder new.q20"
    "import icon.png folder"
    "import missing.png new.q20"
    "import huge.png new.q20"
    "import huge.bmp new.q20"
    "import black.png new.q20"
    "export notapage.q20 new.png"
    "export p0001.q20 folder"
    "import icon.png"
    "frobnicate"
)
for refusal in "${refusals[@]}"; do
    read -r -a args <<<"$refusal"
    wt_both page "${args[@]}"
    [ "$WT_CODE" != 0 ] || rw_fail "pintaloo-page $refusal succeeded"
    [ -s "$WT_ERR" ] || rw_fail "pintaloo-page $refusal said nothing"
    [ ! -e "$WT_WINDOWS/new.q20" ] && [ ! -e "$WT_WINDOWS/new.png" ] || rw_fail "pintaloo-page $refusal wrote a file"
done
echo "ok: ${#refusals[@]} refusals with the same words and exit codes"
rw_finish
