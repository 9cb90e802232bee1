// ThemeConverter: request checks, engine choice, theme folder, manifest
// choice, and failures turned into a false answer with one log line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "core/conversion.h"
#include "core/engine_keys.h"
#include "core/log/logger.h"
#include "core/util/error.h"
#include "core/util/fs_utils.h"
#include "core/util/json_io.h"

namespace moxal::test {
namespace {

namespace fs = std::filesystem;

// What the recording entry function last received.
struct EntryLog {
    int calls = 0;
    std::string engine;
    EngineRunArgs args;
    std::string throw_message;  // when set, the entry fails with it
    bool throw_std = false;
};
EntryLog g_entry;

template <const char* Key>
void recording_entry(const EngineRunArgs& args) {
    ++g_entry.calls;
    g_entry.engine = Key;
    g_entry.args = args;
    if (!g_entry.throw_message.empty()) {
        if (g_entry.throw_std) {
            throw std::runtime_error(g_entry.throw_message);
        }
        throw Error(g_entry.throw_message);
    }
}

constexpr char kHugo[] = "hugo";
constexpr char kPublii[] = "publii";
const EngineEntry kTestEngines[] = {{"hugo", recording_entry<kHugo>},
                                    {"publii", recording_entry<kPublii>}};

class ThemeConverterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_entry = EntryLog{};
        fs::create_directories(input());
        setenv("MOXAL_DATA_DIR", (temp_.path() / "data").c_str(), 1);
    }
    void TearDown() override { unsetenv("MOXAL_DATA_DIR"); }

    fs::path input() const { return temp_.path() / "input"; }
    fs::path output() const { return temp_.path() / "output"; }
    fs::path manifest() const { return temp_.path() / "manifest.json"; }
    void write_manifest(const std::string& text, const fs::path& path = {}) {
        fs_utils::write_text_file(path.empty() ? manifest() : path, text);
    }
    Project project(const std::string& name = "My Blog", const std::string& engine = "hugo") {
        return Project{name, input().string(), output().string(), engine};
    }
    bool convert(const Project& p, std::optional<fs::path> manifest_path) {
        ThemeConverter converter(&logger_, kTestEngines);
        return converter.convert(p, manifest_path);
    }

    fs::path temp_path() const { return temp_.path(); }

    RecordingLogger logger_;

  private:
    fs_utils::TempDir temp_{"moxal-converter-"};
};

TEST(ThemeFolderSlug, LowerCaseDashedNames) {
    const std::pair<std::string, std::string> cases[] = {
        {"My Blog!!", "my-blog"},
        {"!!!", "moxal-theme"},
        {"", "moxal-theme"},
        {"  A__B  c ", "a-b-c"},
        {"Café Theme", "caf-theme"},
        {"2024 Site", "2024-site"},
        {"-x-", "x"},
    };
    for (const auto& [name, slug] : cases) {
        EXPECT_EQ(theme_folder_slug(name), slug) << name;
    }
}

TEST(EngineRegistry, NamesTheSevenEngines) {
    std::vector<std::string> keys;
    for (const EngineEntry& entry : engine_registry()) {
        keys.emplace_back(entry.key);
        EXPECT_NE(entry.run, nullptr);
    }
    std::vector<std::string> expected;
    for (const EngineInfo& info : engine_table()) {
        expected.emplace_back(info.key);
    }
    std::sort(keys.begin(), keys.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(keys, expected);
}

TEST_F(ThemeConverterTest, RunsTheEngineWithTheRequest) {
    write_manifest(R"({"engine": "hugo.v0_146_plus"})");
    EXPECT_TRUE(convert(project("My Blog", "HUGO.V0_146_PLUS"), manifest()));
    EXPECT_EQ(logger_.text(), "[INFO] Converting project 'My Blog'.\n");
    ASSERT_EQ(g_entry.calls, 1);
    EXPECT_EQ(g_entry.engine, "hugo");
    EXPECT_EQ(g_entry.args.templates_root, temp_path() / "data" / "templates" / "hugo");
    EXPECT_EQ(g_entry.args.input_path, input());
    EXPECT_EQ(g_entry.args.output_theme_path, output() / "my-blog");
    EXPECT_EQ(g_entry.args.manifest_path, manifest());
    EXPECT_EQ(g_entry.args.project_name, "My Blog");
    EXPECT_EQ(g_entry.args.logger, &logger_);
}

TEST_F(ThemeConverterTest, ManifestEngineDoesNotChooseTheEngine) {
    write_manifest(R"({"engine": "hugo.v0_146_plus"})");
    EXPECT_TRUE(convert(project("x", "publii"), manifest()));
    EXPECT_EQ(g_entry.engine, "publii");
}

TEST_F(ThemeConverterTest, RefusesUnsupportedGenerators) {
    write_manifest(R"({"engine": "hugo"})");
    for (const std::string generator : {"wp", "ghost", " hugo", "", "eleventy"}) {
        logger_ = RecordingLogger{};
        EXPECT_FALSE(convert(project("P", generator), manifest())) << generator;
        EXPECT_EQ(logger_.text(),
                  "[INFO] Converting project 'P'.\n[INFO] Unsupported generator "
                  "type: '" +
                      generator + "'\n");
    }
    EXPECT_EQ(g_entry.calls, 0);
    EXPECT_FALSE(fs::exists(output()));
}

TEST_F(ThemeConverterTest, ManifestChoice) {
    // Without a path, manifest.json directly in the input folder is used.
    write_manifest(R"({"engine": "hugo"})", input() / "manifest.json");
    EXPECT_TRUE(convert(project(), std::nullopt));
    EXPECT_EQ(g_entry.args.manifest_path, input() / "manifest.json");
    // A given path wins over it.
    write_manifest(R"({"engine": "hugo"})");
    EXPECT_TRUE(convert(project(), manifest()));
    EXPECT_EQ(g_entry.args.manifest_path, manifest());

    fs::remove(input() / "manifest.json");
    logger_ = RecordingLogger{};
    g_entry.calls = 0;
    EXPECT_FALSE(convert(project(), std::nullopt));
    EXPECT_EQ(logger_.text(),
              "[INFO] Converting project 'My Blog'.\n"
              "[INFO] manifest.json not found under inputPath.\n");
    EXPECT_EQ(g_entry.calls, 0);
}

TEST_F(ThemeConverterTest, ManifestMustNameAnEngine) {
    const std::pair<const char*, std::string> cases[] = {
        {"invalid JSON", "{\"engine\": "},          {"top level not an object", R"(["hugo"])"},
        {"engine absent", R"({"pages": []})"},      {"engine null", R"({"engine": null})"},
        {"engine blank", R"({"engine": "  \t "})"}, {"engine false", R"({"engine": false})"},
        {"engine zero", R"({"engine": 0})"},        {"not UTF-8", "{\"engine\": \"h\xffugo\"}"},
    };
    for (const auto& [name, text] : cases) {
        write_manifest(text);
        logger_ = RecordingLogger{};
        EXPECT_FALSE(convert(project(), manifest())) << name;
        EXPECT_EQ(logger_.text(),
                  "[INFO] Converting project 'My Blog'.\n"
                  "[INFO] manifest.json is missing required field: engine\n")
            << name;
    }
    // A missing file given by path is unreadable too.
    EXPECT_FALSE(convert(project(), temp_path() / "nope.json"));
    EXPECT_EQ(g_entry.calls, 0);
    EXPECT_FALSE(fs::exists(output()));

    write_manifest(R"({"engine": 5})");
    EXPECT_TRUE(convert(project(), manifest()));
}

TEST_F(ThemeConverterTest, EngineFailuresBecomeFalse) {
    write_manifest(R"({"engine": "hugo"})");
    for (bool std_error : {false, true}) {
        g_entry.throw_message = "Cannot read file: /x/index.html";
        g_entry.throw_std = std_error;
        logger_ = RecordingLogger{};
        EXPECT_FALSE(convert(project(), manifest()));
        EXPECT_EQ(logger_.text(),
                  "[INFO] Converting project 'My Blog'.\n"
                  "[INFO] Conversion failed: Cannot read file: /x/index.html\n");
    }
}

TEST_F(ThemeConverterTest, WorksWithoutLogger) {
    write_manifest(R"({"engine": "hugo"})");
    ThemeConverter converter(nullptr, kTestEngines);
    EXPECT_TRUE(converter.convert(project(), manifest()));
    EXPECT_EQ(g_entry.args.logger, nullptr);
    EXPECT_FALSE(converter.convert(project("x", "wp"), manifest()));
}

}  // namespace
}  // namespace moxal::test
