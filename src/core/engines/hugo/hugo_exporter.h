// Writes a Hugo theme folder: the skeleton, templates under `layouts/`,
// partials under `layouts/_partials/`, static folders under `static/` and the
// theme description `theme.toml`.
#pragma once

#include <filesystem>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/engines/static_assets/static_folder_copy.h"
#include "core/engines/theme_exporter.h"

namespace moxal {

class HugoExporter : public ThemeExporter {
  public:
    HugoExporter(std::filesystem::path theme_root, std::filesystem::path templates_root);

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
    const std::filesystem::path& layouts_dir() const { return layouts_dir_; }
    const std::filesystem::path& partials_dir() const { return partials_dir_; }
    const std::filesystem::path& static_dir() const { return static_dir_; }

  private:
    // A layout that baseof.html renders inside its main element gets its own
    // main elements as divs; see keep_one_main in the source.
    bool renders_inside_baseof(const std::filesystem::path& file) const;
    void keep_one_main();

    std::filesystem::path theme_root_;
    std::filesystem::path templates_root_;
    std::filesystem::path layouts_dir_;
    std::filesystem::path partials_dir_;
    std::filesystem::path static_dir_;
    static_assets::StaticFolderCopier static_copier_;
    // Whether baseof.html, as last written here, holds the main element.
    bool baseof_holds_main_ = false;
    // Layouts written while it did, with their main elements already as divs,
    // and the text given for those that changed (put back should baseof.html
    // be written again without a main element), by path.
    std::unordered_set<std::string> one_main_written_;
    std::unordered_map<std::string, std::string> one_main_originals_;
};

// The base layout with the named partials included where it lacks them.
std::string hugo_add_default_includes(std::string baseof,
                                      const std::vector<std::string>& partial_names);

// `theme.toml` for a theme name (trimmed; "Moxal Theme" when blank).
std::string hugo_theme_toml(const std::string& theme_name);

// A TOML basic string: the text in double quotes with quote, backslash and
// control characters escaped.
std::string toml_basic_string(const std::string& value);

}  // namespace moxal
