// moxal-cli convert: options, exit codes and the conversion's log lines.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/util/fs_utils.h"
#include "core/util/json_io.h"
#include "support/cli_runner.h"

namespace moxal::test {
namespace {

namespace fs = std::filesystem;

// Each test starts with a fresh project whose generator type, "ghost", is unsupported, while its
// manifest names hugo. A test that needs to get past the generator check must therefore pass
// --engine.
class ConvertCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        write_json_file(project() / "project.json", Json{{"name", "Demo Site"},
                                                         {"inputPath", "input"},
                                                         {"outputPath", "output"},
                                                         {"generatorType", "ghost"}});
        fs::create_directories(project() / "input");
        fs_utils::write_text_file(project() / "manifest.json", R"({"engine": "hugo"})");
    }
    fs::path project() const { return temp_.path() / "proj"; }

  private:
    fs_utils::TempDir temp_{"moxal-cli-convert-"};
};

// The same failing conversion is run twice, to compare where the reason appears: among the log
// lines on standard output, or with --quiet alone on standard error. The exit code stays 1 either
// way.
TEST_F(ConvertCommand, ReportsTheConversionAndItsResult) {
    CliResult result = run_cli({"convert", project().string()});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.out,
              "[INFO] Converting project 'Demo Site'.\n"
              "[INFO] Unsupported generator type: 'ghost'\n");

    result = run_cli({"convert", project().string(), "--quiet"});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "Unsupported generator type: 'ghost'\n")
        << "a quiet failure still says why";
}

TEST_F(ConvertCommand, OptionsOverrideTheProject) {
    // The engine override reaches the manifest check: a manifest given with
    // --manifest that names no engine is refused.
    fs_utils::write_text_file(project() / "other.json", R"({"engine": " "})");
    // The expected output lacks the "Unsupported generator type" line, so "HUGO.v1" has replaced
    // "ghost" and was accepted despite its capitals. The engine of one space in other.json counts
    // as missing, which also shows that --manifest won over the project's valid manifest.json.
    CliResult result = run_cli({"convert", project().string(), "--engine", "HUGO.v1", "--manifest",
                                (project() / "other.json").string()});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.out,
              "[INFO] Converting project 'Demo Site'.\n"
              "[INFO] manifest.json is missing required field: engine\n");

    // Without manifest.json in the project folder, the input folder's is
    // looked for.
    fs::remove(project() / "manifest.json");
    result = run_cli({"convert", project().string(), "--engine", "hugo", "--output",
                      (project() / "elsewhere").string()});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.out,
              "[INFO] Converting project 'Demo Site'.\n"
              "[INFO] manifest.json not found under inputPath.\n");
    // The run fails before any output is made, so the folder named by --output must not appear.
    EXPECT_FALSE(fs::exists(project() / "elsewhere"));
}

TEST_F(ConvertCommand, ConvertsWithABuiltEngine) {
    // A relative output path names a folder in the project folder when that
    // folder exists.
    fs::create_directories(project() / "output");
    fs_utils::write_text_file(project() / "input" / "index.html",
                              "<html><body><main><p>Hi</p></main></body></html>");
    // Replaces the fixture's manifest with one that maps index.html to the home role. The project
    // record still says "ghost", so --engine is needed here too.
    fs_utils::write_text_file(project() / "manifest.json",
                              R"({"engine": "hugo.v0_146_plus", "pages": [)"
                              R"({"path": "index.html", "role": "home"}]})");
    CliResult result = run_cli({"convert", project().string(), "--engine", "hugo"});
    EXPECT_EQ(result.exit_code, 0) << result.out << result.err;
    // Only the start and the end are compared, because the skeleton line goes on with a path that
    // differs between runs.
    EXPECT_TRUE(
        result.out.starts_with("[INFO] Converting project 'Demo Site'.\n"
                               "[INFO] Init theme from skeleton at: "))
        << result.out;
    EXPECT_TRUE(result.out.ends_with("[INFO] Conversion complete.\n")) << result.out;
    // The theme folder's name comes from the project's: "Demo Site" gives "demo-site".
    EXPECT_TRUE(fs::is_directory(project() / "output" / "demo-site"));
}

TEST_F(ConvertCommand, CommandLineErrors) {
    struct Case {
        std::vector<std::string> args;
        int exit_code;
        std::string err_start;
    };
    // Exit code 2 stands for a malformed command line. The last case is well formed but names a
    // folder that does not exist, so it ends with 1.
    const Case cases[] = {
        {{"convert"}, 2, "moxal-cli: missing PROJECT"},
        {{"convert", project().string(), "--bogus"}, 2, "moxal-cli: unknown option '--bogus'"},
        {{"convert", project().string(), "--engine"},
         2,
         "moxal-cli: option --engine needs a value"},
        {{"convert", project().string(), "extra"}, 2, "moxal-cli: unexpected argument 'extra'"},
        {{"convert", (project() / "missing").string()}, 1, "moxal-cli: project.json not found in "},
    };
    for (const Case& c : cases) {
        CliResult result = run_cli(c.args);
        EXPECT_EQ(result.exit_code, c.exit_code) << c.args.back();
        // A prefix is enough because the last message continues with a temporary path.
        EXPECT_TRUE(result.err.starts_with(c.err_start)) << result.err;
        // Exactly one line break means a one-line error with no usage text after it.
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_EQ(result.out, "") << c.args.back();
    }
    // Help that was asked for is a success and goes to standard output, unlike the errors above.
    CliResult help = run_cli({"convert", "--help"});
    EXPECT_EQ(help.exit_code, 0);
    EXPECT_TRUE(help.out.starts_with("Usage: moxal-cli convert PROJECT")) << help.out;
}

}  // namespace
}  // namespace moxal::test
