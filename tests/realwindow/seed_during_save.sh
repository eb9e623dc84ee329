#!/usr/bin/env bash
# The seeding step runs at every start through the launcher (whenever a page is missing), also while
# a copy runs: it must never take that copy's save from under it. The running copy's flush to the
# disk is held 6 s (strace fault injection, as a slow SD card holds it), and the seeding step runs
# meanwhile: the save still lands, page 1 holds the fill, and no failed save is said.
source "$(dirname "$0")/realwindow.sh"
source "$(dirname "$0")/layout.sh"
command -v strace >/dev/null || { echo "skipped: no strace"; exit 77; }
seed="$(dirname "$PINTALOO_BIN")/pintaloo-seed"
[ -x "$seed" ] || { echo "skipped: no $seed"; exit 77; }
rw_setup seed-during-save
RW_WRAP="strace -f -qq -o /dev/null -e trace=fsync -e inject=fsync:delay_enter=6000000"
rw_first_fill
a=$RW_FILLED
# The fill is written a second after it; its flush then waits 6 s with the temporary beside the page.
held=""
for i in $(seq 100); do
    held=$(ls -A "$RW_WORK/SaveQZ20" | grep '^\.p0001\.q20\.new-' || true)
    [ -n "$held" ] && break
    sleep 0.05
done
[ -n "$held" ] || rw_fail "no save of page 1 under way within 5 s of the fill"
rm -f "$RW_WORK/SaveQZ20/p0009.q20"
"$seed" "$PINTALOO_DATA" "$RW_WORK" || rw_fail "the seeding step failed"
[ -e "$RW_WORK/SaveQZ20/$held" ] || rw_soft_fail "the seeding step removed the running copy's temporary $held"
[ -e "$RW_WORK/SaveQZ20/p0009.q20" ] || rw_fail "the seeding step did not seed the missing page"
sleep 7
rw_expect_running "after the held save"
grep -q "could not be saved" "$RW_ART/program.log" && rw_soft_fail "the program said a save failed"
rw_expect after-save 20 page @ "$RW_SEED_PAGE" "fill:$a,29"
rw_check "page 1 holds the fill saved while the seeding step ran" \
    file "$RW_WORK/SaveQZ20/p0001.q20" "$RW_SEED_PAGE" 0 "fill:$a,29"
rw_finish
