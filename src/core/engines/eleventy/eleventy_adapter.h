// Liquid syntax for Eleventy 3: bound fields read from the page's data (or
// from `item.data` inside loops), loops over collections, quoted includes,
// asset URLs through the `url` filter, and every template written as a
// layout under the configured layouts folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/engines/engine_adapter.h"

namespace moxal {

class EleventyAdapter : public EngineAdapter {
  public:
    explicit EleventyAdapter(std::string layouts_dir = "_layouts");

    std::string name() const override { return "eleventy"; }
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
    std::string out_home_template() override;
    std::string out_section_list_template(const std::string& section) override;
    std::string out_section_single_template(const std::string& section) override;
    std::string out_landing_template(const std::string& slug) override;
    std::string wrap_main(const std::string& main_html) override;
    std::optional<std::string> escape_literal(const LiteralPiece& piece) override;
    std::optional<std::string> format_bind_expr(const std::string& expr, bool in_attr) override;

    // The layout "<section>_section_single_<variant>" ("variant" for a bare
    // "single-" slug).
    std::optional<OutputTarget> extra_single_layout_target(const std::string& section,
                                                           const std::string& slug) override;

    const std::string& layouts_dir() const { return layouts_dir_; }

  private:
    std::string layouts_dir_;
    // The pagination of the list page being converted, set by its loop.
    struct Pagination {
        std::string collection;
        int size = 1;
    };
    std::optional<Pagination> pagination_;
};

// The front matter of every Eleventy layout the theme writes, the base
// layout's own excepted.
inline constexpr std::string_view kEleventyBaseFrontMatter = "---\nlayout: base.liquid\n---\n";

// The collection that a loop over a section iterates: "_posts" and "posts"
// give "posts", every other name stays as written (trimmed).
std::string eleventy_collection_name(const std::string& section);

}  // namespace moxal
