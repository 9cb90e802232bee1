// The engine-independent conversion pipeline. One MoxalConverter serves one
// conversion: it reads the manifest, walks the annotated template in a fixed
// order and turns each page into engine templates through the engine's
// adapter (template syntax) and exporter (theme writer).
//
// The steps are public so that tests can drive each transformation on its own;
// callers other than the engine entry functions only need convert_project.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/engines/converter/partial_register.h"
#include "core/engines/engine_adapter.h"
#include "core/engines/section_entry.h"
#include "core/engines/theme_exporter.h"
#include "core/project/manifest.h"
#include "core/util/json_io.h"

namespace moxal {

class ConversionControl;
class Logger;

namespace html {
class Document;
class Node;
}  // namespace html

// Which parts of a page an extraction keeps around the main content.
struct ExtractOptions {
    bool collect_body_remainder = false;
    bool preserve_content_wrapper = false;
    bool preserve_main_wrapper = false;
    // Without a main element, the body remainder leaves out the body's frame
    // elements (scripts, nav, footer): the scaffold layout holds them.
    bool leave_body_frame = false;
};

// The main content of a page and the partials it newly defined, in page order.
struct Extraction {
    std::string main;
    PartialRegister partials;
};

// `text` with every data-moxal-* attribute left out of its start tags (script
// and style bodies and template code inside tags are left as they are).
std::string remove_marker_attributes(std::string_view text);

class MoxalConverter {
  public:
    static constexpr std::string_view partial_attr = "data-moxal-partial";
    static constexpr std::string_view block_attr = "data-moxal-block";
    static constexpr std::string_view loop_attr = "data-moxal-loop";
    static constexpr std::string_view item_attr = "data-moxal-item";
    static constexpr std::string_view bind_attr = "data-moxal-bind";
    static constexpr std::string_view link_attr = "data-moxal-link";
    static constexpr std::string_view if_attr = "data-moxal-if";
    static constexpr std::string_view translate_attr = "data-moxal-translate";
    static constexpr std::string_view override_attr = "data-moxal-partial-override";
    static constexpr std::array<std::string_view, 2> _keep_block_values{"preserve", "protected"};
    static constexpr std::array<std::string_view, 5> _asset_root_prefixes{
        "assets/", "images/", "img/", "fonts/", "font/"};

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
    const std::vector<std::pair<std::string, std::string>>& raw_html_replacements() const {
        return _raw_html_replacements;
    }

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
    // Every data-moxal-* attribute removed from the theme's template files.
    void _remove_markers_from_theme(const std::filesystem::path& theme_root) const;
    void _convert_home_page(const PageSpec& page, const std::filesystem::path& src_root);
    void _convert_default_page_layout(const std::filesystem::path& src_root);
    void _convert_landing_page(const PageSpec& page, const std::filesystem::path& src_root);
    void _convert_search_page(const PageSpec& page, const std::filesystem::path& src_root);
    // The scripts the scaffold layout loads: those of the home page outside
    // its main content.
    void _record_frame_scripts(const std::string& html);
    // The scripts of a landing page outside its main content and its partials
    // that the scaffold layout does not load, each once, in page order, as
    // written in `rewritten` (the page after its link and asset rewriting);
    // empty before a scaffold layout was recorded.
    std::string _page_own_scripts(const std::string& source, const std::string& rewritten);

    // --- Source files --------------------------------------------------------
    std::string _read_source_html(const std::filesystem::path& path);
    std::string _prepare_source_html(const std::string& html);
    void _remove_ignored_nodes(html::Node& root) const;

    // --- The template's own text kept literal --------------------------------
    // Swaps each piece of template text that needs it for a literal token.
    void _escape_template_literals(html::Node& root);
    std::optional<std::string> _literal_replacement(const LiteralPiece& piece);
    std::string _literal_token(std::string escaped);
    // Every literal token replaced by its escaped text, in one pass.
    std::string _expand_literal_tokens(std::string_view text) const;
    static bool _is_literal_token(std::string_view value);
    // `relative` joined to `root`; refuses absolute paths and paths that leave
    // the root.
    static std::filesystem::path _path_inside(const std::filesystem::path& root,
                                              std::string_view relative);
    std::optional<std::filesystem::path> _first_existing(
        const std::filesystem::path& base, const std::vector<std::string>& relative_paths) const;

    // --- Partials, layouts and block markers ------------------------------
    Extraction _extract_partials_and_main(const std::string& html,
                                          const PartialRegister* reuse_existing,
                                          ExtractOptions options = {});
    std::string _build_scaffold_layout(const std::string& html);
    std::string _collapse_content_body_to_dot_content(const std::string& html);
    std::string _rewrite_head_title_if_present(const std::string& html);
    std::string _strip_all_block_markers(const std::string& html) const;
    bool _node_has_keep_marker(const html::Node& node) const;
    bool _node_has_bind(const html::Node& node) const;
    bool _node_should_keep(const html::Node& node) const;
    // Partial intake: links, assets, head title (when asked), post-processing,
    // write_partial, register. Names already registered are left out.
    void _partial_intake(const PartialRegister& found, PartialRegister& partials,
                         bool rewrite_head_title);

    // --- Loops, binds and conditionals --------------------------------------
    std::string _apply_conditionals(const std::string& html);
    std::string _apply_loops(const std::string& html);
    std::string _apply_binds_in_html(const std::string& html);
    void _apply_binds_in_node(html::Node& node, const std::optional<std::string>& loop_var);
    // The attribute a bind of `key` writes into, or nullopt for the text.
    std::optional<std::string> _bind_source_attr_for_node(const html::Node& node,
                                                          std::string_view key) const;
    // A bound date: its text in the sample's pattern, a `datetime` attribute
    // in the ISO form.
    void _bind_date(html::Node& element, const std::string& key,
                    const std::optional<std::string>& loop_var);
    std::string _retarget_loop_name(const std::string& html, std::string_view old_name,
                                    std::string_view new_name) const;
    std::string _raw_html_replacement_token(std::string replacement);
    // What a loop over `collection` walks on the page being converted: the
    // section's own loop on its list page lists every entry (or one page of
    // them), any other loop is a teaser.
    LoopScope _loop_scope(const std::string& collection);
    // The loop of a list page that walks the section: the first loop named
    // `preferred`, else the page's first loop (a section folder may loop
    // under another name), else `preferred`.
    std::string _list_loop_collection(const std::string& html, const std::string& preferred) const;

    // --- Page links and asset URLs ------------------------------------------
    std::string _rewrite_moxal_links(const std::string& html);
    static bool _should_skip_url(std::string_view url);
    static std::optional<std::string> _normalize_rel_url(std::string_view url);
    // The static folders whose files pages address as assets (paths relative
    // to `src_root`, as the manifest lists them). Without any, asset URLs are
    // recognised by the asset root prefixes alone.
    void _use_static_folders(const std::filesystem::path& src_root,
                             const std::vector<std::string>& folders);
    // The page being converted: relative URLs resolve against its folder.
    void _set_source_page(const std::filesystem::path& page);
    // The path asset_url_expr takes for a URL of the page, query and fragment
    // kept, or nothing when the URL does not name a file of a static folder.
    std::optional<std::string> _asset_path_of(std::string_view url) const;
    // The engine's address for a URL of the page, or nothing to keep it.
    std::optional<std::string> _asset_url(std::string_view url);
    std::string _rewrite_urls_in_css(const std::string& css);
    // Style text of a `style` attribute; its quotes are evened out so that
    // an expression with quotes survives the attribute's serialisation.
    std::string _rewrite_style_attribute(const std::string& css);
    std::string _rewrite_srcset(const std::string& srcset);
    std::string _rewrite_asset_urls(const std::string& html);
    // Asset URLs of a page written as it is at `out_path` of the theme.
    std::string _rewrite_verbatim_page_asset_urls(const std::string& html,
                                                  const std::string& out_path);

    // --- Sections and posts ---------------------------------------------------
    void _convert_section(const std::string& section, const std::filesystem::path& src_root,
                          PartialRegister& partials, const Json* entry);
    static std::string _normalize_layout_slug(std::string_view name);
    void _convert_post_layout(const std::string& section, const std::filesystem::path& src_root,
                              PartialRegister& partials);
    void _convert_post_index(const Json& entry, const std::filesystem::path& src_root,
                             PartialRegister& partials);
    // Takes the partial overrides out of a page for `template_path` when the
    // exporter takes overrides; the partials are named "<type>-<slug>".
    std::string _extract_partial_overrides(const std::string& html,
                                           const std::string& template_path,
                                           const std::string& slug);
    std::string _convert_partial_override_content(const std::string& html);

    // --- Pipeline groups ------------------------------------------------------
    // Conditionals, loops, binds, page links, asset URLs; then, when asked,
    // removal of the block markers.
    std::string _body_pipeline(const std::string& html, bool strip_block_markers);
    // wrap_main of the adapter, then post-processing.
    std::string _finish(const std::string& main_html);
    // The adapter's fix-up, then the raw-HTML tokens, then the literal tokens.
    std::string _postprocess(const std::string& text);

    // --- Optional adapter members with their fallbacks -----------------------
    std::string _layout_placeholder();
    std::string _content_placeholder();
    std::string _format_bind_expr(const std::string& expr, bool in_attr);
    std::string _date_bind_expr(const std::string& key, const std::optional<std::string>& loop_var,
                                const DateFormat& format);
    std::string _format_moxal_link_target(const std::string& target);
    bool _asset_rewriting_enabled() const;
    SearchForm _search_form();
    LandingForm _landing_form(const PageSpec& page);
    std::string _landing_template_header(const std::string& slug);
    std::optional<TextPair> _condition_open_close(const std::string& condition);
    // The raw text that replaces a bound element, or nullopt to bind normally.
    std::optional<std::string> _raw_bind_replacement(const std::string& key, html::Node& element);
    std::optional<std::string> _normalize_href(const std::string& href);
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
    bool _base_layout_frames_pages() const;
    std::vector<std::string> _late_includes() const;
    bool _bind_holds_html(const std::string& key);
    // expr_for_bind, or outside loops on a section list page the adapter's
    // list_page_expr_for_bind when it gives one.
    std::string _bind_expr(const std::string& key, const std::optional<std::string>& loop_var);
    void _hand_over_asset_renames();
    // The exporter hears of the list page that pages through `collection`.
    void _record_paginated_list(const std::string& collection, int page_size);

    // --- Writes: every output name is checked to stay inside the theme ------
    void _write_template(const std::string& path, const std::string& content, bool raw = false);
    void _write_layout(const std::string& name, const std::string& content);
    void _write_partial(const std::string& name, const std::string& content);
    static void _check_output_name(std::string_view name);
    // A partial's name becomes a file name and the argument of an include in
    // the engine's template language: only letters, digits, "-", "_" and "."
    // are taken, so that no name can break out of either.
    static void _check_partial_name(std::string_view name);

    void _log(std::string_view message) const;

    // Text state of the conversion, public for tests.
    std::vector<std::pair<std::string, std::string>> _raw_html_replacements;
    int _raw_html_replacement_counter = 0;
    // Escaped template text by literal token number (from 1).
    std::vector<std::string> _literal_texts;

  private:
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

    std::filesystem::path templates_root_;
    EngineAdapter& adapter_;
    ThemeExporter& exporter_;
    Logger* logger_;
    ConversionControl* control_;
    int step_index_ = 0;
    int step_total_ = 0;

    Manifest manifest_;
    PartialRegister partials_;
    // Partials whose includes the scaffold layout gave to the home page's
    // content: the pages carry them, the layout must not add them again.
    std::vector<std::string> partials_in_page_content_;
    std::filesystem::path static_src_root_;
    std::vector<std::string> static_folders_;  // cleaned, longest first
    std::string source_page_dir_;              // "" for the source root
    const std::string* verbatim_out_path_ = nullptr;
    std::unordered_map<std::string, std::string> source_cache_;  // prepared pages by path
    std::optional<std::set<std::string>> frame_script_keys_;     // see _record_frame_scripts

    // The section list page being converted: its section, the loop that lists
    // the section's entries, and whether the page shows page links.
    struct ListPage {
        const SectionEntry* folder = nullptr;
        std::string collection;
        bool paginated = false;
        bool loop_taken = false;  // the first such loop lists; later ones are teasers
    };
    std::optional<ListPage> list_page_;
    // Runs the body pipeline of a section list page with list_page_ set.
    std::string _list_page_pipeline(const std::string& main, const SectionEntry& folder,
                                    const std::string& preferred_loop, bool paginated);
};

}  // namespace moxal
