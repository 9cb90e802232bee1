# A real WordPress for one theme, sourced by literal_text_e2e.sh: a private
# MariaDB server on 127.0.0.1 and PHP's built-in web server, both started here
# (their ids in $db_pid and $web_pid, which the caller's cleanup stops), the
# site installed with wp_install(), the theme activated, a front page and a
# page "launch" using the theme's landing template. Needs $work and fail().

wp_tree=/opt/moxal-engines/wordpress/wordpress

wp_free_port() {
    php -r '$s = stream_socket_server("tcp://127.0.0.1:0");
        $n = stream_socket_get_name($s, false); echo substr($n, strrpos($n, ":") + 1);'
}

wordpress_site() {  # theme_dir
    local theme_dir="$1" name site db_port web_port
    name="$(basename "$theme_dir")"
    site="$work/site"
    while IFS= read -r -d '' f; do
        php -l "$f" >"$work/lint.log" 2>&1 || { cat "$work/lint.log"; fail "php -l rejects $f"; }
    done < <(find "$theme_dir" -name '*.php' -print0)
    cp -al "$wp_tree" "$site" 2>/dev/null || cp -a "$wp_tree" "$site"
    rm -f "$site/wp-config.php"
    mkdir -p "$site/wp-content/themes" "$site/wp-content/uploads"
    cp -r "$theme_dir" "$site/wp-content/themes/$name"

    db_port="$(wp_free_port)"
    mariadb-install-db --no-defaults --datadir="$work/db" --user=root --skip-test-db \
        --auth-root-authentication-method=normal >"$work/db-install.log" 2>&1 ||
        { cat "$work/db-install.log"; fail "mariadb-install-db failed"; }
    mariadbd --no-defaults --datadir="$work/db" --user=root --bind-address=127.0.0.1 \
        --port="$db_port" --socket="$work/mysqld.sock" --pid-file="$work/mysqld.pid" \
        --skip-grant-tables --skip-log-bin --innodb-buffer-pool-size=32M --open-files-limit=1024 \
        --log-error="$work/mysqld.err" &
    db_pid=$!
    local ready=0
    for _ in $(seq 1 150); do
        if php -r 'mysqli_report(MYSQLI_REPORT_OFF);
            $db = @new mysqli("127.0.0.1", "root", "", "", (int) $argv[1]);
            if ($db->connect_errno) exit(1);
            exit($db->query("CREATE DATABASE IF NOT EXISTS wordpress") ? 0 : 1);' "$db_port" 2>/dev/null; then
            ready=1
            break
        fi
        kill -0 "$db_pid" 2>/dev/null || break
        sleep 0.2
    done
    [ "$ready" = 1 ] || { cat "$work/mysqld.err" 2>/dev/null; fail "MariaDB did not start"; }

    web_port="$(wp_free_port)"
    wp_base="http://127.0.0.1:$web_port"
    cat >"$site/wp-config.php" <<PHP
<?php
define('DB_NAME', 'wordpress');
define('DB_USER', 'root');
define('DB_PASSWORD', '');
define('DB_HOST', '127.0.0.1:$db_port');
define('DB_CHARSET', 'utf8mb4');
define('DB_COLLATE', '');
foreach (array('AUTH_KEY', 'SECURE_AUTH_KEY', 'LOGGED_IN_KEY', 'NONCE_KEY', 'AUTH_SALT',
               'SECURE_AUTH_SALT', 'LOGGED_IN_SALT', 'NONCE_SALT') as \$k) {
  define(\$k, bin2hex(random_bytes(24)));
}
\$table_prefix = 'wp_';
define('WP_HOME', '$wp_base');
define('WP_SITEURL', '$wp_base');
define('WP_DEBUG', true);
define('WP_DEBUG_DISPLAY', true);
define('WP_DEBUG_LOG', '$work/debug.log');
define('DISALLOW_FILE_MODS', true);
define('AUTOMATIC_UPDATER_DISABLED', true);
define('WP_HTTP_BLOCK_EXTERNAL', true);
define('DISABLE_WP_CRON', true);
if ( ! defined('ABSPATH') ) {
  define('ABSPATH', __DIR__ . '/');
}
require_once ABSPATH . 'wp-settings.php';
PHP
    cat >"$work/install.php" <<PHP
<?php
\$_SERVER['HTTP_HOST'] = '127.0.0.1:$web_port';
\$_SERVER['SERVER_NAME'] = '127.0.0.1';
\$_SERVER['SERVER_PORT'] = '$web_port';
\$_SERVER['REQUEST_URI'] = '/';
\$_SERVER['REQUEST_METHOD'] = 'GET';
function wp_mail() { return true; }
define('WP_INSTALLING', true);
require '$site/wp-load.php';
require_once ABSPATH . 'wp-admin/includes/upgrade.php';
\$result = wp_install('Literal', 'admin', 'admin@example.org', false, '', 'admin-password-1');
if ( empty(\$result['user_id']) ) { fwrite(STDERR, "wp_install failed\n"); exit(1); }
switch_theme('$name');
global \$wp_rewrite;
\$wp_rewrite->set_permalink_structure('/%postname%/');
\$home = wp_insert_post(array('post_type' => 'page', 'post_name' => 'home', 'post_title' => 'Home',
  'post_status' => 'publish'));
\$launch = wp_insert_post(array('post_type' => 'page', 'post_name' => 'launch',
  'post_title' => 'Launch', 'post_status' => 'publish'));
update_post_meta(\$launch, '_wp_page_template', 'template-launch.php');
update_option('show_on_front', 'page');
update_option('page_on_front', \$home);
flush_rewrite_rules();
echo get_stylesheet(), "\n";
PHP
    php "$work/install.php" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "WordPress install failed"; }
    grep -qx "$name" "$work/install.log" || { cat "$work/install.log"; fail "theme not active"; }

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
    php -S "127.0.0.1:$web_port" -t "$site" "$work/router.php" >"$work/server.log" 2>&1 &
    web_pid=$!
    for _ in $(seq 1 50); do
        curl -s -o /dev/null "$wp_base/wp-includes/css/dashicons.min.css" && break
        kill -0 "$web_pid" 2>/dev/null || { cat "$work/server.log"; fail "php -S did not start"; }
        sleep 0.1
    done
}

# Fetches a path into a file; fails unless the status is 200 and the page
# holds no PHP error, warning, notice or deprecation.
wp_fetch() {  # path file
    local status
    status="$(curl -s -o "$2" -w '%{http_code}' "$wp_base$1")" || fail "GET $1 failed"
    [ "$status" = 200 ] || { head -c 2000 "$2"; fail "GET $1 answered $status"; }
    if grep -E -q '<b>(Fatal error|Parse error|Warning|Notice|Deprecated)' "$2"; then
        grep -E '(Fatal error|Parse error|Warning|Notice|Deprecated)' "$2" | head -n 5
        fail "GET $1 shows PHP errors"
    fi
}
