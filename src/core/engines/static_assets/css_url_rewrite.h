// Re-addressing of the relative url() and @import references inside copied
// stylesheets: each becomes a root-relative URL of the generated site that
// points at the copied file, so stylesheets keep working wherever the engine
// serves the pages that use them.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace moxal::static_assets {

// True when a raw url() or @import address must not be re-addressed: empty,
// absolute ("http://", "https://", "//"), inline data, or a fragment only.
bool _should_skip_css_url(std::string_view url);

// The new address of one raw reference of a stylesheet in `css_folder` (its
// folder relative to the destination, "/"-separated, "." at the top), or
// nothing when the reference stays as written.
std::optional<std::string> new_css_url(std::string_view raw_url, std::string_view css_folder,
                                       std::string_view public_prefix);

// The stylesheet text with its references re-addressed. `css_path` is the
// stylesheet's file inside `dest`, the folder served at `public_prefix`.
std::string _rewrite_css_urls_for_file(const std::string& text,
                                       const std::filesystem::path& css_path,
                                       const std::filesystem::path& dest,
                                       const std::string& public_prefix);

// The stylesheet text of a file in `folder` (relative to the destination,
// "/"-separated, "." at the top) with its references re-addressed.
std::string rewrite_css_text(const std::string& text, const std::string& folder,
                             const std::string& public_prefix);

// The new text of a stylesheet, given its text and its folder relative to the
// tree's top ("/"-separated, "." at the top).
using StylesheetRewrite =
    std::function<std::string(const std::string& text, const std::string& folder)>;

// Hands every stylesheet under `dest` to `rewrite` as UTF-8 text with LF line
// ends; a changed text is written back with LF line ends, an unchanged one
// keeps its bytes, and files that are not UTF-8 are left alone.
void rewrite_stylesheets_in_tree(const std::filesystem::path& dest,
                                 const StylesheetRewrite& rewrite);

// Rewrites every stylesheet under `dest` in place. Files that are not UTF-8
// are left alone; files whose text does not change keep their bytes.
void _rewrite_css_urls_in_tree(const std::filesystem::path& dest, const std::string& public_prefix);

// Whether a file name counts as a stylesheet, compared the way the platform
// compares file names (case-insensitively on Windows and macOS).
bool is_stylesheet_name(std::string_view file_name);

}  // namespace moxal::static_assets
