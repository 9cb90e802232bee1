#!/usr/bin/env bash
# Converts examples/moxal-demo with moxal-cli (Jekyll engine, the example's
# Jekyll manifest: the blog is the posts folder, with a post index) and builds
# a small Jekyll site from the generated theme and three sample posts in the
# blog. Usage: jekyll_e2e.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
# Bound dates must not move with the build machine's time zone: build west
# of UTC, where a date read as local midnight would show the day before.
export TZ=America/New_York

src_dir="$(cd "${1:?source dir}" && pwd)"
build_dir="$(cd "${2:?build dir}" && pwd)"
cli="$build_dir/bin/moxal-cli"

fail() { echo "jekyll e2e: FAIL: $*" >&2; exit 1; }
pass() { echo "jekyll e2e: ok: $*"; }

[ -x "$cli" ] || fail "moxal-cli not built at $cli"
"$src_dir/scripts/install-engines.sh" jekyll

work="$(mktemp -d /tmp/moxal-jekyll-e2e.XXXXXX)"
# KEEP=1 leaves the converted theme and the built site for inspection.
if [ "${KEEP:-0}" = 1 ]; then
    echo "jekyll e2e: working in $work"
else
    trap 'rm -rf "$work"' EXIT
fi

# --- Convert the example --------------------------------------------------
project="$src_dir/examples/moxal-demo"
"$cli" convert "$project" --manifest "$project/manifest.jekyll.json" --engine jekyll \
    --output "$work/themes" || fail "moxal-cli convert failed"
theme="$work/themes/moxal-demo/jekyll-theme"
for f in README.md index.html blog/index.html launch/index.html _layouts/default.html \
    _layouts/page.html _layouts/post.html _includes/head.html _includes/nav.html \
    _includes/footer.html _includes/scripts.html assets/css/site.css; do
    [ -f "$theme/$f" ] || fail "theme file missing: $f"
done
pass "theme converted"

# --- A small site: the theme's files, a configuration and three posts -------
site="$work/site"
mkdir -p "$site"
cp -R "$theme/." "$site/"
cat >"$site/_config.yml" <<'YAML'
title: Northlight Studio
exclude: [README.md]
liquid:
  error_mode: strict
YAML
mkdir -p "$site/blog/_posts"
post() {  # date slug title image summary
    cat >"$site/blog/_posts/$1-$2.md" <<MD
---
layout: post
title: "$3"
author: Ada Lind
category: Notes
featured_image: /assets/img/$4
---
$5

Body text of the post called $3.
MD
}
post 2025-03-04 designing-with-restraint "Designing with restraint" card-1.png \
    "Fewer colours, fewer weights, more room."
post 2025-02-12 warm-greys "A field guide to warm greys" card-2.png \
    "The neutral in your palette is never quite neutral."
post 2025-01-20 reading-rhythm "Reading rhythm on small screens" card-3.png \
    "Line length, leading and the thumb."
titles=("Designing with restraint" "A field guide to warm greys" "Reading rhythm on small screens")

log="$work/jekyll.log"
if ! (cd "$site" && jekyll build --source . --destination _site --trace) >"$log" 2>&1; then
    cat "$log"
    fail "jekyll build failed"
fi
if grep -Eiq "error|liquid exception|conflict|deprecat|warning" "$log"; then
    cat "$log"
    fail "jekyll reported problems"
fi
pass "jekyll built the site ($(jekyll --version))"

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
grep -q 'href="/blog/notes/2025/02/12/warm-greys.html"' "$home" || fail "card links are not bound"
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

index="$out/blog/index.html"
[ -f "$index" ] || fail "no post index built at /blog/"
grep -q '<title>Journal | Northlight Studio</title>' "$index" || fail "post index lacks its title"
rows="$(grep -c 'class="post-row"' "$index" || true)"
[ "$rows" -eq "${#titles[@]}" ] || fail "post index lists $rows posts, expected ${#titles[@]}"
single="$out/blog/notes/2025/02/12/warm-greys.html"
[ -f "$single" ] || fail "no post page built"
grep -qF "Body text of the post called A field guide to warm greys." "$single" ||
    fail "post page lacks the post's content"
grep -q 'class="post__share"' "$single" || fail "post page lost its preserved share box"
grep -q 'class="site-header"' "$single" || fail "post page lacks the nav partial"
[ -f "$out/launch/index.html" ] || fail "landing page not published"
pass "post index, post and landing pages built"
python3 "$src_dir/tests/e2e/check_page_structure.py" --label jekyll --site "$out" ||
    fail "a built page holds two main elements or a paragraph in a paragraph"
echo "jekyll e2e: PASS"
