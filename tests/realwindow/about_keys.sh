#!/usr/bin/env bash
# The About screen over the colouring screen: I opens it, Escape closes it, and so does Enter.
source "$(dirname "$0")/realwindow.sh"
source "$(dirname "$0")/layout.sh"
rw_setup about-keys
rw_start
rw_expect intro 20 covered @
rw_key Return
rw_expect page1 20 page @ "$RW_SEED_PAGE"
page1=$RW_LAST
for closer in Escape Return; do
    rw_settle "before-about-for-$closer"
    before=$RW_LAST
    rw_key i
    rw_expect "about-for-$closer" 20 differ @ "$before" "$ABOUT_BOX"
    rw_key "$closer"
    # Only where the About screen stood: the whole screen after About has a check in the session.
    if ! (rw_expect "about-closed-by-$closer" 10 same @ "$before" "$ABOUT_BOX"); then
        rw_soft_fail "$closer did not close the About screen"
        rw_button $ABOUT_OK
        rw_soft "the About screen's OK closes it" rw_expect "about-closed-by-its-button" 10 same @ "$before" "$ABOUT_BOX"
    fi
    RW_SHOTS=$(find "$RW_ART" -name '*.png' | wc -l)
done
rw_button $QUIT
rw_expect ending 20 replaced @ "$before"
rw_button $ENDING_QUIT
rw_expect_exit 10 "a click on the ending screen's button"
rw_finish
