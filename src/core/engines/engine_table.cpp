/*
 * Holds the constant table of engines and answers questions about it: by key, by alias, in sidebar
 * order, or for an engine's capabilities. Lookups scan the rows from the first and hand out
 * pointers into the table, which has static storage, so callers may keep them and must not free
 * them. Keys are compared in find_engine alone; is_engine_key and engine_capabilities go through
 * it.
 */
#include "core/engines/engine_table.h"

#include <algorithm>

#include "core/util/text.h"

namespace moxal {

namespace {

// Each manifest_engine_id starts with its row's key and a dot, which engine_capabilities relies on
// to get from an id to the row. The array size must match the number of rows: with too few rows,
// the spare ones would hold an empty key and a null run. Flags a row doesn't name stay false.
constexpr std::array<EngineInfo, 7> kEngines{{
    {.key = "wordpress",
     .label = "WordPress",
     .aliases = {"wp"},
     .manifest_engine_id = "wordpress.v6_9_plus",
     .versions = {"6.9", ""},
     .capabilities = {.posts = true,
                      .post_types = true,
                      .search_page = true,
                      .screenshot = true,
                      .sidebar_widgets = true,
                      .landing_copy_as_is = true,
                      .home_menus = true},
     .sidebar_order = 0,
     .run = convert_wordpress_project},
    {.key = "jekyll",
     .label = "Jekyll",
     .aliases = {},
     .manifest_engine_id = "jekyll.v4_4_1_plus",
     .versions = {"4.4.1", ""},
     .capabilities = {.posts = true, .additional_layouts = true, .section_index = true},
     .sidebar_order = 2,
     .run = convert_jekyll_project},
    {.key = "hugo",
     .label = "Hugo",
     .aliases = {},
     .manifest_engine_id = "hugo.v0_146_plus",
     .versions = {"0.146", ""},
     .capabilities = {.additional_layouts = true},
     .sidebar_order = 1,
     .run = convert_hugo_project},
    {.key = "eleventy",
     .label = "Eleventy",
     .aliases = {"11ty"},
     .manifest_engine_id = "eleventy.v3_1_2_plus",
     .versions = {"3.1.2", ""},
     .capabilities = {.additional_layouts = true},
     .sidebar_order = 3,
     .run = convert_eleventy_project},
    {.key = "astro",
     .label = "Astro",
     .aliases = {},
     .manifest_engine_id = "astro.v5_plus",
     .versions = {"5", ""},
     .capabilities = {.additional_layouts = true},
     .sidebar_order = 4,
     .run = convert_astro_project},
    {.key = "pelican",
     .label = "Pelican",
     .aliases = {},
     .manifest_engine_id = "pelican.v4_11_plus",
     .versions = {"4.11", ""},
     .capabilities = {.additional_layouts = true,
                      .section_template_rules = true,
                      .static_dir = true,
                      .landing_url = true},
     .sidebar_order = 5,
     .run = convert_pelican_project},
    {.key = "publii",
     .label = "Publii",
     .aliases = {},
     .manifest_engine_id = "publii.v0_47_plus",
     .versions = {"0.47", ""},
     .capabilities = {.posts = true, .additional_layouts = true},
     .sidebar_order = 6,
     .run = convert_publii_project},
}};

// A manifest that names no engine yet: the editor offers what the default
// engine's pages need most, without the engine's own fields.
constexpr EngineCapabilities kNoEngineCapabilities{.posts = true, .search_page = true};

// Sorts pointers rather than rows, so the table itself keeps the selectors' order.
std::array<const EngineInfo*, kEngines.size()> sorted_for_sidebar() {
    std::array<const EngineInfo*, kEngines.size()> rows{};
    for (std::size_t i = 0; i < kEngines.size(); ++i) {
        rows[i] = &kEngines[i];
    }
    std::stable_sort(rows.begin(), rows.end(), [](const EngineInfo* a, const EngineInfo* b) {
        return a->sidebar_order < b->sidebar_order;
    });
    return rows;
}

}  // namespace

std::span<const EngineInfo> engine_table() {
    return kEngines;
}

std::span<const EngineInfo* const> engines_in_sidebar_order() {
    // Sorted once, on the first call; the returned span points into this static array and so
    // outlives the call.
    static const auto rows = sorted_for_sidebar();
    return rows;
}

const EngineInfo* find_engine(std::string_view key) {
    const auto* it = std::find_if(kEngines.begin(), kEngines.end(),
                                  [key](const EngineInfo& info) { return info.key == key; });
    return it == kEngines.end() ? nullptr : &*it;
}

bool is_engine_key(std::string_view key) {
    return find_engine(key) != nullptr;
}

const EngineInfo* find_engine_by_alias(std::string_view alias) {
    // Unused alias slots hold empty text, so an empty alias would otherwise match the first row
    // with a free slot, WordPress.
    if (alias.empty()) {
        return nullptr;
    }
    const auto* it =
        std::find_if(kEngines.begin(), kEngines.end(), [alias](const EngineInfo& info) {
            return std::find(info.aliases.begin(), info.aliases.end(), alias) != info.aliases.end();
        });
    return it == kEngines.end() ? nullptr : &*it;
}

EngineCapabilities engine_capabilities(std::string_view engine) {
    std::string base = text::to_lower(text::trim_view(engine));
    // Without a dot, find gives npos, the largest size, and min keeps the full length:
    // "hugo.v0_146_plus" becomes "hugo", while "hugo" stays whole. Text that starts with a dot
    // ends up empty and counts as no engine.
    base.resize(std::min(base.size(), base.find('.')));
    if (base.empty()) {
        return kNoEngineCapabilities;
    }
    // Aliases aren't tried here: "wp" gets the all-false capabilities of an unknown engine.
    const EngineInfo* info = find_engine(base);
    return info == nullptr ? EngineCapabilities{} : info->capabilities;
}

}  // namespace moxal
