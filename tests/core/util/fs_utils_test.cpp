/*
 * Runs the file helpers against real files and checks what is on disk afterwards, or which error
 * is thrown. Tests that touch the disk work in a TempDir of their own, so they share no state and
 * can run in any order. The byte helpers also prepare and inspect files for the other tests, so a
 * fault in them can show up as failures elsewhere. Much of the setup writes into folders that do
 * not exist yet and relies on the write creating them. The contained_path test works on names
 * alone, under a root it never creates.
 */
#include "core/util/fs_utils.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "core/util/error.h"
#include "core/util/path_within.h"

namespace moxal::fs_utils {
namespace {

TEST(FsUtils, StrictUtf8ReadingRejectsInvalidBytes) {
    TempDir dir;
    write_file_bytes(dir.path() / "ok.html", "caf\xC3\xA9");
    write_file_bytes(dir.path() / "bad.html", "caf\xE9");
    EXPECT_EQ(read_utf8_file(dir.path() / "ok.html"), "caf\xC3\xA9");
    // The byte E9 opens a three-byte sequence in UTF-8 and nothing follows it, so the text is
    // invalid. A missing file or a folder is a different failure and gives FileError.
    EXPECT_THROW(read_utf8_file(dir.path() / "bad.html"), Utf8Error);
    EXPECT_THROW(read_utf8_file(dir.path() / "missing.html"), FileError);
    EXPECT_THROW(read_utf8_file(dir.path()), FileError);
}

TEST(FsUtils, ReadsWholeFilesWhateverTheirSizeSays) {
    TempDir dir;
    // Large enough that a reader stopping after one small block would return too little.
    const std::string large(200000, 'x');
    write_file_bytes(dir.path() / "empty", "");
    write_file_bytes(dir.path() / "large", large);
    EXPECT_EQ(read_file_bytes(dir.path() / "empty"), "");
    EXPECT_EQ(read_file_bytes(dir.path() / "large"), large);
#ifdef __linux__
    // A file of /proc says its size is 0 and has content all the same.
    EXPECT_NE(read_file_bytes("/proc/self/status").find("Name:"), std::string::npos);
#endif
}

TEST(FsUtils, WritesLineEndsAndReplacesAtomically) {
    TempDir dir;
    auto path = dir.path() / "a" / "b.txt";
    write_text_file(path, "x\ny\n", LineEnds::Native);
    // The expected text is built from native_line_end(), so the check holds on platforms with
    // either line end. The folder "a" is created by the write itself.
    EXPECT_EQ(read_file_bytes(path), std::string("x") + std::string(native_line_end()) + "y" +
                                         std::string(native_line_end()));
    write_file_atomic(path, "new");
    EXPECT_EQ(read_file_bytes(path), "new");
    // No temporary file is left beside the target.
    int count = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(path.parent_path())) {
        ++count;
    }
    EXPECT_EQ(count, 1);
}

TEST(FsUtils, AFailedWriteSaysWhy) {
    TempDir dir;
    write_file_bytes(dir.path() / "plain", "x");
    fs::create_directories(dir.path() / "folder");
    // The first path is a folder where a file should go; the second needs a folder where a plain
    // file already stands.
    const std::pair<fs::path, std::string> cases[] = {
        {dir.path() / "folder", "Is a directory"},
        {dir.path() / "plain" / "below.txt", "Not a directory"},
    };
    for (const auto& [path, reason] : cases) {
        try {
            write_file_bytes(path, "data");
            ADD_FAILURE() << "no error for " << path;
        } catch (const FileError& e) {
            std::string message = e.what();
            EXPECT_TRUE(message.starts_with("Cannot ")) << message;
            EXPECT_NE(message.find(reason), std::string::npos) << message;
        }
    }
    if (::geteuid() != 0) {  // permissions do not stop root
        fs::permissions(dir.path() / "folder", fs::perms::owner_read | fs::perms::owner_exec);
        try {
            write_file_bytes(dir.path() / "folder" / "a.txt", "data");
            ADD_FAILURE() << "no error in a read-only folder";
        } catch (const FileError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "Cannot write file: " + (dir.path() / "folder" / "a.txt").string() +
                          ": Permission denied");
        }
        fs::permissions(dir.path() / "folder", fs::perms::owner_all);
    }
}

TEST(FsUtils, CopyTreeKeepsTimesPermissionsAndFollowsLinks) {
    TempDir dir;
    fs::path src = dir.path() / "src";
    write_file_bytes(src / "css" / "site.css", "body{}");
    write_file_bytes(src / "run.sh", "#!/bin/sh\n");
    fs::permissions(src / "run.sh", fs::perms::owner_all);
    fs::create_directories(src / "empty");
    write_file_bytes(dir.path() / "outside.txt", "linked");
    fs::create_symlink(dir.path() / "outside.txt", src / "link.txt");
    // Two days back, so that a copy stamped with the current time cannot match by chance.
    auto old_time = fs::file_time_type::clock::now() - std::chrono::hours(48);
    fs::last_write_time(src / "css" / "site.css", old_time);

    fs::path dst = dir.path() / "dst";
    copy_tree(src, dst);

    EXPECT_EQ(read_file_bytes(dst / "css" / "site.css"), "body{}");
    EXPECT_EQ(fs::last_write_time(dst / "css" / "site.css"), old_time);
    EXPECT_EQ(fs::status(dst / "run.sh").permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_TRUE(fs::is_directory(dst / "empty"));
    // The link must arrive as a regular file with the content of its target, so the copy no longer
    // depends on outside.txt.
    EXPECT_FALSE(fs::is_symlink(dst / "link.txt"));
    EXPECT_EQ(read_file_bytes(dst / "link.txt"), "linked");
}

TEST(FsUtils, CopyingOverAFileNeverWritesThroughIt) {
    TempDir dir;
    const fs::path src = dir.path() / "new.css";
    write_file_bytes(src, "new");
    // What may stand where the copy goes: a read-only file, a link to a file
    // elsewhere, a second name of a file elsewhere.
    const fs::path read_only = dir.path() / "read-only.css";
    write_file_bytes(read_only, "old");
    fs::permissions(read_only, fs::perms::owner_read);
    const fs::path outside = dir.path() / "outside.css";
    write_file_bytes(outside, "keep");
    const fs::path link = dir.path() / "link.css";
    fs::create_symlink(outside, link);
    const fs::path second_name = dir.path() / "second-name.css";
    // Both names share one file, so writing in place through this one would change outside.css as
    // well. The copy has to put a new file under the name instead.
    fs::create_hard_link(outside, second_name);
    for (const fs::path& dst : {read_only, link, second_name}) {
        SCOPED_TRACE(dst.filename().string());
        copy_file_with_times(src, dst);
        EXPECT_FALSE(fs::is_symlink(dst));
        EXPECT_EQ(read_file_bytes(dst), "new");
        EXPECT_EQ(fs::status(dst).permissions(), fs::status(src).permissions());
    }
    // Checked once after the loop, since the link and the second name both lead to this file.
    EXPECT_EQ(read_file_bytes(outside), "keep");
    EXPECT_THROW(copy_file_with_times(dir.path() / "missing.css", dir.path() / "x.css"), FileError);
    EXPECT_THROW(copy_file_with_times(dir.path(), dir.path() / "x.css"), FileError);
    EXPECT_FALSE(fs::exists(dir.path() / "x.css"));
}

TEST(FsUtils, RemoveTreeDeletesReadOnlyEntries) {
    TempDir dir;
    fs::path root = dir.path() / "theme";
    write_file_bytes(root / "locked" / "file.txt", "x");
    fs::permissions(root / "locked" / "file.txt", fs::perms::owner_read);
    // Deleting an entry needs write permission on the folder that holds it, so remove_tree has to
    // unlock "locked" before it can delete file.txt.
    fs::permissions(root / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    remove_tree(root);
    EXPECT_FALSE(fs::exists(root));
    EXPECT_NO_THROW(remove_tree(root));  // missing is fine
}

TEST(FsUtils, ContainedPathRefusesNamesThatLeaveTheRoot) {
    const fs::path root = "/theme";
    EXPECT_EQ(contained_path(root, "layouts/page.html"), fs::path("/theme/layouts/page.html"));
    EXPECT_EQ(contained_path(root, "a/./b/../c.html"), fs::path("/theme/a/c.html"));
    EXPECT_EQ(contained_path(root, "a\\b.html"), fs::path("/theme/a/b.html"));
    // An empty name and "." mean the root itself and are refused too. "a/../../x" reduces to
    // "../x", one level above the root. Backslashes count as separators, so "\\x" is an absolute
    // path.
    for (const char* bad : {"", ".", "..", "../x", "a/../../x", "/etc/passwd", "\\x", "..\\x"}) {
        EXPECT_THROW(contained_path(root, bad), FileError) << bad;
    }
}

// Paths compare as absolute paths with links resolved: a folder is within
// itself, a name that merely begins like the folder is not.
TEST(FsUtils, IsWithinComparesWholeComponentsAfterResolvingLinks) {
    TempDir dir;
    const fs::path& root = dir.path();
    fs::create_directories(root / "theme" / "layouts");
    fs::create_directories(root / "themes");
    fs::create_directory_symlink(root / "theme", root / "link");
    struct Case {
        fs::path inner;
        fs::path outer;
        bool within;
    };
    // Neither a trailing separator nor a path that does not exist yet may change the answer.
    // "theme/../themes" resolves to "themes", which shares only its first letters with "theme".
    // The link is resolved on whichever side it appears.
    const Case cases[] = {
        {root / "theme" / "layouts", root / "theme", true},
        {root / "theme", root / "theme", true},
        {root / "theme" / "", root / "theme", true},
        {root / "theme", root / "theme" / "", true},
        {root / "theme" / "not-yet" / "x.html", root / "theme", true},
        {root / "theme" / ".." / "themes", root / "theme", false},
        {root / "themes", root / "theme", false},
        {root / "theme", root / "theme" / "layouts", false},
        {root / "link" / "layouts", root / "theme", true},
        {root / "theme" / "layouts", root / "link", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(is_within(c.inner, c.outer), c.within) << c.inner << " in " << c.outer;
    }
}

TEST(FsUtils, TempDirIsRemovedUnlessReleased) {
    fs::path kept;
    fs::path gone;
    {
        TempDir a;
        TempDir b;
        gone = a.path();
        kept = b.path();
        // After this the folder outlives its object, so the test has to delete it by hand at the
        // end.
        b.release();
        EXPECT_TRUE(fs::is_directory(gone));
    }
    EXPECT_FALSE(fs::exists(gone));
    EXPECT_TRUE(fs::exists(kept));
    remove_tree(kept);
}

}  // namespace
}  // namespace moxal::fs_utils
