// The engine table: one row per engine with everything the rest of the program
// needs to know about it (key, names, manifest engine id, supported versions,
// what the assignment editor offers under it, its place in the engine box and
// its entry function). Adding an engine means its folder under
// src/core/engines/, its skeleton under data/templates/ and one row here.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace moxal {

struct EngineRunArgs;

using EngineEntryFn = void (*)(const EngineRunArgs&);

// Each engine's entry function, defined in the engine's folder: builds the
// engine's adapter and exporter and runs the pipeline. Failures propagate as
// moxal::Error.
void convert_hugo_project(const EngineRunArgs& args);
void convert_jekyll_project(const EngineRunArgs& args);
void convert_eleventy_project(const EngineRunArgs& args);
void convert_astro_project(const EngineRunArgs& args);
void convert_pelican_project(const EngineRunArgs& args);
void convert_publii_project(const EngineRunArgs& args);
void convert_wordpress_project(const EngineRunArgs& args);

// What the assignment editor offers under an engine beyond what every engine
// takes ("assets" and "section" for folders, "home" and "landing" for files,
// the slug of a landing page, the scaffold flag of a home page).
struct EngineCapabilities {
    bool posts = false;                   // a folder as "posts"
    bool post_types = false;              // a folder as "post_type", with its fields
    bool search_page = false;             // a file as "search"
    bool screenshot = false;              // a file as "screenshot"
    bool additional_layouts = false;      // a file as "additional_layout"
    bool sidebar_widgets = false;         // the project's widget area fields
    bool section_index = false;           // "name" and "index" of sections and posts
    bool section_template_rules = false;  // target, include, exclude of sections
    bool static_dir = false;              // a static folder's publishing folder
    bool landing_url = false;             // a landing page's output URL
    bool landing_copy_as_is = false;      // a landing page copied without templating
    bool home_menus = false;              // a home page's menus and page builder page
};

// The releases an engine's output is written for; an empty `below` leaves the
// range open.
struct VersionRange {
    std::string_view from;
    std::string_view below;
};

struct EngineInfo {
    std::string_view key;    // "hugo": project.json's generatorType, folder names
    std::string_view label;  // "Hugo": what the user reads
    // Other names typed for the engine ("wp"), empty entries unused.
    std::array<std::string_view, 2> aliases;
    std::string_view manifest_engine_id;  // manifest.json's `engine`
    VersionRange versions;
    EngineCapabilities capabilities;
    int sidebar_order;  // position in the project sidebar's engine box
    EngineEntryFn run;
};

// The engine a project gets when none is named.
inline constexpr std::string_view kDefaultEngineKey = "wordpress";

// Every engine, in the order the engine selectors list them.
std::span<const EngineInfo> engine_table();
// The rows again, in the project sidebar's order.
std::span<const EngineInfo* const> engines_in_sidebar_order();
const EngineInfo* find_engine(std::string_view key);
bool is_engine_key(std::string_view key);
// The engine an alias names, or nullptr.
const EngineInfo* find_engine_by_alias(std::string_view alias);

// The capabilities of a manifest engine id or key (trimmed, any letter case,
// only the part before the first "." counts). A manifest without an engine
// offers posts and a search page; an unknown engine nothing beyond the common
// assignments.
EngineCapabilities engine_capabilities(std::string_view engine);

}  // namespace moxal
