#!/usr/bin/env bash
# The Windows build under Wine shows the same screens as the Linux build, pixel for pixel, at the
# same moments of the same run: the intro, page 1 after Enter, a fill, page 2 after Down, the About
# picture and the ending screen; both end with exit code 0 on Quit and the ending screen's button;
# and the page file they saved is the same, byte for byte. One text renderer and one set of
# resources on both systems: any difference is a fault of one of the hosts. With "x86" the 32-bit
# program is the Windows build compared.
source "$(dirname "$0")/wine.sh" "$@"
wn_setup screens

# run_steps SYSTEM START...: the clicks and keys, with a screenshot kept at each moment.
run_steps() {
    local system=$1
    shift
    "$@"
    rw_expect "$system-intro" 30 covered @
    rw_key Return
    rw_expect "$system-page1" 20 page @ "$RW_SEED_PAGE"
    rw_click ${FILLED/,/ }
    rw_expect "$system-fill" 30 page @ "$RW_SEED_PAGE" "fill:$FILLED,29"
    local filled=$RW_LAST
    rw_key Down
    rw_expect "$system-page2" 20 differ @ "$filled" "$PAGE_BOX"
    local page2=$RW_LAST
    rw_key i
    rw_expect "$system-about" 20 differ @ "$page2" "$ABOUT_BOX"
    rw_key Escape
    rw_expect "$system-about-closed" 10 same @ "$page2"
    rw_key q
    rw_expect "$system-ending" 20 replaced @ "$page2"
    rw_button $ENDING_QUIT
    rw_expect_exit 15 "Quit and the ending screen's button on $system"
}

rw_areas 1
FILLED=${RW_AREAS[0]}
linux_start() { rw_start; }
run_steps linux linux_start
cp "$RW_WORK/SaveQZ20/p0001.q20" "$RW_WORK/linux-p0001.q20"
run_steps windows wn_start

for moment in intro page1 fill page2 about ending; do
    linux=$(ls "$RW_ART"/*-linux-$moment.png)
    windows=$(ls "$RW_ART"/*-windows-$moment.png)
    rw_soft "the $moment screen differs between Linux and Windows" \
        rw_check "the $moment screen is the same on Linux and Windows" same "$windows" "$linux"
done
cmp "$WN_APPDATA/SaveQZ20/p0001.q20" "$RW_WORK/linux-p0001.q20" \
    || rw_fail "the page saved under %APPDATA% differs from the Linux build's"
echo "ok: the page file saved under %APPDATA% is byte for byte the Linux build's"
rw_finish
