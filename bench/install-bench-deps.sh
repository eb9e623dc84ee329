#!/usr/bin/env bash
# What the comparison scripts in bench/ need beyond the build's own dependencies
# (scripts/install-deps.sh): Tux Paint, the program the start-up and idle figures are set beside,
# Openbox, a small window manager for the full-screen figures where one runs, and PulseAudio with
# its tools, the sound server bench_busy_sound starts privately and records from (parec).
set -eu
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
"${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends \
    tuxpaint openbox xdotool x11-apps imagemagick pulseaudio pulseaudio-utils
