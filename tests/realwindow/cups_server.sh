# A private CUPS server for the print scenarios: its own folders, a free port on 127.0.0.1, and one
# queue "pintaloo-test" whose device copies every job's file into CUPS_JOBS. Sourced, not run.
#
# cups_start BASE: starts cupsd under BASE and makes the queue the server's default. Sets CUPS_PORT,
# CUPS_JOBS and exports CUPS_SERVER. cups_stop ends the server (also done on exit by the caller).

CUPS_PID=""

cups_free_port() {
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

cups_start() {
    local base=$1 dir
    for dir in conf spool cache state temp log bin/backend bin/daemon jobs; do
        mkdir -p "$base/$dir"
    done
    chmod 755 "$base" "$base/jobs"
    CUPS_JOBS="$base/jobs"
    CUPS_PORT=$(cups_free_port)
    # cupsd runs the backend through cups-exec from its ServerBin.
    ln -sf /usr/lib/cups/daemon/cups-exec "$base/bin/daemon/cups-exec"
    cat >"$base/bin/backend/pintalootest" <<'BACKEND'
#!/bin/sh
# Without arguments CUPS asks which devices the backend offers.
[ $# -eq 0 ] && { echo 'direct pintalootest "Unknown" "Pintaloo test device"'; exit 0; }
out=${DEVICE_URI#pintalootest:}
if [ -n "$6" ]; then cp "$6" "$out/job-$1.tmp"; else cat >"$out/job-$1.tmp"; fi || exit 1
chmod 644 "$out/job-$1.tmp"
mv "$out/job-$1.tmp" "$out/job-$1.pdf"
BACKEND
    # As root, cupsd runs an owner-only backend as root, and refuses one others may change.
    chmod 700 "$base/bin/backend/pintalootest"
    cat >"$base/conf/cupsd.conf" <<CONF
Listen 127.0.0.1:$CUPS_PORT
LogLevel warn
Browsing No
WebInterface No
DefaultAuthType None
ErrorPolicy abort-job
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
    cat >"$base/conf/cups-files.conf" <<FILES
ServerRoot $base/conf
RequestRoot $base/spool
CacheDir $base/cache
StateDir $base/state
TempDir $base/temp
ServerBin $base/bin
AccessLog $base/log/access_log
ErrorLog $base/log/error_log
PageLog $base/log/page_log
Printcap $base/state/printcap
FILES
    cupsd -f -c "$base/conf/cupsd.conf" -s "$base/conf/cups-files.conf" >"$base/log/cupsd.out" 2>&1 &
    CUPS_PID=$!
    export CUPS_SERVER="127.0.0.1:$CUPS_PORT"
    local i
    for i in $(seq 100); do
        lpstat -h "$CUPS_SERVER" -r >/dev/null 2>&1 && break
        kill -0 "$CUPS_PID" 2>/dev/null || break
        sleep 0.1
    done
    if ! lpstat -h "$CUPS_SERVER" -r >/dev/null 2>&1; then
        echo "cupsd did not start:" >&2
        cat "$base/log/cupsd.out" "$base/log/error_log" 2>/dev/null | tail -n 20 >&2
        return 1
    fi
    lpadmin -h "$CUPS_SERVER" -p pintaloo-test -D "Test printer" -v "pintalootest:$CUPS_JOBS" -E &&
        lpadmin -h "$CUPS_SERVER" -d pintaloo-test ||
        { echo "the test queue could not be made:" >&2; tail -n 20 "$base/log/error_log" >&2; return 1; }
}

cups_stop() {
    [ -n "$CUPS_PID" ] && kill -TERM "$CUPS_PID" 2>/dev/null && wait "$CUPS_PID" 2>/dev/null
    CUPS_PID=""
}
