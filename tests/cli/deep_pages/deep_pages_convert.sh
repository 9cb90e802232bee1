#!/usr/bin/env bash
# Usage: deep_pages_convert.sh MOXAL_CLI WORK_DIR
# Builds a project whose home page and section list page nest 200,000
# elements deep (with partials, loops, binds, ignored elements and no main
# element, so that every pass of the pipeline meets the depth), then converts
# it under a 1 MB stack for each engine given in ENGINES.
set -euo pipefail
cli=$1
work=$2
depth=${DEPTH:-200000}
engines=${ENGINES:-hugo jekyll eleventy}

rm -rf "$work"
mkdir -p "$work/project/input/blog"

python3 - "$work/project/input" "$depth" <<'PY'
import sys
root, depth = sys.argv[1], int(sys.argv[2])
head = '<!DOCTYPE html><html><head data-moxal-partial="head"><title>Deep</title></head><body>'
nav = '<nav data-moxal-partial="nav"><a href="index.html" data-moxal-link="home">Home</a></nav>'
def nest(open_tag, close_tag, inner):
    return open_tag * depth + inner + close_tag * depth
# Home page: no main element, so the longest text decides the content.
home = (head + nav + nest('<div class="a">', '</div>',
        '<p data-moxal-bind="title">Deepest text</p><span data-moxal-block="ignore">x</span>')
        + '</body></html>')
open(f'{root}/index.html', 'w').write(home)
# Section list: a loop and binds nested deep inside the content block, with
# ignored elements and a nested loop inside the item.
item = ('<article data-moxal-item><h2 data-moxal-bind="title">T</h2>'
        + '<section>' * 1000 + '<ul data-moxal-loop="tags"><li>t</li></ul>' + '</section>' * 1000
        + '</article>')
listing = (head + nav + '<main data-moxal-block="content">'
           + nest('<div data-moxal-if="true">', '</div>',
                  '<div data-moxal-loop="blog">' + item + '<article>2</article></div>')
           + nest('<section class="d-none">', '</section>', 'gone')
           + '</main></body></html>')
open(f'{root}/blog/list.html', 'w').write(listing)
open(f'{root}/blog/single.html', 'w').write(
    head + nav + '<main data-moxal-block="content"><h1 data-moxal-bind="title">T</h1></main></body></html>')
PY

cat > "$work/project/manifest.json" <<'JSON'
{
  "engine": "hugo.v0_146_plus",
  "inputRoot": "",
  "folders": [{"path": "blog", "role": "section", "name": "Blog"}],
  "pages": [{"path": "index.html", "role": "home", "scaffold": true}]
}
JSON

for engine in $engines; do
    mkdir -p "$work/project/out-$engine"
    cat > "$work/project/project.json" <<JSON
{"name": "Deep", "inputPath": "input", "outputPath": "out-$engine", "generatorType": "$engine"}
JSON
    if ! (ulimit -s 1024 && "$cli" convert "$work/project" --quiet); then
        echo "conversion for $engine failed" >&2
        exit 1
    fi
    found=$(grep -rl "Deepest text\|title" "$work/project/out-$engine" | head -1 || true)
    if [ -z "$found" ]; then
        echo "no converted page for $engine" >&2
        exit 1
    fi
done
echo "deep pages converted: $engines"
