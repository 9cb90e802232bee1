// functions.php: its base text and the self-contained marked blocks that the
// writer adds to it (head assets, post types; menus and the widget area have
// their own files). A block sits between a start and an end comment line and
// replaces itself when written again.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/engines/wordpress/wp_theme_folder.h"
#include "core/util/json_io.h"

namespace moxal::wordpress {

struct MarkedBlock {
    std::string_view start;
    std::string_view end;
};

inline constexpr MarkedBlock kHeadAssetsBlock{"// Moxal: head assets", "// Moxal: end head assets"};
inline constexpr MarkedBlock kPostTypesBlock{"// Moxal: post types", "// Moxal: end post types"};
inline constexpr MarkedBlock kMenusBlock{"// Moxal: menus", "// Moxal: end menus"};
inline constexpr MarkedBlock kMenuHelpersBlock{"// Moxal: menu helpers",
                                               "// Moxal: end menu helpers"};
inline constexpr MarkedBlock kSidebarsBlock{"// Moxal: sidebars", "// Moxal: end sidebars"};
inline constexpr MarkedBlock kListPageSizesBlock{"// Moxal: list page sizes",
                                                 "// Moxal: end list page sizes"};

// The text of functions.php with the block (start line, `lines`, end line,
// final line end) in place of its earlier copy, or appended after an empty
// line.
std::string with_marked_block(std::string text, const MarkedBlock& block,
                              const std::vector<std::string>& lines);
// The same on the theme's functions.php, created with the base text first
// when missing.
void write_marked_block(const ThemeFolder& theme, const MarkedBlock& block,
                        const std::vector<std::string>& lines);

// The base text: theme supports, the asset enqueue function (styles.css and
// main.js under assets/ when the theme holds them now), the comment form
// Customizer settings. Open PHP to its end.
std::string functions_base_text(const ThemeFolder& theme);
void ensure_functions_file(const ThemeFolder& theme);

// The head-assets block lines for a head partial, or nullopt when it links
// no stylesheet or script that the templates do not already address in PHP.
std::optional<std::vector<std::string>> head_asset_lines(std::string_view head_partial);
// Writes the head-assets block from template-parts/head.php, when it exists
// and links such assets.
void write_head_assets_block(const ThemeFolder& theme);

// The post-types block lines for the manifest's post type entries, or nullopt
// when no entry has a post type key.
std::optional<std::vector<std::string>> post_type_lines(const std::vector<Json>& post_types);
void write_post_types_block(const ThemeFolder& theme, const std::vector<Json>& post_types);

// The list-page-sizes block: the main query of each paginated section's list
// page (the posts page for "posts" and "blog", the section's category or post
// type archive) shows `page_size` posts a page. Nullopt without any.
std::optional<std::vector<std::string>> list_page_size_lines(
    const std::vector<std::pair<std::string, int>>& lists);
void write_list_page_sizes_block(const ThemeFolder& theme,
                                 const std::vector<std::pair<std::string, int>>& lists);

}  // namespace moxal::wordpress
