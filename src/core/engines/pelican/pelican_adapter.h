// Jinja syntax for Pelican 4.11 and later: bound fields that work on article,
// page, tag, category and author pages alike, loops over Pelican's own
// context lists, includes, root-relative asset URLs, and where each template
// goes under the theme's `templates/` folder.
#pragma once

#include <optional>
#include <string>

#include "core/engines/engine_adapter.h"

namespace moxal {

// A static or public root with surrounding blanks and "/" removed.
std::string pelican_clean_root(const std::string& root);

class PelicanAdapter : public EngineAdapter {
  public:
    // `static_root` is the first static folder's path ("assets" when blank);
    // `public_root` is the URL folder the theme's static files are served
    // under: absent takes the static root, present but blank means none.
    PelicanAdapter(const std::string& static_root, const std::optional<std::string>& public_root);

    std::string name() const override { return "pelican"; }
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
    std::string head_title_template() override;
    std::string out_home_template() override { return "index.html"; }
    std::string out_section_list_template(const std::string& section) override;
    std::string out_section_single_template(const std::string& section) override;
    std::string out_landing_template(const std::string& slug) override;
    std::string wrap_main(const std::string& main_html) override;
    std::optional<std::string> escape_literal(const LiteralPiece& piece) override;
    std::optional<bool> bind_holds_html(const std::string& key) override;
    std::optional<std::string> format_bind_expr(const std::string& expr, bool in_attr) override;
    std::optional<std::string> layout_placeholder() override;
    // The Pelican templates the folder entry asks for (pelican_section_targets).
    std::optional<std::vector<OutputTarget>> section_list_targets(
        const SectionEntry& entry) override;
    std::optional<std::vector<OutputTarget>> section_single_targets(
        const SectionEntry& entry) override;

    const std::string& static_root() const { return static_root_; }
    const std::string& public_root() const { return public_root_; }

  private:
    std::string static_root_;
    std::string public_root_;
};

}  // namespace moxal
