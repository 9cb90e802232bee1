// Writes a Pelican theme folder: the skeleton, every template and partial
// under `templates/`, the static folders under `static/` (stylesheets left as
// they are), the fallback templates, the settings module `themeconf.py` and
// the read-me.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/engines/theme_exporter.h"

namespace moxal {

class PelicanExporter : public ThemeExporter {
  public:
    // `landing_page_slugs` go into `themeconf.py` (blank ones are dropped); a
    // static folder whose own name equals `static_root` is merged into
    // `static/` itself.
    PelicanExporter(std::filesystem::path theme_root, std::filesystem::path templates_root,
                    std::vector<std::string> landing_page_slugs, const std::string& static_root);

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

    const std::filesystem::path& theme_root() const { return theme_root_; }
    const std::filesystem::path& templates_dir() const { return templates_dir_; }
    const std::filesystem::path& static_dir() const { return static_dir_; }
    const std::vector<std::string>& landing_page_slugs() const { return landing_page_slugs_; }
    const std::string& static_root() const { return static_root_; }

  private:
    std::filesystem::path theme_root_;
    std::filesystem::path templates_root_;
    std::filesystem::path templates_dir_;
    std::filesystem::path static_dir_;
    std::vector<std::string> landing_page_slugs_;
    std::string static_root_;
    int page_size_ = 0;                             // 0: no list pages through its entries
    std::vector<std::string> paginated_templates_;  // names without ".html"
};

}  // namespace moxal
