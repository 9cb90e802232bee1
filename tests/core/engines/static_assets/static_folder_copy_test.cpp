/*
 * Runs the folder copier on real temporary folders and compares the resulting bytes, times and
 * permissions. A copier holds the output root, an optional folder name that merges into that root,
 * and a function that gives the public prefix. Copying brings over the tree and then rewrites
 * addresses in the stylesheets, where references into folders beside the source follow the place
 * their own copies get. The last test covers the other route: a plain tree copy followed by a pass
 * that changes sibling references alone and keeps them relative.
 */
#include "core/engines/static_assets/static_folder_copy.h"

#include <gtest/gtest.h>

#include <chrono>

#include "core/util/error.h"
#include "core/util/fs_utils.h"

namespace moxal::static_assets {
namespace {

namespace fs = std::filesystem;
using fs_utils::read_file_bytes;
using fs_utils::TempDir;
using fs_utils::write_file_bytes;

// Hugo's form: every folder gets its own subfolder, served at "/" + name.
StaticFolderCopier plain_copier(const fs::path& root) {
    // Without a merge name even a folder called assets gets its own subfolder. The empty base
    // makes the prefix for "css" come out as "/css".
    return StaticFolderCopier({root, std::nullopt, public_prefix_under("")});
}

// Jekyll's form: "assets" merges into the root, served at "/assets".
StaticFolderCopier merging_copier(const fs::path& root) {
    // With the base "/assets", a folder vendor is served at "/assets/vendor", while the merge
    // folder itself is served at "/assets".
    return StaticFolderCopier({root, std::string("assets"), public_prefix_under("/assets")});
}

TEST(StaticFolderCopy, CopiesTheWholeTreeAndRewritesOnlyStylesheets) {
    TempDir dir;
    fs::path src = dir.path() / "in" / "assets";
    // This reference leaves css/ but stays inside the copied folder. It is therefore no sibling
    // reference and keeps its dots behind the prefix.
    write_file_bytes(src / "css" / "site.css", "body{background:url(../img/bg.png)}");
    write_file_bytes(src / "img" / "bg.png", "\x89PNG");
    // Script text that looks like a stylesheet reference. It must survive unchanged, which shows
    // that the file name decides and not the content.
    write_file_bytes(src / "js" / "app.js", "load('url(x.png)')");
    // A folder without files would be lost by a copy that creates folders just for the files it
    // meets.
    fs::create_directories(src / "empty");
    // A day in the past can't be confused with the time of the copy, so the check below proves
    // that the time was carried over.
    auto old_time = fs::file_time_type::clock::now() - std::chrono::hours(24);
    fs::last_write_time(src / "img" / "bg.png", old_time);
    // Owner read and write alone, narrower than the usual default for new files, so that copied
    // permissions can be told from default ones.
    fs::permissions(src / "js" / "app.js", fs::perms::owner_read | fs::perms::owner_write);
    write_file_bytes(dir.path() / "outside.txt", "linked");
    // The target lies outside the source folder. The copy has to be a regular file with the
    // target's content, because a link would tie the theme to a file elsewhere.
    fs::create_symlink(dir.path() / "outside.txt", src / "link.txt");

    fs::path root = dir.path() / "theme" / "static";
    plain_copier(root).copy_static_folder(src);

    fs::path dest = root / "assets";
    EXPECT_EQ(read_file_bytes(dest / "css" / "site.css"),
              "body{background:url(/assets/css/../img/bg.png)}");
    EXPECT_EQ(read_file_bytes(dest / "js" / "app.js"), "load('url(x.png)')");
    EXPECT_EQ(fs::last_write_time(dest / "img" / "bg.png"), old_time);
    // The mask keeps the nine ordinary permission bits, so special bits can't upset the
    // comparison.
    EXPECT_EQ(fs::status(dest / "js" / "app.js").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(fs::is_directory(dest / "empty"));
    EXPECT_FALSE(fs::is_symlink(dest / "link.txt"));
    EXPECT_EQ(read_file_bytes(dest / "link.txt"), "linked");
}

TEST(StaticFolderCopy, MissingSourceIsSkippedWithoutTouchingTheTheme) {
    TempDir dir;
    fs::path root = dir.path() / "static";
    // A missing source must neither throw nor create the output root, so callers can pass folders
    // that may not exist.
    plain_copier(root).copy_static_folder(dir.path() / "nope");
    EXPECT_FALSE(fs::exists(root));
}

TEST(StaticFolderCopy, SameFolderNameTwiceReplacesTheFirstCopyEntirely) {
    TempDir dir;
    write_file_bytes(dir.path() / "a" / "img" / "one.png", "1");
    write_file_bytes(dir.path() / "b" / "img" / "two.png", "2");
    fs::path root = dir.path() / "static";
    // One copier serves both calls. The folders a/img and b/img share their last component, so
    // both map to root/img.
    auto copier = plain_copier(root);
    copier.copy_static_folder(dir.path() / "a" / "img");
    copier.copy_static_folder(dir.path() / "b" / "img");
    // The second copy does not mix with the first: a leftover one.png would mean that the old
    // folder had been merged instead of replaced.
    EXPECT_FALSE(fs::exists(root / "img" / "one.png"));
    EXPECT_EQ(read_file_bytes(root / "img" / "two.png"), "2");
}

TEST(StaticFolderCopy, TwoFoldersLandSideBySideWithTheirOwnPrefixes) {
    TempDir dir;
    write_file_bytes(dir.path() / "css" / "site.css", "h1{background:url(../img/a.png)}");
    write_file_bytes(dir.path() / "img" / "a.png", "png");
    fs::path root = dir.path() / "theme" / "static";
    auto copier = plain_copier(root);
    // The folder css is copied first, while root/img doesn't exist yet. The address must still
    // come out right, so it can't depend on what has already been copied.
    copier.copy_static_folder(dir.path() / "css");
    copier.copy_static_folder(dir.path() / "img");
    // The reference into the sibling img/ follows img/'s own prefix.
    EXPECT_EQ(read_file_bytes(root / "css" / "site.css"), "h1{background:url(/img/a.png)}");
    EXPECT_TRUE(fs::exists(root / "img" / "a.png"));
}

TEST(StaticFolderCopy, LineEndsAndUntouchedBytes) {
    // Bytes of a stylesheet before and after the copy. Equal values also require that the file's
    // time is preserved, as checked at the end of the loop.
    struct Case {
        const char* label;
        std::string in;
        std::string out;
    };
    // Line ends change just when the text is written again: a rewritten reference turns CRLF and a
    // lone CR into LF, while a sheet with nothing to rewrite keeps its CRLF. A sheet that is not
    // UTF-8 keeps its relative reference too, since it can't be handled as text.
    const Case cases[] = {
        {"CRLF with a relative url comes back with LF", "a{\r\nb:url(x.png)\r\n}\r\n",
         "a{\nb:url(/assets/x.png)\n}\n"},
        {"lone CR counts as a line end", "a{\rb:url(x.png)}", "a{\nb:url(/assets/x.png)}"},
        {"CRLF without a rewritable url keeps its bytes", "a{\r\nb:url(/x.png)\r\n}\r\n",
         "a{\r\nb:url(/x.png)\r\n}\r\n"},
        {"not UTF-8 is left as copied", "a{b:url(x.png)}/* \xff\xfe */",
         "a{b:url(x.png)}/* \xff\xfe */"},
        {"byte-order mark is kept",
         "\xEF\xBB\xBF"
         "a{b:url(x.png)}",
         "\xEF\xBB\xBF"
         "a{b:url(/assets/x.png)}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        write_file_bytes(dir.path() / "assets" / "s.css", c.in);
        auto old_time = fs::file_time_type::clock::now() - std::chrono::hours(5);
        // Dated back so that a needless write with identical bytes would still show up as a newer
        // time.
        fs::last_write_time(dir.path() / "assets" / "s.css", old_time);
        plain_copier(dir.path() / "static").copy_static_folder(dir.path() / "assets");
        fs::path out = dir.path() / "static" / "assets" / "s.css";
        EXPECT_EQ(read_file_bytes(out), c.out);
        if (c.in == c.out) {
            EXPECT_EQ(fs::last_write_time(out), old_time);  // not rewritten at all
        }
    }
}

TEST(StaticFolderCopy, UpperCaseExtensionFollowsThePlatform) {
    TempDir dir;
    write_file_bytes(dir.path() / "assets" / "theme.CSS", "a{b:url(x.png)}");
    plain_copier(dir.path() / "static").copy_static_folder(dir.path() / "assets");
    // The file is copied on every platform under its own name. What differs is whether it counts
    // as a stylesheet and has its reference rewritten.
    std::string out = read_file_bytes(dir.path() / "static" / "assets" / "theme.CSS");
#if defined(_WIN32) || defined(__APPLE__)
    EXPECT_EQ(out, "a{b:url(/assets/x.png)}");
#else
    EXPECT_EQ(out, "a{b:url(x.png)}");
#endif
}

TEST(StaticFolderCopy, FolderNameIsTheCleanedLastComponent) {
    TempDir dir;
    write_file_bytes(dir.path() / "in" / "assets" / "s.css", "a{b:url(x.png)}");
    // Three spellings of one folder. Their plain last components are empty, "." and "assets", and
    // the third passes through a ".." on the way, so the name has to be taken from the cleaned
    // path.
    const fs::path sources[] = {
        dir.path() / "in" / "assets" / "",
        dir.path() / "in" / "assets" / ".",
        dir.path() / "in" / "other" / ".." / "assets",
    };
    // The folder must exist because the system walks through "other" before it follows the "..",
    // and on POSIX systems the third path would not open without it.
    fs::create_directories(dir.path() / "in" / "other");
    for (const auto& source : sources) {
        SCOPED_TRACE(source.string());
        EXPECT_EQ(static_folder_name(source), "assets");
        fs::path root = dir.path() / "static";
        // Clears the previous round's output, so that each spelling has to produce the copy
        // itself.
        fs_utils::remove_tree(root);
        // Stands beside the destination folder. Replacing root/assets must not empty the root
        // around it.
        write_file_bytes(root / "keep.txt", "other content of the assets root");
        plain_copier(root).copy_static_folder(source);
        EXPECT_EQ(read_file_bytes(root / "assets" / "s.css"), "a{b:url(/assets/x.png)}");
        EXPECT_TRUE(fs::exists(root / "keep.txt"));
    }
    // A filesystem root has no last component to use as a name, so the call must fail rather than
    // return an empty one.
    EXPECT_THROW(static_folder_name("/"), Error);
}

TEST(StaticFolderCopy, MergeFolderJoinsTheRootAndKeepsEverythingElse) {
    TempDir dir;
    fs::path root = dir.path() / "theme" / "assets";
    // Left by the skeleton: one entry the source replaces, one it does not.
    write_file_bytes(root / "css" / "old.css", "old");
    // This file is not part of the source, yet its reference is rewritten as well: after a merge
    // the stylesheets already in the root are covered too.
    write_file_bytes(root / "skeleton.css", "a{b:url(img/s.png)}");
    // Already carries the public prefix and must not get it twice.
    write_file_bytes(root / "already.css", "a{b:url(/assets/img/s.png)}");
    // The capital A still matches the merge name "assets". The last check of this test makes sure
    // that no separate "Assets" subfolder appears.
    fs::path src = dir.path() / "in" / "Assets";
    write_file_bytes(src / "css" / "site.css", "a{b:url(../img/x.png)}");
    write_file_bytes(src / "favicon.ico", "ico");

    merging_copier(root).copy_static_folder(src);

    // Replacement works by top-level entry: the source brings its own css/, so the old css/ goes
    // as a whole, including old.css, which has no counterpart in the source.
    EXPECT_FALSE(fs::exists(root / "css" / "old.css"));
    EXPECT_EQ(read_file_bytes(root / "css" / "site.css"), "a{b:url(/assets/css/../img/x.png)}");
    EXPECT_EQ(read_file_bytes(root / "favicon.ico"), "ico");
    EXPECT_EQ(read_file_bytes(root / "skeleton.css"), "a{b:url(/assets/img/s.png)}");
    EXPECT_EQ(read_file_bytes(root / "already.css"), "a{b:url(/assets/img/s.png)}");
    EXPECT_FALSE(fs::exists(root / "Assets"));
}

TEST(StaticFolderCopy, OtherFoldersGetSubfoldersUnderTheMergeRoot) {
    TempDir dir;
    fs::path root = dir.path() / "assets";
    // The name vendor differs from the merge name, so the folder becomes root/vendor and its
    // address gains that level: "/assets/vendor/img/x.png".
    write_file_bytes(dir.path() / "in" / "vendor" / "lib.css", "a{b:url(img/x.png)}");
    merging_copier(root).copy_static_folder(dir.path() / "in" / "vendor");
    EXPECT_EQ(read_file_bytes(root / "vendor" / "lib.css"), "a{b:url(/assets/vendor/img/x.png)}");
}

TEST(StaticFolderCopy, MergingReplacesAFileByAFolderOfTheSameName) {
    TempDir dir;
    fs::path root = dir.path() / "assets";
    // A regular file blocks the creation of a folder with the same name, so it has to be removed
    // before img/ can be copied.
    write_file_bytes(root / "img", "a file where the source has a folder");
    write_file_bytes(dir.path() / "in" / "assets" / "img" / "a.png", "png");
    merging_copier(root).copy_static_folder(dir.path() / "in" / "assets");
    EXPECT_EQ(read_file_bytes(root / "img" / "a.png"), "png");
}

// A template with css/ beside assets/ and fonts/: the stylesheet reaches into
// its siblings, as Bootstrap templates do.
fs::path sibling_template(const fs::path& root) {
    // The four rules cover a sibling that exists, one with a query and fragment, one that doesn't
    // exist, and a reference that stays inside css/. The first one is quoted to show that quotes
    // survive.
    write_file_bytes(root / "css" / "styles.css",
                     "a{background:url(\"../assets/img/bg.jpg\")}\n"
                     "b{src:url(../fonts/a.woff?v=1#f)}\n"
                     "c{x:url(../missing/x.png)}\n"
                     "d{y:url(img/in.png)}\n");
    // One level deeper, so two ".." are needed to reach the same picture.
    write_file_bytes(root / "css" / "sub" / "deep.css", "e{z:url('../../assets/img/bg.jpg')}");
    write_file_bytes(root / "css" / "plain.css", "f{}\r\n");
    write_file_bytes(root / "assets" / "img" / "bg.jpg", "jpg");
    write_file_bytes(root / "fonts" / "a.woff", "woff");
    // Only css/ is handed to the copier. The folders assets/ and fonts/ are there to be found
    // beside it.
    return root / "css";
}

TEST(StaticFolderCopy, ReferencesIntoSiblingFoldersFollowTheirCopies) {
    struct Case {
        const char* name;
        bool merging;
        const char* styles;
        const char* deep;
    };
    // With merging, assets maps to the root and is served at "/assets", while fonts becomes
    // "/assets/fonts"; without it, both are served under their own names. The missing sibling is
    // treated like an ordinary relative reference in both forms, and keeps its ".." behind the
    // stylesheet's prefix.
    const Case cases[] = {
        {"every folder its own (Hugo)", false,
         "a{background:url(\"/assets/img/bg.jpg\")}\n"
         "b{src:url(/fonts/a.woff?v=1#f)}\n"
         "c{x:url(/css/../missing/x.png)}\n"
         "d{y:url(/css/img/in.png)}\n",
         "e{z:url('/assets/img/bg.jpg')}"},
        {"assets merged into the root (Jekyll, Eleventy)", true,
         "a{background:url(\"/assets/img/bg.jpg\")}\n"
         "b{src:url(/assets/fonts/a.woff?v=1#f)}\n"
         "c{x:url(/assets/css/../missing/x.png)}\n"
         "d{y:url(/assets/css/img/in.png)}\n",
         "e{z:url('/assets/img/bg.jpg')}"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        fs::path css = sibling_template(dir.path() / "in");
        // Neither assets/ nor fonts/ is ever copied here. The new addresses name the places where
        // their copies would go.
        fs::path root = dir.path() / "out";
        (c.merging ? merging_copier(root) : plain_copier(root)).copy_static_folder(css);
        EXPECT_EQ(read_file_bytes(root / "css" / "styles.css"), c.styles) << c.name;
        EXPECT_EQ(read_file_bytes(root / "css" / "sub" / "deep.css"), c.deep) << c.name;
    }
}

TEST(StaticFolderCopy, CopiesKeptAsTheyAreOnlyReaddressSiblingReferences) {
    TempDir dir;
    fs::path css = sibling_template(dir.path() / "in");
    fs::path root = dir.path() / "static";
    // Pelican's and WordPress's form: assets merged into the root.
    fs_utils::copy_tree(css, root / "css");
    // The callback answers where the copy of a sibling folder lies on disk. The new reference is
    // the path from the stylesheet to that place: assets is the root itself, so css/styles.css
    // needs "../img/bg.jpg".
    rewrite_sibling_references(css, root / "css", [&](const std::string& folder) {
        return folder == "assets" ? root : root / folder;
    });
    // The fonts reference looks unchanged because root/fonts still lies beside root/css. The
    // missing sibling and the reference inside css/ get no prefix, unlike with the copier above.
    EXPECT_EQ(read_file_bytes(root / "css" / "styles.css"),
              "a{background:url(\"../img/bg.jpg\")}\n"
              "b{src:url(../fonts/a.woff?v=1#f)}\n"
              "c{x:url(../missing/x.png)}\n"
              "d{y:url(img/in.png)}\n");
    EXPECT_EQ(read_file_bytes(root / "css" / "sub" / "deep.css"), "e{z:url('../../img/bg.jpg')}");
    // Without a sibling reference the file keeps its CRLF, so it was not normalised on the way.
    EXPECT_EQ(read_file_bytes(root / "css" / "plain.css"), "f{}\r\n");
}

}  // namespace
}  // namespace moxal::static_assets
