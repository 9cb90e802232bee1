/*
 * Checks how the manifest becomes Eleventy settings: the three folder names, with defaults for
 * unusable values, and the list of section names. Both functions are called on small JSON texts
 * and need no files.
 */
#include "core/engines/eleventy/eleventy_settings.h"

#include <gtest/gtest.h>

#include "core/project/manifest.h"

namespace moxal {
namespace {

TEST(EleventySettings, FolderNamesAreTrimmedWithDefaults) {
    // Outer blanks and slashes are removed before the check for emptiness, so "//" counts as empty
    // and gives the default. A number counts as not given. Inner slashes stay, as in site/data.
    const struct {
        const char* name;
        const char* json;
        EleventyFolders expected;
    } cases[] = {
        {"absent object", "{}", {"_includes", "_layouts", "_data"}},
        {"null object", "null", {"_includes", "_layouts", "_data"}},
        {"slashes and blanks",
         R"({"layoutsDir": " /theme-layouts/ ", "includesDir": "parts/"})",
         {"parts", "theme-layouts", "_data"}},
        {"nested folder kept",
         R"({"dataDir": "site/data"})",
         {"_includes", "_layouts", "site/data"}},
        {"empty, slash-only and non-text",
         R"({"includesDir": "", "layoutsDir": "//", "dataDir": 3})",
         {"_includes", "_layouts", "_data"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EleventyFolders got = eleventy_folders(Json::parse(c.json));
        EXPECT_EQ(got.includes, c.expected.includes);
        EXPECT_EQ(got.layouts, c.expected.layouts);
        EXPECT_EQ(got.data, c.expected.data);
    }
}

TEST(EleventySettings, SectionNamesComeFromSectionFoldersOnly) {
    // The role is compared without blanks and letter case. The name is the path's last part in
    // lower case, so "content/Blog" gives blog and "docs/" gives docs. Entries with an empty or
    // absent path are skipped.
    Manifest m = Manifest::from_json(Json::parse(R"({
        "engine": "eleventy.v3_1_2_plus",
        "folders": [
            {"path": "content/Blog", "role": "section"},
            {"path": "news", "role": " Section "},
            {"path": "posts", "role": "posts"},
            {"path": "_posts", "role": "post"},
            {"path": "docs/", "role": "section"},
            {"path": "", "role": "section"},
            {"role": "section"}
        ]})"));
    EXPECT_EQ(eleventy_section_names(m), (std::vector<std::string>{"blog", "news", "docs"}));
}

}  // namespace
}  // namespace moxal
