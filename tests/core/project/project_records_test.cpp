/*
 * Checks the two JSON records of a project, project.json and manifest.json, from text or file to
 * the loaded object. Project is saved and loaded through real files in a temporary folder, while
 * most manifest cases go through manifest_from and need no file. The tests also fix how relative
 * folder values resolve, which defaults a new project gets, and how page and folder roles are
 * compared.
 */
#include <gtest/gtest.h>

#include "core/project/manifest.h"
#include "core/project/project.h"
#include "core/project/project_defaults.h"
#include "core/util/error.h"
#include "core/util/fs_utils.h"

namespace moxal {
namespace {

namespace fs = std::filesystem;
using fs_utils::TempDir;
using fs_utils::write_file_bytes;

TEST(Project, SavesTheFourKeysInOrderAndReadsThemBack) {
    TempDir dir;
    Project p{"Caf\xC3\xA9 Th\xC3\xA8me", "input", "out/put", "hugo"};
    p.save(dir.path() / "project.json");
    EXPECT_EQ(fs_utils::read_file_bytes(dir.path() / "project.json"),
              "{\n  \"name\": \"Caf\\u00e9 Th\\u00e8me\",\n  \"inputPath\": \"input\",\n"
              "  \"outputPath\": \"out/put\",\n  \"generatorType\": \"hugo\"\n}");
    auto loaded = Project::load(dir.path() / "project.json");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->name, p.name);
    EXPECT_EQ(loaded->outputPath, "out/put");
    EXPECT_EQ(loaded->generatorType, "hugo");
}

TEST(Project, MissingFileIsNullOtherFailuresPropagate) {
    TempDir dir;
    EXPECT_FALSE(Project::load(dir.path() / "project.json"));
    write_file_bytes(dir.path() / "project.json", "{\n  \"name\": \"x\",\n  oops\n}");
    try {
        Project::load(dir.path() / "project.json");
        ADD_FAILURE() << "no error for a syntax error";
    } catch (const Error& e) {
        EXPECT_TRUE(std::string(e.what()).starts_with(
            "project.json is not valid JSON (line 3, column 3): syntax error"))
            << e.what();
    }
    // This is valid JSON but lacks outputPath and generatorType. An incomplete record is an Error,
    // not the null result kept for a missing file.
    write_file_bytes(dir.path() / "project.json", R"({"name": "x", "inputPath": "i"})");
    EXPECT_THROW(Project::load(dir.path() / "project.json"), Error);
}

TEST(Project, PathValuesResolveAgainstTheProjectFolder) {
    TempDir dir;
    fs::path project = dir.path() / "proj";
    fs::create_directories(project / "input");
    // This folder exists beside the project and not inside it, so the relative value "shared-out"
    // resolves to the project's parent. "input" exists inside and stays inside.
    fs::create_directories(dir.path() / "shared-out");
    EXPECT_EQ(resolve_project_path_value(project, ""), project);
    // Joining with an empty path adds a trailing separator; the result must be the same as without
    // it.
    EXPECT_EQ(resolve_project_path_value(project / "", "input"), project / "input");
    EXPECT_EQ(resolve_project_path_value(project, "shared-out"), dir.path() / "shared-out");
    EXPECT_EQ(resolve_project_path_value(project, "/abs/x"), fs::path("/abs/x"));
    EXPECT_EQ(resolve_project_path_value(project, "~/x"), home_folder() / "x");
    EXPECT_EQ(resolve_project_path_value(project, "~"), home_folder());
}

TEST(ProjectDefaults, BuildsNewProjectData) {
    // A blank name counts as no name and gives "Untitled", and a missing preference gives
    // WordPress.
    Json blank = build_default_project_data("   ", std::nullopt);
    EXPECT_EQ(json_to_file_text(blank),
              "{\n  \"name\": \"Untitled\",\n  \"inputPath\": \"input\",\n"
              "  \"outputPath\": \"output\",\n  \"generatorType\": \"wordpress\"\n}");
    EXPECT_EQ(build_default_project_data(" Site ", std::string(" 11ty "))["generatorType"],
              "eleventy");
    EXPECT_EQ(build_default_project_data("Site", std::string(""))["generatorType"], "wordpress");
    EXPECT_EQ(build_default_project_data(" Site ", std::nullopt)["name"], "Site");
}

// Parses the text first, so callers that expect an Error from a bad manifest must pass valid JSON.
Manifest manifest_from(const char* text) {
    return Manifest::from_json(Json::parse(text));
}

TEST(Manifest, OnlyEngineGivesEmptyListsAndMappings) {
    // An explicit null for themeScreenshot must end up as an empty object, the same as a key that
    // is absent.
    Manifest m = manifest_from(R"({"engine": "hugo.v0_146_plus", "themeScreenshot": null})");
    EXPECT_EQ(m.engine, "hugo.v0_146_plus");
    EXPECT_TRUE(m.staticFolders.empty() && m.folders.empty() && m.pages.empty() &&
                m.postTypes.empty());
    EXPECT_TRUE(m.themeScreenshot.is_object() && m.themeScreenshot.empty());
    EXPECT_TRUE(m.sidebar.empty() && m.navigationCTA.empty() && m.eleventy.empty());
    EXPECT_FALSE(m.pageBuilderTemplates);
    EXPECT_FALSE(m.sidebar_enabled());
    EXPECT_EQ(m.home_page(), nullptr);
}

TEST(Manifest, MalformedEntriesAndListTypesAreErrors) {
    // Each text is valid JSON with a wrong shape: a list key holding null or another type, a page
    // lacking its path or role, an unknown page key, a page that is no object, or a top level that
    // is no object.
    const char* bad[] = {
        R"({"pages": null})",
        R"({"folders": {}})",
        R"({"staticFolders": "assets"})",
        R"({"postTypes": 3})",
        R"({"pages": [{"path": "index.html"}]})",
        R"({"pages": [{"role": "home"}]})",
        R"({"pages": [{"path": "a.html", "role": "home", "color": "red"}]})",
        R"({"pages": ["index.html"]})",
        R"([])",
    };
    for (const char* text : bad) {
        EXPECT_THROW(manifest_from(text), Error) << text;
    }
}

TEST(Manifest, RolesCompareAsTheirRulesSay) {
    // The home role is compared without case and outer blanks, so "  FRONT_page " counts as home
    // and, being first, wins over "second.html". The landing role is compared exactly, so
    // "Landing_Page" on the first page is not a landing page. A null slug reads as no slug.
    Manifest m = manifest_from(R"({"pages": [
        {"path": "landing.html", "role": "Landing_Page"},
        {"path": "home.html", "role": "  FRONT_page "},
        {"path": "second.html", "role": "home"},
        {"path": "l.html", "role": "landing_page", "slug": null, "defaultLandingPage": true},
        {"path": "s.html", "role": "search", "scaffold": true}
    ], "sidebar": {"enabled": true}})");
    ASSERT_NE(m.home_page(), nullptr);
    EXPECT_EQ(m.home_page()->path, "home.html");
    EXPECT_FALSE(m.pages[0].is_landing());
    EXPECT_TRUE(m.pages[3].is_landing());
    EXPECT_FALSE(m.pages[3].slug.has_value());
    EXPECT_EQ(m.pages[3].defaultLandingPage, std::optional<bool>(true));
    EXPECT_TRUE(m.pages[4].is_search());
    EXPECT_TRUE(m.pages[4].scaffold);
    EXPECT_TRUE(m.sidebar_enabled());
}

TEST(Manifest, LoadReadsTheFileAndSectionNamesComeFromTheLastComponent) {
    TempDir dir;
    write_file_bytes(
        dir.path() / "manifest.json",
        R"({"engine": "hugo", "inputRoot": "site", "folders": [{"path": "content/blog", "role": "section"}]})");
    Manifest m = Manifest::load(dir.path() / "manifest.json");
    EXPECT_EQ(m.inputRoot, "site");
    EXPECT_EQ(source_root("/in", m.inputRoot), fs::path("/in/site"));
    EXPECT_EQ(source_root("/in", ""), fs::path("/in"));
    // Unlike Project::load, which returns null for a missing file, a missing manifest is an error.
    EXPECT_THROW(Manifest::load(dir.path() / "missing.json"), Error);
    EXPECT_EQ(section_name(m.folders[0]["path"].get<std::string>()), "blog");
    // The text ends in a blank, so the slash still separates: the last component is " ", which
    // trims to nothing. In "a/b/" the slash is at the very end and is dropped, which gives "b".
    EXPECT_EQ(section_name("blog/ "), "");
    EXPECT_EQ(section_name(" news "), "news");
    EXPECT_EQ(section_name("a/b/"), "b");
    EXPECT_TRUE(is_section_role(" Section "));
    EXPECT_TRUE(is_posts_role("POSTS"));
}

}  // namespace
}  // namespace moxal
