/*
 * Holds the tables of the inspector's text and toggle fields and decides which fields belong to an
 * item. is_field_visible tests a single field against rules on kind, assignment and engine, and
 * visible_fields uses it to filter a set of values. collected_field_keys instead lists the keys
 * that go with an assignment, whether or not they are visible at the moment. The tables, the
 * visibility rules and the key lists are written out separately, so a field that is added or
 * renamed has to be changed in each place where it occurs.
 */
#include "core/assignment/field_model.h"

#include <algorithm>
#include <array>

#include "core/assignment/assignment_fields.h"
#include "core/assignment/assignment_options.h"
#include "core/engines/engine_table.h"

namespace moxal::assignment {

namespace {

// The size is written out by hand: a row too many does not compile, while a row too few would
// leave a blank spec at the end.
constexpr std::array<TextFieldSpec, 16> kTextFields{{
    {"Pelican static dir", "pelicanStaticDir", "theme", ""},
    {"Jekyll name", "name", "Blog", ""},
    {"Pelican target", "pelicanTarget", "article", ""},
    {"Pelican include", "pelicanInclude", "author, category", ""},
    {"Pelican exclude", "pelicanExclude", "archives, page", ""},
    {"Slug", "slug", "about", ""},
    {"Layout name", "layoutName", "single-fullwidth", ""},
    {"URL", "url", "/about/", ""},
    {"Sidebar ID", "sidebarId", kDefaultSidebarId, kDefaultSidebarId},
    {"Sidebar name", "sidebarName", kDefaultSidebarName, kDefaultSidebarName},
    {"Sidebar description", "sidebarDescription", kDefaultSidebarDescription,
     kDefaultSidebarDescription},
    {"Post type", "postType", "episode", ""},
    {"Label", "label", "Episode", ""},
    {"Plural label", "pluralLabel", "Episodes", ""},
    {"Post type slug", "postTypeSlug", "episodes", ""},
    {"Supports", "supports", "title, editor, thumbnail", ""},
}};

// copySubdirs is true here just as the readback takes a missing value as true; change the two
// together.
constexpr std::array<ToggleFieldSpec, 11> kToggleFields{{
    {"Copy subdirectories", "copySubdirs", true},
    {"Generate index", "index", false},
    {"Use for all sections", "useForAllSections", false},
    {"Generate scaffold", "scaffold", false},
    {"Separate Navigation", "exposeNavigation", false},
    {"Generate page builder page", "generatePageBuilderPage", false},
    {"Copy As-Is", "defaultLandingPage", false},
    {"Enable sidebar widgets", "sidebarEnabled", false},
    {"Inject sidebar into templates", "sidebarAutoInject", true},
    {"Has archive", "hasArchive", false},
    {"Use Block Editor", "showInRest", false},
}};

constexpr std::string_view kSidebarEnabledKey = "sidebarEnabled";
// The project's widget area: sent with every assignment that can show it.
constexpr std::array<std::string_view, 5> kSidebarFields{
    kSidebarEnabledKey, "sidebarAutoInject", "sidebarId", "sidebarName", "sidebarDescription"};

// Fields shown for an item of one kind mapped as one of `assignments`, under
// engines with the capability (any engine when it is null).
struct VisibilityRule {
    std::vector<std::string_view> fields;
    bool is_dir;
    std::vector<std::string_view> assignments;
    // Points to a member, not to a value, so the shared rules can name a capability before any
    // engine is known.
    bool EngineCapabilities::*capability = nullptr;
};

// Each field stands in one rule only. The lookup stops at the first rule that lists the field, so
// a second rule for it would never be consulted.
const std::vector<VisibilityRule>& visibility_rules() {
    using C = EngineCapabilities;
    static const std::vector<VisibilityRule> rules{
        {{"pelicanStaticDir"}, true, {"assets"}, &C::static_dir},
        {{"copySubdirs"}, true, {"assets"}},
        {{"name", "index"}, true, {"section", "posts"}, &C::section_index},
        {{"pelicanTarget", "useForAllSections", "pelicanInclude", "pelicanExclude"},
         true,
         {"section"},
         &C::section_template_rules},
        {{"scaffold"}, false, {"home"}},
        {{"exposeNavigation", "generatePageBuilderPage"}, false, {"home"}, &C::home_menus},
        {{"slug"}, false, {"landing"}},
        {{"url"}, false, {"landing"}, &C::landing_url},
        {{"defaultLandingPage"}, false, {"landing"}, &C::landing_copy_as_is},
        {{kLayoutSectionKey, "layoutName"}, false, {"additional_layout"}},
        {{"postType", "label", "pluralLabel", "postTypeSlug", "supports", "hasArchive",
          "showInRest"},
         true,
         {"post_type"},
         &C::post_types},
    };
    return rules;
}

template <typename Range>
bool contains(const Range& range, std::string_view value) {
    return std::find(range.begin(), range.end(), value) != range.end();
}

}  // namespace

std::span<const TextFieldSpec> text_field_specs() {
    return kTextFields;
}

std::span<const ToggleFieldSpec> toggle_field_specs() {
    return kToggleFields;
}

bool is_text_field(std::string_view key) {
    // The layout section has no row in the text table and must be named here to count as a text
    // field.
    return key == kLayoutSectionKey ||
           std::any_of(kTextFields.begin(), kTextFields.end(),
                       [key](const TextFieldSpec& spec) { return spec.key == key; });
}

bool is_toggle_field(std::string_view key) {
    return std::any_of(kToggleFields.begin(), kToggleFields.end(),
                       [key](const ToggleFieldSpec& spec) { return spec.key == key; });
}

bool is_field_visible(std::string_view field, const FieldContext& context) {
    // The switch itself stays visible while the sidebar is off, or it could not be turned on
    // again. For a file mapped as "home" under an engine with widgets and the sidebar off,
    // "sidebarEnabled" is shown and "sidebarId" is hidden.
    if (contains(kSidebarFields, field)) {
        return _supports_sidebar_controls(context.is_dir, context.assignment, context.engine) &&
               (field == kSidebarEnabledKey || context.sidebar_enabled);
    }
    const auto& rules = visibility_rules();
    const auto rule = std::find_if(rules.begin(), rules.end(), [field](const VisibilityRule& r) {
        return contains(r.fields, field);
    });
    // A field without a rule is visible everywhere, so a key misspelled in the rules shows up in
    // places where it should be hidden.
    if (rule == rules.end()) {
        return true;
    }
    // Kind, assignment and capability must all agree. "url" on a file mapped as "landing" still
    // depends on landing_url, while on a folder it fails at the first test.
    return context.is_dir == rule->is_dir && contains(rule->assignments, context.assignment) &&
           (rule->capability == nullptr || engine_capabilities(context.engine).*rule->capability);
}

Json visible_fields(const Json& fields, std::string_view assignment, bool is_dir,
                    std::string_view engine) {
    // The sidebar state comes from the very fields being filtered: on a "home" file with widgets,
    // {"sidebarEnabled": false, "sidebarId": "x"} keeps only the first key.
    const FieldContext context{assignment, is_dir, engine,
                               field_bool(fields, kSidebarEnabledKey, false)};
    Json shown = Json::object();
    if (!fields.is_object()) {
        return shown;
    }
    for (const auto& [key, value] : fields.items()) {
        if (is_field_visible(key, context)) {
            shown[key] = value;
        }
    }
    return shown;
}

// Apart from the widget area no capability is asked, so "url" is collected for a landing page
// under any engine. The returned views refer to string literals and constants and stay valid after
// the call.
std::vector<std::string_view> collected_field_keys(std::string_view assignment, bool is_dir,
                                                   std::string_view engine) {
    std::vector<std::string_view> keys;
    const auto add = [&keys](std::initializer_list<std::string_view> more) {
        keys.insert(keys.end(), more.begin(), more.end());
    };
    const auto add_sidebar = [&keys, &engine] {
        if (engine_capabilities(engine).sidebar_widgets) {
            // Adds all five keys even when the sidebar is switched off, as no field values are
            // known here.
            keys.insert(keys.end(), kSidebarFields.begin(), kSidebarFields.end());
        }
    };
    if (is_dir) {
        if (assignment == "assets") {
            add({"copySubdirs", "pelicanStaticDir"});
        } else if (assignment == "posts") {
            add({"index", "name"});
            add_sidebar();
        } else if (assignment == "section") {
            add({"index", "name"});
            add_sidebar();
            add({"pelicanTarget", "useForAllSections", "pelicanInclude", "pelicanExclude"});
        } else if (assignment == "post_type") {
            add({"postType", "label", "pluralLabel", "postTypeSlug", "supports", "hasArchive",
                 "showInRest"});
            add_sidebar();
        }
        // Returning here keeps the kinds apart: a folder with a file assignment such as "home"
        // yields no keys.
        return keys;
    }
    if (assignment == "home") {
        add({"scaffold", "exposeNavigation", "generatePageBuilderPage"});
        add_sidebar();
    } else if (assignment == "landing") {
        add({"slug", "defaultLandingPage", "url"});
        add_sidebar();
    } else if (assignment == "additional_layout") {
        add({kLayoutSectionKey, "layoutName"});
    } else if (assignment == "search") {
        add({"exposeNavigation"});
    }
    // Assignments without fields of their own, such as "none" and "screenshot", end here with an
    // empty list.
    return keys;
}

}  // namespace moxal::assignment
