// The text steps that turn the HTML of a template page into engine template
// text: partial extraction and layouts, conditionals, loops and binds, page
// links and asset URLs, and the post-processing that brings back the text the
// steps set aside. The converter decides which page goes through which steps
// and where the result is written; the page rewriter only transforms text.
//
// One page rewriter serves one conversion: the tokens it hands out for raw
// HTML and for the template's own text are numbered across the run.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/engines/converter/partial_register.h"
#include "core/engines/engine_adapter.h"
#include "core/engines/section_entry.h"
#include "core/engines/theme_exporter.h"

namespace moxal {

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

// The scaffold (base) layout and the partials whose includes stand in the
// page's content rather than in the layout around it.
struct ScaffoldLayout {
    std::string text;
    std::vector<std::string> partials_in_content;
};

// True when the element, or an element inside it, carries a keep marker
// (block "preserve" or "protected"), a bind, or either.
bool has_keep_marker(const html::Node& node);
bool has_bind(const html::Node& node);
bool should_keep(const html::Node& node);

// `html` with every loop named `old_name` (trimmed, exact) renamed to
// `new_name`; unchanged when either name is blank.
std::string retarget_loop_name(const std::string& html, std::string_view old_name,
                               std::string_view new_name);

// True for a URL that never names a template file: empty, remote, data,
// mail, phone, fragment, or holding template code.
bool should_skip_url(std::string_view url);
// Without static folders: the path of a URL under one of the asset root
// folders, with leading "../", "./" and "/" taken off; nothing otherwise.
std::optional<std::string> normalize_rel_url(std::string_view url);

class PageRewriter {
  public:
    PageRewriter(EngineAdapter& adapter, ThemeExporter& exporter);

    // --- Reading pages -------------------------------------------------------
    // The page without its ignored (sample-only) elements, its template text
    // swapped for literal tokens.
    std::string prepare_source_html(const std::string& html);
    // The same page as a tree, for a caller that goes on editing it.
    std::unique_ptr<html::Document> prepare_source_document(const std::string& html);

    // --- Partials, layouts and block markers ---------------------------------
    // Partials become includes; names in `reuse_existing` are not recorded
    // again. Throws moxal::Error for a partial name that is not allowed.
    Extraction extract_partials_and_main(const std::string& html,
                                         const PartialRegister* reuse_existing,
                                         ExtractOptions options = {});
    // The same on a page already read; the tree is changed.
    Extraction extract_partials_and_main(html::Document& doc, const PartialRegister* reuse_existing,
                                         ExtractOptions options = {});
    // The home page around the layout placeholder, with its links and asset
    // URLs rewritten and its block markers removed.
    ScaffoldLayout build_scaffold_layout(const std::string& html);
    // A single page's content body reduced to its kept elements and the
    // engine's content placeholder.
    std::string collapse_content_body_to_dot_content(const std::string& html);
    std::string rewrite_head_title_if_present(const std::string& html);
    static std::string strip_all_block_markers(const std::string& html);

    // --- Loops, binds and conditionals ---------------------------------------
    std::string apply_conditionals(const std::string& html);
    std::string apply_loops(const std::string& html);
    std::string apply_binds_in_html(const std::string& html);

    // --- Page links and asset URLs -------------------------------------------
    std::string rewrite_moxal_links(const std::string& html);
    // The static folders whose files pages address as assets (paths relative
    // to `src_root`, as the manifest lists them). Without any, asset URLs are
    // recognised by the asset root prefixes alone.
    void use_static_folders(const std::filesystem::path& src_root,
                            const std::vector<std::string>& folders);
    // The page being converted: relative URLs resolve against its folder.
    void set_source_page(const std::filesystem::path& page);
    std::string rewrite_urls_in_css(const std::string& css);
    std::string rewrite_asset_urls(const std::string& html);
    // rewrite_moxal_links, then rewrite_asset_urls (when the engine rewrites
    // them), on one reading of the page; with `verbatim_out_path`, asset URLs
    // of a page written as it is at that path of the theme.
    std::string rewrite_links_and_asset_urls(const std::string& html,
                                             const std::string* verbatim_out_path = nullptr);
    // The same on a tree, in one walk; with `remove_markers`, every
    // data-moxal-* attribute left after the links goes in that walk too.
    void rewrite_links_and_asset_urls_in(html::Node& root,
                                         const std::string* verbatim_out_path = nullptr,
                                         bool remove_markers = false);

    // --- Pipeline groups and post-processing ---------------------------------
    // Conditionals, loops, binds, page links, asset URLs; then, when asked,
    // removal of the block markers.
    std::string body_pipeline(const std::string& html, bool strip_block_markers);
    // The body pipeline of a section list page: the first loop named
    // `preferred_loop` (else the page's first loop) lists the section's
    // entries, one page of them when `paginated`.
    std::string list_page_pipeline(const std::string& main, const SectionEntry& folder,
                                   const std::string& preferred_loop, bool paginated);
    // wrap_main of the adapter, then post-processing.
    std::string finish(const std::string& main_html);
    // The adapter's fix-up, then the raw-HTML tokens, then the literal tokens.
    std::string postprocess(const std::string& text);
    // A token that post-processing replaces by `replacement`.
    std::string raw_html_replacement_token(std::string replacement);
    // The raw-HTML tokens handed out so far, with their replacements.
    const std::vector<std::pair<std::string, std::string>>& raw_html_replacements() const {
        return raw_html_replacements_;
    }

  private:
    static void _remove_ignored_nodes(html::Node& root);

    // The template's own text kept literal; the ignored elements are removed
    // in the same walk (their text needs no escaping).
    void _remove_ignored_and_escape_literals(html::Node& root);
    std::optional<std::string> _literal_replacement(const LiteralPiece& piece);
    std::string _literal_token(std::string escaped);
    // Every literal token replaced by its escaped text, in one pass.
    std::string _expand_literal_tokens(std::string_view text) const;
    static bool _is_literal_token(std::string_view value);

    void _apply_binds_in_node(html::Node& node, const std::optional<std::string>& loop_var);
    // A bound date: its text in the sample's pattern, a `datetime` attribute
    // in the ISO form.
    void _bind_date(html::Node& element, const std::string& key,
                    const std::optional<std::string>& loop_var);
    // What a loop over `collection` walks on the page being converted: the
    // section's own loop on its list page lists every entry (or one page of
    // them), any other loop is a teaser.
    LoopScope _loop_scope(const std::string& collection);
    // The loop of a list page that walks the section: the first loop named
    // `preferred`, else the page's first loop (a section folder may loop
    // under another name), else `preferred`.
    static std::string _list_loop_collection(const std::string& html, const std::string& preferred);

    void _rewrite_moxal_links_in(html::Node& root);
    // One element's link target, then, for an anchor, its address put in the
    // site's form.
    void _rewrite_moxal_links_of(html::Node& element);
    void _rewrite_moxal_link(html::Node& element);  // one data-moxal-link
    void _normalize_anchor(html::Node& anchor);
    void _rewrite_asset_urls_in(html::Node& root);
    void _rewrite_asset_urls_of(html::Node& element);  // one element's own URLs
    // The path asset_url_expr takes for a URL of the page, query and fragment
    // kept, or nothing when the URL does not name a file of a static folder.
    std::optional<std::string> _asset_path_of(std::string_view url) const;
    // The same for a URL that names a file of a static folder, unremembered.
    std::optional<std::string> _static_asset_path_of(std::string_view url) const;
    // The engine's address for a URL of the page, or nothing to keep it.
    std::optional<std::string> _asset_url(std::string_view url);
    // Style text of a `style` attribute; its quotes are evened out so that
    // an expression with quotes survives the attribute's serialisation.
    std::string _rewrite_style_attribute(const std::string& css);
    std::string _rewrite_srcset(const std::string& srcset);

    // Optional adapter members with their fallbacks.
    std::string _layout_placeholder();
    std::string _content_placeholder();
    std::string _format_bind_expr(const std::string& expr, bool in_attr);
    std::string _date_bind_expr(const std::string& key, const std::optional<std::string>& loop_var,
                                const DateFormat& format);
    std::string _format_moxal_link_target(const std::string& target);
    bool _asset_rewriting_enabled() const;
    std::optional<TextPair> _condition_open_close(const std::string& condition);
    // The raw text that replaces a bound element, or nullopt to bind normally.
    std::optional<std::string> _raw_bind_replacement(const std::string& key, html::Node& element);
    std::optional<std::string> _normalize_href(const std::string& href);
    bool _bind_holds_html(const std::string& key);
    // expr_for_bind, or outside loops on a section list page the adapter's
    // list_page_expr_for_bind when it gives one.
    std::string _bind_expr(const std::string& key, const std::optional<std::string>& loop_var);
    // The exporter hears of the list page that pages through `collection`.
    void _record_paginated_list(const std::string& collection, int page_size);

    EngineAdapter& adapter_;
    ThemeExporter& exporter_;

    std::vector<std::pair<std::string, std::string>> raw_html_replacements_;
    // Escaped template text by literal token number (from 1).
    std::vector<std::string> literal_texts_;

    std::filesystem::path static_src_root_;
    std::vector<std::string> static_folders_;  // cleaned, longest first
    // Whether a static folder path names a file: pages of a template address
    // the same few files over and over, and files do not change during a run.
    mutable std::unordered_map<std::string, bool> static_file_seen_;
    // _asset_path_of by the page's folder and the URL.
    mutable std::unordered_map<std::string, std::optional<std::string>> static_asset_paths_;
    std::string source_page_dir_;  // "" for the source root
    const std::string* verbatim_out_path_ = nullptr;

    // The section list page being converted: its section, the loop that lists
    // the section's entries, and whether the page shows page links.
    struct ListPage {
        const SectionEntry* folder = nullptr;
        std::string collection;
        bool paginated = false;
        bool loop_taken = false;  // the first such loop lists; later ones are teasers
    };
    std::optional<ListPage> list_page_;
};

}  // namespace moxal
