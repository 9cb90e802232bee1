/*
 * Builds the bullet lines that tell the user what a conversion will do with one item. The entry
 * point reduces the engine to its base name, bundles it with the collected fields in a context,
 * and looks up a builder by item kind and assignment key. The builder starts from fixed sentences
 * and appends others depending on the engine base and on flags and texts read from the fields. An
 * assignment that has no matching rule still gets one generic line.
 */
#include "core/summary_templates.h"

#include "core/assignment/assignment_fields.h"
#include "core/util/text.h"

namespace moxal {

namespace {

using Lines = std::vector<std::string>;

// The engine up to its first ".", trimmed and lower-cased.
std::string summary_engine_base(std::string_view engine) {
    // Without a "." find gives npos and substr keeps the whole string. "Jekyll.4" and " jekyll "
    // both become "jekyll", the form the builders compare with, so their engine literals must stay
    // lower case.
    return text::to_lower(text::trim(engine.substr(0, engine.find('.'))));
}

// What one assignment says; `base` is the engine base.
struct SummaryContext {
    // Both members are references: the context copies nothing and must not outlive the string and
    // the Json it was made from.
    const std::string& base;
    const Json& fields;

    std::string text(std::string_view key) const { return assignment::field_text(fields, key); }
    bool flag(std::string_view key) const { return assignment::field_bool(fields, key, false); }
    // Chooses between two complete sentences, so a line built from it appears whether the flag is
    // on or off.
    const char* pick(std::string_view key, const char* on, const char* off) const {
        return flag(key) ? on : off;
    }
    // "{prefix}{value}." when the field's text is not empty.
    void add_if_set(Lines& lines, std::string_view key, std::string_view prefix) const {
        std::string value = text(key);
        if (!value.empty()) {
            lines.push_back(std::string(prefix) + value + ".");
        }
    }
    // "{prefix}{value}", or "{prefix}(required)" when the text is empty.
    std::string required(std::string_view key, std::string_view prefix) const {
        // Unlike add_if_set, this keeps the line when the field is empty, so the user sees which
        // value is still needed. It also adds no final period: an empty "slug" gives "- URL slug:
        // (required)".
        std::string value = text(key);
        return std::string(prefix) + (value.empty() ? std::string("(required)") : value);
    }
    // Does not look at the engine itself; each builder calls it only after checking for
    // "wordpress".
    std::string sidebar_line() const {
        return pick("sidebarEnabled", "- WordPress sidebar widgets are enabled for this project.",
                    "- WordPress sidebar widgets are disabled for this project.");
    }
};

Lines assets_lines(const SummaryContext& c) {
    Lines lines{"- Moxal will copy this folder into your generated theme assets.",
                c.pick("copySubdirs", "- Subfolders will be copied.",
                       "- Only files in this folder will be copied (no subfolders).")};
    // The value stands in quotes inside the sentence, which add_if_set cannot produce, so the
    // empty test is made here. Without it the line would name a folder ''.
    if (c.base == "pelican" && !c.text("pelicanStaticDir").empty()) {
        lines.push_back("- For Pelican, assets will be published under '" +
                        c.text("pelicanStaticDir") + "'.");
    }
    return lines;
}

Lines section_lines(const SummaryContext& c) {
    Lines lines{"- Moxal will treat this folder as a content section.",
                "- It looks for section templates like list and single variants in this folder."};
    if (c.base == "wordpress") {
        lines.push_back(c.sidebar_line());
    }
    // The index line is there for either flag value, while the section name is mentioned only when
    // it is filled in.
    if (c.base == "jekyll") {
        lines.push_back(c.pick("index", "- Moxal will generate a section index page.",
                               "- Moxal will not generate a section index page."));
        c.add_if_set(lines, "name", "- Section name shown in output: ");
    }
    // The scope line always comes first for this engine; the three template lines follow only for
    // fields that hold text, so this block adds between one and four lines.
    if (c.base == "pelican") {
        lines.push_back(c.pick("useForAllSections",
                               "- These Pelican template rules apply to all sections.",
                               "- These Pelican template rules apply only to this section."));
        c.add_if_set(lines, "pelicanTarget", "- Pelican target template: ");
        c.add_if_set(lines, "pelicanInclude", "- Pelican templates to include: ");
        c.add_if_set(lines, "pelicanExclude", "- Pelican templates to exclude: ");
    }
    return lines;
}

Lines posts_lines(const SummaryContext& c) {
    Lines lines{"- Moxal will treat this folder as blog post content."};
    if (c.base == "jekyll") {
        lines.push_back("- For Jekyll, this becomes the posts source and post layout flow.");
    }
    if (c.base == "wordpress") {
        lines.push_back(
            "- For WordPress, Moxal will build blog archive and single post templates.");
        lines.push_back(c.sidebar_line());
    }
    return lines;
}

Lines post_type_lines(const SummaryContext& c) {
    // The key line stays in second place even when the key is missing, ahead of the optional
    // details. Those are left out when empty, since only the key is marked as required.
    Lines lines{"- Moxal will create a custom post type from this folder.",
                c.required("postType", "- Post type key: ")};
    c.add_if_set(lines, "label", "- Label: ");
    c.add_if_set(lines, "pluralLabel", "- Plural label: ");
    c.add_if_set(lines, "postTypeSlug", "- URL slug: ");
    c.add_if_set(lines, "supports", "- Supported fields: ");
    lines.push_back(c.pick("hasArchive", "- Archive page will be generated.",
                           "- Archive page will not be generated."));
    lines.push_back(c.pick("showInRest", "- The block editor will be enabled for this post type.",
                           "- The block editor will not be enabled for this post type."));
    // Only the sidebar line depends on the engine; the archive and block editor lines are given
    // for every engine.
    if (c.base == "wordpress") {
        lines.push_back(c.sidebar_line());
    }
    return lines;
}

Lines home_lines(const SummaryContext& c) {
    Lines lines{"- Moxal will use this file as your home page template.",
                c.pick("scaffold", "- Moxal will create scaffold/partials from this page.",
                       "- Moxal will use this page directly without scaffold generation.")};
    // The scaffold choice above is reported for every engine, while menus, page builder and
    // sidebar are mentioned for WordPress alone.
    if (c.base == "wordpress") {
        lines.push_back(c.pick("exposeNavigation",
                               "- Moxal will create the WordPress menus for your theme.",
                               "- WordPress menus will not be generated for this page."));
        lines.push_back(c.pick("generatePageBuilderPage",
                               "- Moxal will create a page builder page for this home template.",
                               "- Moxal will not create a page builder page for home."));
        lines.push_back(c.sidebar_line());
    }
    return lines;
}

Lines landing_lines(const SummaryContext& c) {
    Lines lines{"- Moxal will copy this page into your generated site as a landing page.",
                c.required("slug", "- URL slug: ")};
    if (c.base == "pelican") {
        c.add_if_set(lines, "url", "- Pelican output URL: ");
    }
    if (c.base == "wordpress") {
        lines.push_back(
            c.pick("defaultLandingPage",
                   "- Moxal will copy this landing page as-is (no extra templating).",
                   "- Moxal will build a landing page template and extract reusable parts."));
        lines.push_back(c.sidebar_line());
    }
    return lines;
}

Lines additional_layout_lines(const SummaryContext& c) {
    // Always three lines, whatever the engine, because both values are shown as required when they
    // are empty.
    return {"- Moxal will create an additional single layout for this section.",
            c.required("layoutSection", "- Section: "),
            c.required("layoutName", "- Layout name: ")};
}

Lines search_lines(const SummaryContext& c) {
    Lines lines{"- Moxal will use this file for search results."};
    if (c.base == "wordpress") {
        lines.push_back("- In WordPress output, this becomes search.php.");
        lines.push_back(c.pick("exposeNavigation", "- Search links will appear in navigation.",
                               "- Search links will not appear in navigation."));
    }
    return lines;
}

// Needs nothing from the context, but takes it so that its signature fits the function pointer in
// the rule table.
Lines screenshot_lines(const SummaryContext&) {
    return {"- Moxal will use this file as the WordPress theme screenshot."};
}

// One row of the lookup: both the item kind and the key must match before the builder is called.
struct SummaryRule {
    bool is_dir;
    std::string_view key;
    Lines (*build)(const SummaryContext&);
};

// Searched from the top, first match wins. The keys are compared exactly, so "Home" does not find
// "home". A new assignment needs a row here, with the right kind, or it gets the generic line.
constexpr SummaryRule kRules[] = {
    {true, "assets", assets_lines},
    {true, "section", section_lines},
    {true, "posts", posts_lines},
    {true, "post_type", post_type_lines},
    {false, "home", home_lines},
    {false, "landing", landing_lines},
    {false, "additional_layout", additional_layout_lines},
    {false, "search", search_lines},
    {false, "screenshot", screenshot_lines},
};

}  // namespace

std::vector<std::string> build_summary_lines(std::string_view engine, std::string_view assignment,
                                             bool is_dir, const Json& fields) {
    if (assignment.empty() || assignment == "none" || assignment == "unmapped") {
        return {};
    }
    // The context refers to this string, so it has to stay alive until the builder has returned.
    const std::string base = summary_engine_base(engine);
    const SummaryContext context{base, fields};
    for (const SummaryRule& rule : kRules) {
        if (rule.is_dir == is_dir && rule.key == assignment) {
            return rule.build(context);
        }
    }
    // Reached by an unknown key and also by a known key with the wrong kind, such as "home" for a
    // folder.
    return {"- Moxal will apply this mapping during conversion."};
}

}  // namespace moxal
