#!/usr/bin/env bash
# Converts the literal-text fixture (tests/e2e/literal_text/page.html, as the
# home page and as a landing page copied as it is) for one engine, builds it
# with the real engine and compares the fixture section of both built pages
# with the template as a browser reads it (compare_text.py): text, attribute
# values, script and style text, and the landing page's title. No template
# file of the theme may keep a conversion marker (data-moxal-*).
# Usage: literal_text_e2e.sh ENGINE SOURCE_DIR BUILD_DIR
set -euo pipefail

engine="${1:?engine}"
src_dir="$(cd "${2:?source dir}" && pwd)"
build_dir="$(cd "${3:?build dir}" && pwd)"
cli="$build_dir/bin/moxal-cli"
fixture="$src_dir/tests/e2e/literal_text"

fail() { echo "literal $engine e2e: FAIL: $*" >&2; exit 1; }
pass() { echo "literal $engine e2e: ok: $*"; }

[ -x "$cli" ] || fail "moxal-cli not built at $cli"
"$src_dir/scripts/install-engines.sh" "$engine"

work="$(mktemp -d "/tmp/moxal-literal-$engine.XXXXXX")"
db_pid=""
web_pid=""
# Stops the servers this script started (WordPress), then removes the work
# folder (KEEP=1 leaves it for inspection).
cleanup() {
    for pid in "$web_pid" "$db_pid"; do
        if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
            kill "$pid" 2>/dev/null || true
            for _ in $(seq 1 50); do
                kill -0 "$pid" 2>/dev/null || break
                sleep 0.2
            done
            kill -9 "$pid" 2>/dev/null || true
        fi
    done
    if [ "${KEEP:-0}" = 1 ]; then
        echo "literal $engine e2e: left $work"
    else
        rm -rf "$work"
    fi
}
trap cleanup EXIT

# --- Convert ------------------------------------------------------------------
project="$work/project"
mkdir -p "$project/input"
cp "$fixture/page.html" "$project/input/index.html"
cp "$fixture/page.html" "$project/input/launch.html"
cat >"$project/manifest.json" <<JSON
{
  "engine": "$engine",
  "pages": [
    {"path": "index.html", "role": "home", "scaffold": true},
    {"path": "launch.html", "role": "landing_page", "slug": "launch"}
  ]
}
JSON
cat >"$project/project.json" <<JSON
{ "name": "Literal", "inputPath": "input", "outputPath": "output", "generatorType": "$engine" }
JSON
"$cli" convert "$project" --engine "$engine" --output "$work/themes" >"$work/convert.log" 2>&1 ||
    { cat "$work/convert.log"; fail "moxal-cli convert failed"; }
theme="$work/themes/literal"
[ "$engine" != jekyll ] || theme="$theme/jekyll-theme"
[ -d "$theme" ] || { ls -R "$work/themes" | head -n 20; fail "no theme folder at $theme"; }
if grep -rl "data-moxal-" "$theme" --include='*.html' --include='*.php' --include='*.hbs' \
    --include='*.liquid' --include='*.astro' >"$work/markers.txt"; then
    fail "conversion markers left in: $(tr '\n' ' ' <"$work/markers.txt")"
fi
pass "fixture converted"

# --- Build with the real engine: sets $home and $landing ------------------------
home=""
landing=""
build_hugo() {
    local site="$work/site"
    mkdir -p "$site/content"
    printf 'baseURL = "https://example.org/"\ntitle = "Literal"\n' >"$site/hugo.toml"
    printf 'disableKinds = ["RSS", "sitemap", "robotsTXT", "taxonomy", "term"]\n' >>"$site/hugo.toml"
    printf -- '---\ntitle: Launch\ntype: page\nlayout: launch\n---\n' >"$site/content/launch.md"
    hugo --source "$site" --themesDir "$(dirname "$theme")" --theme "$(basename "$theme")" \
        --cacheDir "$work/hugo-cache" --destination "$site/public" >"$work/build.log" 2>&1 ||
        { cat "$work/build.log"; fail "hugo build failed"; }
    home="$site/public/index.html"
    landing="$site/public/launch/index.html"
}
build_jekyll() {
    local site="$work/site"
    mkdir -p "$site"
    cp -R "$theme/." "$site/"
    printf 'title: Literal\nexclude: [README.md]\nliquid:\n  error_mode: strict\n' >"$site/_config.yml"
    (cd "$site" && jekyll build --source . --destination _site --trace) >"$work/build.log" 2>&1 ||
        { cat "$work/build.log"; fail "jekyll build failed"; }
    home="$site/_site/index.html"
    landing="$site/_site/launch/index.html"
}
build_eleventy() {
    local site="$work/site"
    mkdir -p "$site/themes"
    cp -R "$theme" "$site/themes/literal"
    cp "$site/themes/literal/eleventy.config.js" "$site/eleventy.config.js"
    mkdir -p "$site/themes/literal/data"
    echo '{ "title": "Literal" }' >"$site/themes/literal/data/site.json"
    printf -- '---\nlayout: home.liquid\n---\n' >"$site/index.md"
    printf -- '---\nlayout: launch.liquid\npermalink: /launch/\n---\n' >"$site/launch.md"
    (cd "$site" && eleventy) >"$work/build.log" 2>&1 ||
        { cat "$work/build.log"; fail "eleventy build failed"; }
    home="$site/_site/index.html"
    landing="$site/_site/launch/index.html"
}
build_pelican() {
    local site="$work/site"
    mkdir -p "$site/content/pages"
    cat >"$site/pelicanconf.py" <<PY
import sys
sys.path.insert(0, "$theme")
from themeconf import *
THEME = "$theme"
SITENAME = "Literal"
SITEURL = ""
PATH = "content"
TIMEZONE = "UTC"
DEFAULT_LANG = "en"
THEME_STATIC_DIR = "assets"
CACHE_PATH = "$work/pelican-cache"
FEED_ALL_ATOM = None
CATEGORY_FEED_ATOM = None
TRANSLATION_FEED_ATOM = None
AUTHOR_FEED_ATOM = None
AUTHOR_FEED_RSS = None
PY
    printf 'Title: Launch\nSlug: launch\nTemplate: launch\n\nLaunch.\n' >"$site/content/pages/launch.md"
    (cd "$site" && pelican content -s pelicanconf.py -o "$site/output") >"$work/build.log" 2>&1 ||
        { cat "$work/build.log"; fail "pelican build failed"; }
    home="$site/output/index.html"
    landing="$site/output/pages/launch.html"
}
build_astro() {
    local site="$work/site" astro=/opt/moxal-engines/astro/node_modules/.bin/astro
    mkdir -p "$site"
    cp -R "$theme/src" "$site/"
    [ -d "$theme/public" ] && cp -R "$theme/public" "$site/"
    ln -s /opt/moxal-engines/astro/node_modules "$site/node_modules"
    echo '{ "name": "moxal-literal", "private": true, "type": "module" }' >"$site/package.json"
    printf 'import { defineConfig } from "astro/config";\nexport default defineConfig({ cacheDir: "%s" });\n' \
        "$work/astro-cache" >"$site/astro.config.mjs"
    (cd "$site" && ASTRO_TELEMETRY_DISABLED=1 "$astro" build) >"$work/build.log" 2>&1 ||
        { cat "$work/build.log"; fail "astro build failed"; }
    home="$site/dist/index.html"
    landing="$site/dist/launch/index.html"
}
build_publii() {
    # Handlebars 4 in strict mode: a name the data lacks fails the render, so
    # template text read as a mustache cannot pass unnoticed. Publii's helpers
    # are stubs that check their arguments.
    cat >"$work/render.js" <<'JS'
const fs = require('fs');
const path = require('path');
const [handlebarsDir, themeDir, outDir] = process.argv.slice(2);
const Handlebars = require(path.join(handlebarsDir, 'node_modules', 'handlebars'));
const partialsDir = path.join(themeDir, 'partials');
for (const file of fs.readdirSync(partialsDir).filter((f) => f.endsWith('.hbs'))) {
    Handlebars.registerPartial(path.basename(file, '.hbs'),
        fs.readFileSync(path.join(partialsDir, file), 'utf8'));
}
const need = (name, args, n) => {
    if (args.length - 1 !== n) throw new Error(`${name} takes ${n} arguments, got ${args.length - 1}`);
};
const str = (name, v) => {
    if (typeof v !== 'string') throw new Error(`${name}: a string argument, got ${typeof v}`);
    return v;
};
Handlebars.registerHelper({
    css(...a) { need('css', a, 1); return `/assets/css/${str('css', a[0])}`; },
    js(...a) { need('js', a, 1); return `/assets/js/${str('js', a[0])}`; },
    asset(...a) { need('asset', a, 1); return `/assets/${str('asset', a[0])}`; },
    translate(...a) { need('translate', a, 1); return str('translate', a[0]); },
    lazyload(...a) { return new Handlebars.SafeString('loading="lazy"'); },
    responsiveImageAttributes() { return ''; },
    date() { return '2025-01-01'; },
    checkIf(left, op, right, options) { return options.inverse(this); },
    checkIfAny(...a) { const o = a.pop(); return a.some(Boolean) ? o.fn(this) : o.inverse(this); },
    isCurrentPage(c, p, o) { return o.inverse(this); },
});
const menu = { items: [] };
const context = {
    posts: [], tags: [], publiiHead: '', publiiFooter: '', pagination: null, title: 'Launch',
    menus: { mainMenu: menu, footerMenu: menu }, headCustomCode: '', bodyCustomCode: '',
    footerCustomCode: '', page: { title: 'Launch', text: '' },
};
const data = {
    website: { url: 'https://example.org/', name: 'Literal', language: 'en',
        contentStructure: { tags: [], posts: [] } },
    config: { site: { responsiveImages: false }, post: {}, custom: {} },
    headCustomCode: '', bodyCustomCode: '', footerCustomCode: '', customHeadCode: '',
    customBodyCode: '', customFooterCode: '', customSearchInput: '', customSearchContent: '',
    pagination: null, menus: { mainMenu: { items: [] }, footerMenu: { items: [] } },
};
for (const file of ['index.hbs', 'page-launch.hbs']) {
    const source = fs.readFileSync(path.join(themeDir, file), 'utf8');
    const html = Handlebars.compile(source, { strict: true, knownHelpersOnly: false })(
        context, { data, helpers: {} });
    fs.writeFileSync(path.join(outDir, file.replace(/\.hbs$/, '.html')), html);
}
console.log(`rendered with handlebars ${Handlebars.VERSION} in strict mode`);
JS
    mkdir -p "$work/site"
    node "$work/render.js" /opt/moxal-engines/publii "$theme" "$work/site" >"$work/build.log" 2>&1 ||
        { cat "$work/build.log"; fail "handlebars could not render the theme"; }
    home="$work/site/index.html"
    landing="$work/site/page-launch.html"
}
build_wordpress() {
    # shellcheck source=literal_text/wordpress_site.sh
    . "$fixture/wordpress_site.sh"
    wordpress_site "$theme"
    wp_fetch / "$work/home.html"
    wp_fetch /launch/ "$work/launch.html"
    home="$work/home.html"
    landing="$work/launch.html"
}
"build_$engine"
pass "$engine built the fixture"

# --- Compare with the template -------------------------------------------------
raw_flag=""
if [ "$engine" = astro ]; then
    raw_flag="--skip-style"  # Astro moves the global styles into the head's CSS
fi
compare() {  # built_page [flags]
    local built="$1"
    shift
    [ -f "$built" ] || fail "no page at $built"
    /usr/bin/python3 "$fixture/compare_text.py" "$fixture/page.html" "$built" "$@" $raw_flag ||
        fail "$(basename "$built") does not show the template's text"
}
compare "$home"
pass "home page shows the template's text"
if [ "$engine" = publii ] || [ "$engine" = wordpress ]; then
    # Their landing pages take the theme's head, and with it the site's title.
    compare "$landing"
    pass "landing page shows the template's text"
else
    compare "$landing" --title
    pass "landing page shows the template's text and title"
fi
echo "literal $engine e2e: PASS"
