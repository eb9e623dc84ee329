#!/usr/bin/env bash
# On a wider desktop (1920 x 1080) the program leaves the display's resolution alone, covers it with
# its window, shows the 1024 x 768 screen scaled to the full height with even bars at the sides, and
# maps the mouse back: a click on the scaled OK leaves the intro and a click on the scaled page fills
# the area under the pointer.
source "$(dirname "$0")/realwindow.sh"
source "$(dirname "$0")/layout.sh"
rw_setup scaled 1920x1080
rw_areas 1
a=${RW_AREAS[0]}
rw_start

# 1080 / 768 = 1.40625 = 45 / 32; the picture is 1440 wide, so each bar is 240.
sx() { echo $((240 + $1 * 45 / 32)); }
sy() { echo $(($1 * 45 / 32)); }
ax=${a%,*} ay=${a#*,}
around_a="$(($(sx "$ax") - 5)),$(($(sy "$ay") - 5)),10,10"

covers() { case "$(rw_window_geometry)" in *"Position: 0,0"*"Geometry: 1920x1080"*) true ;; *) false ;; esac; }
sleep 1
if covers; then
    echo "ok: window $(rw_window_geometry)"
else
    # With no window manager nobody acts on the full-screen request; do what one would and go on.
    rw_soft_fail "the window does not cover the desktop: $(rw_window_geometry)"
    xdotool windowmove "$RW_WINDOW" 0 0 windowsize "$RW_WINDOW" 1920 1080
    sleep 1
    covers || rw_fail "the window cannot be made to cover the desktop: $(rw_window_geometry)"
fi
rw_settle intro
intro=$RW_LAST
display=$(xdotool getdisplaygeometry)
[ "$display" = "1920 1080" ] || rw_fail "the display is now $display"
bar=$($RW_CHECK pixel "$intro" 0 0 0,0,0 | sed 's/.* is (\(.*\))/\1/; s/ //g')
rw_check "the left bar is even" flat "$intro" 0,0,240,1080 "$bar"
rw_check "the right bar is even" flat "$intro" 1680,0,240,1080 "$bar"
picture=$($RW_CHECK pixel "$intro" 245 5 0,0,0 | sed 's/.* is (\(.*\))/\1/; s/ //g')
[ "$picture" != "$bar" ] || rw_fail "the picture does not begin at x 240: ($picture) there as in the bar"
echo "ok: picture ($picture) between bars ($bar)"

set -- $OK_INTRO
rw_click "$(sx $(($1 + $3 / 2)))" "$(sy $(($2 + $4 / 2)))"
rw_expect page1 20 flat @ "$around_a" 239,239,239
rw_click "$(sx "$ax")" "$(sy "$ay")"
rw_expect fill-29 30 flat @ "$around_a" "$RGB_29"
rw_key q
set -- $ENDING_QUIT
rw_settle ending
rw_click "$(sx $(($1 + $3 / 2)))" "$(sy $(($2 + $4 / 2)))"
rw_expect_exit 10 "a click on the scaled ending screen's button"
rw_check "Quit saved page 1 with the fill under the pointer" \
    file "$RW_WORK/SaveQZ20/p0001.q20" "$RW_SEED_PAGE" 0 "fill:$a,29"
rw_finish
