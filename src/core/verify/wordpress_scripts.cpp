/*
 * Holds the PHP programs of the throwaway site as text, to be written to disk and run by PHP. The
 * configuration is loaded by WordPress in each of the other three: the install run creates the
 * tables and switches the theme, the content run fills the site, and the router answers page
 * requests. They run as separate processes and hand their state on through the database and the
 * JSON files. The install run's version and the content run's last line are read by the caller, so
 * what these scripts print, and in which order, is part of their contract.
 */
#include "core/verify/wordpress_scripts.h"

namespace moxal::verify::wordpress_scripts {

// Lies in the site folder, so dirname(__DIR__) is the work folder with the settings. WP_HOME and
// WP_SITEURL override the addresses in the database. Blocking external requests and cron keeps a
// page request from starting further ones. The keys are random on each load, so a login would not
// last from one request to the next; the render needs none. wp-load.php defines ABSPATH before it
// loads this file, hence the check. The constants must stand before wp-settings.php, which starts
// WordPress with them.
const std::string_view kConfig = R"PHP(<?php
$moxal_site = json_decode(file_get_contents(dirname(__DIR__) . '/wordpress-site.json'), true);
define('DB_NAME', 'wordpress');
define('DB_USER', 'root');
define('DB_PASSWORD', '');
define('DB_HOST', '127.0.0.1:' . (int) $moxal_site['db_port']);
define('DB_CHARSET', 'utf8mb4');
define('DB_COLLATE', '');
foreach (array('AUTH_KEY', 'SECURE_AUTH_KEY', 'LOGGED_IN_KEY', 'NONCE_KEY', 'AUTH_SALT',
               'SECURE_AUTH_SALT', 'LOGGED_IN_SALT', 'NONCE_SALT') as $moxal_key) {
  define($moxal_key, bin2hex(random_bytes(24)));
}
$table_prefix = 'wp_';
define('WP_HOME', $moxal_site['base']);
define('WP_SITEURL', $moxal_site['base']);
define('WP_DEBUG', true);
define('WP_DEBUG_DISPLAY', true);
define('WP_DEBUG_LOG', dirname(__DIR__) . '/wordpress-debug.log');
define('WP_ENVIRONMENT_TYPE', 'local');
define('DISALLOW_FILE_MODS', true);
define('AUTOMATIC_UPDATER_DISABLED', true);
define('WP_HTTP_BLOCK_EXTERNAL', true);
define('DISABLE_WP_CRON', true);
if ( ! defined('ABSPATH') ) {
  define('ABSPATH', __DIR__ . '/');
}
require_once ABSPATH . 'wp-settings.php';
)PHP";

// Both command-line scripts start with the request WordPress would see.
#define MOXAL_WP_CLI_PRELUDE                                                          \
    "<?php\n"                                                                         \
    "$moxal_site = json_decode(file_get_contents(__DIR__ . '/wordpress-site.json'), " \
    "true);\n"                                                                        \
    "$_SERVER['HTTP_HOST'] = '127.0.0.1:' . (int) $moxal_site['port'];\n"             \
    "$_SERVER['SERVER_NAME'] = '127.0.0.1';\n"                                        \
    "$_SERVER['SERVER_PORT'] = (string) (int) $moxal_site['port'];\n"                 \
    "$_SERVER['REQUEST_URI'] = '/';\n"                                                \
    "$_SERVER['REQUEST_METHOD'] = 'GET';\n"                                           \
    "function wp_mail() { return true; }\n"

// WP_INSTALLING must be set before wp-load.php, or WordPress finds no tables, redirects to its
// installer and exits. The prelude fills the $_SERVER values that a command line lacks, and
// defines wp_mail first because WordPress defines its own only when there is none; so the install
// sends no mail. The theme is checked before it is switched to, and an unusable one ends the run
// with exit code 1 and a message that reaches the report.
const std::string_view kInstall = MOXAL_WP_CLI_PRELUDE R"PHP(
define('WP_INSTALLING', true);
require $moxal_site['site_dir'] . '/wp-load.php';
require_once ABSPATH . 'wp-admin/includes/upgrade.php';
$result = wp_install($moxal_site['title'], 'admin', 'admin@example.org', false, '',
  wp_generate_password(20));
if ( empty($result['user_id']) ) { fwrite(STDERR, "wp_install failed\n"); exit(1); }
$theme = wp_get_theme($moxal_site['theme']);
if ( ! $theme->exists() || $theme->errors() ) {
  fwrite(STDERR, 'the theme is not usable: ' . ( $theme->errors() ? $theme->errors()->get_error_message() : 'not found' ) . "\n");
  exit(1);
}
switch_theme($moxal_site['theme']);
// Pretty permalinks before the theme's post types are registered (in the
// next run): only then do they get rewrite rules of their own.
global $wp_rewrite;
$wp_rewrite->set_permalink_structure('/%postname%/');
echo get_bloginfo('version'), "\n";
)PHP";

// Clears the posts and pages the install created, then writes the sample content and collects its
// paths. A section without a post type uses post. A post section with the role "section" and the
// name news becomes the category news plus a page at /news/; the first other post section becomes
// the posts page. Rewrite rules are flushed last, with the theme's post types registered.
// array_unique keeps the old keys: "/", "/a/", "/", "/b/" leaves 0, 1 and 3, which json_encode
// would write as an object, so array_values renumbers them.
const std::string_view kContent = MOXAL_WP_CLI_PRELUDE R"PHP(
require $moxal_site['site_dir'] . '/wp-load.php';
require_once ABSPATH . 'wp-admin/includes/image.php';
require_once ABSPATH . 'wp-admin/includes/taxonomy.php';
$content = json_decode(file_get_contents(__DIR__ . '/wordpress-content.json'), true);
foreach ( get_posts(array('post_type' => array('post', 'page'), 'numberposts' => -1,
                          'post_status' => 'any')) as $old ) {
  wp_delete_post($old->ID, true);
}
function moxal_fail($what) {
  fwrite(STDERR, $what . "\n");
  exit(1);
}
function moxal_author($name) {
  static $users = array();
  if ( ! isset($users[$name]) ) {
    $login = sanitize_user(sanitize_title($name), true);
    if ( $login === '' ) { $login = 'author' . count($users); }
    $id = username_exists($login);
    if ( ! $id ) {
      $id = wp_insert_user(array('user_login' => $login, 'display_name' => $name,
        'user_pass' => wp_generate_password(20), 'role' => 'author'));
      if ( is_wp_error($id) ) { moxal_fail('user ' . $name . ': ' . $id->get_error_message()); }
    }
    $users[$name] = $id;
  }
  return $users[$name];
}
function moxal_image($file) {
  $upload = wp_upload_bits(basename($file), null, file_get_contents($file));
  if ( ! empty($upload['error']) ) { return 0; }
  $type = wp_check_filetype($upload['file']);
  $id = wp_insert_attachment(array('post_mime_type' => $type['type'],
    'post_title' => basename($file), 'post_status' => 'inherit'), $upload['file']);
  wp_update_attachment_metadata($id, wp_generate_attachment_metadata($id, $upload['file']));
  return $id;
}
function moxal_page($slug, $title, $text) {
  $id = wp_insert_post(array('post_type' => 'page', 'post_name' => $slug, 'post_title' => $title,
    'post_status' => 'publish', 'post_content' => '<p>' . esc_html($text) . '</p>'), true);
  if ( is_wp_error($id) ) { moxal_fail('page ' . $slug . ': ' . $id->get_error_message()); }
  return $id;
}
$paths = array('/');
$add = function ($url) use (&$paths) {
  if ( $url ) { $paths[] = wp_make_link_relative($url); }
};
$home = moxal_page('home', 'Home', 'The home page of the sample site.');
update_option('show_on_front', 'page');
update_option('page_on_front', $home);
$posts_page = 0;
foreach ( $content['sections'] as $section ) {
  $type = $section['post_type'] !== '' ? $section['post_type'] : 'post';
  if ( $type !== 'post' && ! post_type_exists($type) ) {
    moxal_fail('the theme registers no post type ' . $type);
  }
  $category = 0;
  if ( $type === 'post' && $section['role'] === 'section' ) {
    $term = term_exists($section['name'], 'category');
    if ( ! $term ) {
      $term = wp_insert_term($section['title'], 'category', array('slug' => $section['name']));
    }
    if ( is_wp_error($term) ) { moxal_fail('category ' . $section['name'] . ': ' . $term->get_error_message()); }
    $category = (int) $term['term_id'];
  }
  foreach ( $section['entries'] as $e ) {
    $categories = array();
    if ( $category ) {
      $categories[] = $category;
    } elseif ( $type === 'post' ) {
      $categories[] = wp_create_category($e['category']);
    }
    $body = '';
    foreach ( preg_split('/\n\s*\n/', $e['body']) as $paragraph ) {
      $body .= '<p>' . esc_html(trim($paragraph)) . '</p>';
    }
    $id = wp_insert_post(array('post_type' => $type, 'post_name' => $e['slug'],
      'post_title' => $e['title'], 'post_date' => $e['date'] . ' 09:00:00',
      'post_status' => 'publish', 'post_excerpt' => $e['summary'], 'post_content' => $body,
      'post_author' => moxal_author($e['author']), 'post_category' => $categories), true);
    if ( is_wp_error($id) ) { moxal_fail('entry ' . $e['slug'] . ': ' . $id->get_error_message()); }
    if ( $e['image_file'] !== '' && is_file($e['image_file']) ) {
      $image = moxal_image($e['image_file']);
      if ( $image ) { set_post_thumbnail($id, $image); }
    }
    $add(get_permalink($id));
  }
  if ( $type !== 'post' ) {
    $add(get_post_type_archive_link($type));
  } elseif ( $category ) {
    $add(get_category_link($category));
    // The template links to the section at /<name>/, where the other
    // engines list it; a page stands in for that path here.
    if ( ! get_page_by_path($section['name']) ) {
      $add(get_permalink(moxal_page($section['name'], $section['title'], 'The ' . $section['title'] . ' of the sample site.')));
    }
  } elseif ( ! $posts_page ) {
    $posts_page = moxal_page($section['name'], $section['title'], '');
    update_option('page_for_posts', $posts_page);
    $add(get_permalink($posts_page));
  }
}
foreach ( $content['pages'] as $p ) {
  $add(get_permalink(moxal_page($p['slug'], $p['title'], 'A page of the sample site.')));
}
foreach ( $content['landings'] as $p ) {
  $id = moxal_page($p['slug'], $p['slug'], 'A landing page of the sample site.');
  update_post_meta($id, '_wp_page_template', $p['template']);
  $add(get_permalink($id));
}
flush_rewrite_rules();
echo json_encode(array_values(array_unique($paths))), "\n";
)PHP";

#undef MOXAL_WP_CLI_PRELUDE

// Returning false tells PHP's server to deliver the file itself. The query is cut off and the path
// decoded first, so /style.css?ver=1 finds style.css, and a name with %20 finds the file with a
// space. A path such as /about/ is no file and goes to index.php, as do folders and "/". The
// SCRIPT_ values are set to index.php because WordPress reads them to work out which script is
// running, and with a router they could name something else.
const std::string_view kRouter = R"PHP(<?php
$path = urldecode(parse_url($_SERVER['REQUEST_URI'], PHP_URL_PATH));
if ( $path !== '/' && is_file($_SERVER['DOCUMENT_ROOT'] . $path) ) {
  return false;
}
$_SERVER['SCRIPT_NAME'] = '/index.php';
$_SERVER['SCRIPT_FILENAME'] = $_SERVER['DOCUMENT_ROOT'] . '/index.php';
require $_SERVER['DOCUMENT_ROOT'] . '/index.php';
)PHP";

}  // namespace moxal::verify::wordpress_scripts
