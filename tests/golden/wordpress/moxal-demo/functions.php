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

// Moxal: post types
add_action('init', function () {
  register_post_type('note', array(
    'labels' => array(
      'name' => 'Notes',
      'singular_name' => 'Note',
    ),
    'public' => true,
    'has_archive' => true,
    'show_in_rest' => true,
    'rewrite' => array('slug' => 'notes'),
    'supports' => array('title', 'editor', 'thumbnail', 'excerpt'),
  ));

});
// Moxal: end post types

// Moxal: list page sizes
add_action('pre_get_posts', 'moxal_list_page_sizes');
function moxal_list_page_sizes($query) {
  if ( is_admin() || ! $query->is_main_query() ) { return; }
  if ( $query->is_home() || $query->is_category('blog') || $query->is_post_type_archive('blog') ) { $query->set('posts_per_page', 4); return; }
  if ( $query->is_home() || $query->is_category('blog') || $query->is_post_type_archive('blog') ) { $query->set('posts_per_page', 4); return; }
}
// Moxal: end list page sizes

// Moxal: menus
add_action('after_setup_theme', function () {
  register_nav_menus(array(
    'primary' => __('Primary Menu', 'moxal-theme'),
    'footer' => __('Footer Menu', 'moxal-theme'),
  ));
});
// Moxal: end menus

// Moxal: menu helpers
if ( ! class_exists('Moxal_Bootstrap_Nav_Walker') ) {
  class Moxal_Bootstrap_Nav_Walker extends Walker_Nav_Menu {
    public function start_lvl( &$output, $depth = 0, $args = null ) {
      $classes = 'dropdown-menu' . ( $depth === 0 ? ' dropdown-menu-end' : '' );
      $output .= "\n" . str_repeat("\t", $depth) . '<ul class="' . esc_attr($classes) . '">' . "\n";
    }

    public function start_el( &$output, $item, $depth = 0, $args = null, $id = 0 ) {
      $item_classes = empty($item->classes) ? array() : (array) $item->classes;
      $has_children = in_array('menu-item-has-children', $item_classes, true);
      $li_arg = ( is_object($args) && ! empty($args->li_class) ) ? $args->li_class : '';
      $link_arg = ( is_object($args) && ! empty($args->link_class) ) ? $args->link_class : '';
      if ( $depth === 0 ) {
        $li = array('nav-item');
        if ( $has_children ) { $li[] = 'dropdown'; }
        if ( $li_arg !== '' ) { $li[] = $li_arg; }
        $output .= str_repeat("\t", $depth) . '<li class="' . esc_attr(implode(' ', $li)) . '">';
        $link = array('nav-link');
        if ( $has_children ) { $link[] = 'dropdown-toggle'; }
        if ( $link_arg !== '' ) { $link[] = $link_arg; }
      } else {
        $output .= '<li>';
        $link = array('dropdown-item');
      }
      $atts = array(
        'href' => ! empty($item->url) ? $item->url : '',
        'class' => implode(' ', $link),
      );
      if ( $depth === 0 && $has_children ) {
        $atts['data-bs-toggle'] = 'dropdown';
        $atts['aria-expanded'] = 'false';
        $atts['role'] = 'button';
      }
      $attributes = '';
      foreach ( $atts as $name => $value ) {
        if ( $value !== '' ) {
          $attributes .= ' ' . $name . '="' . esc_attr($value) . '"';
        }
      }
      $title = apply_filters('the_title', $item->title, $item->ID);
      $output .= '<a' . $attributes . '>' . $title . '</a>';
    }

    public function end_el( &$output, $item, $depth = 0, $args = null ) {
      $output .= "</li>\n";
    }
  }
}
if ( ! function_exists('moxal_nav_cta_link_html') ) {
  function moxal_nav_cta_link_html( $classes_override = null ) {
    $label = get_theme_mod('moxal_nav_cta_label', "Join the workshop");
    $url = get_theme_mod('moxal_nav_cta_url', "/launch/");
    if ( (string) $label === '' || (string) $url === '' ) {
      return '';
    }
    $classes = $classes_override !== null ? $classes_override : get_theme_mod('moxal_nav_cta_classes', "button button--small");
    return '<a class="' . esc_attr($classes) . '" href="' . esc_url($url) . '">' . esc_html($label) . '</a>';
  }
}
if ( ! function_exists('moxal_nav_cta_html') ) {
  function moxal_nav_cta_html( $classes_override = null, $li_class_override = null ) {
    $link = moxal_nav_cta_link_html($classes_override);
    if ( $link === '' ) {
      return '';
    }
    $li_class = $li_class_override !== null ? $li_class_override : get_theme_mod('moxal_nav_cta_li_class', "site-nav__cta");
    return '<li class="' . esc_attr($li_class) . '">' . $link . '</li>';
  }
}
add_action('customize_register', function ( $wp_customize ) {
  $wp_customize->add_section('moxal_nav', array(
    'title' => __('Navigation CTA', 'moxal-theme'),
  ));
  $wp_customize->add_setting('moxal_nav_cta_label', array(
    'default' => "Join the workshop",
    'sanitize_callback' => 'sanitize_text_field',
  ));
  $wp_customize->add_control('moxal_nav_cta_label', array(
    'label' => __('CTA Label', 'moxal-theme'),
    'section' => 'moxal_nav',
    'type' => 'text',
  ));
  $wp_customize->add_setting('moxal_nav_cta_url', array(
    'default' => "/launch/",
    'sanitize_callback' => 'esc_url_raw',
  ));
  $wp_customize->add_control('moxal_nav_cta_url', array(
    'label' => __('CTA URL', 'moxal-theme'),
    'section' => 'moxal_nav',
    'type' => 'url',
  ));
  $wp_customize->add_setting('moxal_nav_cta_classes', array(
    'default' => "button button--small",
    'sanitize_callback' => 'sanitize_text_field',
  ));
  $wp_customize->add_control('moxal_nav_cta_classes', array(
    'label' => __('CTA Classes', 'moxal-theme'),
    'section' => 'moxal_nav',
    'type' => 'text',
  ));
  $wp_customize->add_setting('moxal_nav_cta_li_class', array(
    'default' => "site-nav__cta",
    'sanitize_callback' => 'sanitize_text_field',
  ));
  $wp_customize->add_control('moxal_nav_cta_li_class', array(
    'label' => __('CTA LI Class', 'moxal-theme'),
    'section' => 'moxal_nav',
    'type' => 'text',
  ));
});
// Moxal: end menu helpers

// Moxal: sidebars
add_action('widgets_init', function () {
  register_sidebar(array(
    'name' => __('Journal Sidebar', 'moxal-theme'),
    'id' => 'journal-sidebar',
    'description' => __('Widgets beside the journal and the pages', 'moxal-theme'),
    'before_widget' => '<section id="%1$s" class="widget %2$s">',
    'after_widget' => '</section>',
    'before_title' => '<h3 class="widget-title">',
    'after_title' => '</h3>',
  ));
});
// Moxal: end sidebars
