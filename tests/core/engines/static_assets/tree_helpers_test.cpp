// The tree helpers every exporter shares: merging a folder into another and
// walking the stylesheets of a copied tree.
#include <gtest/gtest.h>

#include <map>

#include "core/engines/static_assets/css_url_rewrite.h"
#include "core/engines/static_assets/static_folder_copy.h"
#include "core/util/fs_utils.h"

namespace moxal::static_assets {
namespace {

namespace fs = std::filesystem;
using fs_utils::read_file_bytes;
using fs_utils::TempDir;
using fs_utils::write_file_bytes;

TEST(MergeFolderInto, EntriesReplaceTheirNamesakesWholeAndOthersStay) {
    TempDir dir;
    const fs::path src = dir.path() / "src";
    const fs::path root = dir.path() / "root";
    write_file_bytes(src / "css" / "new.css", "n");
    write_file_bytes(src / "logo.png", "png");
    fs::create_symlink(dir.path() / "nowhere", src / "dangling");
    write_file_bytes(root / "css" / "old.css", "o");  // replaced with the whole folder
    write_file_bytes(root / "logo.png" / "inner.txt", "a folder of the file's name");
    write_file_bytes(root / "fonts" / "f.woff", "f");

    merge_folder_into(src, root);
    EXPECT_EQ(read_file_bytes(root / "css" / "new.css"), "n");
    EXPECT_FALSE(fs::exists(root / "css" / "old.css"));
    EXPECT_EQ(read_file_bytes(root / "logo.png"), "png");
    EXPECT_EQ(read_file_bytes(root / "fonts" / "f.woff"), "f");
    // The link's target does not exist, so exists() on the path alone would say false even if the
    // link had been copied; symlink_status looks at the link itself.
    EXPECT_FALSE(fs::exists(fs::symlink_status(root / "dangling")));
}

TEST(RewriteStylesheetsInTree, HandsOverTextAndFolderAndWritesOnlyChanges) {
    TempDir dir;
    const fs::path tree = dir.path() / "tree";
    write_file_bytes(tree / "top.css", "a\r\nb");
    write_file_bytes(tree / "sub" / "deep" / "same.css", "keep\r\n");
    write_file_bytes(tree / "sub" / "latin1.css", "caf\xe9");
    write_file_bytes(tree / "sub" / "notes.txt", "not a stylesheet");

    std::map<std::string, std::string> seen;  // folder → text
    rewrite_stylesheets_in_tree(tree, [&](const std::string& text, const std::string& folder) {
        seen[folder] = text;
        return folder == "." ? text + "!" : text;
    });
    // The callback gets line ends as "\n", and "." stands for the tree's own root. No "sub" key
    // appears: latin1.css ends in a lone 0xE9, which is not valid UTF-8, and notes.txt is no
    // stylesheet.
    EXPECT_EQ(seen, (std::map<std::string, std::string>{{".", "a\nb"}, {"sub/deep", "keep\n"}}));
    EXPECT_EQ(read_file_bytes(tree / "top.css"), "a\nb!");
    // The callback returned the text it was given, so the file is not written and keeps its
    // "\r\n", while the changed top.css comes out with "\n".
    EXPECT_EQ(read_file_bytes(tree / "sub" / "deep" / "same.css"), "keep\r\n");
    EXPECT_EQ(read_file_bytes(tree / "sub" / "latin1.css"), "caf\xe9");
}

}  // namespace
}  // namespace moxal::static_assets
