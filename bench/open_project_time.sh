#!/usr/bin/env bash
# Times opening the bundled example as a project package in the main window,
# from the Open command until the file tree lists the input folder and the
# inspector shows the selected home page. The first opening runs in a fresh
# window (the engine box moves to the project's engine, which rewrites both
# JSON files and the package); the others reopen the same package.
# Usage: open_project_time.sh BUILD_DIR [RUNS]    Target: at most 0.2 s.
set -euo pipefail

build_dir="$(cd "${1:?usage: open_project_time.sh BUILD_DIR [RUNS]}" && pwd)"
runs="${2:-10}"
root="$(cd "$(dirname "$0")/.." && pwd)"
probe="$build_dir/bin/moxal-main-window-probe"
pack="$build_dir/bin/moxal-pack"
for tool in "$probe" "$pack"; do
    [ -x "$tool" ] || { echo "open_project_time: $tool is not built" >&2; exit 1; }
done

work="$(mktemp -d /tmp/moxal-open-bench.XXXXXX)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home/.moxal"
printf '{\n  "theme_mode": "light"\n}' > "$work/home/.moxal/prefs.json"
"$pack" "$root/examples/moxal-demo" "$work/moxal-demo.moxalproj"

output="$(HOME="$work/home" QT_QPA_PLATFORM=offscreen \
    "$probe" time "$work/moxal-demo.moxalproj" "$runs" 2>/dev/null)"
echo "$output"
first="$(echo "$output" | awk '/fresh window/ {print $(NF-1)}')"
awk -v t="$first" 'BEGIN { if (t <= 0.2) print "first opening within the 0.2 s target";
                           else print "first opening OVER the 0.2 s target" }'
