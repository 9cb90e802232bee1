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

// The public prefix of a folder beside the copied one in the template (a
// sibling such as "assets" beside "css"), or nothing when the template has
// no such folder. A reference that climbs out of the copied folder into a
// sibling ("../assets/img/x.jpg" from css/) is addressed through it, so it
// keeps working whatever the engine does with the sibling (merged into the
// assets root, given a folder of its own).
using SiblingPrefix = std::function<std::optional<std::string>(const std::string& folder)>;

// The new address of one raw reference of a stylesheet in `css_folder` (its
// folder relative to the destination, "/"-separated, "." at the top), or
// nothing when the reference stays as written.
std::optional<std::string> new_css_url(std::string_view raw_url, std::string_view css_folder,
                                       std::string_view public_prefix,
                                       const SiblingPrefix& sibling = {});

// The stylesheet text with its references re-addressed. `css_path` is the
// stylesheet's file inside `dest`, the folder served at `public_prefix`.
std::string _rewrite_css_urls_for_file(const std::string& text,
                                       const std::filesystem::path& css_path,
                                       const std::filesystem::path& dest,
                                       const std::string& public_prefix,
                                       const SiblingPrefix& sibling = {});

// The stylesheet text of a file in `folder` (relative to the destination,
// "/"-separated, "." at the top) with its references re-addressed.
std::string rewrite_css_text(const std::string& text, const std::string& folder,
                             const std::string& public_prefix, const SiblingPrefix& sibling = {});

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
void _rewrite_css_urls_in_tree(const std::filesystem::path& dest, const std::string& public_prefix,
                               const SiblingPrefix& sibling = {});

// The sibling rule for a static folder copied from `source`: a sibling
// folder that exists beside it gets `prefix_of` (its name).
SiblingPrefix sibling_prefix_beside(const std::filesystem::path& source,
                                    std::function<std::string(const std::string&)> prefix_of);

// For exporters that copy stylesheets as they are: in `dest`, the copy of the
// static folder `source`, each reference of a stylesheet that climbs out of
// the folder into an existing sibling folder is made relative to where that
// sibling was copied (`sibling_dest` of its name). Every other reference
// stays as written, and so do the bytes of stylesheets without such a one.
void rewrite_sibling_references(
    const std::filesystem::path& source, const std::filesystem::path& dest,
    const std::function<std::filesystem::path(const std::string&)>& sibling_dest);

// Whether a file name counts as a stylesheet, compared the way the platform
// compares file names (case-insensitively on Windows and macOS).
bool is_stylesheet_name(std::string_view file_name);

}  // namespace moxal::static_assets
