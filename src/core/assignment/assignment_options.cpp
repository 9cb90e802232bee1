#include "core/assignment/assignment_options.h"

#include <algorithm>
#include <initializer_list>

#include "core/util/text.h"

namespace moxal::assignment {

namespace {

bool base_is_one_of(std::string_view engine, std::initializer_list<std::string_view> bases) {
    std::string base = _engine_base(engine);
    return std::find(bases.begin(), bases.end(), base) != bases.end();
}

}  // namespace

std::string _engine_base(std::string_view engine) {
    std::string lowered = text::to_lower(text::trim_view(engine));
    return lowered.substr(0, lowered.find('.'));
}

bool _supports_posts_assignment(std::string_view engine) {
    return base_is_one_of(engine, {"", "jekyll", "publii", "wordpress"});
}

bool _supports_search_assignment(std::string_view engine) {
    return base_is_one_of(engine, {"", "wordpress"});
}

bool _supports_post_type_assignment(std::string_view engine) {
    return base_is_one_of(engine, {"wordpress"});
}

bool _supports_screenshot_assignment(std::string_view engine) {
    return base_is_one_of(engine, {"wordpress"});
}

bool _supports_additional_layout_assignment(std::string_view engine) {
    return base_is_one_of(engine, {"hugo", "astro", "jekyll", "publii", "pelican", "eleventy"});
}

bool _supports_sidebar_controls(bool is_folder, std::string_view assignment,
                                std::string_view engine) {
    if (_engine_base(engine) != "wordpress") {
        return false;
    }
    if (is_folder) {
        return assignment == "posts" || assignment == "section" || assignment == "post_type";
    }
    return assignment == "home" || assignment == "landing";
}

std::vector<AssignmentOption> _assignment_options(bool is_folder, bool include_custom,
                                                  std::string_view engine) {
    std::vector<AssignmentOption> options{{"Unmapped", "none"}};
    if (is_folder) {
        options.push_back({"Static folder (assets)", "assets"});
        options.push_back({"Section", "section"});
        if (_supports_posts_assignment(engine)) {
            options.push_back({"Posts", "posts"});
        }
        if (_supports_post_type_assignment(engine)) {
            options.push_back({"Post type (WordPress)", "post_type"});
        }
    } else {
        options.push_back({"Home", "home"});
        options.push_back({"Landing page", "landing"});
        if (_supports_additional_layout_assignment(engine)) {
            options.push_back({"Add'l Layout", "additional_layout"});
        }
        if (_supports_screenshot_assignment(engine)) {
            options.push_back({"Screenshot", "screenshot"});
        }
        if (_supports_search_assignment(engine)) {
            options.push_back({"Search", "search"});
        }
    }
    if (include_custom) {
        options.push_back({"Custom", "custom"});
    }
    return options;
}

bool is_offered(bool is_folder, std::string_view key, std::string_view engine) {
    auto options = _assignment_options(is_folder, false, engine);
    return std::any_of(options.begin(), options.end(),
                       [&](const AssignmentOption& option) { return option.key == key; });
}

}  // namespace moxal::assignment
