// PHP template syntax for a classic WordPress theme (6.9 and later): bound
// fields as template tags of the current post, loops over the main query or a
// WP_Query, partials as template parts, asset URLs under the theme folder, and
// pages wrapped between the theme's header and footer.
#pragma once

#include <string>

#include "core/engines/engine_adapter.h"
#include "core/engines/wordpress/php_restore.h"

namespace moxal {

class WordPressAdapter : public EngineAdapter {
  public:
    // `partials_dir` is trimmed of blanks and "/"; empty means "template-parts".
    explicit WordPressAdapter(const std::string& partials_dir = "template-parts");

    std::string name() const override { return "wordpress"; }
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
    std::string out_home_template() override { return "front-page.php"; }
    std::string out_section_list_template(const std::string& section) override;
    std::string out_section_single_template(const std::string& section) override;
    std::string out_landing_template(const std::string& slug) override;
    std::string wrap_main(const std::string& main_html) override;
    std::optional<std::string> escape_literal(const LiteralPiece& piece) override;

    std::optional<std::string> format_bind_expr(const std::string& expr, bool in_attr) override;
    std::optional<std::string> out_search_template() override { return "search.php"; }
    std::optional<std::string> landing_template_header(const std::string& slug) override;
    std::optional<std::string> layout_placeholder() override;
    std::optional<std::string> content_placeholder() override;
    std::optional<std::string> postprocess_output(const std::string& text) override;
    // The posts folder lists on `home.php`, a post type on
    // `archive-<type>.php`.
    std::optional<std::vector<OutputTarget>> section_list_targets(
        const SectionEntry& entry) override;
    // Posts and post types use `single.php` / `single-<type>.php`; a section
    // can stand in for every single post (`singleAsGlobal`), as `single.php`
    // or as the template part `single-<singleTemplatePart>`.
    std::optional<std::vector<OutputTarget>> section_single_targets(
        const SectionEntry& entry) override;
    // The default landing page is copied whole; others go inside the frame.
    std::optional<LandingForm> landing_page_form(const PageSpec& page) override;

    const std::string& partials_dir() const { return partials_dir_; }

  private:
    // A PHP block goes into the page as a token of its own and comes back in
    // postprocess_output, so only the blocks handed out here become code.
    std::string php(std::string block) { return blocks_.token_for(std::move(block)); }

    std::string partials_dir_;
    wordpress::PhpGuard blocks_;
};

// The loop query variable of a section: "moxal_query_" and the lower-cased
// name with each run of characters other than ASCII letters, digits and "_"
// turned into "_", "_" trimmed at both ends ("section" when nothing is left).
std::string wordpress_query_var(const std::string& section);

// A name as one part of a file name: trimmed of blanks and of "/" and "\\" at
// both ends, each "/" and "\\" inside as "-":
// WordPress finds templates at the theme's root only, so no name makes a
// sub-folder.
std::string wordpress_flat_name(std::string_view value);

// The "Template Name" of a landing slug: "-" and "_" as spaces, title-cased;
// "Landing Page" for a blank slug.
std::string wordpress_template_title(const std::string& slug);

}  // namespace moxal
