#!/usr/bin/env bash
# Converts the real third-party templates of tests/e2e/templates (Bootstrap
# templates as published on npm, with css/, js/ and assets/ at their root) for
# one engine, builds a small site with the real engine and checks that every
# local asset URL of every built page (href, src, srcset, url() in pages and
# in the stylesheets they link) leads to a file of the built site.
# Publii, which has no command-line renderer, is rendered with Handlebars and
# its asset helpers resolved against the theme folder; WordPress pages are
# fetched from PHP's built-in server.
# Usage: templates_e2e.sh SOURCE_DIR BUILD_DIR ENGINE
set -euo pipefail

src_dir="$(cd "${1:?source dir}" && pwd)"
build_dir="$(cd "${2:?build dir}" && pwd)"
engine="${3:?engine}"
cli="$build_dir/bin/moxal-cli"
templates="$src_dir/tests/e2e/templates"
checker="$src_dir/tests/e2e/check_local_urls.py"

fail() { echo "templates e2e ($engine): FAIL: $*" >&2; exit 1; }
pass() { echo "templates e2e ($engine): ok: $*"; }

[ -x "$cli" ] || fail "moxal-cli not built at $cli"
"$src_dir/scripts/install-engines.sh" "$engine"

work="$(mktemp -d "/tmp/moxal-templates-$engine-e2e.XXXXXX")"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        if kill -0 "$pid" 2>/dev/null; then
            kill "$pid" 2>/dev/null || true
            for _ in $(seq 1 50); do
                kill -0 "$pid" 2>/dev/null || break
                sleep 0.2
            done
            kill -9 "$pid" 2>/dev/null || true
        fi
    done
    if [ "${KEEP:-0}" = 1 ]; then
        echo "templates e2e ($engine): left $work"
    else
        rm -rf "$work"
    fi
}
trap cleanup EXIT
# Every cache of this run stays in its own folder: engine builds of other
# tests may run at the same time.
export XDG_CACHE_HOME="$work/cache"
mkdir -p "$XDG_CACHE_HOME"

manifest_of() {  # template
    if [ "$engine" = hugo ]; then
        echo "$templates/$1/manifest.json"
    else
        echo "$templates/$1/manifest.$engine.json"
    fi
}

convert() {  # template output_dir
    local log="$work/$1-convert.log"
    if ! "$cli" convert "$templates/$1" --manifest "$(manifest_of "$1")" --engine "$engine" \
        --output "$2" >"$log" 2>&1; then
        cat "$log"
        fail "moxal-cli convert failed for $1"
    fi
    if grep -rl --exclude='*.md' "data-moxal-" "$2" >"$work/$1-markers.txt"; then
        echo "templates e2e ($engine): note: conversion markers left in:" \
            "$(tr '\n' ' ' <"$work/$1-markers.txt")"
    fi
}

check() {  # label checker-arguments...
    local label="$1"
    shift
    if ! python3 "$checker" --label "$engine/$label" "$@"; then
        fail "$label has broken asset URLs"
    fi
    pass "every asset URL of $label leads to a file"
}

# The sample posts of the blog template: slug, title, date, summary.
posts=(
    "first-light|First light over the harbour|2025-03-04|Problems look mighty small from up here."
    "warm-greys|A field guide to warm greys|2025-02-12|The neutral in your palette is never quite neutral."
    "reading-rhythm|Reading rhythm on small screens|2025-01-20|Line length, leading and the thumb."
)
post_field() {  # entry index
    local IFS='|'
    read -r -a f <<<"$1"
    echo "${f[$2]}"
}

# --- Hugo ------------------------------------------------------------------
build_hugo() {  # template
    local t="$1" site="$work/$1/site"
    convert "$t" "$work/$t/themes"
    mkdir -p "$site/content"
    cat >"$site/hugo.toml" <<'TOML'
baseURL = "https://example.org/"
title = "Template check"
disableKinds = ["RSS", "sitemap", "robotsTXT", "taxonomy", "term"]
TOML
    if [ "$t" = clean-blog ]; then
        mkdir -p "$site/content/posts"
        printf -- '---\ntitle: Posts\n---\n' >"$site/content/posts/_index.md"
        for p in "${posts[@]}"; do
            cat >"$site/content/posts/$(post_field "$p" 0).md" <<MD
---
title: "$(post_field "$p" 1)"
date: $(post_field "$p" 2)
author: Ada Lind
summary: "$(post_field "$p" 3)"
---
Body text of $(post_field "$p" 1).
MD
        done
        for slug in about contact; do
            printf -- '---\ntitle: %s\ntype: page\nlayout: %s\n---\n' "$slug" "$slug" >"$site/content/$slug.md"
        done
    fi
    local log="$work/$t-hugo.log"
    if ! hugo --source "$site" --themesDir "$work/$t/themes" --theme "$t" \
        --cacheDir "$work/cache/hugo" --destination "$site/public" >"$log" 2>&1; then
        cat "$log"
        fail "hugo build of $t failed"
    fi
    check "$t" --site "$site/public"
}

# --- Jekyll ----------------------------------------------------------------
build_jekyll() {
    local t="$1" site="$work/$1/site"
    convert "$t" "$work/$t/themes"
    mkdir -p "$site"
    cp -R "$work/$t/themes/$t/jekyll-theme/." "$site/"
    printf 'title: Template check\nexclude: [README.md]\n' >"$site/_config.yml"
    if [ "$t" = clean-blog ]; then
        mkdir -p "$site/posts/_posts"
        for p in "${posts[@]}"; do
            cat >"$site/posts/_posts/$(post_field "$p" 2)-$(post_field "$p" 0).md" <<MD
---
layout: post
title: "$(post_field "$p" 1)"
author: Ada Lind
---
$(post_field "$p" 3)

Body text of $(post_field "$p" 1).
MD
        done
    fi
    local log="$work/$t-jekyll.log"
    if ! (cd "$site" && jekyll build --source . --destination _site) >"$log" 2>&1; then
        cat "$log"
        fail "jekyll build of $t failed"
    fi
    check "$t" --site "$site/_site"
}

# --- Eleventy --------------------------------------------------------------
build_eleventy() {
    local t="$1" site="$work/$1/site"
    convert "$t" "$site/themes"
    local theme="$site/themes/$t"
    cp "$theme/eleventy.config.js" "$site/eleventy.config.js"
    mkdir -p "$theme/data"
    echo '{ "title": "Template check" }' >"$theme/data/site.json"
    printf -- '---\nlayout: home.liquid\n---\n' >"$site/index.md"
    if [ "$t" = clean-blog ]; then
        mkdir -p "$site/posts"
        printf -- '---\nlayout: posts_section_list.liquid\ntitle: Posts\n---\n' >"$site/posts/index.md"
        for p in "${posts[@]}"; do
            cat >"$site/posts/$(post_field "$p" 0).md" <<MD
---
layout: posts_section_single.liquid
tags: posts
title: "$(post_field "$p" 1)"
date: $(post_field "$p" 2)
author: Ada Lind
summary: "$(post_field "$p" 3)"
---
Body text of $(post_field "$p" 1).
MD
        done
        for slug in about contact; do
            mkdir -p "$site/$slug"
            printf -- '---\nlayout: %s.liquid\ntitle: %s\n---\n' "$slug" "$slug" \
                >"$site/$slug/index.md"
        done
    fi
    local log="$work/$t-eleventy.log"
    if ! (cd "$site" && eleventy) >"$log" 2>&1; then
        cat "$log"
        fail "eleventy build of $t failed"
    fi
    check "$t" --site "$site/_site"
}

# --- Astro -----------------------------------------------------------------
build_astro() {
    local t="$1" site="$work/$1/site" astro_dir=/opt/moxal-engines/astro
    convert "$t" "$work/$t/out"
    mkdir -p "$site"
    cp -R "$work/$t/out/$t/src" "$work/$t/out/$t/public" "$site/"
    ln -s "$astro_dir/node_modules" "$site/node_modules"
    echo '{ "name": "moxal-templates-e2e", "private": true, "type": "module" }' \
        >"$site/package.json"
    # The caches stay in the site: node_modules is shared with other builds.
    cat >"$site/astro.config.mjs" <<'JS'
import { defineConfig } from "astro/config";
export default defineConfig({ cacheDir: "./.astro-cache", vite: { cacheDir: "./.vite-cache" } });
JS
    if [ "$t" = clean-blog ]; then
        mkdir -p "$site/src/content/posts"
        for p in "${posts[@]}"; do
            cat >"$site/src/content/posts/$(post_field "$p" 0).md" <<MD
---
title: "$(post_field "$p" 1)"
date: $(post_field "$p" 2)
author: Ada Lind
summary: "$(post_field "$p" 3)"
---
Body text of $(post_field "$p" 1).
MD
        done
    fi
    local log="$work/$t-astro.log"
    if ! (cd "$site" && "$astro_dir/node_modules/.bin/astro" build) >"$log" 2>&1; then
        cat "$log"
        fail "astro build of $t failed"
    fi
    check "$t" --site "$site/dist"
}

# --- Pelican ---------------------------------------------------------------
build_pelican() {
    local t="$1" site="$work/$1/site"
    convert "$t" "$work/$t/themes"
    local theme="$work/$t/themes/$t"
    mkdir -p "$site/content/pages"
    cat >"$site/pelicanconf.py" <<PY
import sys
sys.path.insert(0, "$theme")
from themeconf import *

THEME = "$theme"
SITENAME = "Template check"
SITEURL = ""
PATH = "content"
TIMEZONE = "UTC"
DEFAULT_LANG = "en"
# The theme's asset URLs are root-relative under /assets/.
THEME_STATIC_DIR = "assets"
CACHE_PATH = "$work/cache/pelican"
FEED_ALL_ATOM = None
CATEGORY_FEED_ATOM = None
TRANSLATION_FEED_ATOM = None
AUTHOR_FEED_ATOM = None
AUTHOR_FEED_RSS = None
PY
    if [ "$t" = clean-blog ]; then
        for p in "${posts[@]}"; do
            cat >"$site/content/$(post_field "$p" 0).md" <<MD
Title: $(post_field "$p" 1)
Date: $(post_field "$p" 2)
Slug: $(post_field "$p" 0)
Author: Ada Lind
Category: Posts
Summary: $(post_field "$p" 3)

Body text of $(post_field "$p" 1).
MD
        done
        for slug in about contact; do
            printf 'Title: %s\nTemplate: %s\n\nThe %s page.\n' "$slug" "$slug" "$slug" \
                >"$site/content/pages/$slug.md"
        done
    fi
    local log="$work/$t-pelican.log"
    if ! (cd "$site" && pelican content -s pelicanconf.py -o "$site/output") >"$log" 2>&1; then
        cat "$log"
        fail "pelican build of $t failed"
    fi
    check "$t" --site "$site/output"
}

# --- Publii: rendered with Handlebars ----------------------------------------
build_publii() {
    local t="$1" out="$work/$1/rendered"
    command -v node >/dev/null 2>&1 || fail "node is needed to run Handlebars"
    convert "$t" "$work/$t/themes"
    local theme="$work/$t/themes/$t"
    local log="$work/$t-render.log"
    if ! node "$src_dir/tests/e2e/publii_render_pages.js" /opt/moxal-engines/publii "$theme" \
        "$out" >"$log" 2>&1; then
        cat "$log"
        fail "handlebars could not render $t"
    fi
    # The rendered pages stand at the site root; the asset helpers point into
    # the theme's assets folder.
    check "$t" --site "$out" --map "/assets/=$theme/assets/"
}

# --- WordPress: a private MariaDB, PHP's built-in server ------------------------
free_port() {
    php -r '$s = stream_socket_server("tcp://127.0.0.1:0");
        $n = stream_socket_get_name($s, false); echo substr($n, strrpos($n, ":") + 1);'
}

wordpress_database() {  # data_dir → prints the port once the server answers
    local dir="$1" port
    port="$(free_port)"
    mariadb-install-db --no-defaults --datadir="$dir" --user=root --skip-test-db \
        --auth-root-authentication-method=normal >"$work/db-install.log" 2>&1 ||
        { cat "$work/db-install.log"; fail "mariadb-install-db failed"; }
    mariadbd --no-defaults --datadir="$dir" --user=root --bind-address=127.0.0.1 \
        --port="$port" --socket="$dir/mysqld.sock" --pid-file="$dir/mysqld.pid" \
        --skip-grant-tables --skip-log-bin --innodb-buffer-pool-size=32M \
        --open-files-limit=1024 --log-error="$dir.err" >/dev/null 2>&1 &
    pids+=("$!")
    db_port="$port"
}

wait_for_database() {  # port database
    for _ in $(seq 1 150); do
        if php -r 'mysqli_report(MYSQLI_REPORT_OFF);
            $db = @new mysqli("127.0.0.1", "root", "", "", (int) $argv[1]);
            if ($db->connect_errno) exit(1);
            exit($db->query("CREATE DATABASE IF NOT EXISTS " . $argv[2]) ? 0 : 1);' \
            "$1" "$2" 2>/dev/null; then
            return 0
        fi
        sleep 0.2
    done
    fail "MariaDB did not start"
}

build_wordpress() {
    local t="$1" site="$work/$1/site" db="wp_${1//-/_}"
    convert "$t" "$work/$t/themes"
    cp -al /opt/moxal-engines/wordpress/wordpress "$site" 2>/dev/null ||
        cp -a /opt/moxal-engines/wordpress/wordpress "$site"
    rm -f "$site/wp-config.php"
    mkdir -p "$site/wp-content/themes" "$site/wp-content/uploads"
    cp -r "$work/$t/themes/$t" "$site/wp-content/themes/$t"
    wait_for_database "$db_port" "$db"
    local port base
    port="$(free_port)"
    base="http://127.0.0.1:$port"
    cat >"$site/wp-config.php" <<PHP
<?php
define('DB_NAME', '$db');
define('DB_USER', 'root');
define('DB_PASSWORD', '');
define('DB_HOST', '127.0.0.1:$db_port');
define('DB_CHARSET', 'utf8mb4');
define('DB_COLLATE', '');
foreach (array('AUTH_KEY', 'SECURE_AUTH_KEY', 'LOGGED_IN_KEY', 'NONCE_KEY', 'AUTH_SALT',
    'SECURE_AUTH_SALT', 'LOGGED_IN_SALT', 'NONCE_SALT') as \$key) {
  define(\$key, bin2hex(random_bytes(24)));
}
\$table_prefix = 'wp_';
define('WP_HOME', '$base');
define('WP_SITEURL', '$base');
define('WP_ENVIRONMENT_TYPE', 'local');
define('DISALLOW_FILE_MODS', true);
define('AUTOMATIC_UPDATER_DISABLED', true);
define('WP_HTTP_BLOCK_EXTERNAL', true);
define('DISABLE_WP_CRON', true);
if ( ! defined('ABSPATH') ) {
  define('ABSPATH', __DIR__ . '/');
}
require_once ABSPATH . 'wp-settings.php';
PHP
    cat >"$work/$t-env.php" <<PHP
<?php
\$_SERVER['HTTP_HOST'] = '127.0.0.1:$port';
\$_SERVER['SERVER_NAME'] = '127.0.0.1';
\$_SERVER['SERVER_PORT'] = '$port';
\$_SERVER['REQUEST_URI'] = '/';
\$_SERVER['REQUEST_METHOD'] = 'GET';
function wp_mail() { return true; }
PHP
    cat >"$work/$t-install.php" <<PHP
<?php
require '$work/$t-env.php';
define('WP_INSTALLING', true);
require '$site/wp-load.php';
require_once ABSPATH . 'wp-admin/includes/upgrade.php';
\$result = wp_install('Template check', 'admin', 'admin@example.org', false, '', 'admin-password-1');
if ( empty(\$result['user_id']) ) { fwrite(STDERR, "wp_install failed\n"); exit(1); }
switch_theme('$t');
global \$wp_rewrite;
\$wp_rewrite->set_permalink_structure('/%postname%/');
PHP
    php "$work/$t-install.php" >"$work/$t-install.log" 2>&1 ||
        { cat "$work/$t-install.log"; fail "WordPress install failed for $t"; }
    {
        echo "<?php"
        echo "require '$work/$t-env.php';"
        echo "require '$site/wp-load.php';"
        echo "foreach (get_posts(array('post_type' => array('post', 'page'), 'numberposts' => -1, 'post_status' => 'any')) as \$old) { wp_delete_post(\$old->ID, true); }"
        if [ "$t" = clean-blog ]; then
            for p in "${posts[@]}"; do
                echo "wp_insert_post(array('post_name' => '$(post_field "$p" 0)', 'post_title' => '$(post_field "$p" 1)', 'post_date' => '$(post_field "$p" 2) 09:00:00', 'post_status' => 'publish', 'post_excerpt' => '$(post_field "$p" 3)', 'post_content' => '<p>Body text.</p>'));"
            done
            for slug in about contact; do
                echo "\$id = wp_insert_post(array('post_type' => 'page', 'post_name' => '$slug', 'post_title' => '$slug', 'post_status' => 'publish'));"
                echo "update_post_meta(\$id, '_wp_page_template', 'template-$slug.php');"
            done
        fi
        echo "\$home = wp_insert_post(array('post_type' => 'page', 'post_name' => 'home', 'post_title' => 'Home', 'post_status' => 'publish'));"
        echo "update_option('show_on_front', 'page');"
        echo "update_option('page_on_front', \$home);"
        echo "flush_rewrite_rules();"
    } >"$work/$t-content.php"
    php "$work/$t-content.php" >"$work/$t-content.log" 2>&1 ||
        { cat "$work/$t-content.log"; fail "creating the content of $t failed"; }
    cat >"$work/router.php" <<'PHP'
<?php
$path = urldecode(parse_url($_SERVER['REQUEST_URI'], PHP_URL_PATH));
if ( $path !== '/' && is_file($_SERVER['DOCUMENT_ROOT'] . $path) ) {
  return false;
}
$_SERVER['SCRIPT_NAME'] = '/index.php';
$_SERVER['SCRIPT_FILENAME'] = $_SERVER['DOCUMENT_ROOT'] . '/index.php';
require $_SERVER['DOCUMENT_ROOT'] . '/index.php';
PHP
    php -S "127.0.0.1:$port" -t "$site" "$work/router.php" >"$work/$t-server.log" 2>&1 &
    pids+=("$!")
    for _ in $(seq 1 50); do
        curl -s -o /dev/null "$base/wp-includes/css/dashicons.min.css" && break
        sleep 0.1
    done
    local pages=(--page /)
    if [ "$t" = clean-blog ]; then
        pages+=(--page /about/ --page /contact/ --page "/$(post_field "${posts[1]}" 0)/")
    fi
    check "$t" --http "$base" "${pages[@]}"
}

if [ "$engine" = wordpress ]; then
    wordpress_database "$work/db"
fi
for template in clean-blog creative; do
    "build_$engine" "$template"
done
echo "templates e2e ($engine): PASS"
