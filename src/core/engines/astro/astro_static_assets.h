// The template's static folders under `public/assets/`, which Astro serves at
// the site root. A folder named "assets" is merged into `public/assets`
// itself. Stylesheet references are re-addressed to root-relative URLs that
// stay inside the copied folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/engines/static_assets/css_url_rewrite.h"

namespace moxal::astro {

// Copies one static folder into `assets_root` and re-addresses its
// stylesheets. A missing source folder is skipped.
void copy_static_folder(const std::filesystem::path& source,
                        const std::filesystem::path& assets_root);

// The new address of one raw url() or @import reference of a stylesheet in
// `css_folder` (its folder relative to the destination, "." at the top);
// nothing when the reference stays. `folder_name` is the destination's own
// name, `public_prefix` the site path at which the destination is served. A
// reference into a folder beside the source folder goes through `sibling`.
std::optional<std::string> astro_css_url(std::string_view raw_url, std::string_view css_folder,
                                         std::string_view folder_name,
                                         std::string_view public_prefix,
                                         const static_assets::SiblingPrefix& sibling = {});

// The stylesheet text with its references re-addressed.
std::string rewrite_stylesheet(const std::string& text, std::string_view css_folder,
                               std::string_view folder_name, std::string_view public_prefix,
                               const static_assets::SiblingPrefix& sibling = {});

}  // namespace moxal::astro
