/*
 * Assembles PHP source as strings; nothing here touches the theme's files. Call-to-action settings
 * come from the manifest and are built into the helper functions and the Customizer defaults. The
 * text for a single menu relies on those helpers at run time: it creates the walker class and may
 * call moxal_nav_cta_html, so a theme that holds a rendered menu also needs the menu helpers
 * block. Setting ids, function names and menu argument names are repeated across these strings and
 * must stay in step.
 */
#include "core/engines/wordpress/wp_menu_php.h"

#include "core/engine_keys.h"
#include "core/engines/wordpress/php_literals.h"
#include "core/util/text.h"

namespace moxal::wordpress {

namespace {

// A value that is empty after trimming leaves `value` untouched, so the default already in the
// struct survives.
void read_setting(const Json& object, std::string_view key, std::string& value) {
    std::string given = text::trim(json_string(object, key));
    if (!given.empty()) {
        value = std::move(given);
    }
}

// The walker: Bootstrap navbar markup for the items of wp_nav_menu, with the
// source's item and link classes passed in as menu arguments.
constexpr std::string_view kWalker = R"(if ( ! class_exists('Moxal_Bootstrap_Nav_Walker') ) {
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
})";

}  // namespace

CtaSettings cta_settings(const Manifest& manifest) {
    CtaSettings cta;
    const Json& object = manifest.navigationCTA;
    if (!object.is_object()) {
        return cta;
    }
    read_setting(object, "label", cta.label);
    read_setting(object, "url", cta.url);
    // "class" wins over "classes", and a blank "class" counts as not given: a "class" of two
    // spaces beside a "classes" of "btn" gives "btn". With both blank the default classes stay.
    std::string classes = text::trim(json_string(object, "class"));
    if (classes.empty()) {
        classes = text::trim(json_string(object, "classes"));
    }
    if (!classes.empty()) {
        cta.classes = classes;
    }
    read_setting(object, "liClass", cta.li_class);
    return cta;
}

std::string menu_location_label(const std::string& key) {
    return title_case(text::replace_all(key, "-", " ")) + " Menu";
}

std::vector<std::string> menus_block_lines(const std::vector<std::string>& locations) {
    std::vector<std::string> lines{"add_action('after_setup_theme', function () {",
                                   "  register_nav_menus(array("};
    // The key "footer-links" gives the entry 'footer-links' => __('Footer Links Menu',
    // 'moxal-theme'). The key is what has_nav_menu and theme_location must name later, so it goes
    // in unchanged and only the label is reworded.
    for (const std::string& key : locations) {
        lines.push_back("    " + php_sq(key) + " => __(" + php_sq(menu_location_label(key)) +
                        ", 'moxal-theme'),");
    }
    lines.push_back("  ));");
    lines.push_back("});");
    return lines;
}

namespace {

// Splits a multi-line text so that each PHP line becomes its own entry, the form in which the
// marked block writer takes its lines.
void add_lines(std::vector<std::string>& lines, std::string_view block) {
    for (const std::string& line : text::split(block, '\n')) {
        lines.push_back(line);
    }
}

// The manifest values become the get_theme_mod fallbacks, used until the Customizer stores
// something. An empty label or URL makes the link function return '', and the list item function
// then returns '' too, so no empty li is printed. Overrides are compared with null: null falls
// back to the theme setting, while an empty string is a real override that gives an empty class.
void add_cta_functions(std::vector<std::string>& lines, const CtaSettings& cta) {
    const std::string label = php_dq(cta.label);
    const std::string url = php_dq(cta.url);
    const std::string classes = php_dq(cta.classes);
    const std::string li_class = php_dq(cta.li_class);
    add_lines(lines,
              "if ( ! function_exists('moxal_nav_cta_link_html') ) {\n"
              "  function moxal_nav_cta_link_html( $classes_override = null ) {\n"
              "    $label = get_theme_mod('moxal_nav_cta_label', " +
                  label +
                  ");\n"
                  "    $url = get_theme_mod('moxal_nav_cta_url', " +
                  url +
                  ");\n"
                  "    if ( (string) $label === '' || (string) $url === '' ) {\n"
                  "      return '';\n"
                  "    }\n"
                  "    $classes = $classes_override !== null ? $classes_override : "
                  "get_theme_mod('moxal_nav_cta_classes', " +
                  classes +
                  ");\n"
                  "    return '<a class=\"' . esc_attr($classes) . '\" href=\"' . esc_url($url) "
                  ". '\">' . esc_html($label) . '</a>';\n"
                  "  }\n"
                  "}\n"
                  "if ( ! function_exists('moxal_nav_cta_html') ) {\n"
                  "  function moxal_nav_cta_html( $classes_override = null, "
                  "$li_class_override = null ) {\n"
                  "    $link = moxal_nav_cta_link_html($classes_override);\n"
                  "    if ( $link === '' ) {\n"
                  "      return '';\n"
                  "    }\n"
                  "    $li_class = $li_class_override !== null ? $li_class_override : "
                  "get_theme_mod('moxal_nav_cta_li_class', " +
                  li_class +
                  ");\n"
                  "    return '<li class=\"' . esc_attr($li_class) . '\">' . $link . '</li>';\n"
                  "  }\n"
                  "}");
}

// The four ids must match those read in add_cta_functions, or an edit in the Customizer would
// never reach the page. The defaults are repeated here because get_theme_mod uses its own fallback
// argument, not the default registered with the setting.
void add_cta_customizer(std::vector<std::string>& lines, const CtaSettings& cta) {
    struct Setting {
        const char* id;
        std::string fallback;
        const char* sanitizer;
        const char* label;
        const char* type;
    };
    const Setting settings[] = {
        {"moxal_nav_cta_label", cta.label, "sanitize_text_field", "CTA Label", "text"},
        {"moxal_nav_cta_url", cta.url, "esc_url_raw", "CTA URL", "url"},
        {"moxal_nav_cta_classes", cta.classes, "sanitize_text_field", "CTA Classes", "text"},
        {"moxal_nav_cta_li_class", cta.li_class, "sanitize_text_field", "CTA LI Class", "text"},
    };
    lines.push_back("add_action('customize_register', function ( $wp_customize ) {");
    lines.push_back("  $wp_customize->add_section('moxal_nav', array(");
    lines.push_back("    'title' => __('Navigation CTA', 'moxal-theme'),");
    lines.push_back("  ));");
    for (const Setting& s : settings) {
        const std::string id = std::string("'") + s.id + "'";
        lines.push_back("  $wp_customize->add_setting(" + id + ", array(");
        // The fallback is manifest text and goes through the PHP quoting helper; the ids,
        // sanitizers, labels and types are constants from the table above and are put between
        // plain quotes.
        lines.push_back("    'default' => " + php_dq(s.fallback) + ",");
        lines.push_back(std::string("    'sanitize_callback' => '") + s.sanitizer + "',");
        lines.push_back("  ));");
        lines.push_back("  $wp_customize->add_control(" + id + ", array(");
        lines.push_back(std::string("    'label' => __('") + s.label + "', 'moxal-theme'),");
        lines.push_back("    'section' => 'moxal_nav',");
        lines.push_back(std::string("    'type' => '") + s.type + "',");
        lines.push_back("  ));");
    }
    lines.push_back("});");
}

}  // namespace

std::vector<std::string> menu_helpers_block_lines(const CtaSettings& cta) {
    std::vector<std::string> lines;
    // The walker is the same for each theme. It reads li_class and link_class from the menu
    // arguments and adds them at depth 0 only; deeper links get just dropdown-item. A top-level
    // item with children also gets the dropdown classes and the data-bs-toggle attribute that
    // Bootstrap's script looks for.
    add_lines(lines, kWalker);
    add_cta_functions(lines, cta);
    add_cta_customizer(lines, cta);
    return lines;
}

std::string menu_block_text(const MenuBlock& block) {
    const std::string location = php_sq(block.location);
    std::string out = "<?php\nif ( has_nav_menu(" + location + ") ) {\n  wp_nav_menu(array(\n";
    out += "    'theme_location' => " + location + ",\n";
    out += "    'container' => false,\n";
    // In items_wrap, %3$s stands for the items alone. Without it WordPress would print its own ul
    // around them, nested inside the template's ul when the block stands in a list.
    out += "    'items_wrap' => '%3$s',\n";
    out += "    'walker' => new Moxal_Bootstrap_Nav_Walker(),\n";
    // Left out when empty; the walker tests these arguments with empty() and then adds no extra
    // class.
    if (!block.item_classes.empty()) {
        out += "    'li_class' => " + php_sq(block.item_classes) + ",\n";
    }
    if (!block.link_classes.empty()) {
        out += "    'link_class' => " + php_sq(block.link_classes) + ",\n";
    }
    out += "  ));\n}\n";
    // The else has to follow the closing brace within the same PHP section, since HTML output
    // between them would be a PHP syntax error. The sample markup is printed as plain HTML between
    // the closing and the reopening PHP tag.
    if (!block.unassigned_html.empty()) {
        out += "else {\n?>" + block.unassigned_html + "<?php\n}\n";
    }
    // Stands after the whole if and else, so the call to action is printed whether or not a menu
    // is assigned. For "footer" it is skipped even when with_cta is true.
    if (block.location == "primary" && block.with_cta) {
        out += "echo moxal_nav_cta_html(" + php_dq_or_null(block.cta_link_classes) + ", " +
               php_dq_or_null(block.cta_item_classes) + ");\n";
    }
    return out + "?>\n";
}

}  // namespace moxal::wordpress
