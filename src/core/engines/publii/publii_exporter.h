// Writes a Publii theme folder: the skeleton, root templates framed as
// complete Publii pages, partials (the source's "nav" as `navbar`), the static
// folders under `assets/` with the source's main stylesheet renamed beside
// the skeleton's, fallback templates, and the completion steps that turn the
// converted partials into Publii's document frame, menus, search hooks and
// pagination; then `config.json`, the read-me, the thumbnail, and a check of
// the finished theme.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/engines/publii/publii_base_frame.h"
#include "core/engines/theme_exporter.h"

namespace moxal {

class PubliiExporter : public ThemeExporter {
  public:
    PubliiExporter(std::filesystem::path theme_root, std::filesystem::path templates_root);

    void init_from_skeleton() override;
    void copy_static_folder(const std::filesystem::path& source) override;
    void write_partial(const std::string& name, const std::string& content) override;
    void write_template(const std::string& path, const std::string& content,
                        bool raw = false) override;
    void write_layout(const std::string& name, const std::string& content) override;
    void ensure_default_includes(const std::vector<std::string>& partial_names) override;
    void ensure_fallbacks() override;
    void write_theme_metadata(const std::string& theme_name) override;

    bool set_project_name(const std::string& name) override;
    std::optional<AssetRenames> asset_renames() override { return asset_renames_; }
    bool record_source_html(const std::string& html) override;
    bool wants_source_html() const override { return true; }
    bool takes_partial_overrides() const override { return true; }
    // The frame puts the includes around each template itself.
    std::optional<std::vector<std::string>> scaffold_includes(
        const std::vector<std::string>& /*standard*/, const Manifest& /*manifest*/,
        const PartialRegister& /*partials*/) override {
        return std::vector<std::string>{};
    }
    bool set_template_partial_override(const std::string& template_path,
                                       const std::string& partial_type,
                                       const std::string& partial_name) override;
    bool ensure_theme_screenshot(const Manifest& manifest,
                                 const std::filesystem::path& source_root) override;
    bool finalize_project(const Manifest& manifest) override;
    bool record_paginated_list(const std::string& section, const std::string& collection,
                               int page_size) override;

    const std::filesystem::path& theme_root() const { return theme_root_; }
    const std::filesystem::path& partials_dir() const { return partials_dir_; }
    const std::filesystem::path& assets_dir() const { return assets_dir_; }
    const std::string& project_slug() const { return project_slug_; }
    const std::set<std::string>& written_partials() const { return written_partials_; }
    // Menu locations in the order they were found (each once).
    const std::vector<std::string>& menu_locations() const { return menu_locations_; }
    const std::vector<std::string>& source_stylesheet_order() const {
        return source_stylesheet_order_;
    }
    // Template path → partial type → partial name.
    const std::map<std::string, std::map<std::string, std::string>>& template_partial_overrides()
        const {
        return template_partial_overrides_;
    }
    const std::vector<std::string>& conversion_warnings() const { return conversion_warnings_; }

  private:
    // The fragment as a complete page (head, navigation, search, footer
    // includes) and, for posts and pages, inside Publii's context block.
    std::string framed(const std::string& template_path, const std::string& text) const;
    void copy_assets_entry(const std::filesystem::path& source,
                           const std::filesystem::path& destination);
    void frame_root_templates() const;
    void add_context_blocks() const;
    // The footer partial that closes a template: its "footer" override, or
    // "footer".
    std::string footer_partial_for(const std::string& template_path) const;

    std::filesystem::path theme_root_;
    std::filesystem::path templates_root_;
    std::filesystem::path partials_dir_;
    std::filesystem::path assets_dir_;

    std::set<std::string> written_partials_;
    std::vector<std::string> menu_locations_;
    int posts_per_page_ = 0;  // 0: the skeleton's value stays
    std::string project_slug_ = "moxal";
    AssetRenames asset_renames_;
    std::vector<std::string> source_stylesheet_order_;
    std::map<std::string, std::map<std::string, std::string>> template_partial_overrides_;
    std::vector<std::string> conversion_warnings_;
    // The template's frame from the scaffold layout, once it was written.
    std::optional<publii::BaseFrame> base_frame_;
    // Templates written before the frame was known, as they were given: the
    // frame, once known, frames them again.
    std::map<std::string, std::string> written_before_frame_;
};

}  // namespace moxal
