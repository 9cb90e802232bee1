#!/usr/bin/env bash
# Converts examples/moxal-demo with moxal-cli (Publii engine, the example's
# Publii manifest) and, since Publii is a desktop application without a
# command-line renderer, checks the theme with Handlebars 4: every generated
# .hbs file must compile, every root template must render with all partials
# registered and Publii's helpers stubbed, and the home page rendered with
# three sample posts must hold the nav and footer markup and one card per
# post. The conversion itself ends with the theme validator, so a successful
# convert means the validator found no errors. Usage: publii_e2e.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
# Bound dates must not move with the build machine's time zone: build west
# of UTC, where a date read as local midnight would show the day before.
export TZ=America/New_York

src_dir="$(cd "${1:?source dir}" && pwd)"
build_dir="$(cd "${2:?build dir}" && pwd)"
cli="$build_dir/bin/moxal-cli"
handlebars_prefix=/opt/moxal-engines/publii

fail() { echo "publii e2e: FAIL: $*" >&2; exit 1; }
pass() { echo "publii e2e: ok: $*"; }

[ -x "$cli" ] || fail "moxal-cli not built at $cli"
command -v node >/dev/null 2>&1 || fail "node is needed to run Handlebars"
"$src_dir/scripts/install-engines.sh" publii

work="$(mktemp -d /tmp/moxal-publii-e2e.XXXXXX)"
# KEEP=1 leaves the converted themes and the rendered pages for inspection.
if [ "${KEEP:-0}" = 1 ]; then
    echo "publii e2e: working in $work"
else
    trap 'rm -rf "$work"' EXIT
fi

# --- Convert the example (the validator runs as the conversion's last step) -
project="$src_dir/examples/moxal-demo"
log="$work/convert.log"
if ! "$cli" convert "$project" --manifest "$project/manifest.publii.json" --engine publii \
    --output "$work/themes" >"$log" 2>&1; then
    cat "$log"
    fail "moxal-cli convert failed"
fi
grep -q "Conversion complete." "$log" || { cat "$log"; fail "conversion did not complete"; }
theme="$work/themes/moxal-demo"
for f in config.json thumbnail.png README.md index.hbs post.hbs posts.hbs page.hbs page-launch.hbs \
    tag.hbs tags.hbs author.hbs search.hbs 404.hbs partials/head.hbs partials/navbar.hbs \
    partials/footer.hbs partials/menu.hbs partials/pagination.hbs assets/css/main.css \
    assets/css/site.css; do
    [ -f "$theme/$f" ] || fail "theme file missing: $f"
done
if grep -rl "data-moxal-" "$theme"/*.hbs "$theme"/partials/*.hbs; then
    fail "conversion markers left in the templates"
fi
pass "theme converted and validated"

# --- Compile and render with Handlebars -----------------------------------
cat >"$work/render.js" <<'JS'
// Compiles every .hbs file of a Publii theme and renders its root templates
// with Publii-like data: node render.js HANDLEBARS_DIR THEME_DIR OUT_DIR
const fs = require('fs');
const path = require('path');
const [handlebarsDir, themeDir, outDir] = process.argv.slice(2);
const Handlebars = require(path.join(handlebarsDir, 'node_modules', 'handlebars'));

function hbsFiles(dir) {
    return fs.readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
        const full = path.join(dir, entry.name);
        if (entry.isDirectory()) return hbsFiles(full);
        return entry.name.endsWith('.hbs') ? [full] : [];
    }).sort();
}

// Compiling to a template function checks the syntax and block balance.
let failures = 0;
for (const file of hbsFiles(themeDir)) {
    try {
        Handlebars.precompile(fs.readFileSync(file, 'utf8'));
    } catch (e) {
        console.error(`compile error in ${path.relative(themeDir, file)}: ${e.message}`);
        failures++;
    }
}
if (failures) process.exit(1);

const partialsDir = path.join(themeDir, 'partials');
for (const file of fs.readdirSync(partialsDir).filter((f) => f.endsWith('.hbs'))) {
    Handlebars.registerPartial(path.basename(file, '.hbs'),
        fs.readFileSync(path.join(partialsDir, file), 'utf8'));
}

// Publii's helpers, reduced to what a render check needs.
const asset = (folder) => (file) => `/assets/${folder}${file}`;
Handlebars.registerHelper({
    css: asset('css/'), js: asset('js/'), asset: asset(''),
    // Publii's date helper formats with moment.js tokens (here in UTC).
    date(value, format) {
        if (typeof value !== 'number') return '';
        const d = new Date(value);
        const long = d.toLocaleDateString('en-US', { timeZone: 'UTC', month: 'long' });
        const pad = (n) => String(n).padStart(2, '0');
        const tokens = { YYYY: String(d.getUTCFullYear()), MMMM: long, MMM: long.slice(0, 3),
            MM: pad(d.getUTCMonth() + 1), M: String(d.getUTCMonth() + 1),
            DD: pad(d.getUTCDate()), D: String(d.getUTCDate()) };
        const pattern = typeof format === 'string' ? format : 'YYYY-MM-DD';
        return pattern.replace(/YYYY|MMMM|MMM|MM|M|DD|D/g, (t) => tokens[t]);
    },
    lazyload: () => new Handlebars.SafeString('loading="lazy"'),
    responsiveImageAttributes: () => '',
    translate: (phrase) => phrase,
    pageUrl: (context, page) => `/page/${page}/`,
    checkIf(left, op, right, options) {
        const tests = { lesser: left < right, greater: left > right, equal: left === right };
        return tests[op] ? options.fn(this) : options.inverse(this);
    },
    checkIfAny(...args) {
        const options = args.pop();
        return args.some(Boolean) ? options.fn(this) : options.inverse(this);
    },
    isCurrentPage(current, page, options) {
        return current === page ? options.fn(this) : options.inverse(this);
    },
    // Any other helper: blocks render their content, others nothing. Without
    // arguments the name is a missing context value, as in Handlebars itself.
    helperMissing(...args) {
        const options = args.pop();
        if (args.length === 0) return undefined;
        return options.fn ? options.fn(this) : '';
    },
});

const day = Date.UTC(2025, 2, 4);
const tags = [{ name: 'Process', url: '/tags/process/' }, { name: 'Type', url: '/tags/type/' }];
const author = { name: 'Ada Lind', url: '/authors/ada/' };
const post = (n, title) => ({
    title, url: `/blog/post-${n}/`, excerpt: `<p>Excerpt of ${title}.</p>`,
    text: `<p>Body text of the post called ${title}.</p>`, createdAt: day - n * 86400000,
    featuredImage: { url: `/media/posts/${n}/cover.png`, alt: `Cover ${n}` },
    tags, mainTag: tags[0], author,
});
const posts = [post(1, 'Designing with restraint'), post(2, 'A field guide to warm greys'),
    post(3, 'Reading rhythm on small screens')];
const menu = (items) => ({ items: items.map(([label, url]) => ({ label, link: url, menuUrl: url })) });
const common = {
    posts, tags, publiiHead: '<meta name="generator" content="Publii">', publiiFooter: '',
    menus: {
        mainMenu: menu([['Home', '/'], ['Journal', '/blog/'], ['About', '/about/']]),
        footerMenu: menu([['Privacy', '/privacy/']]),
    },
    pagination: null,
};
const data = {
    website: { url: 'https://example.org/', name: 'Northlight Demo Site', language: 'en',
        contentStructure: { tags, posts } },
    config: { site: { responsiveImages: false }, post: { displayAuthorBio: true }, custom: {} },
    headCustomCode: '', bodyCustomCode: '', footerCustomCode: '',
    customSearchInput: '<input class="publii-search-input" type="search">',
    customSearchContent: '<div class="publii-search-results"></div>',
    pagination: { pages: [1, 2], currentPage: 1, nextPage: 2, nextPageUrl: '/page/2/',
        context: 'blog' },
};
const contexts = {
    'post.hbs': { post: posts[1], title: posts[1].title, relatedPosts: [posts[0], posts[2]],
        previousPost: posts[0], nextPost: posts[2] },
    'page.hbs': { page: { title: 'About', text: '<p>About the studio.</p>' }, title: 'About' },
    'tag.hbs': { tag: { name: 'Process', featuredImage: {} } },
    'author.hbs': { author },
    'posts.hbs': { title: 'Journal' },
};

fs.mkdirSync(outDir, { recursive: true });
for (const file of fs.readdirSync(themeDir).filter((f) => f.endsWith('.hbs')).sort()) {
    const name = file.startsWith('page-') ? 'page.hbs' : file;
    const context = Object.assign({}, common, contexts[name] || {});
    try {
        const html = Handlebars.compile(fs.readFileSync(path.join(themeDir, file), 'utf8'))(
            context, { data });
        fs.writeFileSync(path.join(outDir, file.replace(/\.hbs$/, '.html')), html);
    } catch (e) {
        console.error(`render error in ${file}: ${e.message}`);
        failures++;
    }
}
console.log(`rendered with handlebars ${Handlebars.VERSION}`);
process.exit(failures ? 1 : 0);
JS

render() {  # theme_dir out_dir
    local out
    if ! out="$(node "$work/render.js" "$handlebars_prefix" "$1" "$2" 2>&1)"; then
        echo "$out"
        fail "handlebars could not compile or render $(basename "$1")"
    fi
    echo "$out"
}
render "$theme" "$work/site"
pass "every template compiles and every root template renders"

# --- What the rendered home page must hold --------------------------------
home="$work/site/index.html"
head -c 15 "$home" | grep -qi '<!doctype html>' || fail "home page does not start with the doctype"
grep -q 'class="site-header"' "$home" || fail "home page lacks the nav partial"
grep -q 'class="site-footer' "$home" || fail "home page lacks the footer partial"
grep -q '</html>' "$home" || fail "home page is not closed by the footer partial"
grep -q '<title>Northlight Demo Site</title>' "$home" || fail "home page lacks the site title"
grep -q 'class="d-flex flex-column min-vh-100"' "$home" || fail "body classes are missing"
titles=("Designing with restraint" "A field guide to warm greys" "Reading rhythm on small screens")
cards="$(grep -c '<article class="card">' "$home" || true)"
[ "$cards" -eq "${#titles[@]}" ] || fail "home page has $cards cards, expected ${#titles[@]}"
for t in "${titles[@]}"; do
    grep -qF "$t" "$home" || fail "home page lacks the card titled '$t'"
done
grep -q 'href="/blog/post-2/"' "$home" || fail "card links are not bound"
grep -q '>March 2, 2025<' "$home" || fail "card dates do not follow the template's sample date"
grep -q 'src="/media/posts/2/cover.png"' "$home" || fail "card images are not bound"
grep -q "href=[\"']/assets/css/site.css" "$home" || fail "the source stylesheet is not linked"
# A navigation list marked as a menu draws Publii's main menu.
if grep -q 'data-moxal-menu' "$project/input/index.html"; then
    grep -q '<li class="nav-item">' "$home" || fail "the main menu is not rendered in the nav"
fi
pass "home page has nav, footer and ${cards} cards"

posts_page="$work/site/posts.html"
rows="$(grep -c 'class="post-row"' "$posts_page" || true)"
[ "$rows" -eq "${#titles[@]}" ] || fail "posts page lists $rows posts, expected ${#titles[@]}"
grep -qF "Body text of the post called A field guide to warm greys." "$work/site/post.html" ||
    fail "post page lacks the post's content"
grep -q '<title>A field guide to warm greys | Northlight Demo Site</title>' "$work/site/post.html" ||
    fail "post page lacks its title"
grep -q 'publii-search-results' "$work/site/search.html" || fail "search page lacks the results hook"
grep -q 'Make a type specimen' "$work/site/page-launch.html" || fail "landing page lost its content"
pass "posts, post, search and landing pages render"

# --- A template using every Publii feature compiles and renders too --------
# (related and adjacent posts, conditions, pagination, menus, overrides.)
features="$work/features"
mkdir -p "$features"
cp -r "$src_dir/tests/core/engines/publii/data/features/input" "$features/input"
cp "$src_dir/tests/core/engines/publii/data/features/manifest.json" "$features/manifest.json"
printf '{\n  "name": "Atelier",\n  "inputPath": "input",\n  "outputPath": "output",\n  "generatorType": "publii"\n}' \
    >"$features/project.json"
"$cli" convert "$features" --output "$features/output" --quiet || fail "moxal-cli convert failed on the feature template"
render "$features/output/atelier" "$work/features-site"
grep -q 'href="/page/2/"' "$work/features-site/posts.html" || fail "pagination links are not rendered"
grep -q 'class="nav-item"' "$work/features-site/index.html" || fail "the main menu is not rendered"
pass "the feature template compiles and renders"
echo "publii e2e: PASS"
