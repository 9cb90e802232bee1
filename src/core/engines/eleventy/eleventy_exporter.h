// Writes an Eleventy theme bundle: layouts and includes (Liquid) under the
// configured folder names, static folders merged or nested under `assets/`,
// and the bundle's `eleventy.config.js` and `README.md`.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/engines/eleventy/eleventy_settings.h"
#include "core/engines/static_assets/static_folder_copy.h"
#include "core/engines/theme_exporter.h"

namespace moxal {

class EleventyExporter : public ThemeExporter {
  public:
    EleventyExporter(std::filesystem::path theme_root, std::filesystem::path templates_root,
                     EleventyFolders folders = {}, std::vector<std::string> section_names = {});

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

    const std::filesystem::path& theme_root() const { return theme_root_; }
    const EleventyFolders& folders() const { return folders_; }
    const std::vector<std::string>& section_names() const { return section_names_; }
    // The theme folder's own name, used in every path of the configuration.
    std::string theme_folder_name() const;

  private:
    // The base layout's file (layouts folder / "base.liquid").
    std::filesystem::path base_layout_path() const;
    void copy_skeleton(const std::filesystem::path& skeleton) const;

    std::filesystem::path theme_root_;
    std::filesystem::path templates_root_;
    EleventyFolders folders_;
    std::vector<std::string> section_names_;
    static_assets::StaticFolderCopier static_copier_;
};

// The file, relative to the layouts folder, of a logical layout name.
std::string eleventy_layout_file(const std::string& name);

// The text written for a layout: the base layout as given with any front
// matter removed; every other layout based on `base.liquid` with
// `{{ content }}` ensured.
std::string eleventy_layout_text(const std::string& name, const std::string& content);

// The base layout with the named partials included where it lacks them.
std::string eleventy_add_default_includes(std::string layout,
                                          const std::vector<std::string>& partial_names);

}  // namespace moxal
