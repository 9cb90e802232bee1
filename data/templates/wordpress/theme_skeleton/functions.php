<?php
/*
 * Theme features and assets. The conversion appends marked blocks below
 * (head assets, post types, menus, widget area); each replaces itself when
 * the theme is converted again.
 *
 * WordPress prints each page's own title in wp_head(): the templates hold no
 * <title> of their own.
 */
add_theme_support('title-tag');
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
