// ThemeBuild around what it leaves on disk: the hidden folder a killed build
// leaves behind is removed by the next build into that output folder (only
// Moxal's own, never a running one's or anything else), and a build that
// commits nothing leaves no output folder it had to create.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "core/theme_output.h"
#include "core/util/fs_utils.h"

namespace moxal::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> names_in(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    // Sorted because directory iteration has no fixed order. The iterator throws if the folder is
    // missing, so callers use this on folders that must exist.
    std::sort(names.begin(), names.end());
    return names;
}

// Runs `body` in a child process that is killed (SIGKILL) right after it:
// no destructor, no clean-up, as when the user kills a conversion.
void run_and_kill(const std::function<void()>& body) {
    // A real second process is needed: a build abandoned inside the test process would still
    // belong to a living process and would not count as killed.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        body();
        // SIGKILL cannot be caught, so the child ends here without unwinding. The _exit below
        // keeps it from running on into the test runner's code should raise return.
        raise(SIGKILL);
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Makes sure the child died from the signal and did not exit some other way, which could have
    // let clean-up run. A failed ASSERT leaves this helper but not the test that called it.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

// A build started in a process that was then killed, with part of a theme.
void leave_killed_build(const fs::path& theme) {
    run_and_kill([&] {
        // Not deleted on purpose: the build has to be unfinished when the process dies, so that
        // its hidden folder stays on disk.
        auto* build = new ThemeBuild(theme);
        fs_utils::write_text_file(build->path() / "layouts" / "half.html", "<main>");
    });
}

TEST(ThemeBuildLeftovers, TheNextBuildRemovesWhatAKilledBuildLeft) {
    fs_utils::TempDir temp;
    const fs::path output = temp.path() / "output";
    leave_killed_build(output / "other-theme");
    std::vector<std::string> left = names_in(output);
    // ASSERT, because left[0] is read next and must exist.
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(left[0].starts_with(".other-theme.moxal-build-")) << left[0];
    // A build of any theme removes it; killed in turn, it leaves its own.
    leave_killed_build(output / "my-blog");
    left = names_in(output);
    // Still one entry: the second build removed the folder of other-theme before it was killed and
    // left its own behind.
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(left[0].starts_with(".my-blog.moxal-build-")) << left[0];
    EXPECT_TRUE(fs::is_regular_file(output / left[0] / "my-blog" / "layouts" / "half.html"));

    {
        ThemeBuild build(output / "my-blog");
        fs_utils::write_text_file(build.path() / "index.html", "new");
        std::vector<std::string> now = names_in(output);
        ASSERT_EQ(now.size(), 1u) << "only the running build's own folder";
        // path() is the theme folder inside the hidden one, so its parent's name is the entry seen
        // in the output folder. A match proves that the killed build's folder is gone and not this
        // one.
        EXPECT_EQ(now[0], build.path().parent_path().filename());
        build.commit({}, {}, {});
    }
    EXPECT_EQ(names_in(output), std::vector<std::string>{"my-blog"});
    EXPECT_EQ(fs_utils::read_file_bytes(output / "my-blog" / "index.html"), "new");
}

TEST(ThemeBuildLeftovers, ARunningBuildIsNeverRemoved) {
    fs_utils::TempDir temp;
    const fs::path output = temp.path() / "output";
    {
        ThemeBuild running(output / "first");
        fs_utils::write_text_file(running.path() / "page.html", "building");
        {
            ThemeBuild second(output / "second");  // started while the first runs
            second.commit({}, {}, {});
        }
        // Read while the first build is still open: the second has by then started, committed and
        // been destroyed in the same output folder.
        EXPECT_EQ(fs_utils::read_file_bytes(running.path() / "page.html"), "building");
        running.commit({}, {}, {});
    }
    EXPECT_EQ(names_in(output), (std::vector<std::string>{"first", "second"}));
}

TEST(ThemeBuildLeftovers, LeavesEverythingElseAlone) {
    fs_utils::TempDir temp;
    const fs::path output = temp.path() / "output";
    // Writes a folder that has the marker and a user's file, so the name alone decides whether it
    // is taken for a leftover build.
    auto folder_with_marker = [&](const std::string& name) {
        fs_utils::write_text_file(output / name / ".moxal-theme", "marker");
        fs_utils::write_text_file(output / name / "my-blog" / "mine.txt", "mine");
    };
    // Each case misses one condition for a leftover: a hidden name made of a theme name, the build
    // tag and eight lower-case letters or digits, on a real folder with a regular marker file.
    // "abcd12345" has nine characters and "abcd123" seven, so both stay.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"not hidden", [&] { folder_with_marker("my-blog.moxal-build-abcd1234"); }},
        {"a longer suffix", [&] { folder_with_marker(".my-blog.moxal-build-abcd12345"); }},
        {"a shorter suffix", [&] { folder_with_marker(".my-blog.moxal-build-abcd123"); }},
        {"capitals in the suffix", [&] { folder_with_marker(".my-blog.moxal-build-ABCD1234"); }},
        {"no theme name", [&] { folder_with_marker("..moxal-build-abcd1234"); }},
        {"another tag", [&] { folder_with_marker(".my-blog.moxal-backup-abcd1234"); }},
        {"no marker",
         [&] { fs_utils::write_text_file(output / ".my-blog.moxal-build-abcd1234" / "a", "a"); }},
        {"the marker is a folder",
         [&] {
             fs::create_directories(output / ".my-blog.moxal-build-abcd1234" / ".moxal-theme");
         }},
        {"the marker is a link",
         [&] {
             fs_utils::write_text_file(temp.path() / "elsewhere" / "marker", "marker");
             fs::create_directories(output / ".my-blog.moxal-build-abcd1234");
             // A link to a regular file would pass a check that follows links, so this case
             // requires the marker itself to be looked at.
             fs::create_symlink(temp.path() / "elsewhere" / "marker",
                                output / ".my-blog.moxal-build-abcd1234" / ".moxal-theme");
         }},
        {"a link to a folder with the marker",
         [&] {
             fs_utils::write_text_file(temp.path() / "elsewhere" / ".moxal-theme", "marker");
             fs::create_directories(output);
             fs::create_directory_symlink(temp.path() / "elsewhere",
                                          output / ".my-blog.moxal-build-abcd1234");
         }},
        {"a file",
         [&] { fs_utils::write_text_file(output / ".my-blog.moxal-build-abcd1234", "x"); }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        fs::remove_all(output);
        fs::remove_all(temp.path() / "elsewhere");
        make();
        // Taken after make, which creates the output folder in each case. The build below commits
        // nothing and removes its own folder, so the names must match exactly afterwards.
        std::vector<std::string> before = names_in(output);
        { ThemeBuild build(output / "my-blog"); }
        EXPECT_EQ(names_in(output), before);
        if (fs::exists(temp.path() / "elsewhere")) {
            // For the two link cases the target must keep its contents. A removal that went
            // through the link would empty it while the listing of the output folder might look
            // right.
            EXPECT_FALSE(names_in(temp.path() / "elsewhere").empty());
        }
    }
}

TEST(ThemeBuildLeftovers, OutputFoldersItMadeGoUnlessCommitted) {
    fs_utils::TempDir temp;
    const fs::path theme = temp.path() / "a" / "b" / "theme";
    {
        ThemeBuild build(theme);
        fs_utils::write_text_file(build.path() / "x.txt", "x");
    }
    // Neither a nor b existed before the build, so both go along with the hidden folder.
    EXPECT_EQ(names_in(temp.path()), std::vector<std::string>{}) << "nothing committed";

    {
        ThemeBuild build(theme);
        // The build created a, but it now holds a file that is not the build's. Only empty folders
        // may go, so b is removed and a stays.
        fs_utils::write_text_file(temp.path() / "a" / "mine.txt", "mine");  // the user's, meanwhile
    }
    EXPECT_EQ(names_in(temp.path() / "a"), std::vector<std::string>{"mine.txt"});
    fs::remove_all(temp.path() / "a");

    {
        ThemeBuild build(theme);
        fs_utils::write_text_file(build.path() / "x.txt", "x");
        build.commit({}, {}, {});
    }
    EXPECT_EQ(names_in(temp.path() / "a" / "b"), std::vector<std::string>{"theme"});
    // commit adds the marker beside the build's own file, though its arguments are empty here.
    EXPECT_EQ(names_in(theme), (std::vector<std::string>{".moxal-theme", "x.txt"}));
}

}  // namespace
}  // namespace moxal::test
