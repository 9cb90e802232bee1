#!/usr/bin/env bash
# Usage: address_limit.sh MOXAL_CLI WORK_DIR
# Reads and writes back a 4 MB page with `html`, and converts a small project,
# with the address space limited to 200 MB: less than the heap reservation
# plus the program, more than the work itself needs.
set -euo pipefail
cli=$1
work=$2
rm -rf "$work"
mkdir -p "$work/project/input/blog" "$work/project/output"

python3 - "$work" <<'PY'
import sys
work = sys.argv[1]
section = ('<section class="c"><h2>Title &amp; more</h2><p>Text with <a href="a.html">a link</a>'
           ' and <em>emphasis</em>.</p><ul><li>one<li>two</ul></section>\n')
page = '<!DOCTYPE html><html><body>' + section * (4_000_000 // len(section)) + '</body></html>'
open(f'{work}/page.html', 'w').write(page)
head = '<!DOCTYPE html><html><head data-moxal-partial="head"><title>T</title></head><body>'
main = '<main data-moxal-block="content">' + section * 2000 + '</main></body></html>'
open(f'{work}/project/input/index.html', 'w').write(head + main)
open(f'{work}/project/input/blog/list.html', 'w').write(head + main)
open(f'{work}/project/input/blog/single.html', 'w').write(head + main)
open(f'{work}/project/input/manifest.json', 'w').write(
    '{"engine": "hugo.v0_146_plus", "inputRoot": "", "folders": [{"path": "blog", '
    '"role": "section", "name": "Blog"}], "pages": [{"path": "index.html", "role": "home", '
    '"scaffold": true}]}')
open(f'{work}/project/project.json', 'w').write(
    '{"name": "Limited", "inputPath": "input", "outputPath": "output", "generatorType": "hugo"}')
PY

(
    ulimit -v 200000
    "$cli" html "$work/page.html" >"$work/written.html"
    "$cli" convert "$work/project" --quiet
)
# The page came through whole: as many sections written as read.
read_sections=$(grep -o '<section' "$work/page.html" | wc -l)
written_sections=$(grep -o '<section' "$work/written.html" | wc -l)
[ "$read_sections" = "$written_sections" ] || {
    echo "html wrote $written_sections of $read_sections sections" >&2
    exit 1
}
[ -f "$work/project/output/limited/layouts/home.html" ] || {
    echo "convert wrote no home layout" >&2
    ls -R "$work/project/output" >&2
    exit 1
}
echo "ok"
