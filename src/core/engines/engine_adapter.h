// What an engine's template language looks like to the pipeline: expressions
// for bound fields, loops, includes and asset URLs, and where each template
// goes.
//
// Optional capabilities return "not provided" (std::nullopt, or false for
// operations without a result and for questions) by default; MoxalConverter
// applies the fallback for each in one place (capabilities.cpp). Every
// decision that differs between engines is one of these members: the pipeline
// never asks which engine it serves.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/engines/date_format.h"
#include "core/engines/section_entry.h"

namespace moxal::html {
class Node;
}

namespace moxal {

// Where a piece of the template's own text stands in a page.
enum class LiteralPlace {
    Text,       // text of an element (title and textarea included)
    Attribute,  // an attribute value
    RawText,    // content of script or style
    Comment,    // body of a comment
};

// A piece of the template's own text as the page writes it: character
// references as the tree writes them ("&amp;", "&lt;", "&gt;", and "&quot;"
// in a value, which stands between double quotes).
struct LiteralPiece {
    std::string_view html;
    LiteralPlace place = LiteralPlace::Text;
    std::string_view element;    // the enclosing element's tag
    std::string_view attribute;  // the attribute's name (Attribute only)
};

using TextPair = std::pair<std::string, std::string>;
// Asset paths the exporter changed while copying: old path → new path.
using AssetRenames = std::map<std::string, std::string>;

struct PageSpec;

// How a landing page is converted.
enum class LandingForm {
    copied,     // the whole page, links and assets rewritten, written raw
    framed,     // its main content inside the engine's frame, written raw
    templated,  // partials, overrides and the whole body pipeline
};

// How a search page is converted.
enum class SearchForm {
    template_logic,  // conditionals, loops and binds applied; markers stay
    markup_only,     // the content wrapper kept, logic left to the engine's
                     // own helpers, block markers removed
};

// Which entries a loop walks; every scope runs newest first by date.
enum class LoopScope {
    teaser,     // the newest `count` entries: home and landing pages, related
                // posts, a list page's side lists
    full_list,  // every entry: the loop over a section on its own list page
    paginated,  // one page of the engine's own pagination, `count` entries a
                // page: the section's loop on a list page with page links
};

class EngineAdapter {
  public:
    virtual ~EngineAdapter() = default;

    // --- Required --------------------------------------------------------
    // The engine key ("hugo", "jekyll", ...), for messages and logs.
    virtual std::string name() const = 0;
    // Expression for a bound field, without delimiters. `loop_var` is empty
    // outside a loop and "item" inside one.
    virtual std::string expr_for_bind(const std::string& key,
                                      const std::optional<std::string>& loop_var) = 0;
    // `count` is the number of sample items the template shows.
    virtual TextPair loop_open_close(const std::string& section, int count,
                                     const std::optional<std::string>& loop_var,
                                     LoopScope scope = LoopScope::teaser) = 0;
    virtual std::string include_partial(const std::string& name) = 0;
    // `path` names a file the theme holds as a static asset: the path that
    // static_asset_path gives (by default the static folder's name, "/" and
    // the file's path in it), or for a template without static folders a
    // path that begins with one of the asset root prefixes. A query and a
    // fragment of the template's URL follow it as written.
    virtual std::string asset_url_expr(const std::string& path) = 0;
    virtual std::string head_title_template() = 0;
    virtual std::string out_home_template() = 0;
    virtual std::string out_section_list_template(const std::string& section) = 0;
    virtual std::string out_section_single_template(const std::string& section) = 0;
    virtual std::string out_landing_template(const std::string& slug) = 0;
    virtual std::string wrap_main(const std::string& main_html) = 0;

    // --- Optional --------------------------------------------------------
    virtual std::optional<TextPair> condition_open_close(const std::string& /*condition*/) {
        return std::nullopt;
    }
    virtual std::optional<std::string> layout_placeholder() { return std::nullopt; }
    virtual std::optional<std::string> content_placeholder() { return std::nullopt; }
    // Expression for a bound date (a date key, see bind_keys.h) written in
    // `format`, without delimiters, in the same form whatever the time zone
    // of the machine that builds the site; absent: expr_for_bind.
    virtual std::optional<std::string> expr_for_date_bind(
        const std::string& /*key*/, const std::optional<std::string>& /*loop_var*/,
        const DateFormat& /*format*/) {
        return std::nullopt;
    }
    virtual std::optional<std::string> format_bind_expr(const std::string& /*expr*/,
                                                        bool /*in_attr*/) {
        return std::nullopt;
    }
    // Raw text that replaces a whole bound element; an empty text means the
    // element is bound the normal way.
    virtual std::optional<std::string> replace_bind_node_for_bind(const std::string& /*key*/,
                                                                  html::Node& /*element*/) {
        return std::nullopt;
    }
    virtual std::optional<std::string> moxal_link_url_expr(const std::string& /*target*/) {
        return std::nullopt;
    }
    virtual std::optional<std::string> normalize_href_url_expr(const std::string& /*href*/) {
        return std::nullopt;
    }
    // false switches asset URL rewriting in pages off.
    virtual std::optional<bool> rewrite_asset_urls() const { return std::nullopt; }
    // The path asset_url_expr takes for the file `inner` of a static folder
    // named `folder`, following where the exporter copies that folder;
    // absent: `folder` + "/" + `inner`.
    virtual std::optional<std::string> static_asset_path(const std::string& /*folder*/,
                                                         const std::string& /*inner*/) {
        return std::nullopt;
    }
    // The URL of an asset (`path` as asset_url_expr takes it, query included)
    // in a page that is written as it is and published without the engine's
    // template processing, at `out_path` of the theme; absent: the page goes
    // through the engine and asset_url_expr serves.
    virtual std::optional<std::string> verbatim_page_asset_url(const std::string& /*path*/,
                                                               const std::string& /*out_path*/) {
        return std::nullopt;
    }
    virtual std::optional<std::string> postprocess_output(const std::string& /*text*/) {
        return std::nullopt;
    }
    // Returns false when the adapter does not take asset renames.
    virtual bool set_asset_renames(const AssetRenames& /*renames*/) { return false; }
    virtual std::optional<std::string> landing_template_header(const std::string& /*slug*/) {
        return std::nullopt;
    }
    virtual std::optional<std::string> out_search_template() { return std::nullopt; }
    virtual std::optional<std::string> out_paginated_section_list_template(
        const std::string& /*section*/) {
        return std::nullopt;
    }
    // Returns false when the adapter has no paginated sections.
    virtual bool begin_paginated_section(const std::string& /*section*/) { return false; }
    // Expression for a field bound outside loops on a section's list page,
    // where no single entry is in view (a title shows the section's title);
    // absent: expr_for_bind.
    virtual std::optional<std::string> list_page_expr_for_bind(const std::string& /*key*/,
                                                               const SectionEntry& /*entry*/) {
        return std::nullopt;
    }

    // --- Optional: where pages go and how they are converted ---------------
    // Where a section's list page goes; absent: the template
    // out_section_list_template(section).
    virtual std::optional<std::vector<OutputTarget>> section_list_targets(
        const SectionEntry& /*entry*/) {
        return std::nullopt;
    }
    // Where a section's single page goes; absent: the template
    // out_section_single_template(section).
    virtual std::optional<std::vector<OutputTarget>> section_single_targets(
        const SectionEntry& /*entry*/) {
        return std::nullopt;
    }
    // Where an extra single layout of a section goes (`slug` is normalised and
    // not empty); absent: the template "<section>/<slug>.html".
    virtual std::optional<OutputTarget> extra_single_layout_target(const std::string& /*section*/,
                                                                   const std::string& /*slug*/) {
        return std::nullopt;
    }
    // The collection name that loops over the section take in its list page;
    // absent: loops keep the names they were written with.
    virtual std::optional<std::string> section_list_loop_name(const SectionEntry& /*entry*/) {
        return std::nullopt;
    }
    // A finished list template (also the post index) completed with what the
    // engine needs from the folder entry; absent: the text stays.
    virtual std::optional<std::string> complete_section_list(const std::string& /*text*/,
                                                             const SectionEntry& /*entry*/) {
        return std::nullopt;
    }
    // True when posts folders (role "post") get a "post" layout and, when
    // asked, a post index page beside the home template.
    virtual bool converts_post_folders() const { return false; }
    // True when a loop's data-moxal-translate names the collection it walks.
    virtual bool loops_take_translated_names() const { return false; }
    // Absent: LandingForm::copied.
    virtual std::optional<LandingForm> landing_page_form(const PageSpec& /*page*/) {
        return std::nullopt;
    }
    // Absent: SearchForm::template_logic. Search pages are only converted
    // when out_search_template names a template.
    virtual std::optional<SearchForm> search_page_form() { return std::nullopt; }
    // true when the bound field holds HTML (paragraphs, say) that the engine
    // prints as it is; absent means it holds text.
    virtual std::optional<bool> bind_holds_html(const std::string& /*key*/) { return std::nullopt; }
    // The piece written so that the built site prints it exactly as the
    // template shows it, or nullopt when the template language reads nothing
    // in it. Only text that comes from the template is handed in, never the
    // template code the conversion inserts.
    virtual std::optional<std::string> escape_literal(const LiteralPiece& /*piece*/) {
        return std::nullopt;
    }
};

}  // namespace moxal
