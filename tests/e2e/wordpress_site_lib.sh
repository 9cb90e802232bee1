# shellcheck shell=bash
# PHP code stands in single quotes; wp_db_pid and the like are for the caller.
# shellcheck disable=SC2016,SC2034
# A real WordPress site for a converted theme, shared by the end-to-end
# scripts (wordpress_e2e.sh, engine_sites.sh, literal_text/wordpress_site.sh):
# a private MariaDB server on 127.0.0.1, a site folder that links the
# installed WordPress tree, its wp-config.php, command-line runs of WordPress
# with the request it would see, and PHP's built-in web server. The servers'
# process ids are left in wp_db_pid and wp_web_pid: the caller stops them.
# Needs fail() from the caller.

wp_tree=/opt/moxal-engines/wordpress/wordpress

# A TCP port that is free right now on 127.0.0.1.
wp_free_port() {
    php -r '$s = stream_socket_server("tcp://127.0.0.1:0");
        $n = stream_socket_get_name($s, false); echo substr($n, strrpos($n, ":") + 1);'
}

# Fails unless php -l accepts every PHP file of the folder.
wp_lint_theme() {  # theme_dir log
    while IFS= read -r -d '' f; do
        php -l "$f" >"$2" 2>&1 || { cat "$2"; fail "php -l rejects $f"; }
    done < <(find "$1" -name '*.php' -print0)
}

# Starts MariaDB with its data in DATA_DIR (created here) on a free port:
# sets wp_db_port and wp_db_pid. The install log goes to INSTALL_LOG, the
# server's own log to ERROR_LOG.
wp_start_database() {  # data_dir install_log error_log
    wp_db_port="$(wp_free_port)"
    mariadb-install-db --no-defaults --datadir="$1" --user=root --skip-test-db \
        --auth-root-authentication-method=normal >"$2" 2>&1 ||
        { cat "$2"; fail "mariadb-install-db failed"; }
    mariadbd --no-defaults --datadir="$1" --user=root --bind-address=127.0.0.1 \
        --port="$wp_db_port" --socket="$1/mysqld.sock" --pid-file="$1/mysqld.pid" \
        --skip-grant-tables --skip-log-bin --innodb-buffer-pool-size=32M \
        --open-files-limit=1024 --log-error="$3" >/dev/null 2>&1 &
    wp_db_pid=$!
}

# Waits until the server on PORT answers, then creates DATABASE on it.
wp_create_database() {  # port database error_log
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
    cat "$3" 2>/dev/null || true
    fail "MariaDB did not start"
}

# The WordPress files of a site in SITE with THEME_DIR among its themes.
# Hard links keep the copy instant; the shared tree is never written through
# them (only new files are added and wp-config.php is a file of its own).
wp_site_files() {  # theme_dir site
    cp -al "$wp_tree" "$2" 2>/dev/null || cp -a "$wp_tree" "$2"
    rm -f "$2/wp-config.php"
    mkdir -p "$2/wp-content/themes" "$2/wp-content/uploads"
    cp -r "$1" "$2/wp-content/themes/$(basename "$1")"
}

# SITE/wp-config.php for DATABASE on 127.0.0.1:DB_PORT, served at BASE. With
# a DEBUG_LOG path, PHP's messages show in the pages and go to that file.
wp_config() {  # site database db_port base [debug_log]
    local debug=""
    if [ -n "${5:-}" ]; then
        debug="define('WP_DEBUG', true);
define('WP_DEBUG_DISPLAY', true);
define('WP_DEBUG_LOG', '$5');"
    fi
    cat >"$1/wp-config.php" <<PHP
<?php
define('DB_NAME', '$2');
define('DB_USER', 'root');
define('DB_PASSWORD', '');
define('DB_HOST', '127.0.0.1:$3');
define('DB_CHARSET', 'utf8mb4');
define('DB_COLLATE', '');
foreach (array('AUTH_KEY', 'SECURE_AUTH_KEY', 'LOGGED_IN_KEY', 'NONCE_KEY', 'AUTH_SALT',
    'SECURE_AUTH_SALT', 'LOGGED_IN_SALT', 'NONCE_SALT') as \$key) {
  define(\$key, bin2hex(random_bytes(24)));
}
\$table_prefix = 'wp_';
define('WP_HOME', '$4');
define('WP_SITEURL', '$4');
$debug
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
}

# A PHP file that command-line runs of WordPress require first: the request
# the site at 127.0.0.1:PORT would see, and no mail.
wp_cli_env() {  # file port
    cat >"$1" <<PHP
<?php
\$_SERVER['HTTP_HOST'] = '127.0.0.1:$2';
\$_SERVER['SERVER_NAME'] = '127.0.0.1';
\$_SERVER['SERVER_PORT'] = '$2';
\$_SERVER['REQUEST_URI'] = '/';
\$_SERVER['REQUEST_METHOD'] = 'GET';
function wp_mail() { return true; }
PHP
}

# The start of an install script: the request, WordPress loaded for
# installing, the site installed as TITLE and THEME activated with pretty
# permalinks. The caller appends what its site needs.
wp_install_script() {  # file env_file site title theme
    cat >"$1" <<PHP
<?php
require '$2';
define('WP_INSTALLING', true);
require '$3/wp-load.php';
require_once ABSPATH . 'wp-admin/includes/upgrade.php';
\$result = wp_install('$4', 'admin', 'admin@example.org', false, '', 'admin-password-1');
if ( empty(\$result['user_id']) ) { fwrite(STDERR, "wp_install failed\n"); exit(1); }
\$theme = wp_get_theme('$5');
if ( ! \$theme->exists() || \$theme->errors() ) {
  fwrite(STDERR, 'theme not usable: ' . print_r(\$theme->errors(), true) . "\n");
  exit(1);
}
switch_theme('$5');
// Pretty permalinks before the theme's post types are registered (next run):
// only then do they get rewrite rules of their own.
global \$wp_rewrite;
\$wp_rewrite->set_permalink_structure('/%postname%/');
PHP
}

# Serves SITE on 127.0.0.1:PORT with PHP's built-in server (log in LOG):
# files that exist are served as they are (PHP files run), everything else
# goes to WordPress's front controller, as pretty permalinks need. Sets
# wp_web_pid; returns once the server answers.
wp_serve() {  # site port log router_file
    cat >"$4" <<'PHP'
<?php
$path = urldecode(parse_url($_SERVER['REQUEST_URI'], PHP_URL_PATH));
if ( $path !== '/' && is_file($_SERVER['DOCUMENT_ROOT'] . $path) ) {
  return false;
}
$_SERVER['SCRIPT_NAME'] = '/index.php';
$_SERVER['SCRIPT_FILENAME'] = $_SERVER['DOCUMENT_ROOT'] . '/index.php';
require $_SERVER['DOCUMENT_ROOT'] . '/index.php';
PHP
    php -S "127.0.0.1:$2" -t "$1" "$4" >"$3" 2>&1 &
    wp_web_pid=$!
    for _ in $(seq 1 50); do
        curl -s -o /dev/null "http://127.0.0.1:$2/wp-includes/css/dashicons.min.css" && return 0
        kill -0 "$wp_web_pid" 2>/dev/null || { cat "$3"; fail "php -S did not start"; }
        sleep 0.1
    done
}

# Fetches BASE PATH into FILE; fails unless the status is 200 and the page
# holds no PHP error, warning, notice or deprecation.
wp_fetch_page() {  # base path file
    local status
    status="$(curl -s -o "$3" -w '%{http_code}' "$1$2")" || fail "GET $2 failed"
    [ "$status" = 200 ] || { head -c 2000 "$3"; fail "GET $2 answered $status"; }
    if grep -E -q '(Fatal error|Parse error|Warning|Notice|Deprecated)</b>:|<b>(Fatal error|Parse error|Warning|Notice|Deprecated)' "$3"; then
        grep -E '(Fatal error|Parse error|Warning|Notice|Deprecated)' "$3" | head -n 5
        fail "GET $2 shows PHP errors"
    fi
}
