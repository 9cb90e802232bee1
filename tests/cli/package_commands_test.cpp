// moxal-cli new, pack, unpack, assign, show, and convert of a package: a
// project created, mapped and converted without the desktop app.
#include <gtest/gtest.h>

#include "core/package/moxalproj_package.h"
#include "core/package/package_codec.h"
#include "core/package/package_zip.h"
#include "core/util/fs_utils.h"
#include "core/util/json_io.h"
#include "support/cli_runner.h"

namespace moxal::test {
namespace {

namespace fs = std::filesystem;

// The tests share one pattern: make a package at package_file with the real commands, run the
// command under test, then compare its text, its exit code and what is left on disk. Each test has
// its own fixture object and so its own temporary folder.
class PackageCommands : public ::testing::Test {
  protected:
    // Must stay declared before package_file, whose initialiser reads it; members are initialised
    // in declaration order.
    fs_utils::TempDir temp{"moxal-cli-package-"};
    fs::path package_file = temp.path() / "site.moxalproj";

    // A package made with `new`, holding a small template.
    void make_site(const char* engine) {
        // ASSERT_EQ can only be used in a function that returns void, so this helper returns
        // nothing and leaves its result at package_file.
        ASSERT_EQ(run_cli({"new", package_file.string(), "--engine", engine}).exit_code, 0);
        fs::path dir = temp.path() / "work";
        ASSERT_EQ(run_cli({"unpack", package_file.string(), dir.string()}).exit_code, 0);
        // Pages at the root, a folder of pages and a folder with a style sheet give later tests
        // something for file, section and asset mappings. The content is the same everywhere,
        // since the mappings go by path.
        for (const char* file :
             {"index.html", "about.html", "blog/list.html", "blog/wide.html", "css/site.css"}) {
            fs_utils::write_file_bytes(dir / "input" / file, "<p>x</p>");
        }
        // Packs over the file that `new` made, so replacing an existing package is exercised here
        // as well.
        ASSERT_EQ(run_cli({"pack", dir.string(), package_file.string()}).exit_code, 0);
        // With the working folder gone, later commands can only find the template inside the
        // package.
        fs_utils::remove_tree(dir);
    }

    // Unpacks through the library instead of the command, so that a check does not depend on the
    // command line. The folder is cleared first because a test may call this twice, and files from
    // the first call must not be mistaken for the second's.
    Json packaged_manifest() {
        fs::path out = temp.path() / "check";
        fs_utils::remove_tree(out);
        package::unpack_moxalproj_package(package_file, out);
        return read_json_file(out / "manifest.json");
    }
};

TEST_F(PackageCommands, NewCreatesABlankPackage) {
    // Two inputs are normalised here: "Travel.txt" loses its suffix to ".moxalproj", and the alias
    // "11ty" is stored as "eleventy" and printed as "Eleventy".
    CliResult result = run_cli(
        {"new", (temp.path() / "Travel.txt").string(), "--engine", "11ty", "--name", "My Travels"});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    fs::path made = temp.path() / "Travel.moxalproj";
    EXPECT_EQ(result.out, "Created " + made.string() + " (Eleventy)\n");
    Json record = package::read_packaged_project_json(made);
    // Comparing the dumped text fixes the order of the keys as well as their values.
    EXPECT_EQ(
        record.dump(),
        R"({"name":"My Travels","inputPath":"input","outputPath":"output","generatorType":"eleventy"})");

    // Without options the project takes its name from the file, "Plain", and no engine has to be
    // given.
    result = run_cli({"new", (temp.path() / "Plain").string()});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(package::read_packaged_project_json(temp.path() / "Plain.moxalproj")["name"],
              "Plain");
}

TEST_F(PackageCommands, NewRefusals) {
    fs::create_directories(temp.path() / "folder.moxalproj");
    // The content is a marker: it must still read "keep" after the refusals.
    fs_utils::write_file_bytes(temp.path() / "file.moxalproj", "keep");
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    for (const Case& c : std::vector<Case>{
             {{"new", (temp.path() / "folder.moxalproj").string()},
              "moxal-cli: Cannot create project: a folder exists at " +
                  (temp.path() / "folder.moxalproj").string() + ".\n"},
             {{"new", (temp.path() / "file.moxalproj").string()},
              "moxal-cli: Cannot create project: a file exists at " +
                  (temp.path() / "file.moxalproj").string() + ".\n"},
             {{"new", (temp.path() / "x.moxalproj").string(), "--engine", "ghost"},
              "moxal-cli: unknown engine 'ghost' (choose one of: wordpress, jekyll, hugo, "
              "eleventy, astro, pelican, publii)\n"},
             {{"new"},
              "moxal-cli: usage: moxal-cli new FILE.moxalproj [--engine KEY] [--name NAME]\n"},
         }) {
        CliResult result = run_cli(c.args);
        // A missing file argument also ends with 1 here, whereas convert without a project gives
        // 2.
        EXPECT_EQ(result.exit_code, 1);
        EXPECT_EQ(result.err, c.err);
    }
    EXPECT_EQ(fs_utils::read_file_bytes(temp.path() / "file.moxalproj"), "keep");
    // An unknown engine is refused without leaving a package behind.
    EXPECT_FALSE(fs::exists(temp.path() / "x.moxalproj"));
}

TEST_F(PackageCommands, PackAndUnpack) {
    fs::path dir = temp.path() / "proj";
    // The folder holds no project.json, so this also shows that pack does not insist on one.
    fs_utils::write_file_bytes(dir / "input" / "index.html", "<html></html>");
    CliResult result = run_cli({"pack", dir.string(), package_file.string()});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    result = run_cli({"unpack", package_file.string(), (temp.path() / "back").string()});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(fs_utils::read_file_bytes(temp.path() / "back" / "input" / "index.html"),
              "<html></html>");

    result = run_cli({"pack", (temp.path() / "missing").string(), package_file.string()});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err, "moxal-cli: Project directory not found: " +
                              (temp.path() / "missing").string() + "\n");

    // An unsafe package is refused and leaves nothing behind.
    std::vector<package::ZipMember> members{package::make_member("../evil.txt", "x", 0)};
    // The package is put together by hand, in the order the format needs: zip archive,
    // compression, scrambling, then a header that states the payload's size. The layers are valid,
    // so only the member's path can be the reason for the refusal.
    std::string payload = package::zlib_compress_level9(package::build_zip_archive(members));
    package::scramble_in_place(payload);
    fs_utils::write_file_bytes(temp.path() / "evil.moxalproj",
                               package::pack_header(payload.size()) + payload);
    // The target is one level down on purpose: from "evil/out" the member "../evil.txt" would land
    // at "evil/evil.txt", the path checked below.
    result = run_cli({"unpack", (temp.path() / "evil.moxalproj").string(),
                      (temp.path() / "evil" / "out").string()});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err, "moxal-cli: Unsafe path detected in package.\n");
    EXPECT_FALSE(fs::exists(temp.path() / "evil" / "evil.txt"));
}

// Starts from one good package and damages a different layer in each case, so that each stage of
// reading has to answer with its own message instead of a general one.
TEST_F(PackageCommands, DamagedPackagesGiveTheirOwnError) {
    make_site("hugo");
    const std::string good = fs_utils::read_file_bytes(package_file);
    struct Case {
        const char* name;
        std::string bytes;
        std::string error;
    };
    std::string newer = good;
    // Changes a single header byte; the 2 comes back in the expected version message.
    newer[9] = 2;
    std::string scrambled_payload = good;
    // Starts behind the header, which therefore stays valid, and alters every seventh payload
    // byte. The length is unchanged too, so the failure can only come from decompression.
    for (size_t i = package::HEADER_SIZE; i < scrambled_payload.size(); i += 7) {
        scrambled_payload[i] = static_cast<char>(scrambled_payload[i] ^ 0x5A);
    }
    // A well-formed package whose one member is a template page. It passes the layers that the
    // cases below break and fails only when the project record is looked for.
    std::string no_project = [] {
        std::vector<package::ZipMember> members{package::make_member("input/a.html", "x", 0)};
        std::string payload = package::zlib_compress_level9(package::build_zip_archive(members));
        package::scramble_in_place(payload);
        return package::pack_header(payload.size()) + payload;
    }();
    // Cutting 40 bytes off the end leaves the header's size larger than the payload, so this is
    // reported as truncation before decompression is tried.
    const Case cases[] = {
        {"header cut short", good.substr(0, 12), "Invalid package header."},
        {"newer version", newer, "Unsupported package version: 2"},
        {"damaged payload", scrambled_payload, "Could not decompress package payload."},
        {"payload cut short", good.substr(0, good.size() - 40),
         "Package payload is truncated or corrupted."},
        {"not a package at all", "hello, this is plain text and no package",
         "File is not a Moxal project package."},
    };
    fs::path damaged = temp.path() / "damaged.moxalproj";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs_utils::write_file_bytes(damaged, c.bytes);
        // Both commands open the package, so both must give the same message and exit code for the
        // same damage.
        for (const char* command : {"show", "convert"}) {
            CliResult result = run_cli({command, damaged.string()});
            EXPECT_EQ(result.exit_code, 1) << command;
            EXPECT_EQ(result.err, "moxal-cli: " + c.error + "\n") << command;
        }
    }
    // A package without a project record names the package, not its
    // temporary working copy.
    fs_utils::write_file_bytes(damaged, no_project);
    CliResult result = run_cli({"convert", damaged.string()});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err, "moxal-cli: project.json not found in " + damaged.string() + "\n");
}

TEST_F(PackageCommands, AssignWritesTheManifestInsideThePackage) {
    make_site("hugo");
    // "yes" is accepted for a true-or-false field and is printed and stored as true.
    CliResult result =
        run_cli({"assign", package_file.string(), "index.html", "home", "--field", "scaffold=yes"});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    // Only the fields Hugo shows: no WordPress menu or page builder flags.
    EXPECT_EQ(result.out, "index.html (file): Home [home]\n    scaffold: true\n");
    ASSERT_EQ(run_cli({"assign", package_file.string(), "blog", "section"}).exit_code, 0);
    // The section has to be mapped first, because this layout is stored inside the blog folder's
    // entry; AssignRefusalsLeaveThePackageAlone shows the refusal without it. In
    // "--field=layoutName=full" the first equals sign ends the option's name and the second
    // separates field from value.
    result = run_cli({"assign", package_file.string(), "blog/wide.html", "additional_layout",
                      "--field=layoutName=full"});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    // The trailing slash is dropped: the manifest below holds "css".
    ASSERT_EQ(run_cli({"assign", package_file.string(), "css/", "assets"}).exit_code, 0);

    // The whole manifest is compared, so a stray field would fail the test. The short key "hugo"
    // has become the full "hugo.v0_146_plus".
    EXPECT_EQ(
        packaged_manifest().dump(),
        R"({"engine":"hugo.v0_146_plus",)"
        R"("pages":[{"path":"index.html","role":"home","scaffold":true}],)"
        R"("folders":[{"path":"blog","role":"section","singleLayouts":[{"path":"blog/wide.html","name":"full"}]}],)"
        R"("staticFolders":[{"path":"css","copySubdirs":true}]})");

    // Folders are listed before files, unlike the manifest's order. The layoutSection line has no
    // field of its own in the manifest; "blog" follows from the entry that holds the layout.
    result = run_cli({"show", package_file.string()});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out,
              "Engine: hugo.v0_146_plus\nTemplate folder: input\n"
              "css (folder): Static folder (assets) [assets]\n"
              "    copySubdirs: true\n"
              "blog (folder): Section [section]\n"
              "index.html (file): Home [home]\n"
              "    scaffold: true\n"
              "blog/wide.html (file): Add'l Layout [additional_layout]\n"
              "    layoutSection: \"blog\"\n    layoutName: \"full\"\n");

    // Unmapping removes the entry again.
    ASSERT_EQ(run_cli({"assign", package_file.string(), "css", "none"}).exit_code, 0);
    // The list itself stays, as an empty array.
    EXPECT_EQ(packaged_manifest()["staticFolders"].dump(), "[]");
}

// The refusals cover a missing required field, roles the engine lacks, roles that do not fit a
// file or folder, paths that are not in the template, and bad field values or names.
TEST_F(PackageCommands, AssignRefusalsLeaveThePackageAlone) {
    make_site("hugo");
    std::string before = fs_utils::read_file_bytes(package_file);
    struct Case {
        std::vector<std::string> extra;
        std::string err;
    };
    // The cases run against the same package, so each relies on those before it having changed
    // nothing. The "Choose a section" case, for instance, needs blog to be still unmapped. The
    // path "../project.json" gets the same answer as a missing file, although it points at the
    // project's own record.
    for (const Case& c : std::vector<Case>{
             {{"about.html", "landing"}, "moxal-cli: Landing pages need a slug.\n"},
             {{"index.html", "search"},
              "moxal-cli: Search page mapping is not supported for this engine.\n"},
             {{"blog", "posts"}, "moxal-cli: Posts mapping is not supported for this engine.\n"},
             {{"blog", "home"},
              "moxal-cli: 'home' is not an assignment for this folder under engine "
              "'hugo.v0_146_plus' (choose one of: none, assets, section)\n"},
             {{"index.html", "custom"},
              "moxal-cli: 'custom' is not an assignment for this file under engine "
              "'hugo.v0_146_plus' (choose one of: none, home, landing, additional_layout)\n"},
             {{"blog/wide.html", "additional_layout"},
              "moxal-cli: Choose a section for this layout.\n"},
             {{"missing.html", "home"},
              "moxal-cli: No such file or folder in the template: missing.html\n"},
             {{"../project.json", "home"},
              "moxal-cli: No such file or folder in the template: ../project.json\n"},
             {{"index.html", "home", "--field", "scaffold=maybe"},
              "moxal-cli: field 'scaffold' takes true or false, got 'maybe'\n"},
             {{"index.html", "home", "--field", "colour=red"},
              "moxal-cli: unknown field 'colour'\n"},
         }) {
        std::vector<std::string> args{"assign", package_file.string()};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        CliResult result = run_cli(args);
        EXPECT_EQ(result.exit_code, 1) << c.extra[0];
        EXPECT_EQ(result.err, c.err);
    }
    // One byte comparison after the loop covers all the cases: even a rewrite with equal content
    // but different bytes would show.
    EXPECT_EQ(fs_utils::read_file_bytes(package_file), before);
}

// Works on an unpacked folder instead of a package, so assign has to write manifest.json straight
// into that folder.
TEST_F(PackageCommands, AssignInAProjectFolderUnderWordPress) {
    fs::path dir = temp.path() / "wp";
    ASSERT_EQ(run_cli({"new", package_file.string(), "--engine", "wp"}).exit_code, 0);
    ASSERT_EQ(run_cli({"unpack", package_file.string(), dir.string()}).exit_code, 0);
    fs_utils::write_file_bytes(dir / "input" / "episodes" / "one.html", "<p></p>");
    // The supports value mixes a comma and a space as separators; both must split it, giving the
    // three entries checked below.
    CliResult result =
        run_cli({"assign", dir.string(), "episodes", "post_type", "--field", "postType=episode",
                 "--field", "supports=title, editor excerpt", "--field", "sidebarEnabled=true"});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    Json manifest = read_json_file(dir / "manifest.json");
    EXPECT_EQ(manifest["postTypes"][0]["supports"].dump(), R"(["title","editor","excerpt"])");
    // Only sidebarEnabled was given; the other sidebar values are filled in with defaults.
    EXPECT_EQ(
        manifest["sidebar"].dump(),
        R"({"enabled":true,"autoInject":true,"id":"primary-sidebar","name":"Primary Sidebar",)"
        R"("description":"Main theme sidebar widget area"})");

    // The project's sidebar settings carry over to the next assignment, and
    // the printed fields are WordPress's: no Pelican URL.
    result =
        run_cli({"assign", dir.string(), "episodes/one.html", "landing", "--field", "slug=one"});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    // The second assignment did not mention the sidebar, so a true here was carried over from the
    // first.
    EXPECT_EQ(read_json_file(dir / "manifest.json")["sidebar"]["enabled"], true);
    EXPECT_EQ(
        result.out,
        "episodes/one.html (file): Landing page [landing]\n"
        "    landingCategory: \"landing-pages\"\n    slug: \"one\"\n    defaultLandingPage: false\n"
        "    sidebarEnabled: true\n    sidebarAutoInject: true\n"
        "    sidebarId: \"primary-sidebar\"\n    sidebarName: \"Primary Sidebar\"\n"
        "    sidebarDescription: \"Main theme sidebar widget area\"\n");

    // Valid JSON, but an array instead of an object. Assign must refuse it and leave the text as
    // it is instead of starting a new manifest over it.
    fs_utils::write_file_bytes(dir / "manifest.json", "[1, 2]");
    result = run_cli({"assign", dir.string(), "episodes", "section"});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err, "moxal-cli: manifest.json does not hold a JSON object\n");
    EXPECT_EQ(fs_utils::read_file_bytes(dir / "manifest.json"), "[1, 2]");
}

TEST_F(PackageCommands, ShowAnEmptyProjectAndNonProjects) {
    ASSERT_EQ(run_cli({"new", package_file.string(), "--engine", "jekyll"}).exit_code, 0);
    CliResult result = run_cli({"show", package_file.string()});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    // A new package already names its engine in full and has a template folder; the absence of
    // mappings gets a line of its own instead of an empty list.
    EXPECT_EQ(result.out, "Engine: jekyll.v4_4_1_plus\nTemplate folder: input\nNo mapped items.\n");

    // The file exists, so the refusal is about its kind and not about a missing path.
    fs_utils::write_file_bytes(temp.path() / "note.txt", "x");
    result = run_cli({"show", (temp.path() / "note.txt").string()});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err, "moxal-cli: Not a project folder or package: " +
                              (temp.path() / "note.txt").string() + "\n");
}

TEST_F(PackageCommands, ConvertAPackage) {
    make_site("hugo");
    ASSERT_EQ(run_cli({"assign", package_file.string(), "index.html", "home"}).exit_code, 0);
    // The temporary working copy lives under TMPDIR; it must be gone afterwards.
    fs::path private_tmp = temp.path() / "tmp";
    fs::create_directories(private_tmp);
    const char* saved = std::getenv("TMPDIR");
    // The value is copied at once because the pointer from getenv may no longer be valid after
    // setenv.
    std::string saved_value = saved ? saved : "";
    // The variable is changed only around the two runs. The fixture's own temporary folder was
    // created earlier and so does not lie inside private_tmp, which starts empty.
    setenv("TMPDIR", private_tmp.c_str(), 1);
    CliResult result = run_cli({"convert", package_file.string(), "--quiet"});
    CliResult elsewhere = run_cli({"convert", package_file.string(), "--quiet", "--output",
                                   (temp.path() / "chosen").string()});
    // Restored before the checks, so that nothing after the two runs works with the changed value.
    // A variable that was not set is removed again, not set to an empty text.
    if (saved) {
        setenv("TMPDIR", saved_value.c_str(), 1);
    } else {
        unsetenv("TMPDIR");
    }
    EXPECT_EQ(result.exit_code, 0) << result.out << result.err;
    // Without --output the result goes to "output" next to the package, since a folder inside the
    // temporary copy would vanish with it. The name "site" comes from the package's file name,
    // because make_site passes no --name.
    EXPECT_TRUE(fs::is_directory(temp.path() / "output" / "site")) << "beside the package";
    EXPECT_EQ(elsewhere.exit_code, 0) << elsewhere.out << elsewhere.err;
    EXPECT_TRUE(fs::is_directory(temp.path() / "chosen" / "site"));
    // Empty after both runs, so neither the default nor the chosen output folder leaves a working
    // copy behind.
    EXPECT_TRUE(fs::is_empty(private_tmp));
}

}  // namespace
}  // namespace moxal::test
