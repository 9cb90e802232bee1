/*
 * Pins down how JSON values become file text and come back. One reader turns a file it cannot use
 * into an empty object, while the other throws an error that names the file and the place. The
 * remaining checks cover the lookups on values already in memory. Tests that touch the disk write
 * raw bytes into a temporary directory of their own and read them back through the function under
 * test, so nothing passes from one test to the next.
 */
#include "core/util/json_io.h"

#include <gtest/gtest.h>

#include "core/util/error.h"
#include "core/util/fs_utils.h"
#include "core/util/json_syntax_error.h"

namespace moxal {
namespace {

TEST(JsonIo, WritesTheProjectFileFormat) {
    Json data = Json::object();
    data["zeta"] = "Caf\xC3\xA9 \xF0\x9F\x98\x80";
    data["alpha"] = Json::array({1, 2});
    data["empty"] = Json::object();
    data["list"] = Json::array();
    // Insertion order, two-space indent, \u escapes (surrogate pairs for
    // astral characters), no final line feed.
    EXPECT_EQ(json_to_file_text(data),
              "{\n"
              "  \"zeta\": \"Caf\\u00e9 \\ud83d\\ude00\",\n"
              "  \"alpha\": [\n"
              "    1,\n"
              "    2\n"
              "  ],\n"
              "  \"empty\": {},\n"
              "  \"list\": []\n"
              "}");
}

TEST(JsonIo, ReadsMissingMalformedOrNonObjectFilesAsEmpty) {
    fs_utils::TempDir dir;
    auto path = dir.path() / "x.json";
    // Nothing has been written to the path yet, so this is the missing-file case.
    EXPECT_TRUE(read_json_object_or_empty(path).empty());
    // In order: broken syntax, valid JSON whose top level is an array, a stray byte before an
    // otherwise valid object, and an empty file.
    for (const char* bad : {"{not json", "[1, 2]", "\xFF{}", ""}) {
        fs_utils::write_file_bytes(path, bad);
        Json value = read_json_object_or_empty(path);
        EXPECT_TRUE(value.is_object() && value.empty()) << bad;
    }
    // The strict reader accepts an empty object, so its throw on "{" below comes from the syntax
    // and not from a lack of content.
    fs_utils::write_file_bytes(path, "{}");
    EXPECT_NO_THROW(read_json_file(path));
    fs_utils::write_file_bytes(path, "{");
    EXPECT_THROW(read_json_file(path), Error);
}

TEST(JsonIo, SyntaxErrorsNameTheFileAndThePlace) {
    fs_utils::TempDir dir;
    auto path = dir.path() / "manifest.json";
    struct Case {
        std::string text;
        int line;
        int column;
    };
    const Case cases[] = {
        {"{\n  \"engine\": \"hugo\",\n  \"pages\": [\n    {\"path\": x}\n  ]\n}", 4, 14},
        {"{\"a\": 1,}", 1, 9},
        {"[1, 2", 1, 6},
        {"\n\n\n", 4, 1},
    };
    for (const Case& c : cases) {
        fs_utils::write_file_bytes(path, c.text);
        try {
            read_json_file(path);
            // Without this line a text that is wrongly accepted would pass the test unnoticed.
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const JsonSyntaxError& e) {
            EXPECT_EQ(e.line(), c.line) << c.text;
            EXPECT_EQ(e.column(), c.column) << c.text;
            EXPECT_FALSE(e.detail().empty());
            // The message carries the bare file name, not the path of the temporary directory.
            EXPECT_EQ(std::string(e.what()), "manifest.json is not valid JSON (line " +
                                                 std::to_string(c.line) + ", column " +
                                                 std::to_string(c.column) + "): " + e.detail());
            // The JSON library starts its own messages with this tag, which must not reach the
            // user.
            EXPECT_EQ(e.detail().find("json.exception"), std::string::npos) << e.detail();
        }
    }
}

TEST(JsonIo, RoundTripsThroughTheFile) {
    fs_utils::TempDir dir;
    Json data = {{"name", "\xC3\x9C"}, {"n", 1}};
    // The folder "sub" does not exist yet, so the write has to create it.
    write_json_file(dir.path() / "sub" / "a.json", data);
    EXPECT_EQ(read_json_file(dir.path() / "sub" / "a.json"), data);
}

TEST(JsonIo, TruthAndStringLookupsFollowJsonValues) {
    for (const char* falsy : {"null", "false", "0", "0.0", "\"\"", "[]", "{}"}) {
        EXPECT_FALSE(json_truthy(Json::parse(falsy))) << falsy;
    }
    // Containers are judged by their size, not by what they hold: [0] counts as true although 0
    // alone does not.
    for (const char* truthy : {"true", "1", "\"x\"", "[0]", "{\"a\":0}"}) {
        EXPECT_TRUE(json_truthy(Json::parse(truthy))) << truthy;
    }
    Json obj = {{"s", "v"}, {"n", 3}};
    EXPECT_EQ(json_string(obj, "s"), "v");
    // A value of another type gives the default, the same as a missing key; the number 3 is not
    // turned into text.
    EXPECT_EQ(json_string(obj, "n", "d"), "d");
    EXPECT_EQ(json_string(obj, "missing", "d"), "d");
}

}  // namespace
}  // namespace moxal
