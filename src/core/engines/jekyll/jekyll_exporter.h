// Writes a Jekyll theme bundle: the theme goes into the bundle's subfolder
// `jekyll-theme` with layouts under `_layouts/`, includes under `_includes/`,
// static folders merged or nested under `assets/`, the pages that the theme
// brings (home, section lists, post index, landing pages) at their site paths,
// and a short `README.md`.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/engines/static_assets/static_folder_copy.h"
#include "core/engines/theme_exporter.h"

namespace moxal {

class JekyllExporter : public ThemeExporter {
  public:
    JekyllExporter(std::filesystem::path bundle_root, std::filesystem::path templates_root);

    void init_from_skeleton() override;
    void copy_static_folder(const std::filesystem::path& source) override;
    void write_partial(const std::string& name, const std::string& content) override;
    void write_template(const std::string& path, const std::string& content,
                        bool raw = false) override;
    void write_layout(const std::string& name, const std::string& content) override;
    void ensure_default_includes(const std::vector<std::string>& partial_names) override;
    void ensure_fallbacks() override;
    void write_theme_metadata(const std::string& theme_name) override;
    bool reads_markers() const override { return false; }
    bool record_paginated_list(const std::string& section, const std::string& collection,
                               int page_size) override;

    const std::filesystem::path& bundle_root() const { return bundle_root_; }
    const std::filesystem::path& theme_root() const { return theme_root_; }
    const std::filesystem::path& layouts_dir() const { return layouts_dir_; }
    const std::filesystem::path& includes_dir() const { return includes_dir_; }
    const std::filesystem::path& assets_dir() const { return assets_dir_; }

  private:
    std::filesystem::path bundle_root_;
    std::filesystem::path theme_root_;
    std::filesystem::path templates_root_;
    std::filesystem::path layouts_dir_;
    std::filesystem::path includes_dir_;
    std::filesystem::path assets_dir_;
    static_assets::StaticFolderCopier static_copier_;
};

// The file under `_layouts/` that a logical layout name is written to.
std::string jekyll_layout_file(const std::string& name);

// The text written for a layout: the base layout as given with any front
// matter removed; every other layout with the default layout's front matter
// and `{{ content }}` ensured.
std::string jekyll_layout_text(const std::string& name, const std::string& content);

// The default layout with the named partials included where it lacks them.
std::string jekyll_add_default_includes(std::string layout,
                                        const std::vector<std::string>& partial_names);

// `README.md` for a theme name (trimmed; "Moxal Theme" when blank).
std::string jekyll_readme(const std::string& theme_name);

}  // namespace moxal
