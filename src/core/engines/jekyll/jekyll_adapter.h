// Liquid syntax for Jekyll 4.4: bound fields read from `page`, loops over
// posts or over a collection (with the category of the same name as the
// fallback), includes from `_includes/`, asset URLs through `relative_url`,
// and where each page of the theme bundle goes.
#pragma once

#include "core/engines/engine_adapter.h"

namespace moxal {

class JekyllAdapter : public EngineAdapter {
  public:
    std::string name() const override { return "jekyll"; }
    // Jekyll loops name their entry `page`, so the loop variable is not used.
    std::string expr_for_bind(const std::string& key,
                              const std::optional<std::string>& loop_var) override;
    std::optional<std::string> expr_for_date_bind(const std::string& key,
                                                  const std::optional<std::string>& loop_var,
                                                  const DateFormat& format) override;
    TextPair loop_open_close(const std::string& section, int count,
                             const std::optional<std::string>& loop_var,
                             LoopScope scope = LoopScope::teaser) override;
    std::string include_partial(const std::string& name) override;
    std::string asset_url_expr(const std::string& path) override;
    // Static folders are copied into the theme's one "assets" folder.
    std::optional<std::string> static_asset_path(const std::string& folder,
                                                 const std::string& inner) override;
    // Landing pages are published as they are, without Liquid: their assets
    // get URLs relative to the page.
    std::optional<std::string> verbatim_page_asset_url(const std::string& path,
                                                       const std::string& out_path) override;
    std::string head_title_template() override;
    std::string out_home_template() override { return "index.html"; }
    std::string out_section_list_template(const std::string& section) override;
    std::string out_section_single_template(const std::string& section) override;
    std::optional<std::string> out_paginated_section_list_template(
        const std::string& section) override;
    std::string out_landing_template(const std::string& slug) override;
    std::string wrap_main(const std::string& main_html) override;
    std::optional<std::string> escape_literal(const LiteralPiece& piece) override;
    // An empty front matter: Jekyll renders the landing page's Liquid (its
    // escaped template text) instead of copying the file as it is.
    std::optional<std::string> landing_template_header(const std::string& /*slug*/) override {
        return std::string("---\n---\n");
    }
    std::optional<bool> bind_holds_html(const std::string& key) override;
    std::optional<std::string> format_bind_expr(const std::string& expr, bool in_attr) override;

    std::optional<bool> rewrite_asset_urls() const override { return true; }
    // A section's single page is the layout its posts name.
    std::optional<std::vector<OutputTarget>> section_single_targets(
        const SectionEntry& entry) override;
    std::optional<OutputTarget> extra_single_layout_target(const std::string& section,
                                                           const std::string& slug) override;
    // Section pages carry their title and permalink in the front matter.
    std::optional<std::string> complete_section_list(const std::string& text,
                                                     const SectionEntry& entry) override;
    bool converts_post_folders() const override { return true; }
    bool loops_take_translated_names() const override { return true; }
};

// The front matter of every Jekyll page and layout the theme writes.
inline constexpr std::string_view kJekyllDefaultFrontMatter = "---\nlayout: default\n---\n";

}  // namespace moxal
