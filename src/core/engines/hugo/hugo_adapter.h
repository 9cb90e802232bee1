// Go template syntax for Hugo 0.146 and later: bound fields, loops over a
// section's pages, partial includes, asset URLs, and where each template goes
// in the new template layout (`home.html`, `<section>/section.html`, ...).
#pragma once

#include "core/engines/engine_adapter.h"

namespace moxal {

class HugoAdapter : public EngineAdapter {
  public:
    std::string name() const override { return "hugo"; }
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
    std::string out_home_template() override { return "home.html"; }
    std::string out_section_list_template(const std::string& section) override;
    std::string out_section_single_template(const std::string& section) override;
    std::string out_landing_template(const std::string& slug) override;
    std::string wrap_main(const std::string& main_html) override;

    std::optional<std::string> layout_placeholder() override {
        return R"({{ block "main" . }}{{ end }})";
    }
    // "<section>/single-<slug>.html": Hugo picks a single page's layout by
    // the page's `layout` value.
    std::optional<OutputTarget> extra_single_layout_target(const std::string& section,
                                                           const std::string& slug) override;
    std::optional<std::string> escape_literal(const LiteralPiece& piece) override;
    std::optional<bool> bind_holds_html(const std::string& key) override;
};

}  // namespace moxal
