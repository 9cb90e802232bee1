#!/usr/bin/env bash
# Converts examples/moxal-demo with its Pelican manifest and builds a small
# Pelican site that uses the generated theme the way the theme's README.md
# describes. Usage: pelican_e2e.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
# Bound dates must not move with the build machine's time zone: build west
# of UTC, where a date read as local midnight would show the day before.
export TZ=America/New_York

src_dir="$(cd "${1:?source dir}" && pwd)"
build_dir="$(cd "${2:?build dir}" && pwd)"
cli="$build_dir/bin/moxal-cli"

fail() { echo "pelican e2e: FAIL: $*" >&2; exit 1; }
pass() { echo "pelican e2e: ok: $*"; }

[ -x "$cli" ] || fail "moxal-cli not built at $cli"
"$src_dir/scripts/install-engines.sh" pelican

work="$(mktemp -d /tmp/moxal-pelican-e2e.XXXXXX)"
trap 'rm -rf "$work"' EXIT

# --- Convert the example --------------------------------------------------
"$cli" convert "$src_dir/examples/moxal-demo" --engine pelican --output "$work/themes" \
    --manifest "$src_dir/examples/moxal-demo/manifest.pelican.json" ||
    fail "moxal-cli convert failed"
theme="$work/themes/moxal-demo"
for f in themeconf.py README.md templates/base.html templates/index.html \
    templates/article.html templates/page.html templates/tag.html templates/nav.html \
    templates/launch.html static/css/site.css; do
    [ -f "$theme/$f" ] || fail "theme file missing: $f"
done
pass "theme converted"

# Every template, partials and fallbacks included, must compile as Jinja.
/usr/bin/python3 - "$theme/templates" <<'PY' || fail "a template does not compile"
import sys
import jinja2

env = jinja2.Environment(loader=jinja2.FileSystemLoader(sys.argv[1]))
names = env.list_templates()
for name in names:
    env.get_template(name)
print(f"pelican e2e: ok: {len(names)} templates compile as Jinja {jinja2.__version__}")
PY

# --- A small site using the theme -----------------------------------------
site="$work/site"
mkdir -p "$site/content/pages"
cat >"$site/pelicanconf.py" <<PY
from pathlib import Path

THEME = Path("$theme")
import sys
sys.path.insert(0, str(THEME))
from themeconf import *

SITENAME = "Northlight Studio"
SITEURL = ""
PATH = "content"
TIMEZONE = "UTC"
DEFAULT_LANG = "en"
# The theme's asset URLs are root-relative under /assets/.
THEME_STATIC_DIR = "assets"
FEED_ALL_ATOM = None
CATEGORY_FEED_ATOM = None
TRANSLATION_FEED_ATOM = None
AUTHOR_FEED_ATOM = None
AUTHOR_FEED_RSS = None
YEAR_ARCHIVE_SAVE_AS = "{date:%Y}/index.html"
PY
post() {  # slug title date image summary
    cat >"$site/content/$1.md" <<MD
Title: $2
Date: $3
Slug: $1
Author: Ada Lind
Category: Notes
Tags: type, colour
Featured_image: /assets/img/$4
Summary: $5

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
cat >"$site/content/pages/about.md" <<'MD'
Title: About the studio

Northlight is three people and a shared bookshelf.
MD

log="$work/pelican.log"
out="$site/output"
if ! (cd "$site" && pelican content -s pelicanconf.py -o "$out" --fatal warnings) \
    >"$log" 2>&1; then
    cat "$log"
    fail "pelican build failed"
fi
if grep -qE "ERROR|CRITICAL|WARNING" "$log"; then
    cat "$log"
    fail "pelican reported problems"
fi
pass "pelican $(pelican --version) built the site"

# --- What the built pages must hold ----------------------------------------
home="$out/index.html"
[ -f "$home" ] || fail "no home page built"
grep -q 'class="site-header"' "$home" || fail "home page lacks the nav partial"
grep -q 'class="site-footer' "$home" || fail "home page lacks the footer partial"
grep -q '<script src="/assets/js/main.js"' "$home" || fail "home page lacks the scripts partial"
cards="$(grep -c '<article class="card">' "$home" || true)"
[ "$cards" -eq "${#titles[@]}" ] || fail "home page has $cards cards, expected ${#titles[@]}"
for t in "${titles[@]}"; do
    grep -qF "<h3 class=\"card__title\">$t</h3>" "$home" || fail "home page lacks the card '$t'"
done
grep -q 'src="/assets/img/card-2.png"' "$home" || fail "card images are not bound"
grep -q '>February 12, 2025<' "$home" || fail "card dates do not follow the template's sample date"
grep -q '<title>Northlight Studio</title>' "$home" || fail "home page title is not the site name"
pass "home page has nav, footer and $cards cards"

# Links bound to a post's URL must reach the post from any folder depth.
check_links() {  # page
    local href n=0
    while read -r href; do
        [ -f "$out$href" ] || fail "$(basename "$1") links to $href, which was not built"
        n=$((n + 1))
    done < <(grep -o 'href="/[a-z0-9-]*\.html"' "$1" | sed 's/href="\(.*\)"/\1/')
    [ "$n" -gt 0 ] || fail "$(basename "$1") has no post links"
}
check_links "$home"
tag_page="$out/tag/type.html"
[ -f "$tag_page" ] || fail "no tag page built"
rows="$(grep -c 'class="post-row"' "$tag_page" || true)"
[ "$rows" -eq "${#titles[@]}" ] || fail "tag page lists $rows posts, expected ${#titles[@]}"
grep -q '<h1 class="page__title">type</h1>' "$tag_page" || fail "tag page lacks the tag's name"
check_links "$tag_page"
for listing in archives.html categories.html authors.html tags.html category/notes.html \
    author/ada-lind.html 2025/index.html; do
    grep -q 'class="post-list"' "$out/$listing" || fail "$listing does not use the section list"
done
pass "tag, category, author and archive pages use the section list"

stylesheet="$(grep -o '<link rel="stylesheet" href="[^"]*"' "$home" | head -n 1 |
    sed 's/.*href="\([^"]*\)"/\1/')"
[ "$stylesheet" = "/assets/css/site.css" ] || fail "unexpected stylesheet link '$stylesheet'"
[ -f "$out$stylesheet" ] || fail "stylesheet $stylesheet is not in the built site"
[ -f "$out/assets/fonts/northlight-sans.ttf" ] || fail "font not published with the theme"
pass "theme assets published under /assets/"

single="$out/warm-greys.html"
[ -f "$single" ] || fail "no post page built"
grep -qF "Body text of the post called A field guide to warm greys." "$single" ||
    fail "post page lacks the post's content"
grep -q 'class="post__share"' "$single" || fail "post page lost its preserved share box"
grep -qF '<title>A field guide to warm greys | Northlight Studio</title>' "$single" ||
    fail "post page title is not rewritten"
about="$out/pages/about-the-studio.html"
[ -f "$about" ] || fail "no page built"
grep -qF "Northlight is three people and a shared bookshelf." "$about" ||
    fail "page lacks its content"
grep -q '<h1 class="page__title">About the studio</h1>' "$about" || fail "page lacks its title"
pass "post and page built"
python3 "$src_dir/tests/e2e/check_page_structure.py" --label pelican --site "$out" ||
    fail "a built page holds two main elements or a paragraph in a paragraph"
echo "pelican e2e: PASS"
