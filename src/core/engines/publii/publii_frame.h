// The document frame of a Publii theme: the head partial opens the document
// (doctype, html, head with Publii's hooks and every copied stylesheet, the
// opening body tag) and every footer partial closes it. Partials extracted
// from a source page hold only the head or footer element; these steps
// complete them.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/engines/engine_adapter.h"

namespace moxal::publii {

// The name of a linked stylesheet relative to `assets/css` (after the asset
// renames), or nullopt for a link that does not lead there.
std::optional<std::string> stylesheet_name(std::string_view href, const AssetRenames& renames);

// The stylesheets below `assets/css` in link order: those the source pages
// link, in their order, then the others by name. Nullopt without the folder.
std::optional<std::vector<std::string>> ordered_stylesheets(
    const std::filesystem::path& css_dir, const std::vector<std::string>& source_order);

// The stylesheets below `assets/css` that another stylesheet there imports
// with a relative `@import`: linking them again from the head would apply them
// a second time after their importer and reverse the cascade it sets up.
std::vector<std::string> imported_stylesheets(const std::filesystem::path& css_dir);

// The completed head partial text. `stylesheets` are the candidates in link
// order (nullopt: no `assets/css` folder, no links added); a head that does
// not open the body yet opens it with `body_tag` (the template's own).
std::string complete_head_text(const std::string& head,
                               const std::optional<std::vector<std::string>>& stylesheets,
                               const std::string& body_tag = "<body>");

// The completed footer partial text; `has_scripts_partial` adds the scripts
// include. `tail` (what the template's body holds after its footer: its
// scripts) comes right after the footer's own text, unless it is there.
std::string complete_footer_text(const std::string& footer, bool has_scripts_partial,
                                 const std::string& tail = {});

// Steps on the theme folder: `partials/head.hbs`, and every footer partial
// except `footer-menu.hbs`.
void complete_head_partial(const std::filesystem::path& theme_root,
                           const std::vector<std::string>& source_order,
                           const std::string& body_tag = "<body>");
void complete_footer_partials(const std::filesystem::path& theme_root,
                              const std::string& tail = {});

// The footer partials a frame may close with: `partials/footer*.hbs` except
// the footer menu, in name order.
std::vector<std::filesystem::path> footer_partial_files(const std::filesystem::path& partials_dir);

}  // namespace moxal::publii
