// Which assignments the editor offers for a file or a folder under an engine.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace moxal::assignment {

// An assignment choice as the inspector lists it.
struct AssignmentOption {
    std::string label;
    std::string key;
    bool operator==(const AssignmentOption&) const = default;
};

// The engine trimmed and lower-cased, up to its first ".".
std::string _engine_base(std::string_view engine);

bool _supports_posts_assignment(std::string_view engine);
bool _supports_search_assignment(std::string_view engine);
bool _supports_post_type_assignment(std::string_view engine);
bool _supports_screenshot_assignment(std::string_view engine);
bool _supports_additional_layout_assignment(std::string_view engine);
// Engines with a project-wide widget area (the five sidebar fields).
bool _supports_sidebar_fields(std::string_view engine);
// Engines with sidebar fields, and a folder mapped as "posts", "section" or "post_type" or a
// file mapped as "home" or "landing".
bool _supports_sidebar_controls(bool is_folder, std::string_view assignment,
                                std::string_view engine);

// Folder: "none", "assets", "section", then "posts" and "post_type" when
// offered. File: "none", "home", "landing", then "additional_layout",
// "screenshot" and "search" when offered. "custom" last when asked for.
std::vector<AssignmentOption> _assignment_options(bool is_folder, bool include_custom,
                                                  std::string_view engine);

// True when `key` is one of the options for the kind and engine ("custom"
// excluded).
bool is_offered(bool is_folder, std::string_view key, std::string_view engine);

// The label of an assignment key under any engine ("section" → "Section");
// an unknown key as it is.
std::string assignment_label(std::string_view key);

}  // namespace moxal::assignment
