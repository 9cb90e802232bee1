// The engine-independent conversion pipeline. One MoxalConverter serves one
// conversion: it reads the manifest, walks the annotated template in a fixed
// order and turns each page into engine templates through the engine's
// adapter (template syntax) and exporter (theme writer).
//
// The text of each page is transformed by the page rewriter
// (page_rewriter.h); the converter decides which steps a page takes, where
// it goes and what the exporter hears.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/engines/converter/page_rewriter.h"
#include "core/engines/converter/partial_register.h"
#include "core/engines/engine_adapter.h"
#include "core/engines/section_entry.h"
#include "core/engines/theme_exporter.h"
#include "core/project/manifest.h"
#include "core/util/json_io.h"

namespace moxal {

class ConversionControl;
class Logger;

class MoxalConverter {
  public:
    MoxalConverter(std::filesystem::path templates_root, EngineAdapter& adapter,
                   ThemeExporter& exporter, Logger* logger = nullptr,
                   ConversionControl* control = nullptr);

    // Runs the whole conversion; throws moxal::Error on the first failure.
    void convert_project(const std::filesystem::path& input_path,
                         const std::filesystem::path& output_theme_path,
                         const std::filesystem::path& manifest_path,
                         const std::string& project_name);

    const std::filesystem::path& templates_root() const { return templates_root_; }
    PartialRegister& partial_register() { return partials_; }

  private:
    // --- Conversion steps (convert_project) --------------------------------
    void _check_theme_folder(const std::filesystem::path& input_path,
                             const std::filesystem::path& output_theme_path,
                             const std::filesystem::path& manifest_path) const;
    // The pages the manifest names (home, landing, search), the paths of the
    // static folders and the section names, checked before the theme is
    // started, so that a mistyped entry stops the conversion before anything
    // is written.
    void _check_sources(const std::filesystem::path& src_root) const;
    // The steps reported to the control: each static folder, the home page,
    // the default page layout, each section, post type and posts folder, each
    // landing and search page, and the finishing step.
    int _count_steps() const;
    // Reports the next step to the control; throws ConversionCancelled when
    // the conversion was cancelled.
    void _step(std::string label);
    void _copy_static_folders(const std::filesystem::path& src_root);
    // Home page, default page layout, folders, landing and search pages.
    void _convert_templates(const std::filesystem::path& src_root);
    // Sections and posts folders, then post types, then posts folders where
    // the adapter converts them.
    void _convert_folders(const std::filesystem::path& src_root);
    // Fallbacks, late includes, metadata, screenshot, finishing step.
    void _finish_theme(const std::filesystem::path& src_root, const std::string& theme_name);
    void _convert_home_page(const PageSpec& page, const std::filesystem::path& src_root);
    void _convert_default_page_layout(const std::filesystem::path& src_root);
    void _convert_landing_page(const PageSpec& page, const std::filesystem::path& src_root);
    void _convert_search_page(const PageSpec& page, const std::filesystem::path& src_root);
    // The scripts the scaffold layout loads: those of the home page outside
    // its main content.
    void _record_frame_scripts(const std::string& html);
    // The scripts of a landing page outside its main content and its partials
    // that the scaffold layout does not load, each once, in page order; none
    // before a scaffold layout was recorded. Taken from the page's tree before
    // its link and asset rewriting, written out after it.
    std::vector<const html::Node*> _page_own_scripts(html::Node& root);

    // --- Source files --------------------------------------------------------
    // A page of the template, prepared by the page rewriter; the text of each
    // path is made once per conversion.
    std::string _read_source_html(const std::filesystem::path& path);
    // The same page as a tree, its text in `text` when given.
    std::unique_ptr<html::Document> _read_source_document(const std::filesystem::path& path,
                                                          std::string* text = nullptr);
    const std::string* _cached_source(const std::filesystem::path& path) const;
    // `relative` joined to `root`; refuses absolute paths and paths that leave
    // the root.
    static std::filesystem::path _path_inside(const std::filesystem::path& root,
                                              std::string_view relative);
    static std::optional<std::filesystem::path> _first_existing(
        const std::filesystem::path& base, const std::vector<std::string>& relative_paths);

    // --- Partials --------------------------------------------------------------
    // Partial intake: links, assets, head title (when asked), post-processing,
    // write_partial, register. Names already registered are left out.
    void _partial_intake(const PartialRegister& found, PartialRegister& partials,
                         bool rewrite_head_title);

    // --- Sections and posts ---------------------------------------------------
    void _convert_section(const std::string& section, const std::filesystem::path& src_root,
                          PartialRegister& partials, const Json* entry);
    void _convert_post_layout(const std::string& section, const std::filesystem::path& src_root,
                              PartialRegister& partials);
    void _convert_post_index(const Json& entry, const std::filesystem::path& src_root,
                             PartialRegister& partials);
    // Takes the partial overrides out of a page for `template_path` when the
    // exporter takes overrides; the partials are named "<type>-<slug>".
    std::string _extract_partial_overrides(const std::string& html,
                                           const std::string& template_path,
                                           const std::string& slug);
    // The same on a page already read; the tree is changed.
    void _extract_partial_overrides(html::Document& doc, const std::string& template_path,
                                    const std::string& slug);
    void _write_section_list(const SectionEntry& folder, const std::filesystem::path& path,
                             PartialRegister& partials);
    void _write_section_single(const SectionEntry& folder, const std::filesystem::path& path,
                               PartialRegister& partials);
    // Writes a converted page to one target; `complete` finishes the text of
    // a template.
    void _write_page(const OutputTarget& target, const std::string& main,
                     const std::function<std::string(std::string)>& complete = {});
    void _write_extra_layouts(const std::string& section, const std::filesystem::path& src_root,
                              PartialRegister& partials, const Json& entry);
    // Extraction of a section page and intake of its new partials; the main
    // content comes back.
    std::string _section_main(const std::string& html, PartialRegister& partials);
    std::string _section_main(html::Document& doc, PartialRegister& partials);

    // --- Optional adapter and exporter members with their fallbacks ---------
    SearchForm _search_form();
    LandingForm _landing_form(const PageSpec& page);
    std::string _landing_template_header(const std::string& slug);
    // A list page holding a pagination partial: the adapter's paginated
    // template replaces the targets, and the adapter hears of the section.
    void _use_paginated_list(const std::string& section, std::vector<OutputTarget>& targets);
    // True when the page holds the pagination partial: its list pages through
    // its entries.
    static bool _holds_pagination_partial(const std::string& html);
    std::vector<OutputTarget> _section_list_targets(const SectionEntry& folder);
    std::vector<OutputTarget> _section_single_targets(const SectionEntry& folder);
    OutputTarget _extra_layout_target(const std::string& section, const std::string& slug);
    std::string _section_list_text(std::string text, const SectionEntry& folder);
    // The partial names handed to ensure_default_includes after the scaffold
    // layout, and those handed over once more after the fallbacks.
    std::vector<std::string> _scaffold_includes() const;
    std::vector<std::string> _late_includes() const;
    void _hand_over_asset_renames();

    // --- Writes: every output name is checked to stay inside the theme ------
    const std::string& _exporter_text(const std::string& content, std::string& stripped) const;
    void _write_template(const std::string& path, const std::string& content, bool raw = false);
    void _write_layout(const std::string& name, const std::string& content);
    void _write_partial(const std::string& name, const std::string& content);

    void _log(std::string_view message) const;

    std::filesystem::path templates_root_;
    EngineAdapter& adapter_;
    ThemeExporter& exporter_;
    Logger* logger_;
    ConversionControl* control_;
    PageRewriter rewriter_;
    int step_index_ = 0;
    int step_total_ = 0;

    Manifest manifest_;
    PartialRegister partials_;
    // Partials whose includes the scaffold layout gave to the home page's
    // content: the pages carry them, the layout must not add them again.
    std::vector<std::string> partials_in_page_content_;
    std::unordered_map<std::string, std::string> source_cache_;  // prepared pages by path
    std::optional<std::set<std::string>> frame_script_keys_;     // see _record_frame_scripts
};

}  // namespace moxal
