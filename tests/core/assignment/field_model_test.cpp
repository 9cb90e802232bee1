// The assignment field model: when a field is shown for an item under an
// engine, which fields an assignment sends, and which read-back fields a
// reader sees (the command-line tool shows only the engine's fields).
#include "core/assignment/field_model.h"

#include <gtest/gtest.h>

#include <set>

#include "core/assignment/assignment_options.h"

namespace moxal::assignment {
namespace {

// One table drives the whole test: a row becomes one FieldContext, and the answer of
// is_field_visible is compared with the expected flag. Many rows are near copies of another row
// with one input changed, which shows that this input decides. For example, "scaffold" on "home"
// under hugo is shown for a file and hidden for a directory.
TEST(FieldModel, Visibility) {
    struct Case {
        const char* field;
        bool is_dir;
        const char* assignment;
        const char* engine;
        bool sidebar_enabled;
        bool shown;
    };
    // Engines appear both bare and with a version suffix, and both forms must give the same kind
    // of answer: "jekyll.v4_4_1_plus" shows "name" just as "jekyll" shows "index".
    // "sidebarEnabled" is shown while the sidebar is off, since otherwise it could not be switched
    // on. "sidebarId" waits for it: on a wordpress landing page it is hidden with false and shown
    // with true. An enabled sidebar does not override the engine or the assignment, as the hugo
    // section and wordpress assets rows check.
    const std::vector<Case> cases{
        {"pelicanStaticDir", true, "assets", "pelican.v4_11_plus", false, true},
        {"pelicanStaticDir", true, "assets", "hugo.v0_146_plus", false, false},
        {"pelicanStaticDir", false, "assets", "pelican", false, false},
        {"copySubdirs", true, "assets", "hugo", false, true},
        {"copySubdirs", true, "section", "hugo", false, false},
        {"name", true, "section", "jekyll.v4_4_1_plus", false, true},
        {"index", true, "posts", "jekyll", false, true},
        {"name", true, "section", "pelican", false, false},
        {"index", true, "posts", "publii", false, false},
        {"pelicanTarget", true, "section", "pelican", false, true},
        {"pelicanExclude", true, "posts", "pelican", false, false},
        {"useForAllSections", true, "section", "jekyll", false, false},
        {"scaffold", false, "home", "hugo", false, true},
        {"scaffold", true, "home", "hugo", false, false},
        {"exposeNavigation", false, "home", "wordpress.v6_9_plus", false, true},
        {"generatePageBuilderPage", false, "home", "hugo", false, false},
        {"exposeNavigation", false, "search", "wordpress", false, false},
        {"slug", false, "landing", "astro", false, true},
        {"url", false, "landing", "pelican", false, true},
        {"url", false, "landing", "wordpress", false, false},
        {"defaultLandingPage", false, "landing", "wordpress", false, true},
        {"defaultLandingPage", false, "landing", "pelican", false, false},
        {"layoutSection", false, "additional_layout", "hugo", false, true},
        {"layoutName", false, "landing", "hugo", false, false},
        {"sidebarEnabled", false, "home", "wordpress", false, true},
        {"sidebarEnabled", true, "post_type", "wordpress", false, true},
        {"sidebarEnabled", false, "search", "wordpress", false, false},
        {"sidebarEnabled", true, "section", "hugo", true, false},
        {"sidebarId", false, "landing", "wordpress", false, false},
        {"sidebarId", false, "landing", "wordpress", true, true},
        {"sidebarAutoInject", true, "assets", "wordpress", true, false},
        {"postType", true, "post_type", "wordpress", false, true},
        {"showInRest", true, "post_type", "hugo", false, false},
        // A field the model does not know is always shown.
        {"landingCategory", false, "landing", "hugo", false, true},
    };
    for (const Case& c : cases) {
        // The values are given by position, and two of them are bools, so swapping is_dir and
        // sidebar_enabled would still compile while testing something else.
        const FieldContext context{c.assignment, c.is_dir, c.engine, c.sidebar_enabled};
        // The message leaves out is_dir and sidebar_enabled. The two "scaffold" rows therefore
        // print the same label, and the expected value tells them apart.
        EXPECT_EQ(is_field_visible(c.field, context), c.shown)
            << c.field << " " << c.assignment << " " << c.engine;
    }
}

// Puts a space before each key except the first, so an empty list gives "" and no expected string
// needs a trailing space. The keys keep their order.
std::string joined(const std::vector<std::string_view>& keys) {
    std::string text;
    for (std::string_view key : keys) {
        text += (text.empty() ? "" : " ") + std::string(key);
    }
    return text;
}

// Compares the keys as one string, so their order and any repeat count as well as their presence.
// What is sent is wider than what is shown: a hugo section sends "pelicanTarget" although that
// field is hidden under hugo.
TEST(FieldModel, CollectedKeys) {
    // These five keys travel as one block in the wordpress rows for posts, section, post_type and
    // landing. The text has no leading space, so the strings joined in front of it end with one.
    // In a section the pelican keys come after the block, not before it.
    const std::string sidebar =
        "sidebarEnabled sidebarAutoInject sidebarId sidebarName sidebarDescription";
    struct Case {
        bool is_dir;
        const char* assignment;
        const char* engine;
        std::string keys;
    };
    // A pair that does not fit gives an empty list instead of an error: "assets" for a file,
    // "home" for a directory, and also "screenshot" and "custom". An empty engine is accepted too,
    // and "search" still sends "exposeNavigation" with it.
    const std::vector<Case> cases{
        {true, "assets", "wordpress", "copySubdirs pelicanStaticDir"},
        {true, "posts", "jekyll", "index name"},
        {true, "posts", "wordpress", "index name " + sidebar},
        {true, "section", "hugo",
         "index name pelicanTarget useForAllSections pelicanInclude pelicanExclude"},
        {true, "section", "wordpress.v6_9_plus",
         "index name " + sidebar +
             " pelicanTarget useForAllSections pelicanInclude pelicanExclude"},
        {true, "post_type", "wordpress",
         "postType label pluralLabel postTypeSlug supports hasArchive showInRest " + sidebar},
        {false, "home", "hugo", "scaffold exposeNavigation generatePageBuilderPage"},
        {false, "landing", "wordpress", "slug defaultLandingPage url " + sidebar},
        {false, "additional_layout", "hugo", "layoutSection layoutName"},
        {false, "search", "", "exposeNavigation"},
        {false, "screenshot", "wordpress", ""},
        {false, "assets", "hugo", ""},
        {true, "home", "wordpress", ""},
        {true, "custom", "wordpress", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(joined(collected_field_keys(c.assignment, c.is_dir, c.engine)), c.keys)
            << c.assignment << " " << c.engine;
    }
}

// Every sent key has a widget, and every widget's field is sent by some
// assignment: a field missing from either list would be lost silently.
TEST(FieldModel, SentKeysAndFieldsMatch) {
    // The set holds views, not copies, and outlives the vectors the keys come from, so the
    // characters of a key must live longer than the list that returned it.
    std::set<std::string_view> sent;
    for (bool is_dir : {true, false}) {
        for (const AssignmentOption& option : _assignment_options(is_dir, true, "wordpress")) {
            for (std::string_view key : collected_field_keys(option.key, is_dir, "wordpress")) {
                // For two bools, != means exactly one is true, so a key that is neither a text
                // field nor a toggle fails here, and so does a key that is both.
                EXPECT_TRUE(is_text_field(key) != is_toggle_field(key)) << key;
                sent.insert(key);
            }
        }
        // The option list and the keys both take the engine as input, so a second engine is walked
        // and the union is compared. A key sent under just one of the two still counts.
        for (const AssignmentOption& option : _assignment_options(is_dir, true, "hugo")) {
            for (std::string_view key : collected_field_keys(option.key, is_dir, "hugo")) {
                sent.insert(key);
            }
        }
    }
    // The layout section key is put in by hand, so the comparison does not depend on either spec
    // table listing it.
    std::set<std::string_view> fields{kLayoutSectionKey};
    for (const TextFieldSpec& spec : text_field_specs()) {
        fields.insert(spec.key);
    }
    for (const ToggleFieldSpec& spec : toggle_field_specs()) {
        fields.insert(spec.key);
    }
    // Being sets, both sides drop repeats, such as the sidebar keys that several assignments send.
    EXPECT_EQ(sent, fields);
    EXPECT_FALSE(is_text_field("colour"));
    EXPECT_FALSE(is_toggle_field("slug"));
}

// Filters one stored section for four engines and compares the compact JSON text. Key order
// therefore matters: the pelican row expects "pelicanTarget" before "pelicanInclude" and
// "pelicanExclude", the order of the input and not the alphabetical one.
TEST(FieldModel, VisibleFieldsOfAReadBack) {
    // Many values here are false or empty on purpose. Visibility must not depend on a field having
    // a value: under jekyll, "index": false and "name": "" both stay. "sidebarId" has a value but
    // is hidden under wordpress as long as "sidebarEnabled" is false.
    const Json section = Json::parse(
        R"({"index": false, "name": "", "pelicanTarget": "article", "useForAllSections": false,
            "pelicanInclude": "", "pelicanExclude": "", "sidebarEnabled": false,
            "sidebarId": "primary-sidebar"})");
    struct Case {
        const char* engine;
        const char* shown;
    };
    for (const Case& c : std::vector<Case>{
             {"hugo.v0_146_plus", "{}"},
             {"jekyll.v4_4_1_plus", R"({"index":false,"name":""})"},
             {"pelican.v4_11_plus", R"({"pelicanTarget":"article","useForAllSections":false,)"
                                    R"("pelicanInclude":"","pelicanExclude":""})"},
             {"wordpress.v6_9_plus", R"({"sidebarEnabled":false})"},
         }) {
        EXPECT_EQ(visible_fields(section, "section", true, c.engine).dump(), c.shown) << c.engine;
    }
    Json enabled = section;
    // The call has no separate argument for the sidebar state, so it must be read from the object
    // itself. Changing this one value is enough to bring "sidebarId" back.
    enabled["sidebarEnabled"] = true;
    EXPECT_EQ(visible_fields(enabled, "section", true, "wordpress").dump(),
              R"({"sidebarEnabled":true,"sidebarId":"primary-sidebar"})");
    // "custom" shows no field; a field the model does not know stays.
    EXPECT_EQ(visible_fields(section, "custom", true, "pelican").dump(), "{}");
    // "url" is a known field that a hugo landing page does not show, so it goes, while the unknown
    // "landingCategory" beside it stays.
    EXPECT_EQ(visible_fields(Json::parse(R"({"landingCategory": "news", "url": "/x/"})"), "landing",
                             false, "hugo")
                  .dump(),
              R"({"landingCategory":"news"})");
    // Input that is not an object gives an empty object, not the array back and not an exception.
    EXPECT_EQ(visible_fields(Json::array(), "landing", false, "hugo").dump(), "{}");
}

}  // namespace
}  // namespace moxal::assignment
