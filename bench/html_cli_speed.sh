#!/usr/bin/env bash
# `moxal-cli html` on about 4 MB of real template pages (the template pages of
# the example project and the tests, joined and repeated into one file), with
# gumbo's parse of the same file when bench/gumbo_parse was built. Prints CPU
# time (user + system, process start included), throughput and peak memory.
#   bench/html_cli_speed.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
page="$work/pages.html"
mapfile -t sources < <(find "$root/examples" "$root/tests" -name '*.html' -not -path '*/golden/*' | sort)
[ ${#sources[@]} -gt 0 ] || { echo "no template pages found" >&2; exit 1; }
while [ "$(stat -c %s "$page" 2>/dev/null || echo 0)" -lt 4000000 ]; do
    cat "${sources[@]}" >> "$page"
done
bytes=$(stat -c %s "$page")

# Best of 5 runs: CPU seconds (user + system, from bash's `time`, which
# reads them to the microsecond) and peak resident kilobytes (GNU time).
measure() {
    local best="" mem="" line cpu
    local TIMEFORMAT="%3U %3S"
    for _ in 1 2 3 4 5; do
        line="$({ time "$@" >/dev/null 2>&1; } 2>&1)"
        cpu=$(echo "$line" | awk '{ printf "%.3f", $1 + $2 }')
        if [ -z "$best" ] || [ "$(echo "$cpu < $best" | bc -l)" = 1 ]; then best=$cpu; fi
    done
    /usr/bin/time -f "%M" -o "$work/t" "$@" >/dev/null
    mem=$(cat "$work/t")
    echo "$best $mem"
}
report() {
    local name=$1 cpu=$2 mem=$3
    local rate
    rate=$(echo "if ($cpu > 0) $bytes / 1000000 / $cpu else 0" | bc -l)
    printf '%-16s %7.3f s CPU  %7.1f MB/s  peak %6.1f MB (%.1fx input)\n' "$name" "$cpu" "$rate" \
        "$(echo "$mem / 1024" | bc -l)" "$(echo "$mem * 1024 / $bytes" | bc -l)"
}
printf 'input: %d bytes from %d pages\n' "$bytes" "${#sources[@]}"
read -r moxal_cpu moxal_mem < <(measure "$build/bin/moxal-cli" html "$page")
report "moxal-cli html" "$moxal_cpu" "$moxal_mem"
if [ -x "$build/bin/gumbo_parse" ]; then
    read -r gumbo_cpu gumbo_mem < <(measure "$build/bin/gumbo_parse" "$page")
    report "gumbo parse" "$gumbo_cpu" "$gumbo_mem"
    printf 'moxal-cli html is %.1fx as fast as gumbo parse\n' "$(echo "$gumbo_cpu / $moxal_cpu" | bc -l)"
else
    echo "gumbo parse: not built (install libgumbo-dev and rebuild)"
fi
