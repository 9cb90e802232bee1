// The project session: opening folders and packages, the working folder's
// life, saving both JSON files with the bound package, Save As, engine and
// folder changes, renaming and the conversion request.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/package/moxalproj_package.h"
#include "core/session/conversion_snapshot.h"
#include "core/session/project_session.h"
#include "core/util/fs_utils.h"
#include "support/test_paths.h"

namespace moxal::session {
namespace {

// Gives each test its own copy of the example project in two forms with the same content, a folder
// and a package, so a test may damage or rename either one.
class ProjectSessionTest : public ::testing::Test {
  protected:
    // The example project as a ".moxalproj" folder and as a package.
    void SetUp() override {
        folder_ = temp_.path() / "demo.moxalproj";
        fs_utils::copy_tree(test::source_dir() / "examples" / "moxal-demo", folder_);
        // Removed before packing, so neither form has an output folder.
        // ConversionPlanAndItsRefusals relies on this when it expects the output path to resolve
        // beside the project.
        fs_utils::remove_tree(folder_ / "output");
        package_ = temp_.path() / "demo-pack.moxalproj";
        package::write_moxalproj_package(folder_, package_);
    }

    // The JSON file as it is stored inside the package.
    Json packaged(const char* name) {
        // Unpacks into a new folder on each call, so the result is what package_ holds on disk at
        // that moment, not the session's working copy. A test that wants to look into another
        // package points package_ at it first.
        fs_utils::TempDir out("moxal-session-check-");
        package::unpack_moxalproj_package(package_, out.path());
        return read_json_object_or_empty(out.path() / name);
    }

    fs_utils::TempDir temp_{"moxal-session-test-"};
    fs::path folder_;
    fs::path package_;
};

TEST_F(ProjectSessionTest, PackageOpensIntoAWorkingFolderRemovedOnNextOpenAndAtTheEnd) {
    // Declared outside the inner block because the path is checked once more after the session is
    // destroyed.
    fs::path first_working;
    {
        ProjectSession session;
        ASSERT_EQ(session.open(package_), LoadStatus::Loaded);
        ASSERT_TRUE(session.working_dir());
        first_working = *session.working_dir();
        EXPECT_EQ(session.project_dir(), first_working);
        EXPECT_EQ(session.package_path(), package_);
        EXPECT_TRUE(first_working.filename().string().starts_with("moxalproj_"));
        EXPECT_TRUE(fs::exists(first_working / "input" / "index.html"));
        EXPECT_EQ(session.project_name(), "Moxal Demo");
        EXPECT_EQ(session.source_root(), first_working / "input");

        // Opening the same package again does not reuse the working folder: the old one goes and a
        // new one is made, so the variable has to be read again.
        ASSERT_EQ(session.open(package_), LoadStatus::Loaded);
        EXPECT_FALSE(fs::exists(first_working));
        first_working = *session.working_dir();
        EXPECT_TRUE(fs::exists(first_working));

        ASSERT_EQ(session.open(folder_), LoadStatus::Loaded);
        EXPECT_FALSE(fs::exists(first_working)) << "a folder project needs no working folder";
        EXPECT_FALSE(session.working_dir());
        EXPECT_FALSE(session.package_path());

        // The folder project left the session without a working folder. The package is opened once
        // more so that there is one for the end of the session to remove.
        ASSERT_EQ(session.open(package_), LoadStatus::Loaded);
        first_working = *session.working_dir();
    }
    EXPECT_FALSE(fs::exists(first_working));
}

TEST_F(ProjectSessionTest, PathsThatAreNotProjectsLeaveTheOpenProjectAlone) {
    // Working folders go to a private temporary folder, so that other tests'
    // folders do not count.
    const fs::path private_tmp = temp_.path() / "tmp";
    fs::create_directories(private_tmp);
    const char* saved_tmpdir = std::getenv("TMPDIR");
    // Copied because setenv may invalidate the pointer that getenv returned. Afterwards the
    // pointer only serves to tell whether the variable was set at all.
    const std::string restore = saved_tmpdir ? saved_tmpdir : "";
    // Must come before the package is opened, since the working folder is created during open. The
    // setting holds for the whole process, so it is put back at the end.
    setenv("TMPDIR", private_tmp.c_str(), 1);
    ProjectSession session;
    ASSERT_EQ(session.open(package_), LoadStatus::Loaded);
    const fs::path working = *session.working_dir();

    fs::path plain = temp_.path() / "plain";
    fs::create_directories(plain);
    fs::path damaged = temp_.path() / "damaged.moxalproj";
    std::string bytes = fs_utils::read_file_bytes(package_);
    // Changes one byte a little way into the payload and leaves the header intact, so the damage
    // shows only when the payload itself is checked. XOR with a non-zero value changes the byte
    // whatever it was.
    bytes[package::HEADER_SIZE + 4] ^= 0x5A;
    fs_utils::write_file_bytes(damaged, bytes);
    fs::path empty_project = temp_.path() / "empty.moxalproj";
    // An empty folder with the right extension passes as a project path, so opening gets further
    // than for the other three and fails on the absent project.json.
    fs::create_directories(empty_project);

    EXPECT_EQ(session.open(temp_.path() / "missing.moxalproj"), LoadStatus::NotAProject);
    EXPECT_EQ(session.open(plain), LoadStatus::NotAProject);
    EXPECT_EQ(session.open(damaged), LoadStatus::NotAProject);
    EXPECT_EQ(session.open(empty_project), LoadStatus::ProjectJsonMissing);

    EXPECT_EQ(session.project_dir(), working);
    EXPECT_TRUE(fs::exists(working / "project.json")) << "the open project keeps its files";
    // Expects the open project's working folder as the sole entry, so anything left by the damaged
    // package would show up here.
    for (const auto& entry : fs::directory_iterator(private_tmp)) {
        EXPECT_EQ(entry.path(), working) << "a failed open leaves no working folder behind";
    }
    if (saved_tmpdir) {
        setenv("TMPDIR", restore.c_str(), 1);
    } else {
        // An unset variable is not the same as an empty one, so it is removed again instead of
        // being set to the empty copy.
        unsetenv("TMPDIR");
    }
}

TEST_F(ProjectSessionTest, AssignmentReachesManifestAndPackageOnce) {
    ProjectSession session;
    int saved = 0;
    session.set_manifest_saved_callback([&] { ++saved; });
    ASSERT_EQ(session.open(package_), LoadStatus::Loaded);
    const fs::path page = *session.source_root() / "page.html";
    // The payload below carries no path. It applies to the selected item, so the page must be
    // selected first.
    ASSERT_EQ(session.select_item(page, false).selected, "none");

    const Json payload = {
        {"assignment", "landing"}, {"is_dir", false}, {"fields", {{"slug", "about"}}}};
    auto outcome = session.assignments().handle_payload(payload);
    ASSERT_EQ(outcome.kind, assignment::PayloadOutcome::Kind::Applied);
    ASSERT_TRUE(outcome.reselected);
    EXPECT_EQ(outcome.reselected->selected, "landing");
    // One payload gives one manifest save, and that save gives one package write. A second count
    // in either place would mean that the same change is stored twice.
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(session.package_writes(), 1);

    const Json on_disk = read_json_object_or_empty(*session.project_dir() / "manifest.json");
    const Json in_package = packaged("manifest.json");
    EXPECT_EQ(on_disk, in_package);
    // The page had no assignment before, so its entry is appended and found at the end of the
    // list.
    EXPECT_EQ(on_disk["pages"].back()["path"], "page.html");
    EXPECT_EQ(on_disk["pages"].back()["slug"], "about");
}

TEST_F(ProjectSessionTest, RefusedPayloadWritesNothing) {
    ProjectSession session;
    ASSERT_EQ(session.open(package_), LoadStatus::Loaded);
    session.select_item(*session.source_root() / "page.html", false);
    // Same payload as an accepted landing page, but without the slug, so the refusal comes from
    // the field check and not from the selection.
    const Json payload = {{"assignment", "landing"}, {"is_dir", false}, {"fields", Json::object()}};
    auto outcome = session.assignments().handle_payload(payload);
    EXPECT_EQ(outcome.kind, assignment::PayloadOutcome::Kind::Refused);
    EXPECT_EQ(outcome.message, "Landing pages need a slug.");
    EXPECT_EQ(session.package_writes(), 0);
}

TEST_F(ProjectSessionTest, EngineChangeRewritesBothFilesAndThePackage) {
    ProjectSession session;
    ASSERT_EQ(session.open(package_), LoadStatus::Loaded);
    // Typed text is normalised first: " Eleventy " becomes "eleventy" in the record and the full
    // engine id in the manifest.
    ASSERT_TRUE(session.change_engine(" Eleventy "));

    const Json project = read_json_object_or_empty(*session.project_dir() / "project.json");
    const Json manifest = read_json_object_or_empty(*session.project_dir() / "manifest.json");
    EXPECT_EQ(project["generatorType"], "eleventy");
    EXPECT_EQ(project["name"], "Moxal Demo") << "other keys stay";
    EXPECT_EQ(manifest["engine"], "eleventy.v3_1_2_plus");
    EXPECT_EQ(packaged("project.json")["generatorType"], "eleventy");
    EXPECT_EQ(packaged("manifest.json")["engine"], "eleventy.v3_1_2_plus");
    EXPECT_EQ(session.package_writes(), 2) << "one rewrite per saved file";
}

TEST_F(ProjectSessionTest, ReselectShowsTheChoicesOfTheNewEngine) {
    ProjectSession session;
    ASSERT_EQ(session.open(folder_), LoadStatus::Loaded);
    EXPECT_FALSE(session.reselect()) << "nothing selected yet";
    // The same folder offers three choices under Hugo and five under WordPress. reselect() keeps
    // the selected path but builds the choices again, so they follow the engine change.
    auto under_hugo = session.select_item(*session.source_root() / "blog", true);
    EXPECT_EQ(under_hugo.options.size(), 3u);
    session.change_engine("WordPress");
    auto again = session.reselect();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->display_path, "blog");
    EXPECT_EQ(again->options.size(), 5u) << "posts and post types under WordPress";
}

TEST_F(ProjectSessionTest, SaveAsBindsTheFolderAndRefusesAFolderTarget) {
    ProjectSession session;
    ASSERT_EQ(session.open(folder_), LoadStatus::Loaded);
    EXPECT_FALSE(session.autosave_package_if_bound()) << "a folder project is not bound";

    fs::path blocked = temp_.path() / "taken.moxalproj";
    fs::create_directories(blocked);
    // The return value is an error message, and an empty optional means success. A refused save
    // must not bind the session to the refused path, which the next check confirms.
    EXPECT_EQ(session.write_project_package(blocked),
              "Cannot save: a folder exists at " + blocked.string() + ".");
    EXPECT_FALSE(session.package_path());

    // The "saved" folder does not exist yet, so writing the package has to create it.
    fs::path target = temp_.path() / "saved" / "copy.moxalproj";
    EXPECT_EQ(session.write_project_package(target), std::nullopt);
    EXPECT_EQ(session.package_path(), target);
    EXPECT_TRUE(package::is_moxalproj_package(target));

    // Edits stay in the folder; each saved change also rewrites the package.
    session.change_engine("Jekyll");
    EXPECT_EQ(read_json_object_or_empty(folder_ / "project.json")["generatorType"], "jekyll");
    // packaged() reads whatever package_ names, so it is pointed at the new copy before its record
    // is checked.
    package_ = target;
    EXPECT_EQ(packaged("project.json")["generatorType"], "jekyll");
}

TEST_F(ProjectSessionTest, InputFolderChangeKeepsThePackageBound) {
    ProjectSession session;
    ASSERT_EQ(session.open(package_), LoadStatus::Loaded);
    fs::path other_input = temp_.path() / "elsewhere";
    // Copied out of folder_, which has the same content as the package, so page.html exists in the
    // new place too.
    fs_utils::copy_tree(folder_ / "input", other_input);
    ASSERT_TRUE(session.set_folder("inputPath", other_input));
    // Reading the records again must not unpack the package again: the new input folder is known
    // only from the record in the working folder until the package is rewritten.
    ASSERT_EQ(session.reload(), LoadStatus::Loaded);
    EXPECT_TRUE(fs::exists(*session.working_dir())) << "reloading keeps the working folder";
    EXPECT_EQ(session.source_root(), other_input);
    EXPECT_EQ(session.package_path(), package_);

    session.select_item(other_input / "page.html", false);
    session.assignments().handle_payload(
        {{"assignment", "home"}, {"is_dir", false}, {"fields", Json::object()}});
    // A folder outside the project is stored as a full path, while the page below it is still
    // stored relative to the source root.
    EXPECT_EQ(packaged("project.json")["inputPath"], other_input.string());
    EXPECT_EQ(packaged("manifest.json")["pages"].back()["path"], "page.html");
}

TEST_F(ProjectSessionTest, SourceRootFollowsTheManifestsInputRoot) {
    Json manifest = read_json_object_or_empty(folder_ / "manifest.json");
    // inputRoot names a folder below the input folder, so the source root moves to "input/blog".
    manifest["inputRoot"] = "blog";
    write_json_file(folder_ / "manifest.json", manifest);
    ProjectSession session;
    ASSERT_EQ(session.open(folder_), LoadStatus::Loaded);
    EXPECT_EQ(session.source_root(), fs::weakly_canonical(folder_ / "input" / "blog"));

    // An inputRoot that does not exist is ignored and the source root falls back to the input
    // folder itself. The session sees the changed file only after reload().
    manifest["inputRoot"] = "no-such-folder";
    write_json_file(folder_ / "manifest.json", manifest);
    ASSERT_EQ(session.reload(), LoadStatus::Loaded);
    EXPECT_EQ(session.source_root(), folder_ / "input");
}

TEST_F(ProjectSessionTest, RenamingAFolderProjectRenamesItsFolder) {
    ProjectSession session;
    ASSERT_EQ(session.open(folder_), LoadStatus::Loaded);
    fs::create_directories(temp_.path() / "Taken.moxalproj");

    // The target folder exists, so the rename is refused with a message and the project stays
    // where it is.
    RenameResult taken = session.rename_project("Taken");
    EXPECT_FALSE(taken.applied);
    EXPECT_EQ(taken.error, "Rename failed: folder already exists at " +
                               (temp_.path() / "Taken.moxalproj").string() + ".");

    // The typed name is trimmed before use: "  Blog " gives the folder "Blog.moxalproj" and the
    // name "Blog". The session must follow the move, or its next save would go to the old path.
    RenameResult blog = session.rename_project("  Blog ");
    ASSERT_TRUE(blog.applied);
    const fs::path renamed = temp_.path() / "Blog.moxalproj";
    EXPECT_EQ(blog.renamed_from, folder_);
    EXPECT_EQ(blog.renamed_to, renamed);
    EXPECT_EQ(session.project_dir(), renamed);
    EXPECT_FALSE(fs::exists(folder_));
    EXPECT_EQ(read_json_object_or_empty(renamed / "project.json")["name"], "Blog");

    // Renaming to the current name succeeds but moves nothing, so renamed_to stays empty. Callers
    // have to look at applied, not at renamed_to, to tell success.
    RenameResult same = session.rename_project("Blog");
    EXPECT_TRUE(same.applied);
    EXPECT_FALSE(same.renamed_to) << "the folder already has that name";
}

TEST_F(ProjectSessionTest, RenamingAPackageProjectChangesOnlyTheRecord) {
    ProjectSession session;
    ASSERT_EQ(session.open(package_), LoadStatus::Loaded);
    const fs::path working = *session.working_dir();
    RenameResult result = session.rename_project("Studio Site");
    ASSERT_TRUE(result.applied);
    // For a package the new name goes into project.json only. The package file and the working
    // folder keep their paths.
    EXPECT_FALSE(result.renamed_to);
    EXPECT_EQ(session.project_dir(), working);
    EXPECT_EQ(packaged("project.json")["name"], "Studio Site");
    EXPECT_TRUE(fs::exists(package_));
}

TEST(ProjectFolderName, FromTheTypedName) {
    struct Case {
        const char* name;
        const char* folder;
    };
    // Outer blanks are trimmed and both kinds of slash become hyphens, so a typed name cannot
    // reach into another folder. An extension already typed is not added twice. ".." gains the
    // extension and becomes "...moxalproj", an ordinary name and no longer the parent folder.
    for (const Case& c : {Case{"Blog", "Blog.moxalproj"}, Case{" a/b\\c ", "a-b-c.moxalproj"},
                          Case{"Site.moxalproj", "Site.moxalproj"}, Case{"..", "...moxalproj"}}) {
        EXPECT_EQ(project_folder_name(c.name), c.folder) << c.name;
    }
}

TEST_F(ProjectSessionTest, ConversionPlanAndItsRefusals) {
    ProjectSession session;
    EXPECT_EQ(session.plan_conversion().error, "Convert failed: no project loaded.");

    ASSERT_EQ(session.open(folder_), LoadStatus::Loaded);
    ConversionPlan plan = session.plan_conversion();
    ASSERT_FALSE(plan.error);
    EXPECT_EQ(plan.project.name, "Moxal Demo");
    EXPECT_EQ(plan.project.generatorType, "hugo");
    EXPECT_EQ(plan.project.inputPath, (folder_ / "input").string());
    EXPECT_EQ(plan.project.outputPath, (temp_.path() / "output").string())
        << "a missing output folder resolves beside the project";
    EXPECT_EQ(plan.manifest_path, folder_ / "manifest.json");

    Json record = session.project_data();
    // A type made of blanks counts as missing. The file is changed behind the session's back, so
    // reload() is needed before the plan can see it.
    record["generatorType"] = " ";
    write_json_file(folder_ / "project.json", record);
    session.reload();
    EXPECT_EQ(session.plan_conversion().error,
              "Convert failed: project generator type is missing.");

    // Repairs the generator type, so that the next refusal is about the manifest. It has to come
    // before the removal, because an engine change also writes manifest.json.
    session.change_engine("Hugo");
    fs::remove(folder_ / "manifest.json");
    session.reload();
    EXPECT_EQ(session.plan_conversion().error,
              "Convert failed: manifest.json not found in " + folder_.string() + ".");
}

TEST_F(ProjectSessionTest, PackagedRelativeFoldersNeverResolveInTheTemporaryFolder) {
    // A package stores no empty folders, so a new project's "input" and
    // "output" are missing from its working copy. They must not resolve
    // beside the working folder, in the shared temporary folder.
    fs::path blank = temp_.path() / "blank";
    fs::create_directories(blank / "input");
    fs::create_directories(blank / "output");
    write_json_file(blank / "project.json", Json{{"name", "Blank"},
                                                 {"inputPath", "input"},
                                                 {"outputPath", "output"},
                                                 {"generatorType", "hugo"}});
    write_json_file(blank / "manifest.json", Json{{"engine", "hugo.v0_146_plus"}});
    // The package goes into a folder of its own, so that "beside the package" is a different place
    // from "beside the source folder" in the checks below.
    fs::path pack = temp_.path() / "out" / "blank.moxalproj";
    package::write_moxalproj_package(blank, pack);

    ProjectSession session;
    ASSERT_EQ(session.open(pack), LoadStatus::Loaded);
    fs::path working = *session.working_dir();
    EXPECT_TRUE(fs::is_directory(working / "input"))
        << "the package's own template folder exists again, empty";
    EXPECT_EQ(session.input_path(), working / "input");
    EXPECT_EQ(session.source_root(), working / "input");
    EXPECT_FALSE(session.source_folder_missing());
    EXPECT_EQ(session.output_path(), temp_.path() / "out" / "output")
        << "the theme lands beside the package, where the user finds it";
    ConversionPlan plan = session.plan_conversion();
    EXPECT_EQ(plan.project.outputPath, (temp_.path() / "out" / "output").string());
}

TEST_F(ProjectSessionTest, AMissingTemplateFolderOffersNothingToEditOrMap) {
    // The template folder named by the record does not exist: nothing of the
    // folder the program runs in, nor of another project, may be selected.
    fs::path other = temp_.path() / "other.moxalproj";
    // Copied before the record is changed, so the other project is intact and its index.html
    // really exists. A refusal then cannot be put down to a missing file.
    fs_utils::copy_tree(folder_, other);
    Json record = read_json_object_or_empty(folder_ / "project.json");
    record["inputPath"] = (temp_.path() / "gone").string();
    write_json_file(folder_ / "project.json", record);

    ProjectSession session;
    ASSERT_EQ(session.open(folder_), LoadStatus::Loaded);
    EXPECT_TRUE(session.source_folder_missing());
    // Three places that must stay out of reach: a real file of another project, the folder the
    // program runs in, and a path below the missing folder itself.
    for (const fs::path& item : {other / "input" / "index.html", fs::current_path(),
                                 temp_.path() / "gone" / "index.html"}) {
        EXPECT_FALSE(session.contains_item(item)) << item;
        EXPECT_TRUE(session.select_item(item, false).display_path.empty()) << item;
    }
    const Json before = read_json_object_or_empty(folder_ / "manifest.json");
    // Sent after the refused selections. With no item selected the payload has nothing to apply
    // to, so the manifest must read the same before and after.
    session.assignments().handle_payload(Json{{"assignment", "page"}, {"fields", Json::object()}});
    EXPECT_EQ(read_json_object_or_empty(folder_ / "manifest.json"), before)
        << "no path of another project lands in the manifest";
}

TEST_F(ProjectSessionTest, OnlyItemsUnderTheSourceRootBelongToTheProject) {
    ProjectSession session;
    ASSERT_EQ(session.open(folder_), LoadStatus::Loaded);
    const fs::path root = *session.source_root();
    // Paths are judged after ".." is resolved, so "css/../index.html" is inside and
    // "../project.json" is outside. The "-other" sibling begins with the same characters as the
    // root, which a plain text prefix test would wrongly accept. The root itself counts as inside,
    // an empty path does not.
    const struct {
        fs::path item;
        bool inside;
    } cases[] = {
        {root, true},
        {root / "index.html", true},
        {root / "css" / ".." / "index.html", true},
        {root / ".." / "project.json", false},
        {root.parent_path() / (root.filename().string() + "-other") / "a.html", false},
        {fs::path(), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(session.contains_item(c.item), c.inside) << c.item;
    }
}

TEST_F(ProjectSessionTest, SourceEditsStayUnsavedUntilThePackageIsWritten) {
    ProjectSession session;
    ASSERT_EQ(session.open(folder_), LoadStatus::Loaded);
    session.note_source_edit();
    EXPECT_FALSE(session.has_unsaved_edits()) << "a folder project is saved as typed";

    ASSERT_EQ(session.open(package_), LoadStatus::Loaded);
    fs_utils::write_file_bytes(*session.working_dir() / "input" / "index.html", "<p>edited</p>");
    // The file was written straight to disk, so this call is what marks the edit as unsaved in the
    // session.
    session.note_source_edit();
    EXPECT_TRUE(session.has_unsaved_edits());
    ASSERT_TRUE(session.autosave_package_if_bound());
    EXPECT_FALSE(session.has_unsaved_edits());
    fs_utils::TempDir out("moxal-session-check-");
    package::unpack_moxalproj_package(package_, out.path());
    EXPECT_EQ(fs_utils::read_file_bytes(out.path() / "input" / "index.html"), "<p>edited</p>");

    // A package that cannot be written keeps the edits marked unsaved.
    session.note_source_edit();
    // A folder in the package's place makes the write fail. The flag must survive that, as it is
    // the sign that the package lacks the latest edits.
    fs::remove(package_);
    fs::create_directories(package_);
    EXPECT_FALSE(session.autosave_package_if_bound());
    EXPECT_TRUE(session.has_unsaved_edits());
    // Drops the flag without writing anything, so edits can be given up even while the package
    // cannot be written.
    session.discard_unsaved_edits();
    EXPECT_FALSE(session.has_unsaved_edits());
}

TEST_F(ProjectSessionTest, DamagedPackagesAndRecordsAreReportedAndKeepTheOpenProject) {
    ProjectSession session;
    ASSERT_EQ(session.open(folder_), LoadStatus::Loaded);

    fs::path damaged = temp_.path() / "damaged.moxalproj";
    std::string bytes = fs_utils::read_file_bytes(package_);
    // Half of the file is cut off, so the data ends too early.
    bytes.resize(bytes.size() / 2);
    fs_utils::write_file_bytes(damaged, bytes);
    const ResolvedSource resolved = ProjectSession::resolve_source_checked(damaged);
    EXPECT_FALSE(resolved.source);
    EXPECT_TRUE(resolved.damaged);
    EXPECT_FALSE(resolved.error.empty());
    // A path that does not exist is no project, but it is not damaged either. The flag is for a
    // package that is there and cannot be read.
    EXPECT_FALSE(ProjectSession::resolve_source_checked(temp_.path() / "none.moxalproj").damaged);

    fs::path broken = temp_.path() / "broken.moxalproj";
    fs_utils::copy_tree(folder_, broken);
    // The object is never closed, so project.json exists but does not parse. That gives its own
    // status, apart from a missing record, and the project already open stays open.
    fs_utils::write_file_bytes(broken / "project.json", "{\"name\": \"Broken\",");
    EXPECT_EQ(session.open(broken), LoadStatus::ProjectJsonDamaged);
    EXPECT_EQ(session.project_dir(), folder_);
    EXPECT_EQ(fs_utils::read_file_bytes(broken / "project.json"), "{\"name\": \"Broken\",")
        << "a damaged record is never overwritten";
}

TEST_F(ProjectSessionTest, AConversionReadsACopyOfTheTemplate) {
    ProjectSession session;
    ASSERT_EQ(session.open(folder_), LoadStatus::Loaded);
    const ConversionPlan plan = session.plan_conversion();
    ASSERT_FALSE(plan.error) << *plan.error;
    fs_utils::TempDir snapshot("moxal-snapshot-test-");
    // Input and manifest paths now point into the snapshot, while the output path and the name are
    // taken over unchanged, so the result still lands in the project's own output folder.
    const ConversionPlan copy = snapshot_for_conversion(plan, snapshot.path());
    EXPECT_EQ(copy.project.inputPath, (snapshot.path() / "input").string());
    EXPECT_EQ(copy.manifest_path, snapshot.path() / "manifest.json");
    EXPECT_EQ(copy.project.outputPath, plan.project.outputPath);
    EXPECT_EQ(copy.project.name, plan.project.name);
    EXPECT_EQ(fs_utils::read_file_bytes(snapshot.path() / "input" / "index.html"),
              fs_utils::read_file_bytes(fs::path(plan.project.inputPath) / "index.html"));
    // Later edits of the project do not reach the copy.
    fs_utils::write_file_bytes(fs::path(plan.project.inputPath) / "index.html", "changed");
    EXPECT_NE(fs_utils::read_file_bytes(snapshot.path() / "input" / "index.html"), "changed");
}

}  // namespace
}  // namespace moxal::session
