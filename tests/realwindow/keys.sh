#!/usr/bin/env bash
# Driven by keys alone: Enter leaves the intro for page 1 with its title, the arrows and the page keys
# move pages, Q shows the ending screen, Escape leaves it up, Enter ends the program with exit code 0.
source "$(dirname "$0")/realwindow.sh"
source "$(dirname "$0")/layout.sh"
rw_setup keys
rw_start
rw_expect intro 20 covered @
rw_key Return
rw_expect page1 20 page @ "$RW_SEED_PAGE"
page1=$RW_LAST
rw_check "page 1 shows its title" varied "$page1" "$TITLE_BOX" 3

rw_key Down
rw_expect page2 20 differ @ "$page1" "$TITLE_BOX"
page2=$RW_LAST
rw_check "page 2 shows another picture" differ "$page2" "$page1" "$PAGE_BOX"
rw_key Up
rw_expect page1-again 20 same @ "$page1"
rw_key Next
rw_expect page2-by-page-down 20 same @ "$page2"
rw_key Prior
rw_expect page1-by-page-up 20 same @ "$page1"

rw_key q
rw_expect ending 20 replaced @ "$page1"
ending=$RW_LAST
rw_key Escape
sleep 1
rw_expect_running "on Escape at the ending screen"
rw_expect ending-after-escape 10 same @ "$ending"
rw_key Return
if ! rw_ends_within 10; then
    rw_soft_fail "the ending screen stayed up 10 s after Enter"
    rw_button $ENDING_QUIT
fi
rw_expect_exit 10 "leaving the ending screen"
rw_finish
