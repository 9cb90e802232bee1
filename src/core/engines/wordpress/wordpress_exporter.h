// Writes a classic WordPress theme folder: templates at the theme root,
// template parts under template-parts/, header.php and footer.php split from
// the home page's scaffold, assets/, fallbacks, style.css and the read-me,
// the screenshot, and the finishing step (post types, menus, widget area,
// page-builder templates, global single dispatch).
//
// The exporter keeps no state between calls: every step reads back what the
// earlier steps wrote.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/engines/theme_exporter.h"
#include "core/engines/wordpress/wp_theme_folder.h"

namespace moxal {

class WordPressExporter : public ThemeExporter {
  public:
    WordPressExporter(std::filesystem::path theme_root, std::filesystem::path templates_root);

    void init_from_skeleton() override;
    void copy_static_folder(const std::filesystem::path& source) override;
    void write_partial(const std::string& name, const std::string& content) override;
    void write_template(const std::string& path, const std::string& content,
                        bool raw = false) override;
    void write_layout(const std::string& name, const std::string& content) override;
    void ensure_default_includes(const std::vector<std::string>& partial_names) override;
    void ensure_fallbacks() override;
    void write_theme_metadata(const std::string& theme_name) override;
    bool ensure_theme_screenshot(const Manifest& manifest,
                                 const std::filesystem::path& source_root) override;
    bool finalize_project(const Manifest& manifest) override;
    bool record_paginated_list(const std::string& section, const std::string& collection,
                               int page_size) override;
    // The rules of wp_includes.h.
    std::optional<std::vector<std::string>> scaffold_includes(
        const std::vector<std::string>& standard, const Manifest& manifest,
        const PartialRegister& partials) override;
    std::optional<std::vector<std::string>> late_includes(const Manifest& manifest,
                                                          const PartialRegister& partials) override;

    const std::filesystem::path& theme_root() const { return theme_.root(); }

  private:
    void write_page_builder_templates(const Manifest& manifest) const;
    void write_single_dispatch(const Manifest& manifest) const;

    wordpress::ThemeFolder theme_;
    std::filesystem::path templates_root_;
    // Sections whose list pages page through the main query: name, page size.
    std::vector<std::pair<std::string, int>> paginated_lists_;
};

}  // namespace moxal
