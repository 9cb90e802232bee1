#!/usr/bin/env bash
# Converts examples/moxal-demo with its WordPress manifest and runs the theme
# on a real WordPress: a private MariaDB server on 127.0.0.1 and PHP's built-in
# web server, both started here and stopped at the end. The site is installed
# with wp_install(), the theme activated with switch_theme(), sample content
# created, and the pages fetched over HTTP.
# Usage: wordpress_e2e.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
# Bound dates must not move with the build machine's time zone: build west
# of UTC, where a date read as local midnight would show the day before.
export TZ=America/New_York

src_dir="$(cd "${1:?source dir}" && pwd)"
build_dir="$(cd "${2:?build dir}" && pwd)"
cli="$build_dir/bin/moxal-cli"

fail() { echo "wordpress e2e: FAIL: $*" >&2; exit 1; }
pass() { echo "wordpress e2e: ok: $*"; }

[ -x "$cli" ] || fail "moxal-cli not built at $cli"
"$src_dir/scripts/install-engines.sh" wordpress

work="$(mktemp -d /tmp/moxal-wp-e2e.XXXXXX)"
db_pid=""
web_pid=""
# Stops the two servers this script started, then removes the work folder
# (KEEP=1 leaves it for inspection).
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
        echo "wordpress e2e: left $work"
    else
        rm -rf "$work"
    fi
}
trap cleanup EXIT

# shellcheck source=wordpress_site_lib.sh
source "$src_dir/tests/e2e/wordpress_site_lib.sh"

# --- Convert the example --------------------------------------------------
"$cli" convert "$src_dir/examples/moxal-demo" --engine wordpress \
    --manifest "$src_dir/examples/moxal-demo/manifest.wordpress.json" --output "$work/themes" ||
    fail "moxal-cli convert failed"
theme="$work/themes/moxal-demo"
for f in style.css functions.php header.php footer.php index.php front-page.php home.php \
    single.php page.php search.php template-launch.php archive-note.php sidebar.php \
    template-parts/nav.php template-parts/pagination.php assets/css/site.css screenshot.png; do
    [ -f "$theme/$f" ] || fail "theme file missing: $f"
done
php_files=0
while IFS= read -r -d '' f; do
    php -l "$f" >"$work/lint.log" 2>&1 || { cat "$work/lint.log"; fail "php -l rejects ${f#"$theme"/}"; }
    php_files=$((php_files + 1))
done < <(find "$theme" -name '*.php' -print0)
pass "theme converted; php -l accepts all $php_files PHP files"

# Names, slugs, labels and settings that try to close their PHP literals and
# call moxal_pwned(): the theme must stay valid and never call it.
hostile_src="$src_dir/tests/core/engines/wordpress/hostile"
"$cli" convert "$hostile_src" --output "$work/hostile" --quiet || fail "converting the hostile project failed"
while IFS= read -r -d '' f; do
    php -l "$f" >"$work/lint.log" 2>&1 || { cat "$work/lint.log"; fail "php -l rejects hostile theme file $f"; }
done < <(find "$work/hostile" -name '*.php' -print0)
php "$hostile_src/find_code_name.php" "$work/hostile" moxal_pwned ||
    fail "hostile values became PHP code"
pass "a theme made from hostile values is valid PHP that never calls them"

# --- WordPress files for this site ----------------------------------------
site="$work/site"
wp_site_files "$theme" "$site"

# --- A private MariaDB server ----------------------------------------------
wp_start_database "$work/db" "$work/db-install.log" "$work/mysqld.err"
db_pid="$wp_db_pid"
wp_create_database "$wp_db_port" wordpress "$work/mysqld.err"
pass "MariaDB $(mariadbd --version | sed -n 's/.*Ver \([^ ]*\).*/\1/p') listens on 127.0.0.1:$wp_db_port"

# --- Configuration, install, theme and content -------------------------------
web_port="$(wp_free_port)"
base="http://127.0.0.1:$web_port"
wp_config "$site" wordpress "$wp_db_port" "$base" "$work/debug.log"

# Command-line runs of WordPress: the request it would see, and no mail.
wp_cli_env "$work/cli-env.php" "$web_port"
wp_install_script "$work/install.php" "$work/cli-env.php" "$site" 'Northlight Studio' moxal-demo
cat >>"$work/install.php" <<'PHP'
echo get_bloginfo('version'), ' ', get_stylesheet(), "\n";
PHP
php "$work/install.php" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "WordPress install failed"; }
read -r wp_version active_theme <"$work/install.log"
[ "$active_theme" = "moxal-demo" ] || { cat "$work/install.log"; fail "theme not active"; }
pass "WordPress $wp_version installed, theme $active_theme active"

# The theme's functions.php runs in this second process: the note post type
# exists (with its rewrite rules, flushed here) and the menu locations are
# registered.
cat >"$work/content.php" <<PHP
<?php
require '$work/cli-env.php';
require '$site/wp-load.php';
require_once ABSPATH . 'wp-admin/includes/image.php';
foreach ( get_posts(array('post_type' => array('post', 'page'), 'numberposts' => -1, 'post_status' => 'any')) as \$old ) {
  wp_delete_post(\$old->ID, true);
}
function moxal_e2e_image(\$file) {
  \$upload = wp_upload_bits(basename(\$file), null, file_get_contents(\$file));
  \$id = wp_insert_attachment(array('post_mime_type' => 'image/png', 'post_title' => basename(\$file), 'post_status' => 'inherit'), \$upload['file']);
  wp_update_attachment_metadata(\$id, wp_generate_attachment_metadata(\$id, \$upload['file']));
  return \$id;
}
\$assets = get_template_directory() . '/assets/img/';
\$posts = array(
  array('designing-with-restraint', 'Designing with restraint', '2025-03-04 09:00:00', 'card-1.png'),
  array('warm-greys', 'A field guide to warm greys', '2025-02-12 09:00:00', 'card-2.png'),
  array('reading-rhythm', 'Reading rhythm on small screens', '2025-01-20 09:00:00', 'card-3.png'),
);
foreach ( \$posts as \$p ) {
  \$id = wp_insert_post(array('post_name' => \$p[0], 'post_title' => \$p[1], 'post_date' => \$p[2],
    'post_status' => 'publish', 'post_excerpt' => 'Excerpt of ' . \$p[1] . '.',
    'post_content' => '<p>Body text of the post called ' . \$p[1] . '.</p>'), true);
  if ( is_wp_error(\$id) ) { fwrite(STDERR, \$id->get_error_message() . "\n"); exit(1); }
  set_post_thumbnail(\$id, moxal_e2e_image(\$assets . \$p[3]));
}
\$page = function (\$slug, \$title, \$content = '') {
  return wp_insert_post(array('post_type' => 'page', 'post_name' => \$slug, 'post_title' => \$title,
    'post_status' => 'publish', 'post_content' => \$content));
};
\$home = \$page('home', 'Home');
\$journal = \$page('journal', 'Journal');
\$page('about', 'About the studio', '<p>Three people and a shared bookshelf.</p>');
\$launch = \$page('launch', 'Workshop');
update_post_meta(\$launch, '_wp_page_template', 'template-launch.php');
update_option('show_on_front', 'page');
update_option('page_on_front', \$home);
update_option('page_for_posts', \$journal);
update_option('posts_per_page', 2);
wp_insert_post(array('post_type' => 'note', 'post_name' => 'kerning-tables', 'post_title' => 'Kerning tables',
  'post_status' => 'publish', 'post_content' => '<p>A short note on kerning.</p>'));
\$menus = array();
foreach ( array('primary' => array('Journal' => '/journal/', 'About' => '/about/'),
                'footer' => array('Workshop' => '/launch/')) as \$location => \$items ) {
  \$menu = wp_create_nav_menu('Moxal ' . \$location);
  foreach ( \$items as \$title => \$path ) {
    wp_update_nav_menu_item(\$menu, 0, array('menu-item-title' => \$title,
      'menu-item-url' => home_url(\$path), 'menu-item-status' => 'publish'));
  }
  \$menus[\$location] = \$menu;
}
set_theme_mod('nav_menu_locations', \$menus);
flush_rewrite_rules();
echo implode(' ', array_keys(get_registered_nav_menus())), "\n";
PHP
php "$work/content.php" >"$work/content.log" 2>&1 || { cat "$work/content.log"; fail "creating the content failed"; }
grep -qx "primary footer" "$work/content.log" ||
    { cat "$work/content.log"; fail "menu locations primary and footer are not registered"; }
pass "posts, pages, a note, menus and permalinks created"

# --- The web server ------------------------------------------------------------
wp_serve "$site" "$web_port" "$work/server.log" "$work/router.php"
web_pid="$wp_web_pid"

# Fetches a path into $work/NAME.html; fails unless the status is 200 and the
# page holds no PHP error, warning, notice or deprecation.
fetch() {
    wp_fetch_page "$base" "$2" "$work/$1.html"
}

fetch home /
home="$work/home.html"
grep -q 'class="site-header"' "$home" || fail "home page lacks the nav partial"
grep -q 'class="site-footer' "$home" || fail "home page lacks the footer partial"
grep -q 'class="nav-item"><a href="[^"]*/journal/" class="nav-link">Journal</a>' "$home" ||
    fail "home page lacks the primary menu's items"
grep -q '<li class="site-nav__cta"><a class="button button--small" href="/launch/">Join the workshop</a></li>' "$home" ||
    fail "home page lacks the navigation call-to-action"
grep -q '<a href="[^"]*/launch/" class="nav-link">Workshop</a>' "$home" || fail "home page lacks the footer menu"
titles=("Designing with restraint" "A field guide to warm greys" "Reading rhythm on small screens")
cards="$(grep -c '<article class="card">' "$home" || true)"
[ "$cards" -eq "${#titles[@]}" ] || fail "home page has $cards cards, expected ${#titles[@]}"
for t in "${titles[@]}"; do
    grep -qF "$t" "$home" || fail "home page lacks the card titled '$t'"
done
grep -q 'class="card__media" href="[^"]*/warm-greys/"' "$home" || fail "card links are not bound"
grep -q '>February 12, 2025<' "$home" || fail "card dates do not follow the template's sample date"
grep -q 'src="[^"]*/wp-content/uploads/[^"]*card-2[^"]*\.png"' "$home" || fail "card images are not bound"
# wp_install's default widgets move into the theme's only widget area.
grep -q '<section id="block-[0-9]*" class="widget ' "$home" || fail "home page lacks the widget area"
pass "home page has nav with menu and call-to-action, footer, widget area and ${cards} cards"

stylesheet="$(grep -o '<link rel="stylesheet" href="[^"]*site\.css[^"]*"' "$home" | head -n 1 |
    sed 's/.*href="//; s/"$//')"
[ -n "$stylesheet" ] || fail "home page links no site.css"
status="$(curl -s -o "$work/site.css" -w '%{http_code}' "$stylesheet")"
[ "$status" = 200 ] || fail "stylesheet $stylesheet answered $status"
grep -q 'url("../fonts/northlight-sans.ttf")' "$work/site.css" || fail "stylesheet content is not the template's"
pass "stylesheet $stylesheet resolves"

fetch post /warm-greys/
post="$work/post.html"
grep -qF '<h1 class="post__title">A field guide to warm greys</h1>' "$post" || fail "post page lacks its title"
grep -qF "Body text of the post called A field guide to warm greys." "$post" ||
    fail "post page lacks the post's content"
grep -q 'class="post__share"' "$post" || fail "post page lost its preserved share box"
grep -q 'class="site-header"' "$post" || fail "post page lacks the nav partial"
grep -q 'class="site-footer' "$post" || fail "post page lacks the footer partial"
pass "post page renders with its content"

# The posts page pages by the template's sample count, not the site's
# posts_per_page (2): the three posts fit on one page. Paging across pages
# is checked with a real template by collections_e2e.sh.
fetch journal /journal/
rows="$(grep -c '<article class="post-row">' "$work/journal.html" || true)"
[ "$rows" -eq 3 ] || fail "the posts page lists $rows posts, expected all 3"
if grep -q 'href="[^"]*/journal/page/2/"' "$work/journal.html"; then
    fail "the posts page links to a page 2 that the template's page size does not need"
fi
pass "posts page lists every post on the template's page size"

fetch about /about/
grep -qF "Three people and a shared bookshelf." "$work/about.html" || fail "about page lacks its content"
grep -q 'class="page__title">About the studio<' "$work/about.html" || fail "about page does not use page.php"
grep -q 'class="page__aside"' "$work/about.html" || fail "about page lacks the converted sidebar"
fetch launch /launch/
grep -qF "Make a type specimen in a weekend." "$work/launch.html" || fail "landing template not used"
fetch search '/?s=rhythm'
grep -q '<li><a href="[^"]*/reading-rhythm/"><span>Reading rhythm on small screens</span></a></li>' \
    "$work/search.html" || fail "search results lack the match"
results="$(grep -c '<li><a href="[^"]*"><span>' "$work/search.html" || true)"
[ "$results" -eq 1 ] || fail "search lists $results results, expected 1"
fetch notes /notes/
grep -qF "Kerning tables" "$work/notes.html" || fail "the note archive lacks its note"
pass "page, landing template, search results and post type archive render"
structure_pages=()
for name in home post journal about launch search notes; do
    structure_pages+=(--page "$name.html")
done
python3 "$src_dir/tests/e2e/check_page_structure.py" --label wordpress --site "$work" \
    "${structure_pages[@]}" || fail "a page holds two main elements or a paragraph in a paragraph"

if [ -s "$work/debug.log" ]; then
    head -n 20 "$work/debug.log"
    fail "WordPress logged PHP messages"
fi
if grep -E -q 'PHP (Fatal|Parse|Warning|Notice|Deprecated)' "$work/server.log"; then
    grep -E 'PHP (Fatal|Parse|Warning|Notice|Deprecated)' "$work/server.log" | head -n 10
    fail "the web server logged PHP messages"
fi
pass "no PHP messages in the debug log or the server log"
echo "wordpress e2e: PASS"
