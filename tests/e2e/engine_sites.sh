# shellcheck shell=bash
# The sourcing script sets src_dir, build_dir, engine and posts and reads the
# site_* results; PHP code stands in single quotes.
# shellcheck disable=SC2154,SC2034,SC2016
# Builds sites from the real templates of tests/e2e/templates with one real
# engine: converts a template with moxal-cli, writes a small content set and
# runs the engine. Sourced by the end-to-end scripts that check built sites.
#
# The sourcing script sets, before calling anything here:
#   src_dir, build_dir, engine   the source tree, the build tree, the engine key
#   fail                         a function that reports a failure and exits
#   posts                        the content set of templates with a posts/
#                                folder, one entry a line:
#                                "slug|title|YYYY-MM-DD|summary|sub-folder"
#                                (the sub-folder, under the posts folder, may be
#                                empty; WordPress and Publii have none)
# then calls sites_setup NAME once, and build_site TEMPLATE for each template.
# A conversion or engine build that fails calls site_failed LOG MESSAGE, which
# prints the log and calls fail; a script that goes on with its next template
# redefines it, and build_site then leaves site_args empty.
# build_site leaves the description of the built site in
#   site_args    the site for the checkers: (--site DIR [--map PREFIX=DIR]) or
#                (--http BASE)
#   site_home    the path of the home page
#   site_list    the path of the first page of the posts list (empty without
#                posts)
#   site_landings  the landing pages as TEMPLATE=PATH (about.html=/about/)
#   site_pages   for --http sites, the paths of the other pages worth checking
#                (the landing pages and one post); empty for --site sites
# Publii, which has no command-line renderer, is rendered with Handlebars and
# its asset helpers resolved against the theme folder; WordPress runs on a
# private MariaDB and PHP's built-in server.

cli="$build_dir/bin/moxal-cli"
templates="$src_dir/tests/e2e/templates"
pids=()

# Creates the work folder of this run and removes it (and stops the servers
# started here) on exit; KEEP=1 leaves the folder for inspection.
sites_setup() {  # name
    [ -x "$cli" ] || fail "moxal-cli not built at $cli"
    "$src_dir/scripts/install-engines.sh" "$engine"
    sites_name="$1"
    work="$(mktemp -d "/tmp/moxal-$1-$engine-e2e.XXXXXX")"
    trap sites_cleanup EXIT
    # Every cache of this run stays in its own folder: engine builds of other
    # tests may run at the same time.
    export XDG_CACHE_HOME="$work/cache"
    mkdir -p "$XDG_CACHE_HOME"
    if [ "$engine" = wordpress ]; then
        wordpress_database "$work/db"
    fi
}

sites_cleanup() {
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
        echo "$sites_name e2e ($engine): left $work"
    else
        rm -rf "$work"
    fi
}

build_site() {  # template
    site_args=()
    site_home=/
    site_list=""
    site_pages=()
    site_landings=()
    "build_$engine" "$1"
}

site_failed() {  # log message
    cat "$1"
    fail "$2"
}

manifest_of() {  # template
    if [ "$engine" = hugo ]; then
        echo "$templates/$1/manifest.json"
    else
        echo "$templates/$1/manifest.$engine.json"
    fi
}

# True when the template has a blog (a posts folder) and there are posts.
has_posts() {  # template
    [ -d "$templates/$1/input/posts" ] && [ "${#posts[@]}" -gt 0 ]
}

convert() {  # template output_dir
    local log="$work/$1-convert.log"
    if ! "$cli" convert "$templates/$1" --manifest "$(manifest_of "$1")" --engine "$engine" \
        --output "$2" >"$log" 2>&1; then
        site_failed "$log" "moxal-cli convert failed for $1"
        return 1
    fi
    if grep -rl --exclude='*.md' "data-moxal-" "$2" >"$work/$1-markers.txt"; then
        echo "$sites_name e2e ($engine): note: conversion markers left in:" \
            "$(tr '\n' ' ' <"$work/$1-markers.txt")"
    fi
}

post_field() {  # entry index
    local IFS='|'
    read -r -a f <<<"$1"
    echo "${f[$2]:-}"
}

# The folder of a post under the posts folder: "" or "sub-folder/".
post_folder() {  # entry
    local sub
    sub="$(post_field "$1" 4)"
    if [ -n "$sub" ]; then echo "$sub/"; fi
}

# The posts as JSON (slug, title, date, summary, folder), for the checkers and
# for the Handlebars renderer.
posts_json() {
    local first=1
    printf '['
    for p in "${posts[@]}"; do
        [ "$first" = 1 ] || printf ','
        first=0
        python3 -c 'import json, sys; print(json.dumps(dict(zip(
            ["slug", "title", "date", "summary", "folder"], (sys.argv[1:] + [""] * 5)[:5]))), end="")' \
            "$(post_field "$p" 0)" "$(post_field "$p" 1)" "$(post_field "$p" 2)" \
            "$(post_field "$p" 3)" "$(post_field "$p" 4)"
    done
    printf ']\n'
}

# A post's text from FORM: {slug}, {title}, {date} and {summary} stand for
# the post's fields.
post_text() {  # entry form
    local t="$2"
    t="${t//"{slug}"/"$(post_field "$1" 0)"}"
    t="${t//"{title}"/"$(post_field "$1" 1)"}"
    t="${t//"{date}"/"$(post_field "$1" 2)"}"
    t="${t//"{summary}"/"$(post_field "$1" 3)"}"
    printf '%s\n' "$t"
}

# Writes every post as a Markdown file under DIR, in its sub-folder:
# NAME_FORM gives the file name without .md, FORM the file's text.
write_posts() {  # dir name_form form
    local p file
    for p in "${posts[@]}"; do
        file="$1/$(post_folder "$p")$(post_text "$p" "$2").md"
        mkdir -p "$(dirname "$file")"
        post_text "$p" "$3" >"$file"
    done
}

# --- Hugo ------------------------------------------------------------------
build_hugo() {  # template
    local t="$1" site="$work/$1/site"
    convert "$t" "$work/$t/themes" || return 0
    mkdir -p "$site/content"
    cat >"$site/hugo.toml" <<'TOML'
baseURL = "https://example.org/"
title = "Template check"
disableKinds = ["RSS", "sitemap", "robotsTXT", "taxonomy", "term"]
TOML
    if has_posts "$t"; then
        mkdir -p "$site/content/posts"
        printf -- '---\ntitle: Posts\n---\n' >"$site/content/posts/_index.md"
        write_posts "$site/content/posts" '{slug}' '---
title: "{title}"
date: {date}
author: Ada Lind
summary: "{summary}"
---
Body text of {title}.'
        for slug in about contact; do
            printf -- '---\ntitle: %s\ntype: page\nlayout: %s\n---\n' "$slug" "$slug" >"$site/content/$slug.md"
        done
        site_list=/posts/
        site_landings=(about.html=/about/ contact.html=/contact/)
    fi
    local log="$work/$t-hugo.log"
    if ! hugo --source "$site" --themesDir "$work/$t/themes" --theme "$t" \
        --cacheDir "$work/cache/hugo" --destination "$site/public" >"$log" 2>&1; then
        site_failed "$log" "hugo build of $t failed"
        return
    fi
    site_args=(--site "$site/public")
}

# --- Jekyll ----------------------------------------------------------------
build_jekyll() {
    local t="$1" site="$work/$1/site"
    convert "$t" "$work/$t/themes" || return 0
    mkdir -p "$site"
    cp -R "$work/$t/themes/$t/jekyll-theme/." "$site/"
    # The site's settings join the theme's (pagination, plugins), as a user
    # merges them.
    printf '\ntitle: Template check\nexclude: [README.md]\n' >>"$site/_config.yml"
    if has_posts "$t"; then
        write_posts "$site/posts/_posts" '{date}-{slug}' '---
layout: post
title: "{title}"
author: Ada Lind
---
{summary}

Body text of {title}.'
        site_list=/posts/
        site_landings=(about.html=/about/ contact.html=/contact/)
    fi
    local log="$work/$t-jekyll.log"
    if ! (cd "$site" && jekyll build --source . --destination _site) >"$log" 2>&1; then
        site_failed "$log" "jekyll build of $t failed"
        return
    fi
    site_args=(--site "$site/_site")
}

# --- Eleventy --------------------------------------------------------------
build_eleventy() {
    local t="$1" site="$work/$1/site"
    convert "$t" "$site/themes" || return 0
    local theme="$site/themes/$t"
    cp "$theme/eleventy.config.js" "$site/eleventy.config.js"
    mkdir -p "$theme/data"
    echo '{ "title": "Template check" }' >"$theme/data/site.json"
    printf -- '---\nlayout: home.liquid\n---\n' >"$site/index.md"
    if has_posts "$t"; then
        mkdir -p "$site/posts"
        printf -- '---\nlayout: posts_section_list.liquid\ntitle: Posts\n---\n' >"$site/posts/index.md"
        write_posts "$site/posts" '{slug}' '---
layout: posts_section_single.liquid
tags: posts
title: "{title}"
date: {date}
author: Ada Lind
summary: "{summary}"
---
Body text of {title}.'
        for slug in about contact; do
            mkdir -p "$site/$slug"
            printf -- '---\nlayout: %s.liquid\ntitle: %s\n---\n' "$slug" "$slug" \
                >"$site/$slug/index.md"
        done
        site_list=/posts/
        site_landings=(about.html=/about/ contact.html=/contact/)
    fi
    local log="$work/$t-eleventy.log"
    if ! (cd "$site" && eleventy) >"$log" 2>&1; then
        site_failed "$log" "eleventy build of $t failed"
        return
    fi
    site_args=(--site "$site/_site")
}

# --- Astro -----------------------------------------------------------------
build_astro() {
    local t="$1" site="$work/$1/site" astro_dir=/opt/moxal-engines/astro
    convert "$t" "$work/$t/out" || return 0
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
    if has_posts "$t"; then
        write_posts "$site/src/content/posts" '{slug}' '---
title: "{title}"
date: {date}
author: Ada Lind
summary: "{summary}"
---
Body text of {title}.'
        site_list=/posts/
        site_landings=(about.html=/about/ contact.html=/contact/)
    fi
    local log="$work/$t-astro.log"
    if ! (cd "$site" && "$astro_dir/node_modules/.bin/astro" build) >"$log" 2>&1; then
        site_failed "$log" "astro build of $t failed"
        return
    fi
    site_args=(--site "$site/dist")
}

# --- Pelican ---------------------------------------------------------------
build_pelican() {
    local t="$1" site="$work/$1/site"
    convert "$t" "$work/$t/themes" || return 0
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
    if has_posts "$t"; then
        write_posts "$site/content" '{slug}' 'Title: {title}
Date: {date}
Slug: {slug}
Author: Ada Lind
Category: Posts
Summary: {summary}

Body text of {title}.'
        for slug in about contact; do
            printf 'Title: %s\nTemplate: %s\n\nThe %s page.\n' "$slug" "$slug" "$slug" \
                >"$site/content/pages/$slug.md"
        done
        site_list=/category/posts.html
        site_landings=(about.html=/pages/about.html contact.html=/pages/contact.html)
    fi
    local log="$work/$t-pelican.log"
    if ! (cd "$site" && pelican content -s pelicanconf.py -o "$site/output") >"$log" 2>&1; then
        site_failed "$log" "pelican build of $t failed"
        return
    fi
    site_args=(--site "$site/output")
}

# --- Publii: rendered with Handlebars ----------------------------------------
build_publii() {
    local t="$1" out="$work/$1/rendered"
    command -v node >/dev/null 2>&1 || fail "node is needed to run Handlebars"
    convert "$t" "$work/$t/themes" || return 0
    local theme="$work/$t/themes/$t"
    local log="$work/$t-render.log" content=()
    if has_posts "$t"; then
        posts_json >"$work/$t-posts.json"
        content=("$work/$t-posts.json")
        site_list=/posts.html
        site_landings=(about.html=/page-about.html contact.html=/page-contact.html)
    fi
    if ! node "$src_dir/tests/e2e/publii_render_pages.js" /opt/moxal-engines/publii "$theme" \
        "$out" "${content[@]}" >"$log" 2>&1; then
        site_failed "$log" "handlebars could not render $t"
        return
    fi
    # The rendered pages stand at the site root; the asset helpers point into
    # the theme's assets folder.
    site_args=(--site "$out" --map "/assets/=$theme/assets/")
    site_home=/index.html
}

# --- WordPress: a private MariaDB, PHP's built-in server ------------------------
# shellcheck source=wordpress_site_lib.sh
source "$src_dir/tests/e2e/wordpress_site_lib.sh"

wordpress_database() {  # data_dir; sets db_port
    wp_start_database "$1" "$work/db-install.log" "$1.err"
    pids+=("$wp_db_pid")
    db_port="$wp_db_port"
}

build_wordpress() {
    local t="$1" site="$work/$1/site" db="wp_${1//-/_}"
    convert "$t" "$work/$t/themes" || return 0
    wp_site_files "$work/$t/themes/$t" "$site"
    wp_create_database "$db_port" "$db" "$work/db.err"
    local port base
    port="$(wp_free_port)"
    base="http://127.0.0.1:$port"
    wp_config "$site" "$db" "$db_port" "$base"
    wp_cli_env "$work/$t-env.php" "$port"
    wp_install_script "$work/$t-install.php" "$work/$t-env.php" "$site" 'Template check' "$t"
    if ! php "$work/$t-install.php" >"$work/$t-install.log" 2>&1; then
        site_failed "$work/$t-install.log" "WordPress install failed for $t"
        return
    fi
    {
        echo "<?php"
        echo "require '$work/$t-env.php';"
        echo "require '$site/wp-load.php';"
        echo "foreach (get_posts(array('post_type' => array('post', 'page'), 'numberposts' => -1, 'post_status' => 'any')) as \$old) { wp_delete_post(\$old->ID, true); }"
        if has_posts "$t"; then
            for p in "${posts[@]}"; do
                echo "wp_insert_post(array('post_name' => '$(post_field "$p" 0)', 'post_title' => '$(post_field "$p" 1)', 'post_date' => '$(post_field "$p" 2) 09:00:00', 'post_status' => 'publish', 'post_excerpt' => '$(post_field "$p" 3)', 'post_content' => '<p>Body text.</p>'));"
            done
            for slug in about contact; do
                echo "\$id = wp_insert_post(array('post_type' => 'page', 'post_name' => '$slug', 'post_title' => '$slug', 'post_status' => 'publish'));"
                echo "update_post_meta(\$id, '_wp_page_template', 'template-$slug.php');"
            done
            # The posts list lives on a page of its own: the home page is a
            # static front page.
            echo "\$blog = wp_insert_post(array('post_type' => 'page', 'post_name' => 'posts', 'post_title' => 'Posts', 'post_status' => 'publish'));"
            echo "update_option('page_for_posts', \$blog);"
        fi
        echo "\$home = wp_insert_post(array('post_type' => 'page', 'post_name' => 'home', 'post_title' => 'Home', 'post_status' => 'publish'));"
        echo "update_option('show_on_front', 'page');"
        echo "update_option('page_on_front', \$home);"
        echo "flush_rewrite_rules();"
    } >"$work/$t-content.php"
    if ! php "$work/$t-content.php" >"$work/$t-content.log" 2>&1; then
        site_failed "$work/$t-content.log" "creating the content of $t failed"
        return
    fi
    if has_posts "$t"; then
        site_list=/posts/
        site_pages=(/about/ /contact/ "/$(post_field "${posts[1]}" 0)/")
        site_landings=(about.html=/about/ contact.html=/contact/)
    fi
    wp_serve "$site" "$port" "$work/$t-server.log" "$work/router.php"
    pids+=("$wp_web_pid")
    site_args=(--http "$base")
}
