/*
 * Translates an assignment and its form fields into an EntryPlan without touching the manifest.
 * _entry_for_assignment turns away what is not offered, then folder_keys or file_keys picks the
 * section and the keys. Each optional key ends up either in `keys` or in `cleared`, so an update
 * can erase an old value; the remaining keys are written even when they are empty or false. The
 * plan is carried out in assignment_apply.cpp.
 */
#include "core/assignment/assignment_entries.h"

#include "core/assignment/assignment_fields.h"
#include "core/assignment/assignment_options.h"
#include "core/util/text.h"

namespace moxal::assignment {

namespace {

// Writes `value` under `key` when `present`, else marks the key for removal.
void optional_key(EntryPlan& plan, const char* key, bool present, Json value) {
    if (present) {
        plan.keys[key] = std::move(value);
    } else {
        plan.cleared.emplace_back(key);
    }
}

// Blank text puts the key in `cleared`, so emptying a field deletes the stored value instead of
// saving "".
void optional_text(EntryPlan& plan, const char* key, const std::string& value) {
    optional_key(plan, key, !value.empty(), value);
}

// Only true is ever stored; off is expressed by the key being absent. With "index" false or
// missing, an existing entry loses its index key.
void optional_flag(EntryPlan& plan, const char* key, const Json& fields) {
    optional_key(plan, key, field_bool(fields, key, false), true);
}

// For other engines these keys go into neither list, so an entry that already has index or name
// keeps them.
void jekyll_keys(EntryPlan& plan, const Json& fields, const std::string& base) {
    if (base == "jekyll") {
        optional_flag(plan, "index", fields);
        optional_text(plan, "name", field_text(fields, "name"));
    }
}

// A name that matches no branch leaves the section unset, which the caller reads as not
// applicable.
void folder_keys(EntryPlan& plan, std::string_view assignment, const Json& fields,
                 const std::string& base) {
    if (assignment == "assets") {
        plan.section = "staticFolders";
        // A missing field counts as true here, unlike the other flags in this function.
        plan.keys["copySubdirs"] = field_bool(fields, "copySubdirs", true);
        if (base == "pelican") {
            optional_text(plan, "pelicanStaticDir", field_text(fields, "pelicanStaticDir"));
        }
    } else if (assignment == "section") {
        plan.section = "folders";
        plan.keys["role"] = "section";
        jekyll_keys(plan, fields, base);
        if (base == "pelican") {
            plan.keys["pelicanTarget"] = field_text(fields, "pelicanTarget");
            plan.keys["useForAllSections"] = field_bool(fields, "useForAllSections", false);
            // "a, b" is stored as ["a", "b"] and a blank field as an empty list, which replaces
            // any earlier list.
            plan.keys["include"] = _split_csv(field_text(fields, "pelicanInclude"));
            plan.keys["exclude"] = _split_csv(field_text(fields, "pelicanExclude"));
        }
    } else if (assignment == "posts") {
        plan.section = "folders";
        // The stored role depends on the engine: "posts" for publii and wordpress, "post" for the
        // rest.
        plan.keys["role"] = base == "publii" || base == "wordpress" ? "posts" : "post";
        jekyll_keys(plan, fields, base);
    } else if (assignment == "post_type") {
        plan.section = "postTypes";
        plan.keys["role"] = "post_type";
        plan.keys["postType"] = field_text(fields, "postType");
        plan.keys["label"] = field_text(fields, "label");
        plan.keys["pluralLabel"] = field_text(fields, "pluralLabel");
        // The field is called postTypeSlug but the manifest key is plain slug.
        plan.keys["slug"] = field_text(fields, "postTypeSlug");
        // Commas and spaces both separate here, so "title, editor author" gives three items.
        plan.keys["supports"] = _split_csv_or_space(field_text(fields, "supports"));
        plan.keys["hasArchive"] = field_bool(fields, "hasArchive", false);
        plan.keys["showInRest"] = field_bool(fields, "showInRest", false);
    }
}

void file_keys(EntryPlan& plan, std::string_view assignment, const Json& fields,
               std::string_view engine, const std::string& base) {
    if (assignment == "home") {
        plan.section = "pages";
        // Tests the start of the full engine text instead of the base key, so a value with a
        // suffix such as "WordPress 6" also gets front_page.
        bool wordpress = text::to_lower(text::trim_view(engine)).starts_with("wordpress");
        plan.keys["role"] = wordpress ? "front_page" : "home";
        plan.keys["scaffold"] = field_bool(fields, "scaffold", false);
        optional_flag(plan, "exposeNavigation", fields);
        optional_flag(plan, "generatePageBuilderPage", fields);
    } else if (assignment == "landing") {
        plan.section = "pages";
        plan.keys["role"] = "landing_page";
        plan.keys["landingCategory"] = "landing-pages";
        optional_text(plan, "slug", field_text(fields, "slug"));
        if (base == "wordpress") {
            optional_flag(plan, "defaultLandingPage", fields);
        }
        if (base == "pelican") {
            optional_text(plan, "url", field_text(fields, "url"));
        }
    } else if (assignment == "additional_layout") {
        plan.section = "singleLayouts";
        // Discards the path the caller has already set, so that sectionPath is added ahead of it;
        // the null holds its place until the caller writes the path again.
        plan.keys = Json::object();
        plan.keys["sectionPath"] = field_text(fields, "layoutSection");
        plan.keys["path"] = nullptr;  // filled in below, after the section path
        plan.keys["name"] = field_text(fields, "layoutName");
    } else if (assignment == "screenshot") {
        plan.section = "themeScreenshot";
        plan.keys["name"] = "screenshot.png";
    } else if (assignment == "search") {
        plan.section = "pages";
        plan.keys["role"] = "search";
    }
}

}  // namespace

EntryPlan _entry_for_assignment(std::string_view manifest_path, bool is_folder,
                                std::string_view assignment, const Json& fields,
                                std::string_view engine) {
    EntryPlan plan;
    // "none" has no entry to build, so it returns without a section like an assignment that is not
    // offered; _apply_assignment_change handles it before calling here.
    if (!is_offered(is_folder, assignment, engine) || assignment == "none") {
        return plan;
    }
    std::string base = _engine_base(engine);
    plan.keys["path"] = std::string(manifest_path);
    if (is_folder) {
        folder_keys(plan, assignment, fields, base);
    } else {
        file_keys(plan, assignment, fields, engine, base);
    }
    // Fills the null left by additional_layout. For the other assignments it repeats the same
    // value.
    plan.keys["path"] = std::string(manifest_path);
    return plan;
}

}  // namespace moxal::assignment
