#!/usr/bin/env bash
# moxal-cli verify and preview with a real engine. Usage:
#   verify_e2e.sh SOURCE_DIR BUILD_DIR ENGINE
# For ENGINE: a small clean template must pass; the bundled example and the
# third-party clean-blog template must be built and judged page by page (the
# verdict must agree with the report).
# With hugo also: a broken asset URL and a template the engine cannot build
# must fail, a missing engine must say "not installed", and preview must
# serve the built site on 127.0.0.1. With wordpress also: the pages are
# rendered through WordPress, a template that fails in PHP while it renders
# fails, and without WordPress the report says the render was skipped.
set -euo pipefail

src_dir="$(cd "${1:?source dir}" && pwd)"
build_dir="$(cd "${2:?build dir}" && pwd)"
engine="${3:?engine}"
cli="$build_dir/bin/moxal-cli"

fail() { echo "verify e2e ($engine): FAIL: $*" >&2; exit 1; }
pass() { echo "verify e2e ($engine): ok: $*"; }

[ -x "$cli" ] || fail "moxal-cli not built at $cli"
"$src_dir/scripts/install-engines.sh" "$engine"

work="$(mktemp -d /tmp/moxal-verify-e2e.XXXXXX)"
trap 'rm -rf "$work"' EXIT
clean="$src_dir/tests/e2e/data/verify-clean"

# verify PROJECT ARGS... : runs verify, keeps its report and exit status.
run_verify() {
    local name="$1"; shift
    set +e
    "$cli" verify "$@" --engine "$engine" --keep "$work/$name" >"$work/$name.txt" 2>&1
    status=$?
    set -e
}

# --- A clean template passes ------------------------------------------------
run_verify clean "$clean"
[ "$status" -eq 0 ] || { cat "$work/clean.txt"; fail "the clean template did not pass (exit $status)"; }
grep -q '^build: ok$' "$work/clean.txt" || fail "no build line"
grep -q '^PASS: ' "$work/clean.txt" || fail "no PASS line"
grep -q '^ok    index.html$' "$work/clean.txt" || { cat "$work/clean.txt"; fail "home page not reported"; }
if [ "$engine" = wordpress ]; then
    for page in blog/index.html category/blog/index.html front-page.php; do
        grep -q "^ok    $page\$" "$work/clean.txt" || { cat "$work/clean.txt"; fail "$page not reported"; }
    done
    grep -q "^note: pages rendered through WordPress on PHP's built-in server" "$work/clean.txt" ||
        { cat "$work/clean.txt"; fail "no note of the render"; }
    # Every entry page of the sample content was rendered: one more than the
    # two sample cards.
    entries="$(grep -c '^ok    on-waiting\(-2\)\?/index.html$\|^ok    paper-first/index.html$' "$work/clean.txt" || true)"
    [ "$entries" -eq 3 ] || { cat "$work/clean.txt"; fail "$entries entry pages rendered, expected 3"; }
fi
pass "clean template passes"

# judge NAME PROJECT: verifies PROJECT with its manifest for this engine
# (manifest.ENGINE.json when there is one); it must build, and its verdict
# and exit status must agree with its per-page report.
judge() {
    local name="$1" project="$2"
    local manifest="$project/manifest.json"
    [ -f "$project/manifest.$engine.json" ] && manifest="$project/manifest.$engine.json"
    run_verify "$name" "$project" --manifest "$manifest"
    cat "$work/$name.txt"
    grep -q '^build: ok$' "$work/$name.txt" || fail "$name did not build"
    if grep -q '^FAIL  ' "$work/$name.txt"; then
        [ "$status" -eq 1 ] || fail "$name: pages failed but verify exited $status"
        grep -q '^FAIL: ' "$work/$name.txt" || fail "$name: no FAIL verdict"
    else
        [ "$status" -eq 0 ] || fail "$name: no page failed but verify exited $status"
        grep -q '^PASS: ' "$work/$name.txt" || fail "$name: no PASS verdict"
    fi
    pass "$name built and judged (exit $status)"
}

# --- The example and a real third-party template, judged consistently ---------
judge example "$src_dir/examples/moxal-demo"
judge clean-blog "$src_dir/tests/e2e/templates/clean-blog"

if [ "$engine" = wordpress ]; then
    # --- A template that fails in PHP while it renders fails -------------------
    # Template text never reaches PHP as code, so the failure comes from a
    # stand-in php that, when started as the site's web server, makes the
    # theme's front page call a function that does not exist; everything
    # else goes to the real php (php -l of the theme still passes).
    mkdir -p "$work/failing-php"
    real_php="$(command -v php)"
    cat >"$work/failing-php/php" <<SH
#!/bin/sh
if [ "\$1" = -S ] && [ "\$3" = -t ]; then
    for f in "\$4"/wp-content/themes/*/front-page.php; do
        { echo '<?php moxal_undefined_function(); ?>'; cat "\$f"; } >"\$f.new" && mv "\$f.new" "\$f"
    done
fi
exec "$real_php" "\$@"
SH
    chmod +x "$work/failing-php/php"
    PATH="$work/failing-php:$PATH" run_verify php-error "$clean"
    [ "$status" -eq 1 ] || { cat "$work/php-error.txt"; fail "a PHP error while rendering passed (exit $status)"; }
    grep -q '^ok    front-page.php$' "$work/php-error.txt" || { cat "$work/php-error.txt"; fail "php -l should pass"; }
    grep -q '^FAIL  index.html$' "$work/php-error.txt" || { cat "$work/php-error.txt"; fail "the home page did not fail"; }
    grep -q '^      - GET / answered HTTP 500$' "$work/php-error.txt" ||
        { cat "$work/php-error.txt"; fail "the status of the home page is not named"; }
    grep -q '^      - PHP Fatal error: Uncaught Error: Call to undefined function moxal_undefined_function()' \
        "$work/php-error.txt" || { cat "$work/php-error.txt"; fail "the PHP error is not named"; }
    if grep -q '^FAIL  on-waiting/index.html$' "$work/php-error.txt"; then
        fail "an entry page failed though only the front page calls the function"
    fi
    pass "a PHP error while rendering fails the page that shows it"

    # --- Without WordPress: php -l only, and the report says so -----------------
    MOXAL_ENGINES_DIR="$work/no-engines" run_verify no-wordpress "$clean"
    [ "$status" -eq 0 ] || { cat "$work/no-wordpress.txt"; fail "php -l of a clean theme failed (exit $status)"; }
    grep -q "^note: pages were not rendered: WordPress ($work/no-engines/wordpress/wordpress) is not installed (install it with: scripts/install-engines.sh wordpress); every PHP file was checked with php -l$" \
        "$work/no-wordpress.txt" || { cat "$work/no-wordpress.txt"; fail "no note of the skipped render"; }
    if grep -q '^ok    index.html$' "$work/no-wordpress.txt"; then
        fail "pages reported without a render"
    fi
    pass "without WordPress the render is skipped with the install hint"
fi

[ "$engine" = hugo ] || { echo "verify e2e ($engine): PASS"; exit 0; }

# --- A broken asset URL fails ---------------------------------------------------
cp -R "$clean" "$work/broken-asset"
sed -i 's|assets/css/site.css|assets/css/missing.css|' "$work/broken-asset/input/index.html"
run_verify broken-asset "$work/broken-asset"
[ "$status" -eq 1 ] || { cat "$work/broken-asset.txt"; fail "a broken asset URL passed (exit $status)"; }
grep -q "^FAIL  index.html$" "$work/broken-asset.txt" || fail "the home page did not fail"
grep -q "local URL '/\?assets/css/missing.css' resolves to no built file" "$work/broken-asset.txt" ||
    { cat "$work/broken-asset.txt"; fail "the broken URL is not named"; }
pass "a broken asset URL fails"

# --- A build error fails ------------------------------------------------------------
# Template text never reaches the engine as code, so the failing build comes
# from a stand-in hugo that reports its version and fails every build.
mkdir -p "$work/failing-bin"
real_hugo="$(command -v hugo)"
cat >"$work/failing-bin/hugo" <<SH
#!/bin/sh
[ "\$1" = version ] && exec "$real_hugo" "\$@"
echo "Error: template: index.html:3: unexpected {{end}}" >&2
exit 1
SH
chmod +x "$work/failing-bin/hugo"
PATH="$work/failing-bin:$PATH" run_verify build-error "$clean"
[ "$status" -eq 1 ] || { cat "$work/build-error.txt"; fail "a build error passed (exit $status)"; }
grep -q '^build: FAILED$' "$work/build-error.txt" || { cat "$work/build-error.txt"; fail "no failed build"; }
pass "a build error fails"

# --- A missing engine is not installed, never a pass ------------------------------
set +e
PATH=/nonexistent "$cli" verify "$clean" --engine hugo --keep "$work/missing" >"$work/missing.txt" 2>&1
status=$?
set -e
[ "$status" -eq 3 ] || { cat "$work/missing.txt"; fail "a missing engine gave exit $status"; }
grep -q '^hugo is not installed: install it with: scripts/install-engines.sh hugo$' \
    "$work/missing.txt" || { cat "$work/missing.txt"; fail "no install hint"; }
pass "a missing engine is reported as not installed"

# --- preview serves the built site ----------------------------------------------------
"$cli" preview "$clean" --engine hugo >"$work/preview.txt" 2>&1 &
preview_pid=$!
address=""
for _ in $(seq 1 60); do
    address="$(grep -o 'http://127.0.0.1:[0-9]*/' "$work/preview.txt" | head -n 1 || true)"
    [ -n "$address" ] && break
    sleep 0.5
done
if [ -z "$address" ]; then
    kill "$preview_pid" 2>/dev/null || true
    cat "$work/preview.txt"
    fail "preview printed no address"
fi
page="$(curl -s --max-time 5 "$address")"
missing="$(curl -s -o /dev/null -w '%{http_code}' --max-time 5 "${address}nothing-here/")"
escape="$(curl -s -o /dev/null -w '%{http_code}' --path-as-is --max-time 5 "${address}../../etc/passwd")"
kill -INT "$preview_pid"
wait "$preview_pid" || fail "preview did not stop cleanly"
echo "$page" | grep -q 'class="site-header"' || fail "the served home page lacks its header"
[ "$missing" = 404 ] || fail "a missing page answered $missing"
[ "$escape" = 403 ] || [ "$escape" = 404 ] || fail "a path out of the site answered $escape"
pass "preview serves the site at $address"
echo "verify e2e ($engine): PASS"
