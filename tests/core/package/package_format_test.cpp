// Writing and reading project packages: layout, member order, time stamps,
// round trips.
#include <gtest/gtest.h>
#include <zlib.h>

#include <ctime>

#include "core/package/moxalproj_package.h"
#include "package_test_util.h"

namespace moxal::test {
namespace {

using package::read_packaged_project_json;
using package::unpack_moxalproj_package;
using package::write_moxalproj_package;

class PackageFormat : public ::testing::Test {
  protected:
    fs_utils::TempDir temp{"moxal-package-"};
    // The project is a folder although its name ends like a package file.
    fs::path project = temp.path() / "site.moxalproj";
    // Lies outside the project folder, so the package is never among the files being packed. Its
    // parent folders do not exist until the first write.
    fs::path package_file = temp.path() / "out" / "deep" / "site.moxalproj";
};

TEST_F(PackageFormat, RoundTripKeepsEveryFileButEmptyFolders) {
    std::string binary;
    // Covers all 256 byte values, including zero and line ends, so cutting at a zero byte or
    // converting line ends would show up.
    for (int i = 0; i < 256; ++i) {
        binary.push_back(static_cast<char>(i));
    }
    put(project / "manifest.json", R"({"engine": "hugo.v0_146_plus"})");
    put(project / "input" / "index.html", "<html><body>Hi</body></html>");
    put(project / "input" / "img" / "logo.png", binary);
    put(project / "input" / ".hidden", "dot file");
    put(project / "output" / "theme" / "style.css", "body{}");
    put(project / "empty.txt", "");
    fs::create_directories(project / "input" / "empty-folder");

    write_moxalproj_package(project, package_file);  // creates out/deep
    fs::path unpacked = temp.path() / "unpacked";
    unpack_moxalproj_package(package_file, unpacked);

    EXPECT_EQ(tree_of(unpacked),
              (std::vector<std::string>{"empty.txt", "input/", "input/.hidden", "input/img/",
                                        "input/img/logo.png", "input/index.html", "manifest.json",
                                        "output/", "output/theme/", "output/theme/style.css"}));
    EXPECT_EQ(get(unpacked / "input" / "img" / "logo.png"), binary);
    EXPECT_EQ(get(unpacked / "manifest.json"), R"({"engine": "hugo.v0_146_plus"})");
    EXPECT_EQ(get(unpacked / "empty.txt"), "");
}

// Takes the file apart by hand instead of using the unpacker, so a change made to writer and
// reader alike is still noticed.
TEST_F(PackageFormat, HeaderScrambleAndZlibLayers) {
    put(project / "a.txt", "alpha");
    write_moxalproj_package(project, package_file);
    std::string bytes = get(package_file);

    ASSERT_GT(bytes.size(), package::HEADER_SIZE);
    EXPECT_EQ(bytes.substr(0, 9), "MOXALPROJ");
    // Byte 9 is the format version and byte 10 holds the flags, where 1 marks a scrambled payload.
    EXPECT_EQ(bytes[9], 1);
    EXPECT_EQ(bytes[10], 1);
    std::uint64_t length = 0;
    // The length is stored in bytes 11 to 18 with the lowest byte first, so the loop starts at the
    // highest. Stored bytes 2C 01 followed by six zeros give 0x012C, which is 300. The unsigned
    // cast keeps bytes above 127 from being sign-extended.
    for (int i = 7; i >= 0; --i) {
        length = (length << 8) | static_cast<unsigned char>(bytes[11 + i]);
    }
    EXPECT_EQ(length, bytes.size() - package::HEADER_SIZE);

    // Unscrambled, the payload is a plain level-9 zlib stream of a zip archive.
    std::string stream = bytes.substr(package::HEADER_SIZE);
    package::scramble_in_place(stream);
    EXPECT_EQ(static_cast<unsigned char>(stream[0]), 0x78);
    EXPECT_EQ(static_cast<unsigned char>(stream[1]), 0xDA);
    std::string archive(1 << 16, '\0');
    // uncompress reads this as the room available and overwrites it with the number of bytes
    // produced. An archive above 64 KiB would make it return an error instead of Z_OK.
    uLongf size = archive.size();
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(archive.data()), &size,
                         reinterpret_cast<const Bytef*>(stream.data()), stream.size()),
              Z_OK);
    EXPECT_EQ(archive.substr(0, 4), std::string("PK\x03\x04", 4));
}

TEST_F(PackageFormat, LargePayloadIsOneZlibStream) {
    // Several megabytes: the payload is deflated in pieces on several threads
    // and must still decode as one ordinary stream.
    std::string text;
    // A fixed seed gives the same text in every run. The unsigned 32-bit arithmetic wraps around
    // by definition, so the overflow in the generator is harmless.
    std::uint32_t state = 12345;
    while (text.size() < 5'000'000) {
        state = state * 1103515245u + 12345u;
        text += "<p class=\"c" + std::to_string(state % 97) + "\">word " +
                std::to_string(state % 5000) + "</p>\n";
    }
    put(project / "input" / "big.html", text);
    write_moxalproj_package(project, package_file);

    std::string archive = archive_of(package_file);
    std::string stream = get(package_file).substr(package::HEADER_SIZE);
    package::scramble_in_place(stream);
    // The buffer has exactly the size of the expected archive, so a stream that inflates to more
    // does not return Z_OK.
    std::string plain(archive.size(), '\0');
    uLongf size = plain.size();
    // Z_OK also requires that the stream reaches its end and its checksum matches, which covers
    // how the separately deflated pieces were joined.
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(plain.data()), &size,
                         reinterpret_cast<const Bytef*>(stream.data()), stream.size()),
              Z_OK);
    EXPECT_EQ(plain, archive);

    unpack_moxalproj_package(package_file, temp.path() / "unpacked");
    EXPECT_EQ(get(temp.path() / "unpacked" / "input" / "big.html"), text);
}

TEST_F(PackageFormat, MembersAreOrderedComponentByComponent) {
    for (const char* name :
         {"a.txt", "a-b.txt", "a/z.txt", "B.txt", "a/b/c.txt", "sub/project.json"}) {
        put(project / name, name);
    }
    write_moxalproj_package(project, package_file);
    // Compared as whole strings, "a-b.txt" would come before "a/z.txt", because '-' sorts before
    // '/'. By component, "a" is compared with "a-b.txt" and the shorter one wins, so the contents
    // of folder a come first. B.txt leads because capitals sort before small letters.
    std::vector<std::string> expected{"B.txt",   "a/b/c.txt", "a/z.txt",
                                      "a-b.txt", "a.txt",     "sub/project.json"};
#ifdef _WIN32
    // Here letter case does not count, so B.txt moves behind the names that start with a.
    expected = {"a/b/c.txt", "a/z.txt", "a-b.txt", "a.txt", "B.txt", "sub/project.json"};
#endif
    EXPECT_EQ(member_names(archive_of(package_file)), expected);
}

TEST_F(PackageFormat, MembersAreDeflatedAndCarryFileTimes) {
    put(project / "a.txt", std::string(1000, 'a'));
    put(project / "empty.txt", "");
    put(project / "project.json", R"({"name": "Site"})");
    std::tm when{};
    // tm_year counts from 1900 and tm_mon from 0, so this is 4 March 2021, 05:06:08 local time.
    when.tm_year = 2021 - 1900;
    when.tm_mon = 2;
    when.tm_mday = 4;
    when.tm_hour = 5;
    when.tm_min = 6;
    // The classic zip time field counts in steps of two seconds. An even value survives it
    // unchanged, which the exact comparison below needs.
    when.tm_sec = 8;
    // A negative value lets mktime work out whether daylight saving time applies.
    when.tm_isdst = -1;
    std::time_t stamp = std::mktime(&when);
    fs::last_write_time(project / "a.txt", std::chrono::file_clock::from_sys(
                                               std::chrono::system_clock::from_time_t(stamp)));

    // The two readings enclose the write. The stamp of project.json must fall between them, with
    // two seconds of slack on each side for the coarse zip clock.
    std::time_t before = std::time(nullptr);
    write_moxalproj_package(project, package_file);
    std::time_t after = std::time(nullptr);

    std::string archive = archive_of(package_file);
    package::ZipReader reader(archive);
    ASSERT_EQ(reader.size(), 3u);
    for (std::size_t i = 0; i < reader.size(); ++i) {
        // Method 8 is deflate. It is expected even for the empty file, which gains nothing from
        // compression.
        EXPECT_EQ(reader.info(i).method, 8) << reader.name(i);
    }
    EXPECT_EQ(reader.info(*reader.find("a.txt")).mtime, stamp);
    std::time_t written = reader.info(*reader.find("project.json")).mtime;
    EXPECT_GE(written, before - 2);
    EXPECT_LE(written, after + 2);
}

TEST_F(PackageFormat, RewritingReplacesThePackageAndLeavesNoTemporaryFile) {
    put(project / "a.txt", "first");
    write_moxalproj_package(project, package_file);
    put(project / "a.txt", "second");
    write_moxalproj_package(project, package_file);

    unpack_moxalproj_package(package_file, temp.path() / "unpacked");
    EXPECT_EQ(get(temp.path() / "unpacked" / "a.txt"), "second");
    // The listing covers the whole target folder, so a temporary file left by either write would
    // appear in it.
    EXPECT_EQ(tree_of(package_file.parent_path()), std::vector<std::string>{"site.moxalproj"});
}

TEST_F(PackageFormat, FailedWriteKeepsThePreviousPackage) {
    put(project / "a.txt", "kept");
    write_moxalproj_package(project, package_file);
    std::string before = get(package_file);

    EXPECT_THROW(write_moxalproj_package(temp.path() / "missing", package_file),
                 package::MoxalProjPackageError);
    // A target that cannot be replaced (a folder) fails after the new package
    // was written beside it; the temporary file goes away again.
    fs::path folder_target = package_file.parent_path() / "taken.moxalproj";
    fs::create_directories(folder_target / "inside");
    // Expected as a FileError, whereas the missing project above gives a MoxalProjPackageError.
    EXPECT_THROW(write_moxalproj_package(project, folder_target), FileError);

    EXPECT_EQ(get(package_file), before);
    // The listing shows that the blocking folder kept its contents and that nothing else was left
    // beside the earlier package.
    EXPECT_EQ(tree_of(package_file.parent_path()),
              (std::vector<std::string>{"site.moxalproj", "taken.moxalproj/",
                                        "taken.moxalproj/inside/"}));
}

// The check answers false for a missing path or a folder instead of throwing, so callers can ask
// about any path.
TEST_F(PackageFormat, IsPackageLooksAtMagicAndVersionOnly) {
    put(project / "a.txt", "x");
    write_moxalproj_package(project, package_file);
    fs::path odd = temp.path() / "odd.bin";

    EXPECT_TRUE(package::is_moxalproj_package(package_file));
    EXPECT_FALSE(package::is_moxalproj_package(temp.path() / "missing.moxalproj"));
    // This folder is named site.moxalproj, so the name alone does not make a package.
    EXPECT_FALSE(package::is_moxalproj_package(project));  // a folder

    put(odd, package_bytes("damaged payload", 1, 0));  // length fits, content does not
    EXPECT_TRUE(package::is_moxalproj_package(odd));
    // The header declares an empty payload, yet four bytes follow. Unpacking refuses such a
    // mismatch, but this check accepts it, so a true result does not promise that the package can
    // be read.
    put(odd, package_bytes("", 1, 7) + "tail");  // wrong length: not looked at
    EXPECT_TRUE(package::is_moxalproj_package(odd));
    put(odd, package_bytes("", 2));
    EXPECT_FALSE(package::is_moxalproj_package(odd));
    // Magic and version are right, but 10 + 8 bytes end one short of the length field, so an
    // incomplete header is not accepted.
    put(odd, std::string("MOXALPROJ\x01", 10) + std::string(8, '\0'));  // 18 bytes
    EXPECT_FALSE(package::is_moxalproj_package(odd));
}

TEST_F(PackageFormat, FlagsZeroReadsAPlainStreamAndFlagsThreeCountAsScrambled) {
    std::vector<std::pair<std::string, std::string>> files{{"project.json", R"({"name": "P"})"}};
    struct Case {
        unsigned char flags;
        bool scrambled;
    };
    // The value 3 sets a second bit beside the one in 1. It must neither cause a refusal nor
    // change how the payload is decoded. The payload is scrambled to match each case, since a
    // mismatch would leave no valid zlib stream.
    for (Case c : {Case{0, false}, Case{1, true}, Case{3, true}}) {
        fs::path file = temp.path() / ("flags" + std::to_string(c.flags) + ".moxalproj");
        put(file, package_bytes(payload_of(files, c.scrambled), 1, c.flags));
        // A missing name falls back to an empty string, so an empty record fails the comparison
        // instead of passing unnoticed. The flags are printed as an int because an unsigned char
        // would appear as a character.
        EXPECT_EQ(read_packaged_project_json(file).value("name", ""), "P") << int(c.flags);
        unpack_moxalproj_package(file, temp.path() / file.stem());
        EXPECT_EQ(get(temp.path() / file.stem() / "project.json"), R"({"name": "P"})");
    }
}

// The writer stores no members for empty folders, so this archive is built by hand. A trailing
// slash marks a folder, "./a/./b.txt" becomes a/b.txt, and the empty component in "c//d.txt" is
// dropped.
TEST_F(PackageFormat, ExtractionCreatesFolderMembersAndDropsDotComponents) {
    fs::path file = temp.path() / "dirs.moxalproj";
    put(file,
        package_bytes(payload_of({{"kept-empty/", ""}, {"./a/./b.txt", "b"}, {"c//d.txt", "d"}})));
    unpack_moxalproj_package(file, temp.path() / "out");
    EXPECT_EQ(tree_of(temp.path() / "out"),
              (std::vector<std::string>{"a/", "a/b.txt", "c/", "c/d.txt", "kept-empty/"}));
}

}  // namespace
}  // namespace moxal::test
