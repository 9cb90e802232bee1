// The packaged project.json: normalised on writing, read back on its own.
#include <gtest/gtest.h>

#include "core/package/moxalproj_package.h"
#include "core/package/package_members.h"
#include "package_test_util.h"

namespace moxal::test {
namespace {

class PackagedProjectJson : public ::testing::Test {
  protected:
    fs_utils::TempDir temp{"moxal-package-json-"};
    fs::path project = temp.path() / "proj";
    fs::path package_file = temp.path() / "proj.moxalproj";

    // The packaged project.json text for the given file text.
    std::string stored_for(const std::string& file_text) {
        // Each call overwrites the project file and then the package, so a test can call this
        // repeatedly and gets the result for the latest text.
        put(project / "project.json", file_text);
        package::write_moxalproj_package(project, package_file);
        package::ZipReader reader(archive = archive_of(package_file));
        return reader.read(*reader.find("project.json"));
    }
    // Holds the bytes that the reader in stored_for works on, so they outlive it. The next call
    // replaces them.
    std::string archive;
};

TEST_F(PackagedProjectJson, PathsInsideTheProjectBecomeRelative) {
    fs::create_directories(project / "input");
    // Resolves symbolic links in the temporary path, so the recorded paths are in resolved form
    // whatever the location of the temporary folder.
    fs::path root = fs::canonical(project);
    std::string text = R"({"name": "Caf\u00e9", "inputPath": ")" + (root / "input").string() +
                       R"(", "outputPath": ")" + root.string() +
                       R"(", "generatorType": "hugo", "extra": [1, 2]})";
    // The input folder shrinks to its path below the project, and the project folder itself
    // becomes a single dot. The record is written again with an indent of two spaces.
    EXPECT_EQ(stored_for(text),
              "{\n  \"name\": \"Caf\\u00e9\",\n  \"inputPath\": \"input\",\n  \"outputPath\": "
              "\".\",\n  \"generatorType\": \"hugo\",\n  \"extra\": [\n    1,\n    2\n  ]\n}");
    EXPECT_EQ(get(project / "project.json"), text);  // the file itself is left alone
}

TEST_F(PackagedProjectJson, OtherPathValuesStayAsTheyWere) {
    fs::path outside = temp.path() / "elsewhere" / "out";
    struct Case {
        std::string input;
        std::string output;
    };
    // The values are relative paths, an absolute path outside the project, blanks, an empty string
    // and a home path that leads elsewhere. None may be rewritten, not even by trimming.
    for (const Case& c : {Case{"input", "../shared/output"}, Case{outside.string(), "  "},
                          Case{"", "~/not-the-project"}}) {
        Json record = Json::object();
        record["inputPath"] = c.input;
        record["outputPath"] = c.output;
        Json stored = parse_json(stored_for(record.dump()));
        EXPECT_EQ(stored["inputPath"], c.input);
        EXPECT_EQ(stored["outputPath"], c.output);
    }
    // Path fields that are not strings pass through with their type kept, instead of raising an
    // error.
    Json odd = parse_json(stored_for(R"({"inputPath": 5, "outputPath": null})"));
    EXPECT_EQ(odd.dump(), R"({"inputPath":5,"outputPath":null})");
}

TEST_F(PackagedProjectJson, HomeRelativePathInsideTheProjectIsShortened) {
    fs::create_directories(project / "input");
    const char* old_home = std::getenv("HOME");
    // Copied into a string because the pointer from getenv may become invalid once setenv changes
    // the variable.
    std::string saved = old_home ? old_home : "";
    // With the temporary folder as home, ~/proj/input expands to the input folder of this project.
    // The canonical form keeps links from hiding that match.
    setenv("HOME", fs::canonical(temp.path()).c_str(), 1);
    Json stored = parse_json(stored_for(R"({"inputPath": "~/proj/input"})"));
    setenv("HOME", saved.c_str(), 1);
    EXPECT_EQ(stored["inputPath"], "input");
}

TEST_F(PackagedProjectJson, UnreadableOrEmptyRecordsAreStoredAsEmptyObject) {
    // Covers broken JSON, a null record, an empty object, an empty file and bytes that cannot
    // occur in UTF-8. Packing must succeed for each of them.
    for (const char* text : {"{not json", "null", "{}", "", "\xff\xfe{}"}) {
        EXPECT_EQ(stored_for(text), "{}") << text;
    }
}

TEST_F(PackagedProjectJson, OnlyTheTopLevelRecordIsNormalised) {
    fs::create_directories(project / "input");
    std::string nested = R"({"inputPath": ")" + fs::canonical(project / "input").string() + "\"}";
    // The same text is stored at both levels, so any difference after unpacking comes from the
    // position of the file alone. The nested copy must return byte for byte.
    put(project / "input" / "project.json", nested);
    put(project / "project.json", nested);
    package::write_moxalproj_package(project, package_file);
    package::unpack_moxalproj_package(package_file, temp.path() / "out");
    EXPECT_EQ(get(temp.path() / "out" / "input" / "project.json"), nested);
    EXPECT_EQ(get(temp.path() / "out" / "project.json"), "{\n  \"inputPath\": \"input\"\n}");
}

TEST_F(PackagedProjectJson, ReadBackGivesTheRecordOrAnEmptyOne) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> files;
        std::string expected;
    };
    // A missing, nested, broken or non-object record is no error here and reads as an empty
    // object. Exceptions are left to packages that are themselves damaged.
    std::vector<Case> cases{
        {{{"project.json", R"({"name": "Blog", "generatorType": "jekyll"})"}},
         R"({"name":"Blog","generatorType":"jekyll"})"},
        {{{"manifest.json", "{}"}}, "{}"},                   // no project.json
        {{{"sub/project.json", R"({"name": "x"})"}}, "{}"},  // not top level
        {{{"project.json", "{broken"}}, "{}"},
        {{{"project.json", "null"}}, "{}"},
        {{{"project.json", "[1, 2]"}}, "{}"},
    };
    for (const Case& c : cases) {
        put(package_file, package_bytes(payload_of(c.files)));
        // dump without an indent gives compact text with the keys in stored order, so name has to
        // come before generatorType.
        EXPECT_EQ(package::read_packaged_project_json(package_file).dump(), c.expected);
    }
}

}  // namespace
}  // namespace moxal::test
