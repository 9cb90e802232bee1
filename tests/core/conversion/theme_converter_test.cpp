// ThemeConverter: request checks, engine choice, theme folder, manifest
// choice, and failures turned into a false answer with one log line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <stdexcept>

#include "core/conversion.h"
#include "core/conversion_control.h"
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
    bool writes = false;   // writes "new.txt" into the theme first
    std::string log_line;  // when set, the entry logs it through its logger
};
// Global because the engine table holds plain functions, which have no object to record into. The
// fixture's SetUp resets it, and tests that convert more than once reset the parts they count
// again.
EntryLog g_entry;

// One function is made per key, so the recorded engine shows which table row the converter picked,
// not merely which name it was given.
template <const char* Key>
void recording_entry(const EngineRunArgs& args) {
    ++g_entry.calls;
    g_entry.engine = Key;
    g_entry.args = args;
    // The logger is null when the converter has neither a logger nor a control, so it is checked
    // before use.
    if (!g_entry.log_line.empty() && args.logger != nullptr) {
        args.logger->logInfo(g_entry.log_line);
    }
    // The write comes before the throw, so a run with both set fails with a half-built theme on
    // disk. AFailedConversionKeepsThePreviousTheme depends on this order.
    if (g_entry.writes) {
        fs_utils::write_text_file(args.output_theme_path / "new.txt", "new");
    }
    if (!g_entry.throw_message.empty()) {
        if (g_entry.throw_std) {
            throw std::runtime_error(g_entry.throw_message);
        }
        throw Error(g_entry.throw_message);
    }
}

// The keys are named arrays because a string literal cannot be a template argument.
constexpr char kHugo[] = "hugo";
constexpr char kPublii[] = "publii";
const EngineEntry kTestEngines[] = {{"hugo", recording_entry<kHugo>},
                                    {"publii", recording_entry<kPublii>}};

// Gives each test its own temp folder with an existing input folder and a data folder set through
// the environment. The output folder is not created, so a test can check that a refused conversion
// did not create it either.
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
    // An empty path means the default manifest beside the input folder, not inside it. Tests of
    // the automatic lookup pass a path under input() instead.
    void write_manifest(const std::string& text, const fs::path& path = {}) {
        fs_utils::write_text_file(path.empty() ? manifest() : path, text);
    }
    Project project(const std::string& name = "My Blog", const std::string& engine = "hugo") {
        return Project{name, input().string(), output().string(), engine};
    }
    // Converts with the recording table in place of the real engines, so a test sees what an
    // engine would be given without producing a real theme.
    bool convert(const Project& p, const std::optional<fs::path>& manifest_path) {
        ThemeConverter converter(&logger_, kTestEngines);
        return converter.convert(p, manifest_path);
    }

    fs::path temp_path() const { return temp_.path(); }

    RecordingLogger logger_;

  private:
    fs_utils::TempDir temp_{"moxal-converter-"};
};

TEST(ThemeFolderSlug, LowerCaseDashedNames) {
    // Each run of characters other than ASCII letters and digits becomes one dash, and dashes at
    // the ends go. In "Café Theme" the é and the space form a single run, which gives "caf-theme".
    // A name with nothing left, such as "!!!", falls back to "moxal-theme", so the folder name is
    // not empty.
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
    // Both lists are sorted because the registry and the engine table need to agree on their keys,
    // not on their order. Comparing whole vectors also catches a key that is missing or listed
    // twice.
    std::sort(keys.begin(), keys.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(keys, expected);
}

TEST_F(ThemeConverterTest, RunsTheEngineWithTheRequest) {
    write_manifest(R"({"engine": "hugo.v0_146_plus"})");
    // The generator is matched without regard to case, and its version suffix still leads to the
    // "hugo" row.
    EXPECT_TRUE(convert(project("My Blog", "HUGO.V0_146_PLUS"), manifest()));
    EXPECT_EQ(logger_.text(), "[INFO] Converting project 'My Blog'.\n");
    // ASSERT, because without exactly one call the recorded arguments below would mean nothing.
    ASSERT_EQ(g_entry.calls, 1);
    EXPECT_EQ(g_entry.engine, "hugo");
    EXPECT_EQ(g_entry.args.templates_root, temp_path() / "data" / "templates" / "hugo");
    EXPECT_EQ(g_entry.args.input_path, input());
    // The theme is built beside the theme folder and then put in its place.
    // It keeps the theme folder's name, which engines write into some files.
    EXPECT_EQ(g_entry.args.output_theme_path.filename(), "my-blog");
    // The build path has the form output/.my-blog.moxal-build-<suffix>/my-blog, so two steps up
    // lead to the output folder. Being inside it, the build can be put in place without leaving
    // that folder.
    EXPECT_EQ(g_entry.args.output_theme_path.parent_path().parent_path(), output());
    EXPECT_TRUE(g_entry.args.output_theme_path.parent_path().filename().string().starts_with(
        ".my-blog.moxal-build-"));
    // The recording entry writes no files in this test, so the marker comes from the converter's
    // own build step.
    EXPECT_TRUE(fs::is_regular_file(output() / "my-blog" / ".moxal-theme"));
    EXPECT_FALSE(fs::exists(g_entry.args.output_theme_path));
    EXPECT_EQ(g_entry.args.manifest_path, manifest());
    EXPECT_EQ(g_entry.args.project_name, "My Blog");
    EXPECT_EQ(g_entry.args.logger, &logger_);
}

TEST_F(ThemeConverterTest, ManifestEngineDoesNotChooseTheEngine) {
    write_manifest(R"({"engine": "hugo.v0_146_plus"})");
    // The manifest names hugo and the project publii: the manifest's engine field has to be there,
    // but the project's generator decides.
    EXPECT_TRUE(convert(project("x", "publii"), manifest()));
    EXPECT_EQ(g_entry.engine, "publii");
}

TEST_F(ThemeConverterTest, RefusesUnsupportedGenerators) {
    write_manifest(R"({"engine": "hugo"})");
    // " hugo" is refused as well: the generator is compared without trimming, and the message
    // repeats it with its space.
    for (const std::string generator : {"wp", "ghost", " hugo", "", "eleventy"}) {
        logger_ = RecordingLogger{};
        EXPECT_FALSE(convert(project("P", generator), manifest())) << generator;
        EXPECT_EQ(logger_.text(),
                  "[INFO] Converting project 'P'.\n[INFO] Unsupported generator "
                  "type: '" +
                      generator + "'\n");
    }
    EXPECT_EQ(g_entry.calls, 0);
    // The generator is refused before anything is created on disk.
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

    // With neither a given path nor a manifest in the input folder, the lookup fails. The call
    // count is reset below because the two conversions above have already raised it.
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
    // An absent field, an empty value and unreadable bytes share one message. Blank means
    // whitespace alone, and false and 0 count as empty too.
    const std::pair<const char*, std::string> cases[] = {
        {"top level not an object", R"(["hugo"])"},  {"engine absent", R"({"pages": []})"},
        {"engine null", R"({"engine": null})"},      {"engine blank", R"({"engine": "  \t "})"},
        {"engine false", R"({"engine": false})"},    {"engine zero", R"({"engine": 0})"},
        {"not UTF-8", "{\"engine\": \"h\xffugo\"}"},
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

    // A non-zero number passes: the check asks whether the field holds something, not whether it
    // is text or a known engine. That is enough because the generator makes the choice.
    write_manifest(R"({"engine": 5})");
    EXPECT_TRUE(convert(project(), manifest()));
}

TEST_F(ThemeConverterTest, EngineFailuresBecomeFalse) {
    write_manifest(R"({"engine": "hugo"})");
    // Moxal's own Error and a plain standard exception must both be caught and give the same log
    // line, so callers of convert see false and no exception.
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

TEST_F(ThemeConverterTest, ManifestSyntaxErrorsSayWhere) {
    const std::pair<std::string, std::string> cases[] = {
        {"{\n  \"engine\": \"hugo\",\n  \"pages\": [\n    {\"path\": x}\n  ]\n}",
         "manifest.json is not valid JSON (line 4, column 14): "},
        {"{\"engine\": ", "manifest.json is not valid JSON (line 1, column 12): "},
        {"{\"engine\": \"hugo\",}", "manifest.json is not valid JSON (line 1, column 19): "},
        {"", "manifest.json is not valid JSON (line 1, column 1): "},
    };
    for (const auto& [text, message] : cases) {
        write_manifest(text, input() / "manifest.json");
        logger_ = RecordingLogger{};
        EXPECT_FALSE(convert(project(), std::nullopt)) << text;
        // Drops the first log line, the "Converting project" one, and keeps the error line with
        // its line break.
        std::string line = logger_.text().substr(logger_.text().find('\n') + 1);
        EXPECT_TRUE(line.starts_with("[INFO] " + message)) << line;
        // The "[INFO] " prefix takes 7 characters and the line break 1, so a line without detail
        // would be message.size() + 8 long. Being greater than + 9 needs at least two characters
        // of detail.
        EXPECT_GT(line.size(), message.size() + 9) << "the parser's detail follows";
    }
    EXPECT_EQ(g_entry.calls, 0);
}

// A theme folder that an earlier conversion wrote, with one file of its own.
void write_previous_theme(const fs::path& theme) {
    // The marker's presence as a regular file is what makes the folder replaceable. Its text here
    // is made up, and the tests still expect the folder to be replaced.
    fs_utils::write_text_file(theme / ".moxal-theme", "marker");
    fs_utils::write_text_file(theme / "old.txt", "old");
}

std::vector<std::string> entries_of(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no fixed order, so the names are sorted for comparison. Hidden names
    // are included, which is how a leftover build folder would show up.
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(ThemeConverterTest, AFailedConversionKeepsThePreviousTheme) {
    write_manifest(R"({"engine": "hugo"})");
    const fs::path theme = output() / "my-blog";
    write_previous_theme(theme);
    // The entry writes new.txt and then throws. The theme folder must end up without that file and
    // with old.txt still there, which holds because the writing goes to the build folder.
    g_entry.writes = true;
    g_entry.throw_message = "Cannot read file: /x/index.html";
    EXPECT_FALSE(convert(project(), manifest()));
    EXPECT_EQ(entries_of(theme), (std::vector<std::string>{".moxal-theme", "old.txt"}));
    EXPECT_EQ(entries_of(output()), std::vector<std::string>{"my-blog"}) << "no build folder left";

    // The same conversion without the failure replaces the whole folder.
    g_entry.throw_message.clear();
    EXPECT_TRUE(convert(project(), manifest()));
    // old.txt is gone: the finished build takes the folder's place and is not merged into it. The
    // marker is present again, so the next conversion may replace this theme too.
    EXPECT_EQ(entries_of(theme), (std::vector<std::string>{".moxal-theme", "new.txt"}));
    EXPECT_EQ(entries_of(output()), std::vector<std::string>{"my-blog"});
}

TEST_F(ThemeConverterTest, ReplacesOnlyEmptyFoldersAndMoxalsOwn) {
    write_manifest(R"({"engine": "hugo"})");
    const fs::path theme = output() / "my-blog";
    // make prepares what stands at the theme path before the conversion, and replaced says whether
    // the converter may put its own theme there.
    struct Case {
        const char* name;
        std::function<void()> make;
        bool replaced;
    };
    const Case cases[] = {
        {"nothing there", [] {}, true},
        {"an empty folder", [&] { fs::create_directories(theme); }, true},
        {"a theme Moxal wrote", [&] { write_previous_theme(theme); }, true},
        {"a folder of the user's files",
         [&] { fs_utils::write_text_file(theme / "notes.txt", "mine"); }, false},
        {"a folder with the marker's name as a folder",
         [&] { fs::create_directories(theme / ".moxal-theme"); }, false},
        {"a file", [&] { fs_utils::write_text_file(theme, "mine"); }, false},
        {"a link to a folder",
         [&] {
             fs::create_directories(temp_path() / "elsewhere");
             // The loop has removed the output folder, and a link cannot be created in a folder
             // that does not exist.
             fs::create_directories(output());
             fs::create_directory_symlink(temp_path() / "elsewhere", theme);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both places are cleared before make runs, so no case sees what an earlier one left.
        // remove_all deletes a link itself and does not follow it.
        fs::remove_all(output());
        fs::remove_all(temp_path() / "elsewhere");
        c.make();
        g_entry = EntryLog{};
        g_entry.writes = true;
        logger_ = RecordingLogger{};
        EXPECT_EQ(convert(project(), manifest()), c.replaced);
        if (c.replaced) {
            EXPECT_TRUE(fs::is_regular_file(theme / "new.txt"));
            EXPECT_TRUE(fs::is_regular_file(theme / ".moxal-theme"));
            EXPECT_FALSE(fs::exists(theme / "old.txt"));
            continue;
        }
        EXPECT_EQ(logger_.text(),
                  "[INFO] Converting project 'My Blog'.\n"
                  "[INFO] The output folder already holds '" +
                      theme.string() + "', which Moxal did not create.\n");
        // The refusal comes before the engine runs, so no work is done for a theme that could not
        // be put in place.
        EXPECT_EQ(g_entry.calls, 0);
        EXPECT_EQ(entries_of(output()), std::vector<std::string>{"my-blog"});
        // The refused path must not gain a marker file, which would make the user's folder look
        // like Moxal's at the next conversion. The directory test lets the case pass that made a
        // folder of that name itself.
        EXPECT_FALSE(fs::exists(theme / ".moxal-theme") &&
                     !fs::is_directory(theme / ".moxal-theme"));
    }
}

TEST_F(ThemeConverterTest, ControlSeesTheLogAndCanCancelBeforeTheStart) {
    write_manifest(R"({"engine": "hugo"})");
    ConversionControl control;
    std::vector<std::string> lines;
    // The control receives each line without its line break, unlike the recording logger's text(),
    // where lines end in one.
    control.on_log_line = [&](const std::string& line) { lines.push_back(line); };
    // There is no logger here, so whatever arrives in lines has come through the control alone.
    ThemeConverter converter(nullptr, kTestEngines);
    // The engine's logger lives only as long as the conversion: it logs
    // while it runs.
    g_entry.log_line = "from the engine";
    EXPECT_TRUE(converter.convert(project(), manifest(), &control));
    EXPECT_EQ(g_entry.args.control, &control);
    EXPECT_NE(g_entry.args.logger, nullptr) << "the engine's lines reach the control too";
    EXPECT_EQ(lines, (std::vector<std::string>{"[INFO] Converting project 'My Blog'.",
                                               "[INFO] from the engine"}));

    write_previous_theme(output() / "my-blog");
    // Cancelling before convert is enough: the call does not clear the request, and it ends with a
    // false answer and its own log line before the engine is reached.
    control.cancel();
    // Clears the call count of the first conversion, so the zero below speaks for the cancelled
    // one.
    g_entry = EntryLog{};
    EXPECT_FALSE(converter.convert(project(), manifest(), &control));
    EXPECT_EQ(lines.back(), "[INFO] Conversion cancelled.");
    EXPECT_EQ(g_entry.calls, 0);
    EXPECT_TRUE(fs::exists(output() / "my-blog" / "old.txt"));
}

TEST_F(ThemeConverterTest, WorksWithoutLogger) {
    write_manifest(R"({"engine": "hugo"})");
    ThemeConverter converter(nullptr, kTestEngines);
    EXPECT_TRUE(converter.convert(project(), manifest()));
    // With neither logger nor control the engine is handed a null logger, so an entry function has
    // to check it before logging.
    EXPECT_EQ(g_entry.args.logger, nullptr);
    // The refusal path logs a message as well, so it too must cope with having no logger.
    EXPECT_FALSE(converter.convert(project("x", "wp"), manifest()));
}

}  // namespace
}  // namespace moxal::test
