#!/usr/bin/env bash
# Converts the real third-party templates of tests/e2e/templates (Bootstrap
# templates as published on npm, with css/, js/ and assets/ at their root) for
# one engine, builds a small site with the real engine (engine_sites.sh) and
# checks that every local asset URL of every built page (href, src, srcset,
# url() in pages and in the stylesheets they link) leads to a file of the
# built site, and that no built page holds two main elements or a paragraph
# inside a paragraph. WordPress pages are fetched from PHP's built-in server.
# Usage: templates_e2e.sh SOURCE_DIR BUILD_DIR ENGINE
set -euo pipefail

src_dir="$(cd "${1:?source dir}" && pwd)"
build_dir="$(cd "${2:?build dir}" && pwd)"
engine="${3:?engine}"
checker="$src_dir/tests/e2e/check_local_urls.py"
structure="$src_dir/tests/e2e/check_page_structure.py"

fail() { echo "templates e2e ($engine): FAIL: $*" >&2; exit 1; }
pass() { echo "templates e2e ($engine): ok: $*"; }

# The sample posts of the blog template: slug, title, date, summary.
posts=(
    "first-light|First light over the harbour|2025-03-04|Problems look mighty small from up here."
    "warm-greys|A field guide to warm greys|2025-02-12|The neutral in your palette is never quite neutral."
    "reading-rhythm|Reading rhythm on small screens|2025-01-20|Line length, leading and the thumb."
)

# shellcheck source=engine_sites.sh
source "$src_dir/tests/e2e/engine_sites.sh"
sites_setup templates

for template in clean-blog creative; do
    build_site "$template"
    pages=()
    if [ "${site_args[0]}" = --http ]; then
        for page in "$site_home" "${site_pages[@]}"; do
            pages+=(--page "$page")
        done
    fi
    if ! python3 "$checker" --label "$engine/$template" "${site_args[@]}" "${pages[@]}"; then
        fail "$template has broken asset URLs"
    fi
    pass "every asset URL of $template leads to a file"
    # The same pages (a --map only tells where asset URLs lead).
    if ! python3 "$structure" --label "$engine/$template" "${site_args[@]:0:2}" "${pages[@]}"; then
        fail "$template has a page with two main elements or a paragraph in a paragraph"
    fi
done
echo "templates e2e ($engine): PASS"
