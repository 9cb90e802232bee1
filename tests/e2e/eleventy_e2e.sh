#!/usr/bin/env bash
# Converts examples/moxal-demo with moxal-cli (Eleventy engine, the example's
# Eleventy manifest with its own folder names) and builds a small Eleventy
# project that holds the bundle under themes/ and three sample posts in the
# blog. Usage: eleventy_e2e.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
# Bound dates must not move with the build machine's time zone: build west
# of UTC, where a date read as local midnight would show the day before.
export TZ=America/New_York

src_dir="$(cd "${1:?source dir}" && pwd)"
build_dir="$(cd "${2:?build dir}" && pwd)"
cli="$build_dir/bin/moxal-cli"

fail() { echo "eleventy e2e: FAIL: $*" >&2; exit 1; }
pass() { echo "eleventy e2e: ok: $*"; }

[ -x "$cli" ] || fail "moxal-cli not built at $cli"
"$src_dir/scripts/install-engines.sh" eleventy

work="$(mktemp -d /tmp/moxal-eleventy-e2e.XXXXXX)"
# KEEP=1 leaves the converted theme and the built site for inspection.
if [ "${KEEP:-0}" = 1 ]; then
    echo "eleventy e2e: working in $work"
else
    trap 'rm -rf "$work"' EXIT
fi

# --- Convert the example straight into the project's themes folder ---------
site="$work/site"
project="$src_dir/examples/moxal-demo"
"$cli" convert "$project" --manifest "$project/manifest.eleventy.json" --engine eleventy \
    --output "$site/themes" || fail "moxal-cli convert failed"
theme="$site/themes/moxal-demo"
for f in eleventy.config.js README.md layouts/base.liquid layouts/home.liquid \
    layouts/single.liquid layouts/blog_section_list.liquid layouts/blog_section_single.liquid \
    layouts/blog_section_single_wide.liquid layouts/launch.liquid partials/head.liquid \
    partials/nav.liquid partials/footer.liquid partials/scripts.liquid assets/css/site.css; do
    [ -f "$theme/$f" ] || fail "theme file missing: $f"
done
pass "theme converted"

# --- A small project: the bundle's configuration, site data, pages, posts --
cp "$theme/eleventy.config.js" "$site/eleventy.config.js"
mkdir -p "$theme/data" "$site/blog"
echo '{ "title": "Northlight Studio" }' >"$theme/data/site.json"
printf -- '---\nlayout: home.liquid\n---\n' >"$site/index.md"
printf -- '---\nlayout: blog_section_list.liquid\ntitle: Journal\n---\n' >"$site/blog/index.md"
post() {  # slug title date image summary
    cat >"$site/blog/$1.md" <<MD
---
layout: blog_section_single.liquid
tags: blog
title: "$2"
date: $3
author: Ada Lind
category: Notes
featured_image: /assets/img/$4
summary: "$5"
---
$5

Body text of the post called $2.
MD
}
post designing-with-restraint "Designing with restraint" 2025-03-04 card-1.png \
    "Fewer colours, fewer weights, more room."
post warm-greys "A field guide to warm greys" 2025-02-12 card-2.png \
    "The neutral in your palette is never quite neutral."
post reading-rhythm "Reading rhythm on small screens" 2025-01-20 card-3.png \
    "Line length, leading and the thumb."
titles=("Designing with restraint" "A field guide to warm greys" "Reading rhythm on small screens")

log="$work/eleventy.log"
if ! (cd "$site" && eleventy) >"$log" 2>&1; then
    cat "$log"
    fail "eleventy build failed"
fi
if grep -Eiq "error|warn|problem" "$log"; then
    cat "$log"
    fail "eleventy reported problems"
fi
pass "eleventy built the site ($(eleventy --version))"

# --- What the built pages must hold ----------------------------------------
out="$site/_site"
home="$out/index.html"
[ -f "$home" ] || fail "no home page built"
grep -q 'class="site-header"' "$home" || fail "home page lacks the nav partial"
grep -q 'class="site-footer' "$home" || fail "home page lacks the footer partial"
grep -q '<title>Northlight Studio</title>' "$home" || fail "home page lacks the site title"
cards="$(grep -c '<article class="card">' "$home" || true)"
[ "$cards" -eq "${#titles[@]}" ] || fail "home page has $cards cards, expected ${#titles[@]}"
for t in "${titles[@]}"; do
    grep -qF "$t" "$home" || fail "home page lacks the card titled '$t'"
done
grep -q 'href="/blog/warm-greys/"' "$home" || fail "card links are not bound"
grep -q '>February 12, 2025<' "$home" || fail "card dates do not follow the template's sample date"
grep -q 'src="/assets/img/card-2.png"' "$home" || fail "card images are not bound"
pass "home page has nav, footer and ${cards} cards"

stylesheet="$(grep -o "<link rel=[\"']stylesheet[\"'] href=[\"'][^\"']*" "$home" |
    head -n 1 | sed "s/.*href=[\"']//" || true)"
[ "$stylesheet" = "/assets/css/site.css" ] || fail "unexpected stylesheet link '$stylesheet'"
[ -f "$out/assets/css/site.css" ] || fail "stylesheet is not in the built site"
grep -q 'url("/assets/css/../fonts/northlight-sans.ttf")' "$out/assets/css/site.css" ||
    fail "stylesheet urls were not re-addressed"
pass "stylesheet $stylesheet exists"

section="$out/blog/index.html"
[ -f "$section" ] || fail "no blog section page built"
rows="$(grep -c 'class="post-row"' "$section" || true)"
[ "$rows" -eq "${#titles[@]}" ] || fail "blog section lists $rows posts, expected ${#titles[@]}"
single="$out/blog/warm-greys/index.html"
[ -f "$single" ] || fail "no post page built"
grep -qF "Body text of the post called A field guide to warm greys." "$single" ||
    fail "post page lacks the post's content"
grep -q '<title>A field guide to warm greys | Northlight Studio</title>' "$single" ||
    fail "post page lacks its title"
grep -q 'class="post__share"' "$single" || fail "post page lost its preserved share box"
pass "section and post pages built"
python3 "$src_dir/tests/e2e/check_page_structure.py" --label eleventy --site "$out" ||
    fail "a built page holds two main elements or a paragraph in a paragraph"
echo "eleventy e2e: PASS"
