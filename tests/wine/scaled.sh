#!/usr/bin/env bash
# On a wider monitor (1920 x 1080) the Windows window covers it, leaves the display mode alone and
# shows the screen scaled to the full height with black bars at the sides; the mouse is mapped back,
# so a click on the scaled OK leaves the intro and a click on the scaled page fills the area there.
source "$(dirname "$0")/wine.sh"
wn_setup scaled 1920x1080
rw_areas 1
a=${RW_AREAS[0]}
wn_start

# 1080 / 768 = 45 / 32; the picture is 1440 wide, so each bar is 240.
sx() { echo $((240 + $1 * 45 / 32)); }
sy() { echo $(($1 * 45 / 32)); }
ax=${a%,*} ay=${a#*,}
around_a="$(($(sx "$ax") - 5)),$(($(sy "$ay") - 5)),10,10"

rw_settle intro
intro=$RW_LAST
case "$(rw_window_geometry)" in
    *"Position: 0,0"*"Geometry: 1920x1080"*) echo "ok: window $(rw_window_geometry)" ;;
    *) rw_fail "the window does not cover the monitor: $(rw_window_geometry)" ;;
esac
[ "$(xdotool getdisplaygeometry)" = "1920 1080" ] || rw_fail "the display mode changed"
rw_check "the left bar is black" flat "$intro" 0,0,240,1080 0,0,0
rw_check "the right bar is black" flat "$intro" 1680,0,240,1080 0,0,0
picture=$($RW_CHECK pixel "$intro" 245 5 0,0,0 | sed 's/.* is (\(.*\))/\1/; s/ //g')
[ "$picture" != "0,0,0" ] || rw_fail "the picture does not begin at x 240"

set -- $OK_INTRO
rw_click "$(sx $(($1 + $3 / 2)))" "$(sy $(($2 + $4 / 2)))"
rw_expect page1 20 flat @ "$around_a" 239,239,239
rw_click "$(sx "$ax")" "$(sy "$ay")"
rw_expect fill-29 30 flat @ "$around_a" "$RGB_29"
rw_key q
set -- $ENDING_QUIT
rw_settle ending
rw_click "$(sx $(($1 + $3 / 2)))" "$(sy $(($2 + $4 / 2)))"
rw_expect_exit 15 "a click on the scaled ending screen's button"
rw_finish
