#!/usr/bin/env bash
# Converts examples/moxal-demo with moxal-cli (Astro engine, the example's
# Astro manifest) and builds a small Astro 5 project from the bundle's src/
# and public/ with sample Markdown posts in the blog collection: first three
# posts and a draft (one card per post on the home page, one list page), then
# six posts (two list pages). Usage: astro_e2e.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
# Bound dates must not move with the build machine's time zone: build west
# of UTC, where a date read as local midnight would show the day before.
export TZ=America/New_York

src_dir="$(cd "${1:?source dir}" && pwd)"
build_dir="$(cd "${2:?build dir}" && pwd)"
cli="$build_dir/bin/moxal-cli"
export ASTRO_TELEMETRY_DISABLED=1

fail() { echo "astro e2e: FAIL: $*" >&2; exit 1; }
pass() { echo "astro e2e: ok: $*"; }

[ -x "$cli" ] || fail "moxal-cli not built at $cli"
"$src_dir/scripts/install-engines.sh" astro
engine=/opt/moxal-engines/astro
astro="$engine/node_modules/.bin/astro"
[ -x "$astro" ] || fail "astro is not installed at $engine"

work="$(mktemp -d /tmp/moxal-astro-e2e.XXXXXX)"
# KEEP=1 leaves the converted bundle and the built site for inspection.
if [ "${KEEP:-0}" = 1 ]; then
    echo "astro e2e: working in $work"
else
    trap 'rm -rf "$work"' EXIT
fi

# --- Convert the example ----------------------------------------------------
project="$src_dir/examples/moxal-demo"
"$cli" convert "$project" --manifest "$project/manifest.astro.json" --engine astro \
    --output "$work/out" || fail "moxal-cli convert failed"
theme="$work/out/moxal-demo"
for f in README.md src/layouts/BaseLayout.astro src/layouts/SingleLayout.astro \
    src/pages/index.astro "src/pages/blog/[...page].astro" "src/pages/blog/[...slug].astro" \
    src/pages/launch.astro src/components/Head.astro src/components/Nav.astro \
    src/components/Footer.astro src/components/Scripts.astro src/config/navigation.ts \
    src/content.config.ts public/assets/css/site.css public/assets/js/main.js; do
    [ -f "$theme/$f" ] || fail "bundle file missing: $f"
done
for f in package.json astro.config.mjs; do
    [ ! -e "$theme/$f" ] || fail "bundle holds the project file $f"
done
pass "bundle converted"

# --- A fresh Astro project holding the bundle --------------------------------
site="$work/site"
mkdir -p "$site"
cp -R "$theme/src" "$theme/public" "$site/"
ln -s "$engine/node_modules" "$site/node_modules"
echo '{ "name": "moxal-astro-e2e", "private": true, "type": "module" }' >"$site/package.json"
printf 'import { defineConfig } from "astro/config";\nexport default defineConfig({});\n' \
    >"$site/astro.config.mjs"
posts="$site/src/content/blog"
mkdir -p "$posts"
post() {  # slug title date image summary [extra front matter line]
    cat >"$posts/$1.md" <<MD
---
title: "$2"
date: $3
author: Ada Lind
category: Notes
featured_image: /assets/img/$4
summary: "$5"
${6:-}
---
Body text of the post called $2.
MD
}
post designing-with-restraint "Designing with restraint" 2025-03-04 card-1.png \
    "Fewer colours, fewer weights, more room."
post warm-greys "A field guide to warm greys" 2025-02-12 card-2.png \
    "The neutral in your palette is never quite neutral."
post reading-rhythm "Reading rhythm on small screens" 2025-01-20 card-3.png \
    "Line length, leading and the thumb."
post unfinished "An unfinished draft" 2025-04-01 card-1.png "Not yet." "draft: true"
titles=("Designing with restraint" "A field guide to warm greys" "Reading rhythm on small screens")

build_site() {  # $1: log name
    local log="$work/$1.log"
    rm -rf "$site/dist"
    if ! (cd "$site" && "$astro" build) >"$log" 2>&1; then
        cat "$log"
        fail "astro build failed ($1)"
    fi
    if grep -Eiq "error|warn" "$log"; then
        cat "$log"
        fail "astro reported problems ($1)"
    fi
}

count() {  # pattern file
    grep -o "$1" "$2" | wc -l
}

# --- Three posts and a draft ---------------------------------------------------
build_site three-posts
out="$site/dist"
pass "astro built the site ($("$astro" --version 2>/dev/null | tr -s ' ' | head -n 1))"

home="$out/index.html"
[ -f "$home" ] || fail "no home page built"
grep -q 'class="site-header"' "$home" || fail "home page lacks the nav markup"
grep -q 'class="site-footer' "$home" || fail "home page lacks the footer markup"
grep -q 'href="/blog/"' "$home" || fail "home page lacks the journal link"
cards="$(count '<article class="card">' "$home")"
[ "$cards" -eq "${#titles[@]}" ] || fail "home page has $cards cards, expected ${#titles[@]}"
for t in "${titles[@]}"; do
    grep -qF "$t" "$home" || fail "home page lacks the card titled '$t'"
done
grep -qF "An unfinished draft" "$home" && fail "home page shows the draft"
grep -q 'href="/blog/warm-greys/"' "$home" || fail "card links are not bound"
grep -q 'src="/assets/img/card-2.png"' "$home" || fail "card images are not bound"
grep -q '>February 12, 2025<' "$home" || fail "card dates do not follow the template's sample date"
grep -q 'class="announcement"' "$home" && fail "the announcement shows without its condition"
grep -q '<script src="/assets/js/main.js"' "$home" || fail "public script is not kept as is"
pass "home page has nav, footer and ${cards} cards"

stylesheet="$(grep -o '<link rel="stylesheet" href="[^"]*"' "$home" | head -n 1 |
    sed 's/.*href="//; s/"$//' || true)"
[ "$stylesheet" = "/assets/css/site.css" ] || fail "unexpected stylesheet link '$stylesheet'"
[ -f "$out/assets/css/site.css" ] || fail "stylesheet is not in the built site"
grep -q 'url("/assets/fonts/northlight-sans.ttf")' "$out/assets/css/site.css" ||
    fail "stylesheet urls were not re-addressed"
[ -f "$out/assets/fonts/northlight-sans.ttf" ] || fail "font is not in the built site"
pass "stylesheet $stylesheet exists"

list="$out/blog/index.html"
[ -f "$list" ] || fail "no blog list page built"
rows="$(count 'class="post-row"' "$list")"
[ "$rows" -eq "${#titles[@]}" ] || fail "blog list shows $rows posts, expected ${#titles[@]}"
[ ! -e "$out/blog/2/index.html" ] || fail "a second list page for three posts"
grep -q 'class="pagination"' "$list" && fail "page links shown for a single page"
for slug in designing-with-restraint warm-greys reading-rhythm; do
    [ -f "$out/blog/$slug/index.html" ] || fail "no entry page for $slug"
done
[ ! -e "$out/blog/unfinished" ] || fail "the draft got an entry page"
entry="$out/blog/warm-greys/index.html"
grep -qF "Body text of the post called A field guide to warm greys." "$entry" ||
    fail "entry page lacks the post's content"
grep -q '<h1 class="post__title">A field guide to warm greys</h1>' "$entry" ||
    fail "entry page lacks its title"
grep -q '<p class="eyebrow">Notes</p>' "$entry" || fail "entry page lacks its category"
grep -q 'class="post__share"' "$entry" || fail "entry page lost its preserved share box"
[ -f "$out/launch/index.html" ] || fail "no landing page built"
pass "list page and entry routes built"

# --- Six posts: two list pages -----------------------------------------------
post type-specimens "Making a type specimen" 2024-12-02 card-1.png "One page, every weight."
post quiet-colour "Quiet colour" 2024-11-14 card-2.png "Choosing an accent."
post small-caps "Small caps, used well" 2024-10-03 card-3.png "Where they help."
build_site six-posts
cards="$(count '<article class="card">' "$home")"
[ "$cards" -eq 3 ] || fail "home page has $cards cards with six posts, expected 3"
rows1="$(count 'class="post-row"' "$list")"
page2="$out/blog/2/index.html"
[ -f "$page2" ] || fail "no second list page"
rows2="$(count 'class="post-row"' "$page2")"
if [ "$rows1" -ne 4 ] || [ "$rows2" -ne 2 ]; then
    fail "list pages show $rows1 and $rows2 posts, expected 4 and 2"
fi
grep -q '<nav class="pagination" aria-label="Journal pages">' "$list" ||
    fail "first list page lacks the page links"
grep -q 'class="pagination__link active" href="/blog/" aria-current="page">1<' "$list" ||
    fail "first list page does not mark page 1"
grep -q 'href="/blog/2/"' "$list" || fail "first list page does not link page 2"
grep -q 'class="pagination__link active" href="/blog/2/" aria-current="page">2<' "$page2" ||
    fail "second list page does not mark page 2"
pass "paginated list: 4 + 2 posts with page links"
python3 "$src_dir/tests/e2e/check_page_structure.py" --label astro --site "$out" ||
    fail "a built page holds two main elements or a paragraph in a paragraph"
echo "astro e2e: PASS"
