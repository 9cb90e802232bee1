// Whole conversions with a real engine around the user's files: a theme
// folder that Moxal did not write is never replaced, and a conversion that
// fails or is cancelled leaves the previous theme as it was, with nothing
// left beside it; what a killed conversion leaves goes with the next one.
// Also the steps a conversion reports.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "core/conversion.h"
#include "core/conversion_control.h"
#include "core/log/logger.h"
#include "core/util/fs_utils.h"

namespace moxal::test {
namespace {

namespace fs = std::filesystem;

// Every file below `dir` with its content, in path order.
std::vector<std::pair<std::string, std::string>> snapshot(const fs::path& dir) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        // Folders are skipped, so an empty folder that appears or vanishes does not show in a
        // snapshot. The tests use names_in to see stray folders.
        if (entry.is_regular_file()) {
            files.emplace_back(fs::relative(entry.path(), dir).generic_string(),
                               fs_utils::read_file_bytes(entry.path()));
        }
    }
    // Directory iteration has no defined order, so without sorting two equal trees could compare
    // as different.
    std::sort(files.begin(), files.end());
    return files;
}

// Lists one level, folders and dot names included, so a hidden build folder left beside the theme
// is seen.
std::vector<std::string> names_in(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A small hugo site in a temporary folder, built anew for each test because gtest makes a new
// fixture object every time. Tests convert it with convert() and then look at the output folder
// and the log.
class DataSafety : public ::testing::Test {
  protected:
    // The site has a static folder, a home page, a section and a landing page. The step labels
    // expected in ReportsEveryStepCountedUpFront follow from these, so a change here changes that
    // list.
    void SetUp() override {
        put("index.html",
            "<html><head><title>T</title></head><body><nav data-moxal-partial=\"nav\">n</nav>"
            "<main><h1>Home</h1></main></body></html>");
        put("blog/list.html", "<html><body><main><p>list</p></main></body></html>");
        put("blog/single.html", "<html><body><main><p>single</p></main></body></html>");
        put("about.html", "<html><body><p>about</p></body></html>");
        put("assets/css/site.css", "body { color: red; }");
        write_manifest("");
    }

    fs::path input() const { return temp_.path() / "input"; }
    fs::path output() const { return temp_.path() / "output"; }
    void put(const std::string& relative, const std::string& text) {
        fs_utils::write_text_file(input() / relative, text);
    }
    // The template's manifest; `input_root` set adds an inputRoot.
    void write_manifest(const std::string& input_root) {
        // The comma belongs to the optional part, so the JSON stays valid with and without it. An
        // empty argument writes the correct manifest again.
        std::string root = input_root.empty() ? "" : "\"inputRoot\": \"" + input_root + "\", ";
        put("manifest.json", "{\"engine\": \"hugo\", " + root +
                                 R"("staticFolders": [{"path": "assets"}],
            "folders": [{"path": "blog", "role": "section"}],
            "pages": [{"path": "index.html", "role": "home", "scaffold": true},
                      {"path": "about.html", "role": "landing_page"}]})");
    }
    // The theme folder's name comes from the project name, not from this path: "My Site" ends up
    // in output/my-site and "Blog" in blog.
    Project project(const std::string& name, const fs::path& output_dir) const {
        return Project{name, input().string(), output_dir.string(), "hugo"};
    }
    bool convert(const Project& p, ConversionControl* control = nullptr) {
        // Starts an empty log for each run, so text() and last_line() speak of the latest
        // conversion alone.
        logger_ = RecordingLogger{};
        return ThemeConverter(&logger_).convert(p, std::nullopt, control);
    }
    // The last line the conversion logged, without its level.
    std::string last_line() const {
        std::string text = logger_.text();
        // Drops the final newline, which the search below would otherwise find first. The log must
        // hold at least one line.
        text.pop_back();
        // The 1 steps over the newline and the 7 over a level tag as wide as "[INFO] ". With a
        // single line nothing is found, and npos + 1 wraps to 0, the start of the text.
        return text.substr(text.find_last_of('\n') + 1 + 7);
    }

    RecordingLogger logger_;

  private:
    fs_utils::TempDir temp_{"moxal-data-safety-"};
};

// In both cases the theme folder derived from the project name is one that already holds user
// files. The conversion must refuse, name that folder and leave the whole output folder as it was.
TEST_F(DataSafety, NeverReplacesAFolderMoxalDidNotWrite) {
    struct Case {
        const char* name;
        std::string project;
        fs::path output;
        fs::path users_folder;  // exists before the run, holding the user's files
    };
    const Case cases[] = {
        // The output folder is the input folder and the project is named
        // after one of its folders.
        {"output folder = input folder, project \"Blog\"", "Blog", input(), input() / "blog"},
        {"an output folder holding the user's documents", "Documents", output(),
         output() / "documents"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written before the snapshot, so the letter is part of what must stay the same.
        fs_utils::write_text_file(c.users_folder / "letter.txt", "Dear Ada");
        auto before = snapshot(c.output);
        EXPECT_FALSE(convert(project(c.project, c.output)));
        EXPECT_EQ(last_line(), "The output folder already holds '" + c.users_folder.string() +
                                   "', which Moxal did not create.");
        EXPECT_EQ(snapshot(c.output), before) << "nothing touched";
        EXPECT_EQ(fs_utils::read_file_bytes(c.users_folder / "letter.txt"), "Dear Ada");
    }
}

// A good run sets the baseline, then two different mistakes follow. After each one the theme must
// equal the baseline, and the log must show that the run stopped before the theme was started.
TEST_F(DataSafety, AFailedConversionKeepsThePreviousTheme) {
    ASSERT_TRUE(convert(project("My Site", output()))) << logger_.text();
    const fs::path theme = output() / "my-site";
    EXPECT_TRUE(fs::is_regular_file(theme / ".moxal-theme"));
    EXPECT_TRUE(fs::is_regular_file(theme / "layouts" / "home.html"));
    auto good = snapshot(theme);

    write_manifest("sitee");  // a mistyped inputRoot
    EXPECT_FALSE(convert(project("My Site", output())));
    EXPECT_EQ(last_line(), "Conversion failed: Resolved src_root does not exist: " +
                               (input() / "sitee").string());
    EXPECT_EQ(snapshot(theme), good);
    // The snapshot looks inside the theme, and this looks beside it: a failed run may leave no
    // build folder.
    EXPECT_EQ(names_in(output()), std::vector<std::string>{"my-site"});
    // The absence of this line is the proof, so the text has to stay in step with what the
    // conversion logs when it starts a theme.
    EXPECT_EQ(logger_.text().find("Init theme from skeleton"), std::string::npos)
        << "checked before anything was written";

    // A missing landing page is found before the theme is started too.
    write_manifest("");
    // The manifest is correct again by now, so the missing page is the one remaining reason to
    // fail.
    fs::remove(input() / "about.html");
    EXPECT_FALSE(convert(project("My Site", output())));
    EXPECT_EQ(snapshot(theme), good);
    EXPECT_EQ(logger_.text().find("Init theme from skeleton"), std::string::npos);
}

// A full run first counts the steps, then the conversion is cancelled at three places taken from
// that count. With this site's six steps they are 1, 3 and 6.
TEST_F(DataSafety, ACancelledConversionKeepsThePreviousTheme) {
    ASSERT_TRUE(convert(project("My Site", output()))) << logger_.text();
    const fs::path theme = output() / "my-site";
    auto good = snapshot(theme);
    std::vector<ConversionStep> steps;
    {
        ConversionControl control;
        control.on_step = [&](const ConversionStep& step) { steps.push_back(step); };
        // This run replaces the theme after the snapshot was taken, so the later comparisons also
        // need the same input to give the same files each time.
        ASSERT_TRUE(convert(project("My Site", output()), &control));
    }
    // Cancelled at the first step, in the middle and at the last one.
    for (size_t cancel_at : {size_t{1}, steps.size() / 2, steps.size()}) {
        SCOPED_TRACE(cancel_at);
        ConversionControl control;
        size_t seen = 0;
        control.on_step = [&](const ConversionStep&) {
            // Cancelling from inside the callback makes the moment exact. No further step may be
            // reported, so the counter stays at cancel_at. At the last step this means the request
            // must still count after "Finishing theme" is announced, before the old theme is
            // replaced.
            if (++seen == cancel_at) {
                control.cancel();  // as another thread would
            }
        };
        EXPECT_FALSE(convert(project("My Site", output()), &control));
        EXPECT_EQ(last_line(), "Conversion cancelled.");
        EXPECT_EQ(seen, cancel_at) << "stopped at the next step";
        EXPECT_EQ(snapshot(theme), good);
        EXPECT_EQ(names_in(output()), std::vector<std::string>{"my-site"});
    }
}

// Uses a real child process, because an in-process failure would still run destructors and tidy
// up. The parent then checks what is left and converts again.
TEST_F(DataSafety, WhatAKilledConversionLeftGoesWithTheNext) {
    ASSERT_TRUE(convert(project("My Site", output()))) << logger_.text();
    const fs::path theme = output() / "my-site";
    auto good = snapshot(theme);

    // Killed (SIGKILL) in the middle of its steps: nothing cleans up.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ConversionControl control;
        int seen = 0;
        control.on_step = [&](const ConversionStep&) {
            if (++seen == 3) {
                // SIGKILL cannot be caught, so no destructor or handler runs in the child, and the
                // build folder stays as it is at the third step.
                raise(SIGKILL);
            }
        };
        convert(project("My Site", output()), &control);
        // Reached if the kill did not happen. _exit skips destructors and exit handlers, so the
        // child neither runs on into the other tests nor cleans up the shared folder. The parent
        // then sees a normal exit and fails on WIFSIGNALED.
        _exit(1);
    }
    int status = 0;
    // Waits until the child is gone, so nothing is still writing when the folder is listed.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    std::vector<std::string> left = names_in(output());
    ASSERT_EQ(left.size(), 2u);
    // The names are sorted and '.' comes before 'm', so the leftover is first and the theme
    // second. What follows the prefix is left open.
    EXPECT_TRUE(left[0].starts_with(".my-site.moxal-build-")) << left[0];
    EXPECT_EQ(snapshot(theme), good);

    ASSERT_TRUE(convert(project("My Site", output()))) << logger_.text();
    EXPECT_EQ(names_in(output()), std::vector<std::string>{"my-site"});
    EXPECT_EQ(snapshot(theme), good);
}

// Listens to a whole conversion through both callbacks, one for steps and one for log lines, and
// compares them with the known labels and with the logger's own text.
TEST_F(DataSafety, ReportsEveryStepCountedUpFront) {
    ConversionControl control;
    std::vector<ConversionStep> steps;
    std::vector<std::string> lines;
    control.on_step = [&](const ConversionStep& step) { steps.push_back(step); };
    control.on_log_line = [&](const std::string& line) { lines.push_back(line); };
    ASSERT_TRUE(convert(project("My Site", output()), &control)) << logger_.text();

    std::vector<std::string> labels;
    for (size_t i = 0; i < steps.size(); ++i) {
        // Indexes start at 1 and have no gaps. The total must already be right in the first step,
        // so the steps are counted before the work starts.
        EXPECT_EQ(steps[i].index, static_cast<int>(i + 1));
        EXPECT_EQ(steps[i].total, static_cast<int>(steps.size()));
        labels.push_back(steps[i].label);
    }
    // This is the order of the work, not of the manifest, which lists the blog folder before the
    // home page.
    EXPECT_EQ(labels, (std::vector<std::string>{"Static folder 'assets'", "Home page",
                                                "Default page layout", "Section 'blog'",
                                                "Landing page 'about.html'", "Finishing theme"}));
    // The control hears every line the logger writes.
    std::string joined;
    for (const std::string& line : lines) {
        // Lines arrive without their newline. Adding it back must rebuild the log exactly, so a
        // lost, repeated or reordered line fails the comparison.
        joined += line + "\n";
    }
    EXPECT_EQ(joined, logger_.text());
}

}  // namespace
}  // namespace moxal::test
