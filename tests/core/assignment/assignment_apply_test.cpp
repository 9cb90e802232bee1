// Writing assignment changes into the manifest object.
#include <gtest/gtest.h>

#include "core/assignment/assignment_apply.h"
#include "core/assignment/assignment_entries.h"

namespace moxal::assignment {
namespace {

// Key order survives parsing and dumping: the expected strings put path before role before
// landingCategory, which is not alphabetical. That is why whole manifests can be compared as text
// here.
Json j(const char* text) {
    return Json::parse(text);
}

// Applies one change and returns the manifest as compact JSON.
std::string after(const char* manifest, const char* path, bool folder, const char* assignment,
                  const char* fields, const char* engine, bool expect_change = true) {
    // Each call parses its own copy, because _apply_assignment_change edits the object it is given
    // in place. Nothing carries over from one row to the next.
    Json data = j(manifest);
    // EXPECT is needed because the ASSERT macros return without a value and would not compile in a
    // function that returns a string. After a mismatch the manifest is still dumped, so the
    // caller's comparison also shows what was written.
    EXPECT_EQ(_apply_assignment_change(data, path, folder, assignment, j(fields), engine),
              expect_change)
        << assignment;
    // Without an indent argument dump writes one line with no blanks after colons or commas, which
    // is the form the expected strings use.
    return data.dump();
}

// A row gives a starting manifest and the choice made for one item. It passes when the resulting
// text equals expected and the call also reported a change.
struct ApplyCase {
    // The generator at the end of the table turns this into the test's name, so titles must still
    // differ once their punctuation has become underscores.
    const char* title;
    // A list that is absent gets created: starting from {}, setting index.html to home yields a
    // new pages array. A list that loses its last entry stays as [] instead of being dropped.
    const char* manifest;
    // Stored paths are matched after normalising separators and outer blanks: "a/b" finds both a
    // static folder stored with a backslash and a folder stored with a trailing space.
    const char* path;
    // Has to agree with the assignment: home suits a file and section a folder. A mismatch counts
    // as no target, which NothingChangesWhenThereIsNoTarget covers.
    bool folder;
    // This is the key of the choice, not the role that gets stored. "landing" is written as
    // landing_page, "home" as front_page under WordPress and as home under Hugo, and "posts" as
    // post under Jekyll but posts under Publii.
    const char* assignment;
    // Text is trimmed before storing, so "  The Blog " becomes "The Blog". What an empty value
    // does depends on the field: it removes name under Jekyll, leaves pluralLabel as "" on a post
    // type, and turns pelicanExclude into an empty list.
    const char* fields;
    // Decides which fields are honoured, with or without a version suffix. An empty
    // pelicanStaticDir deletes the stored key under Pelican but leaves "theme" alone under Hugo; a
    // landing url is written under Pelican and skipped under WordPress.
    const char* engine;
    // Member order counts. An overwritten key keeps its place and a new one goes to the end: when
    // l.html turns from landing page to home, role stays second, slug survives and scaffold is
    // appended last.
    const char* expected;
};

class ApplyTable : public ::testing::TestWithParam<ApplyCase> {};

// Layout rows follow an extra level of nesting. Moving w.html from section a to b removes it from
// a's singleLayouts and adds it to b's, where the string "broken" gives way to a fresh array.
TEST_P(ApplyTable, ManifestAfterTheChange) {
    const ApplyCase& c = GetParam();
    // expect_change is left at true, so a row that only removes something must report a change
    // too. A layout whose section "gone" does not exist is such a case: its page entry disappears
    // and nothing is added.
    EXPECT_EQ(after(c.manifest, c.path, c.folder, c.assignment, c.fields, c.engine), c.expected);
}

// A new choice removes the item's old entry, even from another list: css leaves folders and
// arrives in staticFolders. Keys the choice does not own survive, such as note on a static folder
// or alt on the screenshot. Under WordPress the home, section, post type and landing rows also
// write the sidebar object, while the screenshot rows do not. A blank sidebarId falls back to
// primary-sidebar, and switching the sidebar off changes enabled alone, so an id of "keep" stays.
INSTANTIATE_TEST_SUITE_P(
    Changes, ApplyTable,
    ::testing::Values(
        ApplyCase{
            "home under wordpress is front_page", "{}", "index.html", false, "home",
            R"({"scaffold": true, "exposeNavigation": true, "generatePageBuilderPage": false})",
            "wordpress.v6_9_plus",
            R"({"pages":[{"path":"index.html","role":"front_page","scaffold":true,"exposeNavigation":true}],"sidebar":{"enabled":false}})"},
        ApplyCase{"home elsewhere is home", "{}", "index.html", false, "home", "{}",
                  "hugo.v0_146_plus",
                  R"({"pages":[{"path":"index.html","role":"home","scaffold":false}]})"},
        ApplyCase{
            "landing becomes home in place, slug kept",
            R"({"pages": [{"path": "a.html", "role": "home"},
                                {"path": "l.html", "role": "landing_page", "landingCategory": "landing-pages", "slug": "about"},
                                {"path": "z.html", "role": "search"}]})",
            "l.html", false, "home", R"({"scaffold": false})", "hugo",
            R"({"pages":[{"path":"a.html","role":"home"},{"path":"l.html","role":"home","landingCategory":"landing-pages","slug":"about","scaffold":false},{"path":"z.html","role":"search"}]})"},
        ApplyCase{
            "switching navigation off removes the key",
            R"({"pages": [{"path": "i.html", "role": "front_page", "scaffold": true, "exposeNavigation": true,
                                 "generatePageBuilderPage": true}]})",
            "i.html", false, "home",
            R"({"scaffold": true, "exposeNavigation": false, "generatePageBuilderPage": true})",
            "wordpress",
            R"({"pages":[{"path":"i.html","role":"front_page","scaffold":true,"generatePageBuilderPage":true}],"sidebar":{"enabled":false}})"},
        ApplyCase{
            "section becomes assets",
            R"({"folders": [{"path": "css", "role": "section"}, {"path": "blog", "role": "section"}]})",
            "css", true, "assets", "{}", "hugo",
            R"({"folders":[{"path":"blog","role":"section"}],"staticFolders":[{"path":"css","copySubdirs":true}]})"},
        ApplyCase{
            "assets pelican static dir set and cleared",
            R"({"staticFolders": [{"path": "static", "copySubdirs": true, "pelicanStaticDir": "theme", "note": 1}]})",
            "static", true, "assets", R"({"copySubdirs": false, "pelicanStaticDir": ""})",
            "pelican", R"({"staticFolders":[{"path":"static","copySubdirs":false,"note":1}]})"},
        ApplyCase{
            "assets keeps the pelican key under hugo",
            R"({"staticFolders": [{"path": "static", "pelicanStaticDir": "theme"}]})", "static",
            true, "assets", R"({"pelicanStaticDir": ""})", "hugo",
            R"({"staticFolders":[{"path":"static","pelicanStaticDir":"theme","copySubdirs":true}]})"},
        ApplyCase{
            "jekyll section index and name", "{}", "blog", true, "section",
            R"({"index": true, "name": "  The Blog "})", "jekyll",
            R"({"folders":[{"path":"blog","role":"section","index":true,"name":"The Blog"}]})"},
        ApplyCase{
            "jekyll section clears index and name",
            R"({"folders": [{"path": "blog", "role": "section", "index": true, "name": "Old"}]})",
            "blog", true, "section", R"({"index": false, "name": ""})", "jekyll",
            R"({"folders":[{"path":"blog","role":"section"}]})"},
        ApplyCase{"jekyll posts are post", "{}", "_posts", true, "posts", R"({"index": true})",
                  "jekyll", R"({"folders":[{"path":"_posts","role":"post","index":true}]})"},
        ApplyCase{"publii posts are posts", "{}", "posts", true, "posts", R"({"index": true})",
                  "publii", R"({"folders":[{"path":"posts","role":"posts"}]})"},
        ApplyCase{
            "pelican section lists", "{}", "blog", true, "section",
            R"({"pelicanTarget": "", "useForAllSections": true, "pelicanInclude": "tag , , archives",
                      "pelicanExclude": ""})",
            "pelican",
            R"({"folders":[{"path":"blog","role":"section","pelicanTarget":"","useForAllSections":true,"include":["tag","archives"],"exclude":[]}]})"},
        ApplyCase{
            "post type with supports", "{}", "episodes", true, "post_type",
            R"({"postType": " episode ", "label": "Episode", "pluralLabel": "", "postTypeSlug": "eps",
                      "supports": "title, editor  thumbnail", "hasArchive": true})",
            "wordpress",
            R"({"postTypes":[{"path":"episodes","role":"post_type","postType":"episode","label":"Episode","pluralLabel":"","slug":"eps","supports":["title","editor","thumbnail"],"hasArchive":true,"showInRest":false}],"sidebar":{"enabled":false}})"},
        ApplyCase{
            "landing under wordpress and pelican keys", "{}", "about.html", false, "landing",
            R"({"slug": "about", "defaultLandingPage": true, "url": "/about/"})", "wordpress",
            R"({"pages":[{"path":"about.html","role":"landing_page","landingCategory":"landing-pages","slug":"about","defaultLandingPage":true}],"sidebar":{"enabled":false}})"},
        ApplyCase{
            "landing under pelican writes url", "{}", "about.html", false, "landing",
            R"({"slug": "about", "defaultLandingPage": true, "url": " /about/ "})", "pelican",
            R"({"pages":[{"path":"about.html","role":"landing_page","landingCategory":"landing-pages","slug":"about","url":"/about/"}]})"},
        ApplyCase{"search", R"({"pages": []})", "s.html", false, "search",
                  R"({"exposeNavigation": true})", "",
                  R"({"pages":[{"path":"s.html","role":"search"}]})"},
        ApplyCase{
            "screenshot keeps other keys and drops the page entry",
            R"({"pages": [{"path": "shot.png", "role": "page"}],
                      "themeScreenshot": {"path": "old.png", "name": "x.png", "alt": "A"}})",
            "shot.png", false, "screenshot", "{}", "wordpress",
            R"({"pages":[],"themeScreenshot":{"path":"shot.png","name":"screenshot.png","alt":"A"}})"},
        ApplyCase{"screenshot replaces a value of the wrong type", R"({"themeScreenshot": "x"})",
                  "s.png", false, "screenshot", "{}", "wordpress",
                  R"({"themeScreenshot":{"path":"s.png","name":"screenshot.png"}})"},
        ApplyCase{
            "additional layout added",
            R"({"folders": [{"path": "blog", "role": "posts"}, {"path": "blog", "role": "section"}],
                      "pages": [{"path": "blog/wide.html", "role": "page"}]})",
            "blog/wide.html", false, "additional_layout",
            R"({"layoutSection": " blog ", "layoutName": " wide "})", "hugo",
            R"({"folders":[{"path":"blog","role":"posts"},{"path":"blog","role":"section","singleLayouts":[{"path":"blog/wide.html","name":"wide"}]}],"pages":[]})"},
        ApplyCase{
            "additional layout replaced, moved between sections",
            R"({"folders": [{"path": "a", "role": "section", "singleLayouts": [{"path": "w.html", "name": "old"}, {"path": "x.html", "name": "x"}]},
                                  {"path": "b", "role": "section", "singleLayouts": "broken"}]})",
            "w.html", false, "additional_layout", R"({"layoutSection": "b", "layoutName": "new"})",
            "astro",
            R"({"folders":[{"path":"a","role":"section","singleLayouts":[{"path":"x.html","name":"x"}]},{"path":"b","role":"section","singleLayouts":[{"path":"w.html","name":"new"}]}]})"},
        ApplyCase{"additional layout without its section only removes",
                  R"({"pages": [{"path": "w.html", "role": "home"}], "folders": []})", "w.html",
                  false, "additional_layout", R"({"layoutSection": "gone", "layoutName": "w"})",
                  "hugo", R"({"pages":[],"folders":[]})"},
        ApplyCase{
            "none removes page and layouts",
            R"({"pages": [{"path": "p.html", "role": "home"}, "junk"],
                      "folders": [{"path": "b", "role": "section", "singleLayouts": [{"path": "p.html", "name": "p"}]}],
                      "themeScreenshot": {"path": "p.html"}})",
            "p.html", false, "none", "{}", "hugo",
            R"({"pages":["junk"],"folders":[{"path":"b","role":"section","singleLayouts":[]}],"themeScreenshot":{}})"},
        ApplyCase{"none for a folder",
                  R"({"staticFolders": [{"path": "a\\b"}], "folders": [{"path": "a/b "}]})", "a/b",
                  true, "none", "{}", "hugo", R"({"staticFolders":[],"folders":[]})"},
        ApplyCase{
            "wordpress sidebar enabled with defaults",
            R"({"sidebar": {"enabled": false, "extra": 1}})", "blog", true, "section",
            R"({"sidebarEnabled": true, "sidebarId": " ", "sidebarName": "Side", "sidebarDescription": ""})",
            "wordpress",
            R"({"sidebar":{"enabled":true,"extra":1,"autoInject":true,"id":"primary-sidebar","name":"Side","description":"Main theme sidebar widget area"},"folders":[{"path":"blog","role":"section"}]})"},
        ApplyCase{
            "wordpress sidebar disabled keeps the rest",
            R"({"sidebar": {"enabled": true, "id": "keep"}})", "l.html", false, "landing",
            R"({"slug": "x", "sidebarEnabled": false, "sidebarId": "ignored"})", "wordpress",
            R"({"sidebar":{"enabled":false,"id":"keep"},"pages":[{"path":"l.html","role":"landing_page","landingCategory":"landing-pages","slug":"x"}]})"},
        ApplyCase{
            "sidebar of the wrong type is replaced", R"({"sidebar": [1]})", "i.html", false, "home",
            "{}", "wordpress",
            R"({"sidebar":{"enabled":false},"pages":[{"path":"i.html","role":"front_page","scaffold":false}]})"}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores here. "landing becomes home in
        // place, slug kept" ends as landing_becomes_home_in_place__slug_kept, with two underscores
        // for the comma and the blank.
        std::string name = info.param.title;
        for (char& ch : name) {
            // The cast matters because isalnum is undefined for negative values, and plain char
            // may be signed.
            if (!std::isalnum(static_cast<unsigned char>(ch))) {
                ch = '_';
            }
        }
        return name;
    });

// Refusal has two signs that must agree: the call returns false, and the manifest comes back with
// the same content.
TEST(ApplyAssignment, NothingChangesWhenThereIsNoTarget) {
    struct Case {
        const char* manifest;
        const char* path;
        bool folder;
        const char* assignment;
        const char* engine;
    };
    // An absent list is created, but one that is present with the wrong type, be it "oops" or
    // null, blocks the change. A manifest that is an array has nowhere to look, so even "none"
    // reports no change.
    for (Case c : {Case{R"({"pages": []})", "x", true, "home", "hugo"},          // wrong kind
                   Case{R"({"pages": []})", "x.html", false, "search", "hugo"},  // not offered
                   Case{R"({"pages": []})", "x.html", false, "banana", "hugo"},
                   Case{R"({"pages": []})", "x.html", false, "custom", "hugo"},
                   Case{R"({"pages": "oops"})", "x.html", false, "home", "hugo"},  // never repaired
                   Case{R"({"folders": null})", "x", true, "section", "hugo"},
                   Case{R"([1, 2])", "x", true, "none", "hugo"}}) {
        // The original text goes through parse and dump as well, since the literals contain
        // blanks: {"pages": []} has to become {"pages":[]} before the two can be equal.
        EXPECT_EQ(after(c.manifest, c.path, c.folder, c.assignment, "{}", c.engine, false),
                  j(c.manifest).dump())
            << c.manifest << " " << c.assignment;
    }
}

// Looks at the planning step by itself, with no manifest involved, so a wrong plan can be told
// apart from a wrong write.
TEST(ApplyAssignment, EntryPlanForAdditionalLayout) {
    EntryPlan plan =
        _entry_for_assignment("b/w.html", false, "additional_layout",
                              j(R"({"layoutSection": "b", "layoutName": "w"})"), "hugo");
    // singleLayouts is not a top-level list of the manifest; it sits inside a folder entry, so
    // this name alone does not say where to write.
    EXPECT_EQ(plan.section, "singleLayouts");
    // sectionPath supplies the missing half of the destination. It belongs to the plan only: the
    // layout entries written in the table above hold just path and name.
    EXPECT_EQ(plan.keys.dump(), R"({"sectionPath":"b","path":"b/w.html","name":"w"})");
}

}  // namespace
}  // namespace moxal::assignment
