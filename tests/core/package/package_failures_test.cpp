// Every failure of the package format, for unpacking and for reading the
// packaged project record alike.
#include <gtest/gtest.h>

#include <functional>

#include "core/package/moxalproj_package.h"
#include "package_test_util.h"

namespace moxal::test {
namespace {

using package::MoxalProjPackageError;

// One row of the table. The file is built by a function, so its bytes are made only when the test
// runs. The message must match what() exactly, and rows that leave out has_cause expect cause() to
// be empty.
struct FailureCase {
    const char* title;
    std::function<std::string()> file_bytes;
    const char* message;
    bool has_cause = false;
};

// An intact one-member package for the rows that cut, extend or alter finished bytes. Rows about
// the version or the payload call package_bytes themselves, so that the header is built around the
// damage.
std::string valid_package() {
    return package_bytes(payload_of({{"a.txt", "a"}}));
}

// Each row breaks one layer and keeps the layers outside it valid, going from header through
// magic, version and length to the zlib stream and the zip archive. The message then shows which
// check stopped the file. The 18-byte row is one byte short of the end of the length field, which
// covers bytes 11 to 18.
std::vector<FailureCase> failure_cases() {
    return {
        {"18 bytes", [] { return valid_package().substr(0, 18); }, "Invalid package header."},
        {"empty file", [] { return std::string(); }, "Invalid package header."},
        {"wrong magic",
         [] {
             std::string bytes = valid_package();
             // Version, flags and length stay correct, so only the magic check can reject this
             // file.
             bytes[0] = 'N';
             return bytes;
         },
         "File is not a Moxal project package."},
        {"version 2",
         [] {
             return package_bytes(payload_of({{"a.txt", "a"}}), 2);
         },
         "Unsupported package version: 2"},
        {"version 0",
         [] {
             return package_bytes(payload_of({{"a.txt", "a"}}), 0);
         },
         "Unsupported package version: 0"},
        {"one extra byte", [] { return valid_package() + "x"; },
         "Package payload is truncated or corrupted."},
        {"one byte missing",
         [] {
             std::string bytes = valid_package();
             // The header still declares the old length, so the payload is one byte shorter than
             // promised. The row above has the opposite mismatch.
             bytes.pop_back();
             return bytes;
         },
         "Package payload is truncated or corrupted."},
        {"payload not zlib", [] { return package_bytes("definitely not zlib"); },
         "Could not decompress package payload.", true},
        {"zlib stream cut short",
         [] {
             std::string payload = payload_of({{"a.txt", std::string(5000, 'a')}});
             // The cut is made before the header is added, so the declared length matches the half
             // payload and the failure moves on from the length check to decompression.
             return package_bytes(payload.substr(0, payload.size() / 2));
         },
         "Could not decompress package payload.", true},
        {"zlib of something that is not a zip",
         [] {
             // Compressed and scrambled like a real payload, so that both of those layers decode
             // and only opening the archive can fail.
             std::string payload = package::zlib_compress_level9("just some text, no archive");
             package::scramble_in_place(payload);
             return package_bytes(payload);
         },
         "Package payload is not a valid zip archive.", true},
        {"zlib of nothing",
         [] {
             // Empty input still gives a complete zlib stream. It inflates to zero bytes without
             // error, and the empty result is then refused as an archive.
             std::string payload = package::zlib_compress_level9("");
             package::scramble_in_place(payload);
             return package_bytes(payload);
         },
         "Package payload is not a valid zip archive.", true},
    };
}

class PackageFailures : public ::testing::TestWithParam<FailureCase> {
  protected:
    // GoogleTest builds a new fixture for each row, so no row finds files left by another.
    fs_utils::TempDir temp{"moxal-package-fail-"};
};

TEST_P(PackageFailures, UnpackAndReadFailWithTheTableMessage) {
    const FailureCase& c = GetParam();
    fs::path file = temp.path() / "broken.moxalproj";
    put(file, c.file_bytes());
    fs::path out = temp.path() / "out";

    // The first pass unpacks and the second reads only the project record. Both must fail with the
    // same message and the same kind of cause.
    for (int op = 0; op < 2; ++op) {
        try {
            if (op == 0) {
                package::unpack_moxalproj_package(file, out);
            } else {
                package::read_packaged_project_json(file);
            }
            // This records the failure without throwing, so the second operation is still tried.
            ADD_FAILURE() << c.title << ": no error";
        } catch (const MoxalProjPackageError& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.title;
            // Only the presence of a cause is compared. Its text is printed to help when the check
            // fails.
            EXPECT_EQ(!e.cause().empty(), c.has_cause) << c.title << ": " << e.cause();
        }
    }
    // Nothing of a broken package reaches the disk.
    EXPECT_TRUE(!fs::exists(out) || fs::is_empty(out)) << c.title;
}

INSTANTIATE_TEST_SUITE_P(Table, PackageFailures, ::testing::ValuesIn(failure_cases()),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and needs them to be unique, so "18 bytes" becomes
                             // "18_bytes". New titles must still differ after this replacement.
                             std::string name = info.param.title;
                             for (char& ch : name) {
                                 // isalnum is undefined for negative values, which a plain char
                                 // can hold, hence the cast.
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) {
                                     ch = '_';
                                 }
                             }
                             return name;
                         });

TEST(PackageWriteFailures, MissingOrNonFolderProjectIsRefused) {
    fs_utils::TempDir temp("moxal-package-fail-");
    fs::path target = temp.path() / "p.moxalproj";
    fs::path missing = temp.path() / "missing";
    fs::path file = temp.path() / "plain.txt";
    // This path exists but is a regular file, so a test for existence alone would not be enough to
    // refuse it.
    put(file, "x");
    for (const fs::path& dir : {missing, file}) {
        try {
            package::write_moxalproj_package(dir, target);
            ADD_FAILURE() << "no error for " << dir;
        } catch (const MoxalProjPackageError& e) {
            EXPECT_EQ(std::string(e.what()), "Project directory not found: " + dir.string());
        }
    }
    EXPECT_FALSE(fs::exists(target));
}

// Names that would land outside the output folder stop the whole unpacking
// before anything is written, even members listed before them.
TEST(PackageUnsafeNames, NothingIsExtracted) {
    // These are a climb out of the folder, an absolute path, a climb hidden behind a plain folder,
    // a name that resolves to the output folder itself, and the bare root.
    for (const char* bad : {"../x.txt", "/x.txt", "a/../../x.txt", "a/..", "/"}) {
        fs_utils::TempDir temp("moxal-package-unsafe-");
        fs::path file = temp.path() / "evil.moxalproj";
        // Two levels below the temporary folder, so that an escaping "../x.txt" would land in
        // deep, where the checks below can see it.
        fs::path out = temp.path() / "deep" / "out";
        // The harmless member comes first. If names were checked one at a time during extraction,
        // first.txt would already be on disk when the bad name is met.
        put(file, package_bytes(payload_of({{"first.txt", "ok"}, {bad, "escaped"}})));
        try {
            package::unpack_moxalproj_package(file, out);
            ADD_FAILURE() << "no error for " << bad;
        } catch (const MoxalProjPackageError& e) {
            EXPECT_EQ(std::string(e.what()), "Unsafe path detected in package.") << bad;
        }
        EXPECT_FALSE(fs::exists(out / "first.txt")) << bad;
        EXPECT_FALSE(fs::exists(temp.path() / "deep" / "x.txt")) << bad;
        EXPECT_FALSE(fs::exists(temp.path() / "x.txt")) << bad;
    }
}

TEST(PackageUnsafeNames, LookalikesAreSafe) {
    fs_utils::TempDir temp("moxal-package-unsafe-");
    fs::path file = temp.path() / "fine.moxalproj";
    // Each name contains two dots in a row, but none has a component that is exactly "..", so a
    // plain search for ".." in the name would wrongly refuse them.
    put(file,
        package_bytes(payload_of({{"..a/b.txt", "1"}, {"a../c.txt", "2"}, {"d/...txt", "3"}})));
    package::unpack_moxalproj_package(file, temp.path() / "out");
    EXPECT_EQ(
        tree_of(temp.path() / "out"),
        (std::vector<std::string>{"..a/", "..a/b.txt", "a../", "a../c.txt", "d/", "d/...txt"}));
}

}  // namespace
}  // namespace moxal::test
