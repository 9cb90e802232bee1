# shellcheck shell=bash
# The caller sets work and src_dir and reads db_pid and web_pid.
# shellcheck disable=SC2034,SC2154
# A real WordPress for one theme, sourced by literal_text_e2e.sh: a private
# MariaDB server on 127.0.0.1 and PHP's built-in web server, both started here
# (their ids in $db_pid and $web_pid, which the caller's cleanup stops), the
# site installed with wp_install(), the theme activated, a front page and a
# page "launch" using the theme's landing template. Needs $work, $src_dir and
# fail().

# shellcheck source=tests/e2e/wordpress_site_lib.sh source-path=SCRIPTDIR/../../..
source "$src_dir/tests/e2e/wordpress_site_lib.sh"

wordpress_site() {  # theme_dir
    local theme_dir="$1" name site web_port
    name="$(basename "$theme_dir")"
    site="$work/site"
    wp_lint_theme "$theme_dir" "$work/lint.log"
    wp_site_files "$theme_dir" "$site"

    wp_start_database "$work/db" "$work/db-install.log" "$work/mysqld.err"
    db_pid="$wp_db_pid"
    wp_create_database "$wp_db_port" wordpress "$work/mysqld.err"

    web_port="$(wp_free_port)"
    wp_base="http://127.0.0.1:$web_port"
    wp_config "$site" wordpress "$wp_db_port" "$wp_base" "$work/debug.log"
    wp_cli_env "$work/cli-env.php" "$web_port"
    wp_install_script "$work/install.php" "$work/cli-env.php" "$site" Literal "$name"
    cat >>"$work/install.php" <<'PHP'
$home = wp_insert_post(array('post_type' => 'page', 'post_name' => 'home', 'post_title' => 'Home',
  'post_status' => 'publish'));
$launch = wp_insert_post(array('post_type' => 'page', 'post_name' => 'launch',
  'post_title' => 'Launch', 'post_status' => 'publish'));
update_post_meta($launch, '_wp_page_template', 'template-launch.php');
update_option('show_on_front', 'page');
update_option('page_on_front', $home);
flush_rewrite_rules();
echo get_stylesheet(), "\n";
PHP
    php "$work/install.php" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "WordPress install failed"; }
    grep -qx "$name" "$work/install.log" || { cat "$work/install.log"; fail "theme not active"; }

    wp_serve "$site" "$web_port" "$work/server.log" "$work/router.php"
    web_pid="$wp_web_pid"
}

# Fetches a path into a file; fails unless the status is 200 and the page
# holds no PHP error, warning, notice or deprecation.
wp_fetch() {  # path file
    wp_fetch_page "$wp_base" "$1" "$2"
}
