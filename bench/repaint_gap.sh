#!/usr/bin/env bash
# Converts a large template (about 50 MB: the bundled example with its pages
# grown to about 25 MB of HTML and 25 MB of static files) in the main window
# under Xvfb, asking the window to repaint every 10 ms, and prints the
# longest time between two paints while the conversion ran. The conversion
# runs beside the window, so the gap should stay near the 10 ms tick (the
# aim is under 100 ms); a figure is printed, nothing is asserted.
# Usage: repaint_gap.sh BUILD_DIR
set -euo pipefail

build_dir="$(cd "${1:?usage: repaint_gap.sh BUILD_DIR}" && pwd)"
root="$(cd "$(dirname "$0")/.." && pwd)"
probe="$build_dir/bin/moxal-main-window-probe"
[ -x "$probe" ] || { echo "repaint_gap: $probe is not built" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "repaint_gap: xvfb-run is missing" >&2; exit 1; }

work="$(mktemp -d /tmp/moxal-repaint-bench.XXXXXX)"
trap 'rm -rf "$work"' EXIT
project="$work/big.moxalproj"
cp -r "$root/examples/moxal-demo" "$project"
rm -rf "$project/output"
python3 - "$project/input" <<'PY'
import os, random, sys
input_dir = sys.argv[1]
random.seed(7)
# About 25 MB of markup spread over the mapped pages.
pages = ["index.html", "launch.html", "search.html", "page.html",
         "blog/list.html", "blog/single.html", "blog/single-wide.html"]
block = "".join(
    f'<section class="filler"><h2>Part {i}</h2><p>{"Lorem ipsum dolor sit amet. " * 12}</p>'
    f'<ul><li><a href="/p{i}.html">Link {i}</a></li></ul></section>\n' for i in range(400))
per_page = 25 * 1024 * 1024 // len(pages)
for page in pages:
    path = os.path.join(input_dir, page)
    with open(path, encoding="utf-8") as f:
        html = f.read()
    filler = block * (per_page // len(block) + 1)
    at = html.rfind("</body>")
    at = at if at >= 0 else len(html)
    with open(path, "w", encoding="utf-8") as f:
        f.write(html[:at] + filler[:per_page] + html[at:])
# About 25 MB of static files.
media = os.path.join(input_dir, "assets", "media")
os.makedirs(media, exist_ok=True)
for i in range(25):
    with open(os.path.join(media, f"clip-{i:02d}.bin"), "wb") as f:
        f.write(random.randbytes(1024 * 1024))
PY
echo "template: $(du -sm "$project/input" | cut -f1) MB"
mkdir -p "$work/home/.moxal"
printf '{\n  "theme_mode": "light"\n}' > "$work/home/.moxal/prefs.json"
HOME="$work/home" xvfb-run -a -s "-screen 0 1280x800x24" "$probe" repaint "$project"
