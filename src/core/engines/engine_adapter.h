// What an engine's template language looks like to the pipeline: expressions
// for bound fields, loops, includes and asset URLs, and where each template
// goes.
//
// Optional capabilities return "not provided" (std::nullopt, or false for
// operations without a result) by default; MoxalConverter applies the fallback
// for each in one place.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>

namespace moxal::html {
class Node;
}

namespace moxal {

using TextPair = std::pair<std::string, std::string>;
// Asset paths the exporter changed while copying: old path → new path.
using AssetRenames = std::map<std::string, std::string>;

class EngineAdapter {
  public:
    virtual ~EngineAdapter() = default;

    // --- Required --------------------------------------------------------
    // The engine key ("hugo", "jekyll", ...); the pipeline branches on it.
    virtual std::string name() const = 0;
    // Expression for a bound field, without delimiters. `loop_var` is empty
    // outside a loop and "item" inside one.
    virtual std::string expr_for_bind(const std::string& key,
                                      const std::optional<std::string>& loop_var) = 0;
    virtual TextPair loop_open_close(const std::string& section, int count,
                                     const std::optional<std::string>& loop_var) = 0;
    virtual std::string include_partial(const std::string& name) = 0;
    // `path` is relative and begins with one of the asset root prefixes.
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
};

}  // namespace moxal
