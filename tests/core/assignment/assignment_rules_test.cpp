// The assignment rules per engine: options, list splitting, validation and
// reading entries back.
#include <gtest/gtest.h>

#include "core/assignment/assignment_fields.h"
#include "core/assignment/assignment_options.h"
#include "core/assignment/assignment_readback.h"
#include "core/assignment/manifest_paths.h"

namespace moxal::assignment {
namespace {

// The dumps compared in this file list members in the order they were inserted, so a reordered but
// otherwise equal object would fail.
Json j(const char* text) {
    return Json::parse(text);
}

// Drops the labels and keeps the order, so the engine table checks which choices appear and in
// what sequence without repeating their display text.
std::vector<std::string> keys_of(const std::vector<AssignmentOption>& options) {
    std::vector<std::string> keys;
    keys.reserve(options.size());
    for (const auto& option : options) {
        keys.push_back(option.key);
    }
    return keys;
}

using Keys = std::vector<std::string>;

// Runs the same two questions, folder choices and file choices, against each engine, so that a
// rule changed for one engine shows up if it leaks into another.
TEST(AssignmentOptions, PerEngine) {
    struct Case {
        // Given raw, as a manifest might hold it: with a version suffix, in mixed case, padded or
        // blank. " WordPress " must offer the same choices as wordpress.v6_9_plus.
        const char* engine;
        Keys folder;
        Keys file;
    };
    // The smallest folder set, shared by the engines that have no posts mapping: Hugo, Pelican,
    // Astro, Eleventy and the unlisted "ghost".
    const Keys base_folder{"none", "assets", "section"};
    // A blank engine is a case of its own, not an error: it offers posts and search but no post
    // type or screenshot. An engine without special rules, shown by "ghost", gets the common
    // choices and no additional layout.
    const std::vector<Case> cases{
        {"hugo.v0_146_plus", base_folder, {"none", "home", "landing", "additional_layout"}},
        {"", {"none", "assets", "section", "posts"}, {"none", "home", "landing", "search"}},
        {"  ", {"none", "assets", "section", "posts"}, {"none", "home", "landing", "search"}},
        {"wordpress.v6_9_plus",
         {"none", "assets", "section", "posts", "post_type"},
         {"none", "home", "landing", "screenshot", "search"}},
        {" WordPress ",
         {"none", "assets", "section", "posts", "post_type"},
         {"none", "home", "landing", "screenshot", "search"}},
        {"jekyll.v4_4_1_plus",
         {"none", "assets", "section", "posts"},
         {"none", "home", "landing", "additional_layout"}},
        {"publii.v0_47_plus",
         {"none", "assets", "section", "posts"},
         {"none", "home", "landing", "additional_layout"}},
        {"pelican.v4_11_plus", base_folder, {"none", "home", "landing", "additional_layout"}},
        {"astro.v5_plus", base_folder, {"none", "home", "landing", "additional_layout"}},
        {"eleventy.v3_1_2_plus", base_folder, {"none", "home", "landing", "additional_layout"}},
        {"ghost", base_folder, {"none", "home", "landing"}},
    };
    for (const Case& c : cases) {
        // The first argument selects folder or file choices; the second, false here, leaves out
        // the Custom entry.
        EXPECT_EQ(keys_of(_assignment_options(true, false, c.engine)), c.folder) << c.engine;
        EXPECT_EQ(keys_of(_assignment_options(false, false, c.engine)), c.file) << c.engine;
    }
}

TEST(AssignmentOptions, LabelsAndCustom) {
    // Asking for Custom puts it after the choices the engine offers. It is included here although
    // no entry is involved, so the caller decides when it is needed.
    EXPECT_EQ(_assignment_options(true, true, "wordpress"),
              (std::vector<AssignmentOption>{{"Unmapped", "none"},
                                             {"Static folder (assets)", "assets"},
                                             {"Section", "section"},
                                             {"Posts", "posts"},
                                             {"Post type (WordPress)", "post_type"},
                                             {"Custom", "custom"}}));
    EXPECT_EQ(_assignment_options(false, false, "hugo"),
              (std::vector<AssignmentOption>{{"Unmapped", "none"},
                                             {"Home", "home"},
                                             {"Landing page", "landing"},
                                             {"Add'l Layout", "additional_layout"}}));
    // Under WordPress the screenshot sits ahead of search, so index 3 is the screenshot. With a
    // blank engine there is no screenshot and search moves up to the same index.
    EXPECT_EQ(_assignment_options(false, false, "wordpress")[3],
              (AssignmentOption{"Screenshot", "screenshot"}));
    EXPECT_EQ(_assignment_options(false, false, "")[3], (AssignmentOption{"Search", "search"}));
}

TEST(AssignmentOptions, LabelOfAnyKey) {
    // Labels do not depend on the engine: "search" under Hugo, "additional_layout"
    // under WordPress.
    for (const auto& [key, label] :
         std::vector<std::pair<const char*, const char*>>{{"none", "Unmapped"},
                                                          {"posts", "Posts"},
                                                          {"additional_layout", "Add'l Layout"},
                                                          {"search", "Search"},
                                                          {"custom", "Custom"},
                                                          {"mystery", "mystery"}}) {
        // A key without a label comes back unchanged, as "mystery" does, so the caller gets some
        // text to show in every row tested.
        EXPECT_EQ(assignment_label(key), label) << key;
    }
}

TEST(AssignmentOptions, SidebarControls) {
    // Three things must hold together: the engine is WordPress, the key is one that supports a
    // sidebar, and the item is of the kind the key belongs to. Each line below breaks at most one
    // of them.
    for (const char* key : {"posts", "section", "post_type"}) {
        EXPECT_TRUE(_supports_sidebar_controls(true, key, "wordpress.v6_9_plus")) << key;
        EXPECT_FALSE(_supports_sidebar_controls(false, key, "wordpress.v6_9_plus")) << key;
        EXPECT_FALSE(_supports_sidebar_controls(true, key, "hugo")) << key;
    }
    for (const char* key : {"home", "landing"}) {
        EXPECT_TRUE(_supports_sidebar_controls(false, key, "wordpress")) << key;
    }
    // Search and assets are both offered under WordPress, so being an available choice is not
    // enough to get sidebar controls.
    EXPECT_FALSE(_supports_sidebar_controls(false, "search", "wordpress"));
    EXPECT_FALSE(_supports_sidebar_controls(true, "assets", "wordpress"));
}

TEST(AssignmentFields, SplittingLists) {
    struct Case {
        const char* text;
        // Expected when commas alone separate. Blanks and tabs inside a part are kept, so
        // multi-word values stay whole.
        Keys csv;
        // Expected when any run of commas or whitespace separates, which suits lists of single
        // words such as a post type's supports.
        Keys csv_or_space;
    };
    // The first row shows the difference. At the comma both yield "title"; the rest, "editor
    // thumbnail", stays one part with its two blanks for the first function and becomes "editor"
    // and "thumbnail" for the second. Parts that are empty after trimming are dropped, so " , ,"
    // gives an empty list from both.
    for (const Case& c : std::vector<Case>{
             {"title, editor  thumbnail",
              {"title", "editor  thumbnail"},
              {"title", "editor", "thumbnail"}},
             {"  tag , , archives  ", {"tag", "archives"}, {"tag", "archives"}},
             {"", {}, {}},
             {" , ,", {}, {}},
             {"a,b", {"a", "b"}, {"a", "b"}},
             {"one\ttwo\nthree", {"one\ttwo\nthree"}, {"one", "two", "three"}},
         }) {
        EXPECT_EQ(_split_csv(c.text), c.csv) << c.text;
        EXPECT_EQ(_split_csv_or_space(c.text), c.csv_or_space) << c.text;
    }
}

TEST(AssignmentFields, ValidationMessages) {
    struct Case {
        bool folder;
        const char* assignment;
        const char* fields;
        const char* engine;
        const char* message;  // "" for none
    };
    // Engine support is checked before the fields. An additional layout with {} under WordPress
    // reports the unsupported engine, not the missing section, and a post type under Hugo is
    // refused even with a valid postType. Text made only of blanks counts as missing. An unmapped
    // or empty choice passes, since there is nothing to check.
    const std::vector<Case> cases{
        {true, "none", "{}", "hugo", ""},
        {false, "", "{}", "hugo", ""},
        {true, "posts", "{}", "hugo", "Posts mapping is not supported for this engine."},
        {true, "posts", "{}", "jekyll", ""},
        {false, "search", "{}", "hugo", "Search page mapping is not supported for this engine."},
        {false, "search", "{}", "", ""},
        {false, "additional_layout", "{}", "wordpress",
         "Additional layouts are not supported for this engine."},
        {true, "post_type", R"({"postType": "x"})", "hugo",
         "Post type mapping is only available for WordPress."},
        {false, "landing", R"({"slug": "   "})", "hugo", "Landing pages need a slug."},
        {false, "landing", "{}", "hugo", "Landing pages need a slug."},
        {false, "landing", R"({"slug": "about"})", "hugo", ""},
        {false, "additional_layout", R"({"layoutName": "wide"})", "hugo",
         "Choose a section for this layout."},
        {false, "additional_layout", R"({"layoutSection": "blog", "layoutName": " "})", "hugo",
         "Layout name is required."},
        {false, "additional_layout", R"({"layoutSection": "blog", "layoutName": "wide"})", "hugo",
         ""},
        {true, "post_type", R"({"postType": ""})", "wordpress",
         "Post type needs a postType value."},
        {true, "post_type", R"({"postType": "episode"})", "wordpress", ""},
        // Checks for another kind do not apply.
        {true, "landing", "{}", "hugo", ""},
    };
    for (const Case& c : cases) {
        auto message = _validate_assignment(c.folder, c.assignment, j(c.fields), c.engine);
        // No message and "" are treated alike through value_or, which keeps the table in plain
        // strings.
        EXPECT_EQ(message.value_or(""), c.message) << c.assignment << " " << c.fields;
    }
}

TEST(AssignmentFields, SectionOptions) {
    // Mixes entries that must be listed with ones that must be skipped: a posts folder, a blank
    // path and a plain string. None of them may stop the scan, because valid sections follow.
    Json manifest = j(R"({"folders": [
        {"path": "blog-posts", "role": "section"},
        {"path": "news", "role": "posts"},
        {"path": " docs/user_guide ", "role": " Section "},
        {"path": "  ", "role": "section"},
        "not an object",
        {"path": "/", "role": "section"}]})");
    // The label comes from the last path segment, with dashes and underscores turned into blanks
    // and words capitalised: " docs/user_guide " is trimmed and shown as "User Guide". For "/" no
    // segment is left, so the path itself serves as the label. Roles are matched after trimming
    // and lower-casing, so " Section " counts.
    EXPECT_EQ(_section_options(manifest),
              (std::vector<SectionOption>{
                  {"Blog Posts", "blog-posts"}, {"User Guide", "docs/user_guide"}, {"/", "/"}}));
    // A folders value that is not an array gives no options and no error.
    EXPECT_TRUE(_section_options(j(R"({"folders": "x"})")).empty());
}

TEST(AssignmentFields, SidebarFieldsWithDefaults) {
    // With no sidebar object the result still holds all five fields, so the form can be filled
    // from it directly.
    EXPECT_EQ(
        _sidebar_fields_from_manifest(j("{}")).dump(),
        R"({"sidebarEnabled":false,"sidebarAutoInject":true,"sidebarId":"primary-sidebar",)"
        R"("sidebarName":"Primary Sidebar","sidebarDescription":"Main theme sidebar widget area"})");
    // A stored false has to survive: autoInject defaults to true, so confusing "false" with "not
    // set" would switch it back on. For text the rule differs, and both "" and null fall back to
    // the default.
    EXPECT_EQ(
        _sidebar_fields_from_manifest(
            j(R"({"sidebar": {"enabled": true, "autoInject": false, "id": "side", "name": "",
                        "description": null}})"))
            .dump(),
        R"({"sidebarEnabled":true,"sidebarAutoInject":false,"sidebarId":"side",)"
        R"("sidebarName":"Primary Sidebar","sidebarDescription":"Main theme sidebar widget area"})");
}

TEST(FindManifestEntry, SearchOrderAndWrongTypes) {
    // The same path appears in more than one place on purpose: assets is both a static folder and
    // a section, and blog/wide.html is both a page and a layout. postTypes is an object where a
    // list belongs, and folders starts with a string.
    Json manifest = j(R"({
        "staticFolders": [{"path": "assets"}],
        "folders": ["junk", {"path": "assets", "role": "section"}, {"path": " blog\\news ", "role": "section",
                    "singleLayouts": [{"path": "blog/wide.html", "name": "wide"}]}],
        "postTypes": {"path": "episodes"},
        "pages": [{"path": "index.html", "role": "home"}, {"path": "blog/wide.html", "role": "page"}],
        "themeScreenshot": {"path": "shot.png", "name": "screenshot.png"}})");
    struct Case {
        const char* path;
        bool folder;
        const char* section;  // "" for none
        int index;            // -1 for none
    };
    // The first list that matches wins, so assets is found among the static folders. Skipped items
    // still count towards the index: "junk" holds 0, which puts blog/news at 2. The screenshot is
    // a single object and has a section but no index. Folders are not looked up in pages, so
    // index.html as a folder finds nothing.
    for (Case c :
         {Case{"assets", true, "staticFolders", 0}, Case{"blog/news", true, "folders", 2},
          Case{"episodes", true, "", -1}, Case{"index.html", false, "pages", 0},
          Case{"index.html", true, "", -1}, Case{"blog/wide.html", false, "pages", 1},
          Case{"shot.png", false, "themeScreenshot", -1}, Case{"missing.html", false, "", -1}}) {
        EntryLocation found = _find_manifest_entry(c.path, c.folder, manifest);
        EXPECT_EQ(found.section.value_or(""), c.section) << c.path;
        // The index is converted to int so that -1, which no real position can be, can stand for a
        // missing one.
        EXPECT_EQ(found.index ? static_cast<int>(*found.index) : -1, c.index) << c.path;
    }
    // The page entry for blog/wide.html hides the nested layout of the same path. Removing it lets
    // the search go on into the folders' singleLayouts.
    manifest["pages"].erase(1);
    EntryLocation layout = _find_manifest_entry("blog/wide.html", false, manifest);
    EXPECT_EQ(layout.section, "singleLayouts");
    // The layout is wrapped together with the path of its section, since the layout entry alone
    // does not name its folder. That path is passed on exactly as stored, with its blanks and
    // backslash, although matching ignores them.
    EXPECT_EQ(layout.entry.dump(),
              R"({"layout":{"path":"blog/wide.html","name":"wide"},"sectionPath":" blog\\news "})");
}

// A row describes one entry as a search would have found it, and what the form should then show
// for it.
struct ReadBackCase {
    const char* title;
    bool folder;
    const char* section;  // "" for nothing found
    // JSON text of the entry; "null" goes with an empty section to mean nothing was found. For
    // singleLayouts it has the wrapped shape with layout and sectionPath.
    const char* entry;
    const char* engine;
    const char* assignment;
    // True when the entry exists but the engine offers no choice for it. In these rows it is set
    // exactly where assignment is "custom".
    bool custom;
    // Compared as text, with defaults filled in for absent keys. A custom result can still carry
    // fields: posts under Hugo shows the same six as a section does.
    const char* fields;
};

class ReadBackTable : public ::testing::TestWithParam<ReadBackCase> {};

TEST_P(ReadBackTable, AssignmentAndFields) {
    const ReadBackCase& c = GetParam();
    // Only enabled and id are set, so the other three sidebar values in the WordPress rows must
    // come from the defaults. Rows for other engines get the same manifest and must show no
    // sidebar fields.
    Json manifest = j(R"({"sidebar": {"enabled": true, "id": "aside"}})");
    std::optional<std::string> section;
    // Looks at the first character, so "" leaves the optional empty. Passing an empty string as
    // the section would be a different input from passing none.
    if (*c.section) {
        section = c.section;
    }
    ReadBack back = _assignment_from_entry(c.folder, section, j(c.entry), c.engine, manifest);
    EXPECT_EQ(back.assignment, c.assignment);
    EXPECT_EQ(back.include_custom, c.custom);
    EXPECT_EQ(back.fields.dump(), c.fields);
}

// This has to be a macro: adjacent string literals are joined at compile time, which a constant
// would not allow. Rows place it after fields that end in a comma and add the closing brace
// themselves.
#define SIDEBAR \
    R"("sidebarEnabled":true,"sidebarAutoInject":true,"sidebarId":"aside","sidebarName":"Primary Sidebar","sidebarDescription":"Main theme sidebar widget area")"

// Roles are compared after trimming and lower-casing, so " POST " is posts under Jekyll, but the
// spelling must match: "front-page" with a dash becomes custom without fields. A folder with the
// unknown role "odd" reads as a section. Stored lists are joined for the text box, so tag and
// archives give "tag, archives", while the plain string "page" is passed on as it is. A layout
// without a name takes it from its file, and a null url reads as "".
INSTANTIATE_TEST_SUITE_P(
    Entries, ReadBackTable,
    ::testing::Values(
        ReadBackCase{"nothing", false, "", "null", "hugo", "none", false, "{}"},
        ReadBackCase{"assets default", true, "staticFolders", R"({"path": "a"})", "hugo", "assets",
                     false, R"({"copySubdirs":true,"pelicanStaticDir":""})"},
        ReadBackCase{"assets stored", true, "staticFolders",
                     R"({"path": "a", "copySubdirs": false, "pelicanStaticDir": "theme"})",
                     "pelican", "assets", false,
                     R"({"copySubdirs":false,"pelicanStaticDir":"theme"})"},
        ReadBackCase{
            "section pelican lists", true, "folders",
            R"({"path": "b", "role": "section", "include": ["tag", "archives"], "exclude": "page",
                         "useForAllSections": true, "pelicanTarget": "article"})",
            "pelican", "section", false,
            R"({"index":false,"name":"","pelicanTarget":"article","useForAllSections":true,"pelicanInclude":"tag, archives","pelicanExclude":"page"})"},
        ReadBackCase{
            "section wordpress sidebar", true, "folders",
            R"({"path": "b", "role": "odd", "index": true, "name": "Blog"})", "wordpress",
            "section", false,
            R"({"index":true,"name":"Blog","pelicanTarget":"","useForAllSections":false,"pelicanInclude":"","pelicanExclude":"",)" SIDEBAR
            "}"},
        ReadBackCase{
            "posts jekyll", true, "folders", R"({"path": "p", "role": " POST "})", "jekyll",
            "posts", false,
            R"({"index":false,"name":"","pelicanTarget":"","useForAllSections":false,"pelicanInclude":"","pelicanExclude":""})"},
        ReadBackCase{
            "posts under hugo", true, "folders", R"({"path": "p", "role": "posts"})", "hugo",
            "custom", true,
            R"({"index":false,"name":"","pelicanTarget":"","useForAllSections":false,"pelicanInclude":"","pelicanExclude":""})"},
        ReadBackCase{
            "post type wordpress", true, "postTypes",
            R"({"path": "e", "role": "post_type", "postType": "episode", "label": "Episode",
                         "pluralLabel": "Episodes", "slug": "eps", "supports": ["title", "editor"],
                         "hasArchive": true})",
            "wordpress", "post_type", false,
            R"({"postType":"episode","label":"Episode","pluralLabel":"Episodes","postTypeSlug":"eps","supports":"title, editor","hasArchive":true,"showInRest":false,)" SIDEBAR
            "}"},
        ReadBackCase{
            "post type elsewhere", true, "postTypes", R"({"path": "e"})", "astro", "custom", true,
            R"({"postType":"","label":"","pluralLabel":"","postTypeSlug":"","supports":"","hasArchive":false,"showInRest":false})"},
        ReadBackCase{"screenshot", false, "themeScreenshot", R"({"path": "s.png"})", "wordpress",
                     "screenshot", false, "{}"},
        ReadBackCase{"layout named", false, "singleLayouts",
                     R"({"layout": {"path": "b/wide.html", "name": "wide"}, "sectionPath": "b"})",
                     "hugo", "additional_layout", false,
                     R"({"layoutSection":"b","layoutName":"wide"})"},
        ReadBackCase{"layout unnamed", false, "singleLayouts",
                     R"({"layout": {"path": "b/full-width.html"}, "sectionPath": "b"})", "hugo",
                     "additional_layout", false,
                     R"({"layoutSection":"b","layoutName":"full-width"})"},
        ReadBackCase{
            "home", false, "pages", R"({"path": "i.html", "role": "Home", "scaffold": true})",
            "hugo", "home", false,
            R"({"scaffold":true,"exposeNavigation":false,"generatePageBuilderPage":false})"},
        ReadBackCase{
            "front page under hugo", false, "pages", R"({"path": "i.html", "role": "front_page"})",
            "hugo", "custom", true,
            R"({"scaffold":false,"exposeNavigation":false,"generatePageBuilderPage":false})"},
        ReadBackCase{
            "front page under wordpress", false, "pages",
            R"({"path": "i.html", "role": "front_page", "exposeNavigation": true})", "wordpress",
            "home", false,
            R"({"scaffold":false,"exposeNavigation":true,"generatePageBuilderPage":false,)" SIDEBAR
            "}"},
        ReadBackCase{
            "landing", false, "pages",
            R"({"path": "l.html", "role": "landing_page", "slug": "about", "url": null})",
            "pelican", "landing", false,
            R"({"landingCategory":"","slug":"about","defaultLandingPage":false,"url":""})"},
        ReadBackCase{"search offered", false, "pages", R"({"path": "s.html", "role": "search"})",
                     "", "search", false, R"({"exposeNavigation":false})"},
        ReadBackCase{"search not offered", false, "pages",
                     R"({"path": "s.html", "role": "search"})", "hugo", "custom", true,
                     R"({"exposeNavigation":false})"},
        ReadBackCase{"other page role", false, "pages", R"({"path": "p.html", "role": "page"})",
                     "astro", "custom", true, "{}"},
        ReadBackCase{"home synonym", false, "pages", R"({"path": "p.html", "role": "front-page"})",
                     "wordpress", "custom", true, "{}"}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores and must be unique within the
        // suite, so a new row needs a title that stays distinct after the replacement.
        std::string name = info.param.title;
        for (char& ch : name) {
            // Converting to unsigned char first keeps the argument in the range isalnum is defined
            // for, whatever the signedness of char.
            if (!std::isalnum(static_cast<unsigned char>(ch))) {
                ch = '_';
            }
        }
        return name;
    });

}  // namespace
}  // namespace moxal::assignment
