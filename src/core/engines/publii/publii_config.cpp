/*
 * Updates single members of the theme's config.json and leaves the others as they were. Each
 * public update reads the file afresh, changes the JSON in memory and writes it back, so the file
 * is the only state they share. Only write_theme_name creates it; the other updates return early
 * while it is absent. Menu registration also scans the partials, and template registration checks
 * for page files on disk, so both see only what has been written before the call.
 */
#include "core/engines/publii/publii_config.h"

#include <algorithm>
#include <system_error>

#include "core/engines/publii/publii_menus.h"
#include "core/engines/publii/publii_text.h"
#include "core/project/manifest.h"
#include "core/util/json_io.h"
#include "core/util/regex.h"
#include "core/util/text.h"

namespace moxal::publii {

namespace fs = std::filesystem;

namespace {

bool is_file(const fs::path& path) {
    // The error code overload turns a file system failure into false instead of an exception.
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// The object under `key`, or an empty object.
Json member_object(const Json& config, const char* key) {
    auto it = config.find(key);
    // A member of another type counts as empty, so a malformed value is replaced once the caller
    // writes its result.
    return it != config.end() && it->is_object() ? *it : Json::object();
}

Json menu_entry(const std::string& name, int max_levels) {
    return Json{{"desc", ""}, {"name", name}, {"maxLevels", max_levels}};
}

// The locations of `data-moxal-menu` markers still in the partials.
std::vector<std::string> marker_locations(const fs::path& partials_dir) {
    static const Regex marker_re(R"re(data-moxal-menu=["']([^"']+)["'])re", Regex::IgnoreCase);
    std::vector<std::string> locations;
    for (const fs::path& file : sorted_files(partials_dir)) {
        if (!file.filename().string().ends_with(".hbs")) {
            continue;
        }
        // A partial that cannot be read counts as empty and adds no location.
        const std::string text = try_read_text(file).value_or("");
        for (const RegexMatch& m : marker_re.find_all(text)) {
            locations.push_back(menu_location(m.group(1)));
        }
    }
    return locations;
}

// A registered value completed with the default entry's members.
Json completed_entry(const Json* registered, const Json& entry) {
    // A plain string is taken as the menu's name: "Top" registered for mainMenu keeps that name
    // and gets `desc` and `maxLevels` from the default entry.
    if (registered != nullptr && registered->is_string()) {
        Json named = entry;
        named["name"] = *registered;
        return named;
    }
    if (registered == nullptr || !registered->is_object()) {
        return entry;
    }
    Json merged = *registered;
    // Registered members win: an entry with `name` and `maxLevels` gains only the missing `desc`.
    for (const auto& [key, value] : entry.items()) {
        if (!merged.contains(key)) {
            merged[key] = value;
        }
    }
    return merged;
}

// Labels of template slugs: blanks for "-" and "_", each word capitalised.
std::string template_label(const std::string& slug) {
    // "about-us" and "ABOUT_US" both become "About Us".
    std::string spaced = slug;
    std::replace(spaced.begin(), spaced.end(), '-', ' ');
    std::replace(spaced.begin(), spaced.end(), '_', ' ');
    std::vector<std::string> words = text::split_whitespace(spaced);
    for (std::string& word : words) {
        word = text::to_lower(word);
        // Indexing relies on split_whitespace giving no empty words; the cast is needed because
        // toupper is undefined for negative char values.
        word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
    }
    return text::join(words, " ");
}

}  // namespace

void write_theme_name(const fs::path& theme_root, const std::string& theme_name) {
    fs::path file = theme_root / "config.json";
    Json config = read_json_object_or_empty(file);
    std::string name = text::trim(theme_name);
    config["name"] = name.empty() ? "Moxal Publii Theme" : name;
    if (!config.contains("version")) {
        config["version"] = "1.0.0.0";
    }
    if (!config.contains("author")) {
        config["author"] = "Moxal";
    }
    write_json_file(file, config);
}

void register_menus(const fs::path& theme_root, const std::vector<std::string>& locations) {
    fs::path file = theme_root / "config.json";
    if (!is_file(file)) {
        return;
    }
    Json config = read_json_object_or_empty(file);
    const Json registered = member_object(config, "menus");
    std::vector<std::pair<std::string, Json>> defaults = {
        {"mainMenu", menu_entry("Main menu", -1)}, {"footerMenu", menu_entry("Footer menu", 1)}};
    // Given locations come before those found in the partials; the first occurrence of a name sets
    // its default entry.
    std::vector<std::string> further = locations;
    for (std::string& location : marker_locations(theme_root / "partials")) {
        further.push_back(std::move(location));
    }
    for (const std::string& location : further) {
        bool known = std::any_of(defaults.begin(), defaults.end(),
                                 [&](const auto& entry) { return entry.first == location; });
        // Empty names and repeats are dropped, and a location called mainMenu or footerMenu keeps
        // its default from above.
        if (!location.empty() && !known) {
            defaults.emplace_back(location, menu_entry(menu_label(location), -1));
        }
    }
    // Starting from the registered menus keeps those that no template uses.
    Json menus = registered;
    for (const auto& [location, entry] : defaults) {
        auto it = registered.find(location);
        menus[location] = completed_entry(it == registered.end() ? nullptr : &*it, entry);
    }
    // The file is written only when the menus differ, so a second run with the same input leaves
    // it alone.
    if (!config.contains("menus") || config["menus"] != menus) {
        config["menus"] = menus;
        write_json_file(file, config);
    }
}

void set_posts_per_page(const fs::path& theme_root, int page_size) {
    fs::path file = theme_root / "config.json";
    if (!is_file(file) || page_size < 1) {
        return;
    }
    Json config = read_json_object_or_empty(file);
    // The member `config` inside the file is an array of option objects, not an object keyed by
    // name.
    auto options = config.find("config");
    if (options == config.end() || !options->is_array()) {
        return;
    }
    for (Json& option : *options) {
        if (option.is_object() && option.value("name", "") == "postsPerPage") {
            // Only the first option of that name is changed, and the file is written only in this
            // case.
            option["value"] = page_size;
            write_json_file(file, config);
            return;
        }
    }
}

std::string page_template_slug(const std::string& slug) {
    return slugify(slug);
}

void register_page_templates(const fs::path& theme_root, const Manifest& manifest) {
    fs::path file = theme_root / "config.json";
    if (!is_file(file)) {
        return;
    }
    Json config = read_json_object_or_empty(file);
    // Templates already registered stay; a landing page with the same slug replaces just the
    // label.
    Json templates = member_object(config, "pageTemplates");
    for (const PageSpec& page : manifest.pages) {
        if (page.role != "landing_page") {
            continue;
        }
        // A page without a slug is named after its file: pages\about.html gives "about". The
        // backslashes are replaced first because they separate folders only on Windows.
        std::string slug = page.slug && !page.slug->empty()
                               ? *page.slug
                               : fs::path(text::replace_all(page.path, "\\", "/")).stem().string();
        std::string template_slug = page_template_slug(text::trim(slug));
        // The slug is registered only if its template is on disk, page-about.hbs for "about", so
        // the templates must be written before this runs.
        if (!template_slug.empty() && is_file(theme_root / ("page-" + template_slug + ".hbs"))) {
            templates[template_slug] = template_label(template_slug);
        }
    }
    // With nothing to register the file is not touched, and no empty `pageTemplates` is added.
    if (templates.empty()) {
        return;
    }
    std::vector<std::string> keys;
    for (const auto& [key, value] : templates.items()) {
        keys.push_back(key);
    }
    std::sort(keys.begin(), keys.end());
    // Members are inserted in key order, older entries included, so the order of the manifest's
    // pages does not affect the result.
    Json sorted = Json::object();
    for (const std::string& key : keys) {
        sorted[key] = templates[key];
    }
    config["pageTemplates"] = sorted;
    write_json_file(file, config);
}

}  // namespace moxal::publii
