#!/usr/bin/env bash
# Builds the real templates of tests/e2e/templates with one engine
# (engine_sites.sh) under TZ=America/New_York and checks that the sites behave
# like the templates (check_collections.py): the blog (clean-blog) with more
# posts than its sample cards, dated out of order, one in a sub-folder, lists
# every post newest first, its home page shows the newest ones, dates read as
# the template's sample; every page keeps one nav and one footer and loads
# the template's scripts and stylesheets once; the home page keeps the
# template's structure. The blog is also built with a pagination partial on
# its list page (clean-blog-paged), the one-page template (creative) also
# without its main wrapper (creative-nomain).
# Every failed check prints a line; the test fails when one check fails.
# Usage: collections_e2e.sh SOURCE_DIR BUILD_DIR ENGINE
set -euo pipefail

src_dir="$(cd "${1:?source dir}" && pwd)"
build_dir="$(cd "${2:?build dir}" && pwd)"
engine="${3:?engine}"
checker="$src_dir/tests/e2e/check_collections.py"

fail() { echo "collections e2e ($engine): FAIL: $*" >&2; exit 1; }

# West of UTC: a date taken for midnight UTC and printed in local time shows
# the day before.
export TZ=America/New_York

# Six posts for the four sample cards of the blog's home page, written in an
# order that is neither by date nor by name; "old" in a sub-folder of posts.
posts=(
    "first-light|First light over the harbour|2025-03-04|Problems look mighty small from up here."
    "reading-rhythm|Reading rhythm on small screens|2025-01-20|Line length, leading and the thumb."
    "old|Notes from an older notebook|2024-11-28|Kept in a drawer for a year.|2024"
    "late-winter|Late winter field notes|2025-03-15|Frost on the railings, light on the water."
    "warm-greys|A field guide to warm greys|2025-02-12|The neutral in your palette is never quite neutral."
    "margins|On generous margins|2024-12-09|White space is not empty space."
)

# shellcheck source=engine_sites.sh
source "$src_dir/tests/e2e/engine_sites.sh"
# A template that does not convert or build is a failed check; the next
# template is still built and checked.
site_failed() {  # log message
    tail -n 25 "$1" | sed "s|^|$engine: log: |"
    echo "$engine: FAIL: $2"
}
sites_setup collections
posts_json >"$work/posts.json"

# creative-nomain: the one-page template as published, without the main
# wrapper the annotated copy adds: its body holds the nav, the sections and
# the footer side by side.
cp -R "$templates" "$work/templates"
templates="$work/templates"
cp -R "$templates/creative" "$templates/creative-nomain"
sed -i -e '/<main id="page" data-moxal-block="main">/d' -e '/<\/main>/d' \
    "$templates/creative-nomain/input/index.html"
sed -i 's/"name": "creative"/"name": "creative-nomain"/' "$templates/creative-nomain/project.json"
if grep -q '<main' "$templates/creative-nomain/input/index.html"; then
    fail "could not take the main wrapper out of creative"
fi
# clean-blog-paged: the blog whose list page has a Bootstrap pagination
# partial in place of its "Older Posts" button: the list runs over pages of
# four posts (its sample cards).
cp -R "$templates/clean-blog" "$templates/clean-blog-paged"
sed -i 's/"name": "clean-blog"/"name": "clean-blog-paged"/' \
    "$templates/clean-blog-paged/project.json"
python3 - "$templates/clean-blog-paged/input/posts/list.html" <<'PY'
import sys
path = sys.argv[1]
with open(path, encoding="utf-8") as f:
    page = f.read()
pager = ('<div class="d-flex justify-content-end mb-4"><a class="btn btn-primary '
         'text-uppercase" href="#!">Older Posts →</a></div>')
pagination = (
    '<nav aria-label="Posts pages" data-moxal-partial="pagination">'
    '<ul class="pagination justify-content-center mb-4">'
    '<li class="page-item active" aria-current="page"><a class="page-link" href="#!">1</a></li>'
    '<li class="page-item"><a class="page-link" href="#!">2</a></li>'
    '<li class="page-item"><a class="page-link" href="#!">Older Posts →</a></li>'
    '</ul></nav>')
if pager not in page:
    sys.exit("the pager of clean-blog's list page is not where it was")
with open(path, "w", encoding="utf-8") as f:
    f.write(page.replace(pager, pagination))
PY

failed=()
for template in clean-blog clean-blog-paged creative creative-nomain; do
    build_site "$template"
    if [ "${#site_args[@]}" -eq 0 ]; then
        failed+=("$template")
        continue
    fi
    args=(--template "$templates/$template/input" --label "$engine/$template"
        "${site_args[@]}" --home "$site_home")
    if [ "${KEEP:-0}" = 1 ]; then
        args+=(--save "$work/pages/$template")
    fi
    if has_posts "$template"; then
        args+=(--posts "$work/posts.json" --list "posts/list.html=$site_list"
            --single posts/single.html)
        for landing in "${site_landings[@]}"; do
            args+=(--page "$landing")
        done
    fi
    if ! python3 "$checker" "${args[@]}"; then
        failed+=("$template")
    fi
done
if [ "${#failed[@]}" -gt 0 ]; then
    fail "checks failed for: ${failed[*]}"
fi
echo "collections e2e ($engine): PASS"
