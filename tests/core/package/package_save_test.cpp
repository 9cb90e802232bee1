// Saving a package over an existing one keeps what the user set up around it:
// its permission bits, a symbolic link in its place, and no temporary files
// from saves that were killed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "core/package/moxalproj_package.h"
#include "package_test_util.h"

namespace moxal::test {
namespace {

using package::unpack_moxalproj_package;
using package::write_moxalproj_package;

class PackageSave : public ::testing::Test {
  protected:
    void SetUp() override { put(project / "a.txt", "first"); }
    // Saves the project with new content in a.txt and reads a.txt back from
    // `file`.
    std::string save_and_read_back(const std::string& content, const fs::path& target) {
        put(project / "a.txt", content);
        write_moxalproj_package(project, target);
        fs::path out = temp.path() / ("unpacked-" + std::to_string(++reads_));
        unpack_moxalproj_package(target, out);
        return get(out / "a.txt");
    }

    fs_utils::TempDir temp{"moxal-package-save-"};
    fs::path project = temp.path() / "project";
    fs::path dir = temp.path() / "saved";
    fs::path package_file = dir / "site.moxalproj";

  private:
    int reads_ = 0;
};

TEST_F(PackageSave, KeepsThePermissionBits) {
    for (fs::perms mode : {fs::perms(0600), fs::perms(0640), fs::perms(0755), fs::perms(0444)}) {
        write_moxalproj_package(project, package_file);
        fs::permissions(package_file, mode);
        EXPECT_EQ(save_and_read_back("second", package_file), "second");
        EXPECT_EQ(fs::status(package_file).permissions() & fs::perms::all, mode)
            << static_cast<int>(mode);
        fs::remove(package_file);
    }
}

TEST_F(PackageSave, WritesTheTargetOfASymbolicLink) {
    fs::path real = temp.path() / "real" / "site.moxalproj";
    fs::create_directories(real.parent_path());
    fs::create_directories(dir);
    write_moxalproj_package(project, real);
    struct Case {
        const char* name;
        fs::path link;
        fs::path points_to;
    };
    const Case cases[] = {
        {"absolute link", dir / "abs.moxalproj", real},
        {"relative link", dir / "rel.moxalproj", fs::path("..") / "real" / "site.moxalproj"},
        {"link to a link", dir / "chain.moxalproj", dir / "abs.moxalproj"},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_symlink(c.points_to, c.link);
        std::string content = "round " + std::to_string(++round);
        EXPECT_EQ(save_and_read_back(content, c.link), content);
        EXPECT_TRUE(fs::is_symlink(c.link)) << "the link stays a link";
        EXPECT_EQ(fs::read_symlink(c.link), c.points_to);
        EXPECT_EQ(save_and_read_back(content, real), content) << "the target was written";
    }
    EXPECT_EQ(tree_of(real.parent_path()), std::vector<std::string>{"site.moxalproj"});
}

TEST_F(PackageSave, RemovesTemporaryFilesOfKilledSaves) {
    write_moxalproj_package(project, package_file);
    // Left by saves of this package that were killed.
    put(dir / ".site.moxalproj.tmp-12345", "partial");
    put(dir / ".site.moxalproj.tmp-9", "partial");
    // Not temporary files of this package.
    put(dir / ".site.moxalproj.tmp-notes", "mine");
    put(dir / ".other.moxalproj.tmp-12345", "another package's");
    put(dir / "site.moxalproj.tmp-12345", "mine");
    // A save that is still running holds a lock on its file.
    fs::path running = dir / ".site.moxalproj.tmp-777";
    put(running, "in progress");
    int fd = ::open(running.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);

    EXPECT_EQ(save_and_read_back("second", package_file), "second");
    ::close(fd);
    EXPECT_EQ(tree_of(dir),
              (std::vector<std::string>{".other.moxalproj.tmp-12345", ".site.moxalproj.tmp-777",
                                        ".site.moxalproj.tmp-notes", "site.moxalproj",
                                        "site.moxalproj.tmp-12345"}));
}

}  // namespace
}  // namespace moxal::test
