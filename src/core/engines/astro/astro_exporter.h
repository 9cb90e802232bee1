// Writes the Astro theme bundle: `src/` (pages, layouts, components, content
// collections and the navigation data) and `public/assets/`, meant to be
// copied into a fresh Astro project, plus a short `README.md`.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/engines/astro/astro_adapter.h"
#include "core/engines/astro/astro_component_text.h"
#include "core/engines/theme_exporter.h"

namespace moxal {

class AstroExporter : public ThemeExporter {
  public:
    AstroExporter(std::filesystem::path theme_root, std::filesystem::path templates_root,
                  AstroAdapter& adapter, std::vector<std::string> section_names);

    void init_from_skeleton() override;
    void copy_static_folder(const std::filesystem::path& source) override;
    void write_partial(const std::string& name, const std::string& content) override;
    void write_template(const std::string& path, const std::string& content,
                        bool raw = false) override;
    void write_layout(const std::string& name, const std::string& content) override;
    void ensure_default_includes(const std::vector<std::string>& partial_names) override;
    void ensure_fallbacks() override;
    void write_theme_metadata(const std::string& theme_name) override;
    bool copy_section_content(const std::filesystem::path& source_root,
                              const std::string& section) override;
    bool finalize_project(const Manifest& manifest) override;
    // The home page comes first: its title names the site in page titles.
    bool record_source_html(const std::string& html) override;
    bool wants_source_html() const override { return true; }

    const std::filesystem::path& theme_root() const { return theme_root_; }
    const std::vector<std::string>& section_names() const { return section_names_; }
    // Partial name → component name, in the order the components were written.
    const std::vector<std::pair<std::string, std::string>>& component_names() const {
        return _component_names;
    }
    const std::string& pagination_template() const { return _pagination_template; }

    // The text of a page as written at `rel_path` (relative to the theme root).
    std::string prepare_page(const std::string& rel_path, const std::string& content,
                             bool raw) const;

  private:
    astro::ComponentContext context_for(const std::filesystem::path& owner) const;
    std::string prepare_layout(const std::string& name, const std::string& content,
                               const std::filesystem::path& owner) const;
    std::string component_for(const std::string& partial_name) const;
    void clean_pages(const std::vector<std::string>& components) const;
    void write_navigation(const Manifest& manifest) const;
    void write_content_config() const;
    std::filesystem::path inside_theme(const std::string& relative) const;

    std::filesystem::path theme_root_;
    std::filesystem::path templates_root_;
    AstroAdapter& adapter_;
    std::vector<std::string> section_names_;
    std::vector<std::pair<std::string, std::string>> _component_names;
    std::string _pagination_template;
    // Content folders copied, by their name below src/content.
    std::vector<std::string> content_folders_;
};

// The lower-cased section names of the manifest's "section" and "posts"
// folders, in manifest order.
std::vector<std::string> astro_section_names(const Manifest& manifest);

// The layout text: the base layout as a component; any other layout unwrapped
// from its page frame and given a slot.
std::string astro_unwrap_layout(const std::string& wrapped);

// The base layout with the named partials' components included where missing.
std::string astro_add_default_includes(
    std::string layout, const std::vector<std::pair<std::string, std::string>>& wanted);

// Removes the components and their imports from a page; unchanged text when
// none is there.
std::string astro_remove_components(const std::string& page,
                                    const std::vector<std::string>& components);

// `README.md` for a theme name (trimmed; "Moxal Astro Theme Bundle" when blank).
std::string astro_readme(const std::string& theme_name);

}  // namespace moxal
