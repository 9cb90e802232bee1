#!/usr/bin/env bash
# Runs every benchmark and prints its figures.
set -euo pipefail
build_dir="${1:-build}"
here="$(cd "$(dirname "$0")" && pwd)"
for b in "$build_dir"/bin/*_bench; do
    echo "== $(basename "$b")"
    "$b"
done
for s in "$here"/*.sh; do
    [ "$(basename "$s")" = "run-all.sh" ] && continue
    echo "== $(basename "$s")"
    "$s" "$build_dir"
done
