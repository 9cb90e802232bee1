#!/usr/bin/env bash
# Times the desktop app's start: from launching `moxal` until its start
# window is mapped and viewable on an X display (Xvfb), with six projects on
# the recent list and the appearance following the system (so the gsettings
# query is included). Prints every run and the median.
# Usage: startup_time.sh BUILD_DIR [RUNS]    Target: at most 0.5 s.
set -euo pipefail

build_dir="$(cd "${1:?usage: startup_time.sh BUILD_DIR [RUNS]}" && pwd)"
runs="${2:-7}"
root="$(cd "$(dirname "$0")/.." && pwd)"
app="$build_dir/bin/moxal"
pack="$build_dir/bin/moxal-pack"
for tool in "$app" "$pack"; do
    [ -x "$tool" ] || { echo "startup_time: $tool is not built" >&2; exit 1; }
done
command -v xvfb-run >/dev/null && command -v xwininfo >/dev/null ||
    { echo "startup_time: needs xvfb-run and xwininfo (scripts/install-deps.sh)" >&2; exit 1; }

work="$(mktemp -d /tmp/moxal-startup-bench.XXXXXX)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home/.moxal" "$work/projects"
entries=""
for i in 1 2 3 4 5 6; do
    "$pack" "$root/examples/moxal-demo" "$work/projects/project-$i.moxalproj"
    entries="$entries${entries:+,}{\"path\": \"$work/projects/project-$i.moxalproj\", \"name\": \"project-$i.moxalproj\", \"last_opened\": \"\"}"
done
printf '{\n  "theme_mode": "system",\n  "recent_projects": [%s]\n}' "$entries" \
    > "$work/home/.moxal/prefs.json"

# One X server for all runs (kept from resetting between clients); each run
# starts the app, polls for its window every few milliseconds and stops the
# app once the window is viewable.
HOME="$work/home" xvfb-run -a -s "-screen 0 1280x800x24 -noreset" bash -c '
    app="$0"; runs="$1"
    for run in $(seq "$runs"); do
        start=$(date +%s%N)
        "$app" 2>>"$HOME/stderr.log" & pid=$!
        while :; do
            if xwininfo -name Moxal 2>/dev/null | grep -q IsViewable; then break; fi
            kill -0 $pid 2>/dev/null || { echo "moxal exited early" >&2; exit 1; }
        done
        end=$(date +%s%N)
        kill $pid; wait $pid 2>/dev/null || true
        echo "run $run: $(( (end - start) / 1000000 )) ms"
        sleep 0.2
    done' "$app" "$runs" | tee "$work/runs.txt" ||
    { cat "$work/home/stderr.log" >&2; exit 1; }

median=$(awk '{print $3}' "$work/runs.txt" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
echo "median: $median ms (target: at most 500 ms)"
[ "$median" -le 500 ] && echo "within the 0.5 s target" || echo "OVER the 0.5 s target"
