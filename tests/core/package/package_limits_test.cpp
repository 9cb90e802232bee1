// Packages whose contents would expand far beyond their size are refused
// before anything is written, whatever their headers declare.
#include <gtest/gtest.h>

#include "core/package/moxalproj_package.h"
#include "package_test_util.h"

namespace moxal::test {
namespace {

using package::MoxalProjPackageError;

// A package around members whose declared size may differ from their content.
std::string package_with(const std::vector<package::ZipMember>& members) {
    std::string payload = package::zlib_compress_level9(package::build_zip_archive(members));
    package::scramble_in_place(payload);
    return package_bytes(payload);
}

package::ZipMember declaring(std::string name, const std::string& content, std::uint64_t size) {
    package::ZipMember member = package::make_member(std::move(name), content, 1600000000);
    member.size = size;
    return member;
}

TEST(PackageLimits, ExpansionLimitScalesWithThePackage) {
    EXPECT_EQ(package::expansion_limit(4096), std::uint64_t{16} << 20);
    EXPECT_EQ(package::expansion_limit(1 << 20), std::uint64_t{100} << 20);
    EXPECT_EQ(package::expansion_limit(std::uint64_t{1} << 30), std::uint64_t{2} << 30);
}

TEST(PackageLimits, OversizedContentsAreRefusedBeforeAnythingIsWritten) {
    const std::string zeros(40 << 20, '\0');  // 40 MiB that deflate to a few KiB
    struct Case {
        const char* title;
        std::function<std::string()> file_bytes;
        const char* message;
        bool project_json_too;  // reading the packaged project.json fails as well
    };
    const Case cases[] = {
        {"a member that inflates far beyond the package",
         [&] { return package_with({package::make_member("project.json", zeros, 0)}); },
         "Package contents are too large to unpack.", true},
        {"members that together pass the limit",
         [&] {
             std::vector<package::ZipMember> members;
             members.reserve(3);
             for (int i = 0; i < 3; ++i) {
                 members.push_back(package::make_member("part" + std::to_string(i),
                                                        std::string(7 << 20, 'a'), 0));
             }
             return package_with(members);
         },
         "Package contents are too large to unpack.", false},
        {"a member whose header claims 4 GiB",
         [] {
             return package_with({package::make_member("a.txt", "ok", 0),
                                  declaring("project.json", "{}", std::uint64_t{4} << 30)});
         },
         "Package contents are too large to unpack.", true},
        {"an archive stream that inflates far beyond the package",
         [&] {
             std::string payload = package::zlib_compress_level9(zeros);
             package::scramble_in_place(payload);
             return package_bytes(payload);
         },
         "Package contents are too large to unpack.", true},
        {"a member that inflates to more than its header declares",
         [] {
             return package_with({package::make_member("first.txt", "ok", 0),
                                  declaring("b.txt", std::string(100000, 'b'), 10)});
         },
         "Could not read package member: b.txt", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        fs_utils::TempDir temp("moxal-package-limits-");
        fs::path file = temp.path() / "bomb.moxalproj";
        put(file, c.file_bytes());
        fs::path out = temp.path() / "out";
        try {
            package::unpack_moxalproj_package(file, out);
            ADD_FAILURE() << "no error";
        } catch (const MoxalProjPackageError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        if (c.project_json_too) {
            EXPECT_THROW(package::read_packaged_project_json(file), MoxalProjPackageError);
        }
        // Checked before writing, except a member that lies about its size:
        // that is only found while it is read, and it is never written.
        EXPECT_FALSE(fs::exists(out / "b.txt"));
        if (std::string(c.message) != "Could not read package member: b.txt") {
            EXPECT_FALSE(fs::exists(out));
        }
    }
}

TEST(PackageLimits, RegularContentsStillUnpack) {
    // 8 MiB of repeated text in a package of a few KiB: above 100 times its
    // size, below the 16 MiB every package may hold.
    fs_utils::TempDir temp("moxal-package-limits-");
    fs::path file = temp.path() / "fine.moxalproj";
    std::string text(8 << 20, 'x');
    put(file, package_with({package::make_member("big.txt", text, 0)}));
    package::unpack_moxalproj_package(file, temp.path() / "out");
    EXPECT_EQ(get(temp.path() / "out" / "big.txt"), text);
}

}  // namespace
}  // namespace moxal::test
