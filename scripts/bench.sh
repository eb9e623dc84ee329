#!/usr/bin/env bash
# Runs every benchmark program of a build and prints their table (bench/run_benchmarks.sh).
#   scripts/bench.sh BUILD [REPETITIONS]
exec bash "$(dirname "$0")/../bench/run_benchmarks.sh" "$@"
