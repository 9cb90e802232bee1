/*
 * Builds the assignment choices for a file or a folder from one static table, filtering its rows
 * by kind and by what the engine is capable of. The same table supplies the labels and, through
 * the list, the answer of is_offered, so a row added there reaches all three. "custom" is kept
 * outside the table and is appended only on request.
 */
#include "core/assignment/assignment_options.h"

#include <algorithm>
#include <array>

#include "core/engines/engine_table.h"
#include "core/util/text.h"

namespace moxal::assignment {

namespace {

// Every assignment in the order the editor lists them; `offered` says whether
// an engine offers it (always when null).
struct OptionSpec {
    bool is_folder;
    AssignmentOption option;
    bool (*offered)(std::string_view engine);
};

// Built on the first call and shared afterwards. "none" has a row for each kind, because a row is
// listed for one kind only.
const std::array<OptionSpec, 11>& option_specs() {
    static const std::array<OptionSpec, 11> specs{{
        {true, {"Unmapped", "none"}, nullptr},
        {true, {"Static folder (assets)", "assets"}, nullptr},
        {true, {"Section", "section"}, nullptr},
        {true, {"Posts", "posts"}, _supports_posts_assignment},
        {true, {"Post type (WordPress)", "post_type"}, _supports_post_type_assignment},
        {false, {"Unmapped", "none"}, nullptr},
        {false, {"Home", "home"}, nullptr},
        {false, {"Landing page", "landing"}, nullptr},
        {false, {"Add'l Layout", "additional_layout"}, _supports_additional_layout_assignment},
        {false, {"Screenshot", "screenshot"}, _supports_screenshot_assignment},
        {false, {"Search", "search"}, _supports_search_assignment},
    }};
    return specs;
}

const AssignmentOption kCustomOption{"Custom", "custom"};

}  // namespace

std::string _engine_base(std::string_view engine) {
    std::string lowered = text::to_lower(text::trim_view(engine));
    // Without a dot, find gives npos and substr keeps the whole text: " Jekyll.X " becomes
    // "jekyll", and "hugo" stays "hugo".
    return lowered.substr(0, lowered.find('.'));
}

bool _supports_posts_assignment(std::string_view engine) {
    return engine_capabilities(engine).posts;
}

bool _supports_search_assignment(std::string_view engine) {
    return engine_capabilities(engine).search_page;
}

bool _supports_post_type_assignment(std::string_view engine) {
    return engine_capabilities(engine).post_types;
}

bool _supports_screenshot_assignment(std::string_view engine) {
    return engine_capabilities(engine).screenshot;
}

bool _supports_additional_layout_assignment(std::string_view engine) {
    return engine_capabilities(engine).additional_layouts;
}

bool _supports_sidebar_fields(std::string_view engine) {
    return engine_capabilities(engine).sidebar_widgets;
}

// The engine is asked first, so without a widget area no mapping has the controls. With one, a
// folder mapped as "assets" or a file mapped as "search" still has none.
bool _supports_sidebar_controls(bool is_folder, std::string_view assignment,
                                std::string_view engine) {
    if (!_supports_sidebar_fields(engine)) {
        return false;
    }
    if (is_folder) {
        return assignment == "posts" || assignment == "section" || assignment == "post_type";
    }
    return assignment == "home" || assignment == "landing";
}

std::vector<AssignmentOption> _assignment_options(bool is_folder, bool include_custom,
                                                  std::string_view engine) {
    std::vector<AssignmentOption> options;
    for (const OptionSpec& spec : option_specs()) {
        if (spec.is_folder == is_folder && (spec.offered == nullptr || spec.offered(engine))) {
            options.push_back(spec.option);
        }
    }
    if (include_custom) {
        options.push_back(kCustomOption);
    }
    return options;
}

bool is_offered(bool is_folder, std::string_view key, std::string_view engine) {
    // Asks for the list without "custom", so that key is refused for either kind and under any
    // engine.
    auto options = _assignment_options(is_folder, false, engine);
    return std::any_of(options.begin(), options.end(),
                       [&](const AssignmentOption& option) { return option.key == key; });
}

std::string assignment_label(std::string_view key) {
    if (key == kCustomOption.key) {
        return kCustomOption.label;
    }
    // The kind is not looked at: "none" matches the folder row first, which does no harm as both
    // rows have the same label.
    for (const OptionSpec& spec : option_specs()) {
        if (spec.option.key == key) {
            return spec.option.label;
        }
    }
    return std::string(key);
}

}  // namespace moxal::assignment
