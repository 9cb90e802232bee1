/*
 * Turns a manifest entry back into the assignment key and the fields that the inspector shows. The
 * section in which the entry was found picks the reader, and for folders and pages the entry's
 * role then decides the assignment. Posts, post types and search pages under an engine that does
 * not offer them come back as "custom", with include_custom set so that the option list can hold
 * the selected key. The sidebar fields are taken from the manifest as a whole, not from the entry.
 */
#include "core/assignment/assignment_readback.h"

#include "core/assignment/assignment_fields.h"
#include "core/assignment/assignment_options.h"
#include "core/assignment/manifest_paths.h"
#include "core/util/text.h"

namespace moxal::assignment {

namespace {

// Null counts as missing. Any other value is handed on with its own type, so a text stored where a
// boolean is usual stays a text.
Json stored(const Json& entry, const char* key, const Json& fallback) {
    auto it = entry.find(key);
    return it == entry.end() || it->is_null() ? fallback : *it;
}

std::string text_of(const Json& entry, const char* key) {
    return json_string(entry, key, "");
}

// A list shown as one text: its items joined with ", "; a text as it is.
std::string joined(const Json& entry, const char* key) {
    // ["author", "category"] becomes "author, category", a form that splitting at commas takes
    // apart again. Values that are neither text nor list, and items that are not text, appear as
    // their JSON text, so 5 is shown as "5".
    auto it = entry.find(key);
    if (it == entry.end() || it->is_null()) {
        return "";
    }
    if (it->is_string()) {
        return it->get<std::string>();
    }
    if (!it->is_array()) {
        return it->dump();
    }
    std::vector<std::string> items;
    for (const Json& item : *it) {
        items.push_back(item.is_string() ? item.get<std::string>() : item.dump());
    }
    return text::join(items, ", ");
}

void add_sidebar_fields(Json& fields, std::string_view engine, const Json& manifest) {
    if (_supports_sidebar_fields(engine)) {
        // update would overwrite fields of the same name, so entry fields must not use the sidebar
        // keys.
        fields.update(_sidebar_fields_from_manifest(manifest));
    }
}

ReadBack folder_readback(const Json& entry, std::string_view engine, const Json& manifest) {
    std::string role = text::to_lower(text::trim(text_of(entry, "role")));
    // Both spellings mean posts; any other role, an empty one included, reads as a section.
    bool posts = role == "post" || role == "posts";
    ReadBack back{posts ? "posts" : "section"};
    if (posts && !_supports_posts_assignment(engine)) {
        back.assignment = "custom";
        back.include_custom = true;
    }
    back.fields["index"] = stored(entry, "index", false);
    back.fields["name"] = text_of(entry, "name");
    back.fields["pelicanTarget"] = text_of(entry, "pelicanTarget");
    back.fields["useForAllSections"] = stored(entry, "useForAllSections", false);
    back.fields["pelicanInclude"] = joined(entry, "include");
    back.fields["pelicanExclude"] = joined(entry, "exclude");
    add_sidebar_fields(back.fields, engine, manifest);
    return back;
}

ReadBack post_type_readback(const Json& entry, std::string_view engine, const Json& manifest) {
    bool offered = _supports_post_type_assignment(engine);
    ReadBack back{offered ? "post_type" : "custom", Json::object(), !offered};
    back.fields["postType"] = text_of(entry, "postType");
    back.fields["label"] = text_of(entry, "label");
    back.fields["pluralLabel"] = text_of(entry, "pluralLabel");
    // The entry's "slug" gets a key of its own here, since the field "slug" belongs to landing
    // pages.
    back.fields["postTypeSlug"] = text_of(entry, "slug");
    back.fields["supports"] = joined(entry, "supports");
    back.fields["hasArchive"] = stored(entry, "hasArchive", false);
    back.fields["showInRest"] = stored(entry, "showInRest", false);
    add_sidebar_fields(back.fields, engine, manifest);
    return back;
}

ReadBack page_readback(const Json& entry, std::string_view engine, const Json& manifest) {
    std::string role = text::to_lower(text::trim(text_of(entry, "role")));
    bool wordpress = _engine_base(engine) == "wordpress";
    ReadBack back;
    if (role == "home" || role == "front_page") {
        // "home" holds under any engine, "front_page" only where the engine's base is "wordpress";
        // under "jekyll" it reads as "custom".
        back.assignment = role == "front_page" && !wordpress ? "custom" : "home";
        back.fields["scaffold"] = stored(entry, "scaffold", false);
        back.fields["exposeNavigation"] = stored(entry, "exposeNavigation", false);
        back.fields["generatePageBuilderPage"] = stored(entry, "generatePageBuilderPage", false);
        add_sidebar_fields(back.fields, engine, manifest);
    } else if (role == "landing_page") {
        back.assignment = "landing";
        back.fields["landingCategory"] = text_of(entry, "landingCategory");
        back.fields["slug"] = text_of(entry, "slug");
        back.fields["defaultLandingPage"] = stored(entry, "defaultLandingPage", false);
        back.fields["url"] = text_of(entry, "url");
        add_sidebar_fields(back.fields, engine, manifest);
    } else if (role == "search") {
        back.assignment = _supports_search_assignment(engine) ? "search" : "custom";
        back.fields["exposeNavigation"] = stored(entry, "exposeNavigation", false);
    } else {
        back.assignment = "custom";
    }
    // Derived once after all branches, so that a branch added above cannot set "custom" and forget
    // the flag.
    back.include_custom = back.assignment == "custom";
    return back;
}

ReadBack layout_readback(const Json& entry) {
    ReadBack back{"additional_layout"};
    // Name and path may sit in a nested "layout" object or directly in the entry, while the
    // section path is read from the entry in both cases.
    const Json& layout = entry.contains("layout") ? entry["layout"] : entry;
    std::string name = text::trim(text_of(layout, "name"));
    back.fields["layoutSection"] = text_of(entry, "sectionPath");
    // A name of nothing but blanks is empty after trimming and gives way to the stem of the
    // layout's path.
    back.fields["layoutName"] = name.empty() ? manifest_path_stem(text_of(layout, "path")) : name;
    return back;
}

}  // namespace

ReadBack _assignment_from_entry(bool is_folder, const std::optional<std::string>& section,
                                const Json& entry, std::string_view engine, const Json& manifest) {
    if (!section || !entry.is_object()) {
        return {"none"};
    }
    if (*section == "staticFolders") {
        ReadBack back{"assets"};
        // Defaults to true, unlike the other toggles read here, so an entry that does not mention
        // it shows the toggle on.
        back.fields["copySubdirs"] = stored(entry, "copySubdirs", true);
        back.fields["pelicanStaticDir"] = text_of(entry, "pelicanStaticDir");
        return back;
    }
    if (*section == "folders") {
        return folder_readback(entry, engine, manifest);
    }
    if (*section == "postTypes") {
        return post_type_readback(entry, engine, manifest);
    }
    if (*section == "themeScreenshot") {
        return {"screenshot"};
    }
    if (*section == "singleLayouts") {
        return layout_readback(entry);
    }
    (void)is_folder;
    // Takes any section not handled above. The section alone chooses the reader, so is_folder has
    // no influence on the result.
    return page_readback(entry, engine, manifest);
}

}  // namespace moxal::assignment
