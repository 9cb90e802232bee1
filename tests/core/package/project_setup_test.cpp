// Blank projects, new project packages, the project-path test and the
// manifest engine id of a generator.
#include "core/package/project_setup.h"

#include <gtest/gtest.h>

#include "core/package/moxalproj_package.h"
#include "package_test_util.h"

namespace moxal::test {
namespace {

// Keys with a known engine gain a version suffix after trimming and lower-casing, so " Jekyll "
// gives "jekyll.v4_4_1_plus". Other values pass through trimmed and lower-cased. Synonyms are not
// resolved here: "wp" stays "wp", whereas normalize_engine_key turns it into "wordpress". A blank
// value gives plain "wordpress", without a suffix.
TEST(ManifestEngineForGenerator, MapsKeysAndPassesOthersThrough) {
    struct Case {
        const char* generator;
        const char* engine;
    };
    for (Case c : {Case{"hugo", "hugo.v0_146_plus"}, Case{"wordpress", "wordpress.v6_9_plus"},
                   Case{" Jekyll ", "jekyll.v4_4_1_plus"}, Case{"eleventy", "eleventy.v3_1_2_plus"},
                   Case{"astro", "astro.v5_plus"}, Case{"PELICAN", "pelican.v4_11_plus"},
                   Case{"publii", "publii.v0_47_plus"}, Case{"", "wordpress"},
                   Case{"   ", "wordpress"}, Case{" Ghost ", "ghost"}, Case{"wp", "wp"}}) {
        EXPECT_EQ(_manifest_engine_for_generator(c.generator), c.engine) << c.generator;
    }
}

TEST(BlankProject, WritesDefaultsFromThePreference) {
    fs_utils::TempDir temp("moxal-setup-");
    fs::path dir = temp.path() / "My Site.moxalproj";
    // The empty name falls back to the folder name without its extension, "My Site". The
    // preference " 11ty " is a synonym with blanks around it and becomes "eleventy" in the record,
    // then the full engine id in the manifest.
    _create_blank_project(dir, "", std::string(" 11ty "));

    EXPECT_TRUE(fs::is_directory(dir / "input"));
    EXPECT_TRUE(fs::is_directory(dir / "output"));
    // The text is compared byte for byte, so key order, the two-space indent and the absence of a
    // final newline are all part of the expectation.
    EXPECT_EQ(get(dir / "project.json"),
              "{\n  \"name\": \"My Site\",\n  \"inputPath\": \"input\",\n  \"outputPath\": "
              "\"output\",\n  \"generatorType\": \"eleventy\"\n}");
    EXPECT_EQ(get(dir / "manifest.json"), "{\n  \"engine\": \"eleventy.v3_1_2_plus\"\n}");
}

TEST(BlankProject, WithoutPreferencesUsesWordPressAndKeepsExistingFiles) {
    fs_utils::TempDir temp("moxal-setup-");
    fs::path dir = temp.path() / "p";
    // This content is not JSON, which shows that an existing manifest is left alone without being
    // parsed or repaired.
    put(dir / "manifest.json", "keep me");
    fs::create_directories(dir / "input" / "old");
    _create_blank_project(dir, "  Named  ", std::nullopt);

    EXPECT_EQ(parse_json(get(dir / "project.json"))["name"], "Named");
    EXPECT_EQ(parse_json(get(dir / "project.json"))["generatorType"], "wordpress");
    EXPECT_EQ(get(dir / "manifest.json"), "keep me");
    EXPECT_TRUE(fs::is_directory(dir / "input" / "old"));

    // A preference set to an empty value normalises to WordPress too.
    fs::path other = temp.path() / "q";
    _create_blank_project(other, "Q", std::string());
    EXPECT_EQ(get(other / "manifest.json"), "{\n  \"engine\": \"wordpress.v6_9_plus\"\n}");
}

TEST(NewProjectPackage, HoldsOnlyTheTwoRecords) {
    fs_utils::TempDir temp("moxal-setup-");
    fs::path target = temp.path() / "folder" / "Travel Blog.moxalproj";
    std::string notice;
    // The parent "folder" does not exist yet, so creating the package has to create it. On success
    // the callback is not called and the notice stays empty.
    ASSERT_TRUE(_create_new_project_package(target, std::string("hugo"),
                                            [&](const std::string& m) { notice = m; }));
    EXPECT_EQ(notice, "");
    EXPECT_TRUE(package::is_moxalproj_package(target));
    // A blank project also has empty "input" and "output" folders, but they leave no members in
    // the archive.
    EXPECT_EQ(member_names(archive_of(target)),
              (std::vector<std::string>{"manifest.json", "project.json"}));
    Json record = package::read_packaged_project_json(target);
    EXPECT_EQ(record["name"], "Travel Blog");
    EXPECT_EQ(record["generatorType"], "hugo");
    // The temporary folder is gone again.
    for (auto& entry : fs::directory_iterator(fs::temp_directory_path())) {
        // All three conditions must hold before a folder counts as left over. The name check keeps
        // folders of other tests or programs from failing this one, and the file is parsed only
        // once it is known to exist.
        EXPECT_FALSE(entry.path().filename().string().starts_with("moxal_new_") &&
                     fs::exists(entry.path() / "project.json") &&
                     parse_json(get(entry.path() / "project.json"))["name"] == "Travel Blog");
    }
}

TEST(NewProjectPackage, FailureIsReportedNotThrown) {
    fs_utils::TempDir temp("moxal-setup-");
    fs::path blocker = temp.path() / "file";
    // A regular file stands where the package's parent folder should be, so the package cannot be
    // created at that path.
    put(blocker, "x");
    std::string notice;
    EXPECT_FALSE(_create_new_project_package(blocker / "p.moxalproj", std::nullopt,
                                             [&](const std::string& m) { notice = m; }));
    // Only the prefix is compared, because the rest of the message depends on the underlying
    // error.
    EXPECT_TRUE(notice.starts_with("Could not create project package: ")) << notice;
}

TEST(ResolveProjectPath, AcceptsProjectFoldersAndPackagesOnly) {
    fs_utils::TempDir temp("moxal-setup-");
    fs::path folder = temp.path() / "a.moxalproj";
    // The folder stays empty: for a folder the name alone decides here, and a missing project.json
    // is not noticed at this stage.
    fs::create_directories(folder);
    fs::path package_file = temp.path() / "b.moxalproj";
    ASSERT_TRUE(_create_new_project_package(package_file, std::nullopt));
    fs::path fake = temp.path() / "c.moxalproj";
    // For a file the name is not enough; its content must be a package as well.
    put(fake, "not a package at all, just text");
    // The extension is compared with case, so "d.MOXALPROJ" is refused although it is a folder
    // like the first one.
    fs::path upper = temp.path() / "d.MOXALPROJ";
    fs::create_directories(upper);
    fs::path plain = temp.path() / "e";
    fs::create_directories(plain);

    EXPECT_EQ(_resolve_project_path(folder), folder);
    EXPECT_EQ(_resolve_project_path(package_file), package_file);
    EXPECT_EQ(_resolve_project_path(fake), std::nullopt);
    EXPECT_EQ(_resolve_project_path(upper), std::nullopt);
    EXPECT_EQ(_resolve_project_path(plain), std::nullopt);
    EXPECT_EQ(_resolve_project_path(temp.path() / "missing.moxalproj"), std::nullopt);
}

}  // namespace
}  // namespace moxal::test
