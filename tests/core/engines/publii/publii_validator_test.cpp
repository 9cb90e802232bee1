// The theme validator with its exact messages: each case starts from the real
// skeleton (which must pass) and changes one thing.
#include "core/engines/publii/publii_validator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "core/util/json_io.h"
#include "publii_test_util.h"

namespace moxal {
namespace {

namespace fs = std::filesystem;
using test::write;

// A copy of the skeleton, which is a valid theme as it stands.
struct ValidatorTest : ::testing::Test {
    // Declared before theme because members are initialised in declaration order and the
    // initialiser of theme calls tmp.path(). Swapping the two would read a TempDir that isn't
    // constructed yet.
    fs_utils::TempDir tmp;
    fs::path theme = tmp.path() / "theme";
    void SetUp() override {
        // GoogleTest builds a new fixture for each test, so a test may delete or overwrite files
        // under theme without touching the real skeleton or another test.
        fs_utils::copy_tree(test::publii_templates() / "theme_skeleton", theme);
    }
};

// A PNG header of the given size (enough for the size check).
std::string png_header(unsigned width, unsigned height) {
    // The eight signature bytes of a PNG. The hex escapes end where they should because P and the
    // backslash are not hex digits.
    std::string bytes = "\x89PNG\r\n\x1a\n";
    // The explicit length 4 is needed because the literal begins with a NUL, and without it the
    // string would come out empty. The value 0x0d is 13, the length of the IHDR data: two sizes of
    // 4 bytes and 5 more bytes.
    bytes += std::string("\0\0\0\x0d", 4) + "IHDR";
    for (unsigned value : {width, height}) {
        // PNG stores numbers with the highest byte first, so the shift runs 24, 16, 8, 0. A width
        // of 800 is 0x320 and becomes 00 00 03 20.
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes += static_cast<char>((value >> shift) & 0xff);
        }
    }
    // Fills the last 5 of the 13 data bytes. No checksum or image data follows, so the result
    // passes as a PNG header but not as a picture that can be decoded.
    return bytes + std::string(5, '\0');
}

TEST_F(ValidatorTest, TheSkeletonIsAValidTheme) {
    PubliiValidationResult result = validate_publii_theme(theme);
    EXPECT_TRUE(result.ok());
    EXPECT_THAT(result.errors(), ::testing::IsEmpty());
    // The throwing form is checked on the same folder, so both entry points must agree that the
    // skeleton is fine.
    EXPECT_NO_THROW(assert_valid_publii_theme(theme));
}

TEST_F(ValidatorTest, EachProblemHasItsMessage) {
    // One edit of a fresh theme copy and the full list of messages it must cause. An empty list
    // says that the edit is allowed.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> change;
        std::vector<std::string> errors;
    };
    const std::vector<Case> cases = {
        {"missing required and recommended files",
         [](const fs::path& t) {
             // A missing file is reported with the same wording whether it is a template, a
             // partial or a stylesheet, and one missing file doesn't stop the search for the next.
             fs::remove(t / "assets/css/main.css");
             fs::remove(t / "partials/pagination.hbs");
         },
         {"Missing Publii theme file: assets/css/main.css",
          "Missing Publii theme file: partials/pagination.hbs"}},
        {"thumbnail of the wrong size",
         [](const fs::path& t) {
             // The size in the message is the one read from the header, so the helper's 800 and
             // 600 must come back as 800x600.
             fs_utils::write_file_bytes(t / "thumbnail.png", png_header(800, 600));
         },
         {"thumbnail.png must be 400x300, got 800x600"}},
        {"thumbnail that is text",
         [](const fs::path& t) { write(t / "thumbnail.png", "not a png"); },
         {"thumbnail.png is not a readable PNG"}},
        {"root template without frame",
         [](const fs::path& t) { write(t / "extra.hbs", "<p>x</p>"); },
         {"extra.hbs is missing {{> head}}", "extra.hbs is missing {{> footer}}"}},
        {"landing template closing with its footer override",
         [](const fs::path& t) { write(t / "page-promo.hbs", "{{> head}}x\n{{>footer-promo }}"); },
         {}},
        {"head partial without anything",
         [](const fs::path& t) { write(t / "partials/head.hbs", "<title>x</title>"); },
         {"partials/head.hbs is missing <!DOCTYPE html>", "partials/head.hbs is missing <html>",
          "partials/head.hbs is missing <body>", "partials/head.hbs is missing {{{publiiHead}}}",
          "partials/head.hbs is missing {{{@headCustomCode}}}",
          "partials/head.hbs is missing {{{@bodyCustomCode}}}"}},
        {"footer override without closing tags, footer menu never examined",
         [](const fs::path& t) {
             // Blanks inside the triple braces and an upper-case closing tag are accepted, which
             // leaves </html> as the one thing missing.
             write(t / "partials/footer-promo.hbs",
                   "{{{@footerCustomCode}}}{{{ publiiFooter }}}</BODY>");
             // This partial has neither hooks nor closing tags, yet no message is expected for it:
             // a name that starts with "footer-" is not enough to be checked as a footer.
             write(t / "partials/footer-menu.hbs", "<li></li>");
         },
         {"partials/footer-promo.hbs is missing </html>"}},
        {"footer without hooks",
         [](const fs::path& t) { write(t / "partials/footer.hbs", "</body></html>"); },
         {"partials/footer.hbs is missing {{{@footerCustomCode}}}",
          "partials/footer.hbs is missing {{{publiiFooter}}}"}},
        {"config that is not JSON",
         [](const fs::path& t) { write(t / "config.json", "{x"); },
         {"config.json is not valid JSON: " + test::error_of([] { parse_json("{x"); })}},
        {"config as a list",
         [](const fs::path& t) { write(t / "config.json", "[1]"); },
         {"config.json is missing config key: logo",
          "config.json is missing config key: postsPerPage",
          "config.json is missing config key: tagsPostsPerPage",
          "config.json is missing config key: authorsPostsPerPage",
          "config.json is missing config key: excerptLength"}},
        {"config with four options in its list and one as a member",
         [](const fs::path& t) {
             // Keys may sit in two places: as the name of an entry in the "config" list, or as a
             // member of the top object. Four come from the list and excerptLength from the
             // object, which makes up the five. The entry whose name is a number and the entry
             // that is a plain string are passed over without an error.
             write(t / "config.json",
                   R"({"config": [{"name": "logo"}, {"name": "postsPerPage"}, {"name": 3},)"
                   R"( "x", {"name": "tagsPostsPerPage"}, {"name": "authorsPostsPerPage"}],)"
                   R"( "excerptLength": 40})");
         },
         {}},
        {"config without excerptLength",
         [](const fs::path& t) {
             // The same four list entries without the extra member, so the one absent key is named
             // and the four found ones stay silent.
             write(t / "config.json",
                   R"({"config": [{"name": "logo"}, {"name": "postsPerPage"},)"
                   R"( {"name": "tagsPostsPerPage"}, {"name": "authorsPostsPerPage"}]})");
         },
         {"config.json is missing config key: excerptLength"}},
        {"false config counts as empty",
         [](const fs::path& t) { write(t / "config.json", "false"); },
         {"config.json is missing config key: logo",
          "config.json is missing config key: postsPerPage",
          "config.json is missing config key: tagsPostsPerPage",
          "config.json is missing config key: authorsPostsPerPage",
          "config.json is missing config key: excerptLength"}},
        {"asset helpers for stylesheets and scripts",
         [](const fs::path& t) {
             // The font icons.woff counts as CSS here although it has no .css extension, because
             // it lies under css/. The image reference is allowed. Head and footer are included so
             // that the frame check adds no messages of its own, and both quote styles are
             // covered.
             write(t / "blog.hbs",
                   "{{> head}}{{ asset 'css/fonts/icons.woff' }}{{asset \"js/a.js\"}}"
                   "{{asset \"img/a.png\"}}{{> footer}}");
         },
         {"blog.hbs uses {{asset}} for CSS; use {{css}} instead",
          "blog.hbs uses {{asset}} for JavaScript; use {{js}} instead"}},
        {"escaped include, raw placeholder and escaped helper text",
         [](const fs::path& t) {
             // Three separate problems in one file give three messages. The file is a partial, so
             // it isn't asked for the head and footer includes that extra.hbs needs above.
             write(t / "partials/x.hbs",
                   "{{&gt; footer}} __MOXAL_RAW_HTML_3__ {{css &quot;a.css&quot;}}");
         },
         {"partials/x.hbs contains escaped partial syntax {{&gt; ...}}",
          "partials/x.hbs contains an unresolved raw HTML placeholder",
          "partials/x.hbs contains HTML-escaped text inside a Handlebars helper"}},
        {"unbalanced blocks, in path order",
         [](const fs::path& t) {
             // Traced with a stack: if and each are opened, then {{/if}} meets each on top. That
             // mismatch is reported and each is dropped, so at the end if is still open and gets
             // the second message.
             write(t / "partials/a.hbs", "{{#if x}}{{#each posts}}{{/if}}");
             // Here {{/each}} meets an empty stack and is reported as unopened. Reading goes on,
             // so the if opened after it is also found to be left open.
             write(t / "partials/b/c.hbs", "{{/each}}{{#if y}}");
         },
         {"partials/a.hbs closes Handlebars block if while each is open",
          "partials/a.hbs leaves Handlebars block open: if",
          "partials/b/c.hbs closes unopened Handlebars block: each",
          "partials/b/c.hbs leaves Handlebars block open: if"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case keeps one case's edit from showing up in the next. It is
        // created inside the loop so that it lives exactly as long as the case.
        fs_utils::TempDir case_dir;
        fs::path copy = case_dir.path() / "theme";
        fs_utils::copy_tree(theme, copy);
        c.change(copy);
        // Whole vectors are compared, so an additional message, a missing one or a different order
        // fails the case.
        EXPECT_EQ(validate_publii_theme(copy).errors(), c.errors);
    }
}

TEST(PubliiBlockBalance, BlockTagsPairUp) {
    // Blocks left open are listed from the innermost outwards: "{{#a}}{{#b}}" names b before a. A
    // wrong closing tag still uses up the open block, so "{{#each posts}}{{/if}}" gives one
    // message and not a second one about each.
    struct Case {
        const char* text;
        std::vector<std::string> errors;
    } cases[] = {
        {"{{#../previousPost}}x{{/../previousPost}}", {}},
        {"{{#if a}}{{else}}{{#each b}}{{/each}}{{/if}}{{> x}}{{{y}}}", {}},
        {"{{#featuredImage}}{{#if url}}{{/if}}{{/featuredImage}}", {}},
        {"{{#if x}}", {"t.hbs leaves Handlebars block open: if"}},
        {"{{/each}}", {"t.hbs closes unopened Handlebars block: each"}},
        {"{{#each posts}}{{/if}}", {"t.hbs closes Handlebars block if while each is open"}},
        {"{{#a}}{{#b}}",
         {"t.hbs leaves Handlebars block open: b", "t.hbs leaves Handlebars block open: a"}},
        // Escaped mustaches are text; after an escaped backslash it is live.
        {R"(\{{#if a}} \{{/each}})", {}},
        {R"(\\{{#if a}})", {"t.hbs leaves Handlebars block open: if"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The name "t.hbs" is just the label put in front of the messages. The text is passed in
        // directly and no such file exists.
        EXPECT_EQ(publii_block_balance_errors(c.text, "t.hbs"), c.errors);
    }
}

TEST_F(ValidatorTest, AssertionListsEveryProblem) {
    fs::remove(theme / "index.hbs");
    // This text breaks two rules at once: it lacks both frame includes and leaves a block open.
    // The frame messages come before the block message, and the missing file comes before both.
    write(theme / "tags.hbs", "{{#if x}}");
    // The exception text is one heading followed by a "- " line for each problem, without a line
    // break at the end.
    EXPECT_EQ(test::error_of([&] { assert_valid_publii_theme(theme); }),
              "Generated Publii theme is invalid:\n"
              "- Missing Publii theme file: index.hbs\n"
              "- tags.hbs is missing {{> head}}\n"
              "- tags.hbs is missing {{> footer}}\n"
              "- tags.hbs leaves Handlebars block open: if");
}

TEST_F(ValidatorTest, TemplateThatIsNotUtf8EndsTheValidation) {
    // Neither 0xff nor 0xfe can occur in UTF-8, so the template can't be read as text.
    fs_utils::write_file_bytes(theme / "bad.hbs", "\xff\xfe");
    // The unreadable template is not added to errors(). It leaves the validator as an exception,
    // even from the form that otherwise returns a result, so callers must be ready for it.
    EXPECT_THROW(validate_publii_theme(theme), Utf8Error);
}

}  // namespace
}  // namespace moxal
