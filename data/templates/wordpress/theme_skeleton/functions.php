<?php
/*
 * Theme features and assets. The conversion appends marked blocks below
 * (head assets, post types, menus, widget area); each replaces itself when
 * the theme is converted again.
 *
 * The header prints the document title itself, so the theme does not declare
 * 'title-tag' support (WordPress would print a second title).
 */
add_theme_support('post-thumbnails');
add_theme_support('html5', array('search-form', 'comment-form', 'comment-list', 'gallery', 'caption', 'style', 'script'));

function moxal_theme_assets() {
  wp_enqueue_style(
    'moxal-theme-style',
    get_stylesheet_uri(),
    array(),
    null
  );
}
add_action('wp_enqueue_scripts', 'moxal_theme_assets');
