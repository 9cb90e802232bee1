// Handlebars syntax for Publii 0.47 and later: bound fields from Publii's page
// context, loops over posts and the site's content structure, conditions,
// partial includes, asset helpers, site routes for page links, ready-made
// blocks for tag lists and featured images, and where each template goes.
#pragma once

#include <string>

#include "core/engines/engine_adapter.h"
#include "core/engines/publii/publii_base_frame.h"

namespace moxal {

class PubliiAdapter : public EngineAdapter {
  public:
    std::string name() const override { return "publii"; }
    // Inside a Handlebars loop the item is the context, so the loop variable
    // is not needed.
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
    std::string head_title_template() override;
    std::string out_home_template() override { return "index.hbs"; }
    std::string out_section_list_template(const std::string& section) override;
    std::string out_section_single_template(const std::string& section) override;
    std::string out_landing_template(const std::string& slug) override;
    std::string wrap_main(const std::string& main_html) override;
    std::optional<std::string> escape_literal(const LiteralPiece& piece) override;
    std::optional<bool> bind_holds_html(const std::string& key) override;

    std::optional<TextPair> condition_open_close(const std::string& condition) override;
    std::optional<std::string> layout_placeholder() override {
        return std::string(publii::kLayoutPlaceholder);
    }
    std::optional<std::string> content_placeholder() override { return "{{{text}}}"; }
    std::optional<std::string> format_bind_expr(const std::string& expr, bool in_attr) override;
    std::optional<std::string> replace_bind_node_for_bind(const std::string& key,
                                                          html::Node& element) override;
    std::optional<std::string> moxal_link_url_expr(const std::string& target) override;
    std::optional<std::string> normalize_href_url_expr(const std::string& href) override;
    std::optional<std::string> postprocess_output(const std::string& text) override;
    bool set_asset_renames(const AssetRenames& renames) override;
    std::optional<std::string> out_search_template() override { return "search.hbs"; }
    // The posts folder is Publii's blog: `posts.hbs` and `post.hbs`, its loops
    // over `posts`.
    std::optional<std::vector<OutputTarget>> section_list_targets(
        const SectionEntry& entry) override;
    std::optional<std::vector<OutputTarget>> section_single_targets(
        const SectionEntry& entry) override;
    std::optional<std::string> section_list_loop_name(const SectionEntry& entry) override;
    std::optional<LandingForm> landing_page_form(const PageSpec& /*page*/) override {
        return LandingForm::templated;
    }
    std::optional<SearchForm> search_page_form() override { return SearchForm::markup_only; }

    const AssetRenames& asset_renames() const { return renames_; }

  private:
    AssetRenames renames_;
};

// The Handlebars path of a bound field key (trimmed, lower-cased first).
std::string publii_bind_path(std::string_view key);

// The date helper's call for a date at `path`, without braces:
// "date createdAt 'MMMM D, YYYY'".
std::string publii_date_expr(std::string_view path, const DateFormat& format);

// A site route ("/", "/about/") as a Publii URL; targets that are not
// root-relative come back unchanged.
std::string publii_route_url(std::string_view target);

// The URL for a link's href: local page files become site routes.
std::string publii_href_url(std::string_view href);

}  // namespace moxal
