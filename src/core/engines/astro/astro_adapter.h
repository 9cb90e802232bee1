// Astro syntax for the pipeline: JavaScript expressions in braces for bound
// fields, `.map` over content collections for loops, `&&` for conditions,
// components for partials, plain root-relative URLs for assets and links, and
// where each page goes under `src/pages/`. Each page's frontmatter is built
// in wrap_main from what its loops and conditions used.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/engines/engine_adapter.h"

namespace moxal {

class AstroAdapter : public EngineAdapter {
  public:
    static constexpr int kDefaultPageSize = 6;
    static constexpr const char* kBaseLayoutToken = "__MOXAL_ASTRO_BASE_LAYOUT__";

    std::string name() const override { return "astro"; }
    std::string expr_for_bind(const std::string& key,
                              const std::optional<std::string>& loop_var) override;
    std::optional<std::string> expr_for_date_bind(const std::string& key,
                                                  const std::optional<std::string>& loop_var,
                                                  const DateFormat& format) override;
    TextPair loop_open_close(const std::string& section, int count,
                             const std::optional<std::string>& loop_var,
                             LoopScope scope = LoopScope::teaser) override;
    std::string include_partial(const std::string& name) override;
    std::optional<std::string> list_page_expr_for_bind(const std::string& key,
                                                       const SectionEntry& entry) override;
    std::string asset_url_expr(const std::string& path) override;
    // Static folders are copied into the theme's one "assets" folder.
    std::optional<std::string> static_asset_path(const std::string& folder,
                                                 const std::string& inner) override;
    std::string head_title_template() override;
    std::string out_home_template() override { return "src/pages/index.astro"; }
    std::string out_section_list_template(const std::string& section) override;
    std::string out_section_single_template(const std::string& section) override;
    std::string out_landing_template(const std::string& slug) override;
    std::string wrap_main(const std::string& main_html) override;
    std::optional<std::string> escape_literal(const LiteralPiece& piece) override;

    std::optional<TextPair> condition_open_close(const std::string& condition) override;
    std::optional<std::string> layout_placeholder() override { return "<slot />"; }
    std::optional<std::string> content_placeholder() override { return "<slot />"; }
    std::optional<std::string> format_bind_expr(const std::string& expr, bool in_attr) override;
    std::optional<std::string> moxal_link_url_expr(const std::string& target) override;
    std::optional<std::string> normalize_href_url_expr(const std::string& href) override;
    std::optional<std::string> postprocess_output(const std::string& text) override;
    std::optional<std::string> out_paginated_section_list_template(
        const std::string& section) override;
    bool begin_paginated_section(const std::string& section) override;

    // The component a partial becomes ("site-header" → "SiteHeader").
    std::string component_name(const std::string& partial_name) const;
    // The site's name in page titles: the home page's own title when the
    // template has one. Only the first call counts.
    void set_site_title(const std::string& title);
    // The sections (lower-cased names): their routes stand in lower-cased
    // folders, and links to them follow whatever case the template wrote.
    void set_section_names(std::vector<std::string> names);

    // Per-page state, public for tests.
    std::vector<std::string> _loop_collections;
    std::optional<std::string> _paginated_collection;
    int _pagination_page_size = kDefaultPageSize;
    // Names that the page's conditions start from ("user" of user.loggedIn),
    // with whether some condition reads a property of it.
    std::vector<std::pair<std::string, bool>> _condition_roots;

  private:
    std::string site_title_;
    std::vector<std::string> section_names_;
    std::string section_route_url(std::string url) const;
    std::vector<std::string> frontmatter_lines(const std::string& main_html) const;
    std::vector<std::string> condition_declarations() const;
    void record_condition_root(const std::string& condition);
    void reset_page_state();
};

// The URL a link target of the template becomes: "about" → "/about/",
// "about.html" → "/about.html"; addresses with a scheme and fragments stay.
std::string astro_link_url(const std::string& target);

// Every script the template runs as a classic script (all but type="module")
// marked `is:inline`: Astro leaves it where it stands, unbundled and not
// turned into a module, so load order and globals behave as in the template,
// for scripts from public/ and from other sites alike.
std::string astro_inline_classic_scripts(const std::string& text);

}  // namespace moxal
