#!/usr/bin/env bash
# Converts examples/moxal-demo with moxal-cli and builds a small Hugo site
# that uses the generated theme. Usage: hugo_e2e.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
# Bound dates must not move with the build machine's time zone: build west
# of UTC, where a date read as local midnight would show the day before.
export TZ=America/New_York

src_dir="$(cd "${1:?source dir}" && pwd)"
build_dir="$(cd "${2:?build dir}" && pwd)"
cli="$build_dir/bin/moxal-cli"

fail() { echo "hugo e2e: FAIL: $*" >&2; exit 1; }
pass() { echo "hugo e2e: ok: $*"; }

[ -x "$cli" ] || fail "moxal-cli not built at $cli"
"$src_dir/scripts/install-engines.sh" hugo

work="$(mktemp -d /tmp/moxal-hugo-e2e.XXXXXX)"
# KEEP=1 leaves the converted theme and the built site for inspection.
if [ "${KEEP:-0}" = 1 ]; then
    echo "hugo e2e: working in $work"
else
    trap 'rm -rf "$work"' EXIT
fi

# --- Convert the example --------------------------------------------------
"$cli" convert "$src_dir/examples/moxal-demo" --output "$work/themes" --engine hugo ||
    fail "moxal-cli convert failed"
theme="$work/themes/moxal-demo"
for f in theme.toml layouts/baseof.html layouts/home.html layouts/blog/section.html \
    layouts/blog/page.html layouts/_partials/nav.html static/assets/css/site.css; do
    [ -f "$theme/$f" ] || fail "theme file missing: $f"
done
pass "theme converted"

# --- A small site using the theme -----------------------------------------
site="$work/site"
mkdir -p "$site/content/blog"
cat >"$site/hugo.toml" <<'TOML'
baseURL = "https://example.org/"
title = "Northlight Studio"
disableKinds = ["RSS", "sitemap", "robotsTXT"]
[pagination]
  pagerSize = 10
TOML
cat >"$site/content/blog/_index.md" <<'MD'
---
title: Journal
---
MD
cat >"$site/content/about.md" <<'MD'
---
title: About the studio
---
Three people and a shared bookshelf.
MD
post() {  # slug title date image summary
    cat >"$site/content/blog/$1.md" <<MD
---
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

log="$work/hugo.log"
if ! hugo --source "$site" --themesDir "$work/themes" --theme moxal-demo \
    --destination "$site/public" >"$log" 2>&1; then
    cat "$log"
    fail "hugo build failed"
fi
if grep -q "ERROR" "$log"; then
    cat "$log"
    fail "hugo reported errors"
fi
pass "hugo built the site ($(hugo version | cut -d' ' -f2))"

# --- What the built pages must hold ----------------------------------------
home="$site/public/index.html"
[ -f "$home" ] || fail "no home page built"
grep -q 'class="site-header"' "$home" || fail "home page lacks the nav partial"
grep -q 'class="site-footer' "$home" || fail "home page lacks the footer partial"
cards="$(grep -c '<article class="card">' "$home" || true)"
[ "$cards" -eq "${#titles[@]}" ] || fail "home page has $cards cards, expected ${#titles[@]}"
for t in "${titles[@]}"; do
    grep -qF "$t" "$home" || fail "home page lacks the card titled '$t'"
done
grep -q 'href="/blog/designing-with-restraint/"' "$home" || fail "card links are not bound"
grep -q '>February 12, 2025<' "$home" || fail "card dates do not follow the template's sample date"
grep -q 'src="/assets/img/card-2.png"' "$home" || fail "card images are not bound"
pass "home page has nav, footer and ${cards} cards"

# The href of the first stylesheet link, quoted either way.
stylesheet="$(grep -o "<link rel=[\"']stylesheet[\"'] href=[\"'][^\"']*" "$home" |
    head -n 1 | sed "s/.*href=[\"']//" || true)"
[ -n "$stylesheet" ] || fail "home page links no stylesheet"
[ -f "$site/public/${stylesheet#/}" ] || fail "stylesheet $stylesheet is not in the built site"
grep -q 'url("/assets/css/../fonts/northlight-sans.ttf")' "$site/public/${stylesheet#/}" ||
    fail "stylesheet urls were not re-addressed"
pass "stylesheet $stylesheet exists"

section="$site/public/blog/index.html"
[ -f "$section" ] || fail "no blog section page built"
rows="$(grep -c 'class="post-row"' "$section" || true)"
[ "$rows" -eq "${#titles[@]}" ] || fail "blog section lists $rows posts, expected ${#titles[@]}"
single="$site/public/blog/warm-greys/index.html"
[ -f "$single" ] || fail "no post page built"
grep -qF "Body text of the post called A field guide to warm greys." "$single" ||
    fail "post page lacks the post's content"
grep -q 'class="post__share"' "$single" || fail "post page lost its preserved share box"
about="$site/public/about/index.html"
[ -f "$about" ] || fail "no about page built"
grep -q 'class="page__title">About the studio<' "$about" ||
    fail "about page does not use the default page layout"
grep -qF "Three people and a shared bookshelf." "$about" || fail "about page lacks its content"
pass "section, post and plain pages built"
python3 "$src_dir/tests/e2e/check_page_structure.py" --label hugo --site "$site/public" ||
    fail "a built page holds two main elements or a paragraph in a paragraph"
echo "hugo e2e: PASS"
