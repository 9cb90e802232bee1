// The project session: opening folders and packages, the working folder's
// life, saving both JSON files with the bound package, Save As, engine and
// folder changes, renaming and the conversion request.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/package/moxalproj_package.h"
#include "core/session/project_session.h"
#include "core/util/fs_utils.h"
#include "support/test_paths.h"

namespace moxal::session {
namespace {

class ProjectSessionTest : public ::testing::Test {
  protected:
    // The example project as a ".moxalproj" folder and as a package.
    void SetUp() override {
        folder_ = temp_.path() / "demo.moxalproj";
        fs_utils::copy_tree(test::source_dir() / "examples" / "moxal-demo", folder_);
        fs_utils::remove_tree(folder_ / "output");
        package_ = temp_.path() / "demo-pack.moxalproj";
        package::write_moxalproj_package(folder_, package_);
    }

    // The JSON file as it is stored inside the package.
    Json packaged(const char* name) {
        fs_utils::TempDir out("moxal-session-check-");
        package::unpack_moxalproj_package(package_, out.path());
        return read_json_object_or_empty(out.path() / name);
    }

    fs_utils::TempDir temp_{"moxal-session-test-"};
    fs::path folder_;
    fs::path package_;
};

TEST_F(ProjectSessionTest, PackageOpensIntoAWorkingFolderRemovedOnNextOpenAndAtTheEnd) {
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

        ASSERT_EQ(session.open(package_), LoadStatus::Loaded);
        EXPECT_FALSE(fs::exists(first_working));
        first_working = *session.working_dir();
        EXPECT_TRUE(fs::exists(first_working));

        ASSERT_EQ(session.open(folder_), LoadStatus::Loaded);
        EXPECT_FALSE(fs::exists(first_working)) << "a folder project needs no working folder";
        EXPECT_FALSE(session.working_dir());
        EXPECT_FALSE(session.package_path());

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
    const std::string restore = saved_tmpdir ? saved_tmpdir : "";
    setenv("TMPDIR", private_tmp.c_str(), 1);
    ProjectSession session;
    ASSERT_EQ(session.open(package_), LoadStatus::Loaded);
    const fs::path working = *session.working_dir();

    fs::path plain = temp_.path() / "plain";
    fs::create_directories(plain);
    fs::path damaged = temp_.path() / "damaged.moxalproj";
    std::string bytes = fs_utils::read_file_bytes(package_);
    bytes[package::HEADER_SIZE + 4] ^= 0x5A;
    fs_utils::write_file_bytes(damaged, bytes);
    fs::path empty_project = temp_.path() / "empty.moxalproj";
    fs::create_directories(empty_project);

    EXPECT_EQ(session.open(temp_.path() / "missing.moxalproj"), LoadStatus::NotAProject);
    EXPECT_EQ(session.open(plain), LoadStatus::NotAProject);
    EXPECT_EQ(session.open(damaged), LoadStatus::NotAProject);
    EXPECT_EQ(session.open(empty_project), LoadStatus::ProjectJsonMissing);

    EXPECT_EQ(session.project_dir(), working);
    EXPECT_TRUE(fs::exists(working / "project.json")) << "the open project keeps its files";
    for (const auto& entry : fs::directory_iterator(private_tmp)) {
        EXPECT_EQ(entry.path(), working) << "a failed open leaves no working folder behind";
    }
    if (saved_tmpdir) {
        setenv("TMPDIR", restore.c_str(), 1);
    } else {
        unsetenv("TMPDIR");
    }
}

TEST_F(ProjectSessionTest, AssignmentReachesManifestAndPackageOnce) {
    ProjectSession session;
    int saved = 0;
    session.set_manifest_saved_callback([&] { ++saved; });
    ASSERT_EQ(session.open(package_), LoadStatus::Loaded);
    const fs::path page = *session.source_root() / "page.html";
    ASSERT_EQ(session.select_item(page, false).selected, "none");

    const Json payload = {
        {"assignment", "landing"}, {"is_dir", false}, {"fields", {{"slug", "about"}}}};
    auto outcome = session.assignments().handle_payload(payload);
    ASSERT_EQ(outcome.kind, assignment::PayloadOutcome::Kind::Applied);
    ASSERT_TRUE(outcome.reselected);
    EXPECT_EQ(outcome.reselected->selected, "landing");
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(session.package_writes(), 1);

    const Json on_disk = read_json_object_or_empty(*session.project_dir() / "manifest.json");
    const Json in_package = packaged("manifest.json");
    EXPECT_EQ(on_disk, in_package);
    EXPECT_EQ(on_disk["pages"].back()["path"], "page.html");
    EXPECT_EQ(on_disk["pages"].back()["slug"], "about");
}

TEST_F(ProjectSessionTest, RefusedPayloadWritesNothing) {
    ProjectSession session;
    ASSERT_EQ(session.open(package_), LoadStatus::Loaded);
    session.select_item(*session.source_root() / "page.html", false);
    const Json payload = {{"assignment", "landing"}, {"is_dir", false}, {"fields", Json::object()}};
    auto outcome = session.assignments().handle_payload(payload);
    EXPECT_EQ(outcome.kind, assignment::PayloadOutcome::Kind::Refused);
    EXPECT_EQ(outcome.message, "Landing pages need a slug.");
    EXPECT_EQ(session.package_writes(), 0);
}

TEST_F(ProjectSessionTest, EngineChangeRewritesBothFilesAndThePackage) {
    ProjectSession session;
    ASSERT_EQ(session.open(package_), LoadStatus::Loaded);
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
    EXPECT_EQ(session.write_project_package(blocked),
              "Cannot save: a folder exists at " + blocked.string() + ".");
    EXPECT_FALSE(session.package_path());

    fs::path target = temp_.path() / "saved" / "copy.moxalproj";
    EXPECT_EQ(session.write_project_package(target), std::nullopt);
    EXPECT_EQ(session.package_path(), target);
    EXPECT_TRUE(package::is_moxalproj_package(target));

    // Edits stay in the folder; each saved change also rewrites the package.
    session.change_engine("Jekyll");
    EXPECT_EQ(read_json_object_or_empty(folder_ / "project.json")["generatorType"], "jekyll");
    package_ = target;
    EXPECT_EQ(packaged("project.json")["generatorType"], "jekyll");
}

TEST_F(ProjectSessionTest, InputFolderChangeKeepsThePackageBound) {
    ProjectSession session;
    ASSERT_EQ(session.open(package_), LoadStatus::Loaded);
    fs::path other_input = temp_.path() / "elsewhere";
    fs_utils::copy_tree(folder_ / "input", other_input);
    ASSERT_TRUE(session.set_folder("inputPath", other_input));
    ASSERT_EQ(session.reload(), LoadStatus::Loaded);
    EXPECT_TRUE(fs::exists(*session.working_dir())) << "reloading keeps the working folder";
    EXPECT_EQ(session.source_root(), other_input);
    EXPECT_EQ(session.package_path(), package_);

    session.select_item(other_input / "page.html", false);
    session.assignments().handle_payload(
        {{"assignment", "home"}, {"is_dir", false}, {"fields", Json::object()}});
    EXPECT_EQ(packaged("project.json")["inputPath"], other_input.string());
    EXPECT_EQ(packaged("manifest.json")["pages"].back()["path"], "page.html");
}

TEST_F(ProjectSessionTest, SourceRootFollowsTheManifestsInputRoot) {
    Json manifest = read_json_object_or_empty(folder_ / "manifest.json");
    manifest["inputRoot"] = "blog";
    write_json_file(folder_ / "manifest.json", manifest);
    ProjectSession session;
    ASSERT_EQ(session.open(folder_), LoadStatus::Loaded);
    EXPECT_EQ(session.source_root(), fs::weakly_canonical(folder_ / "input" / "blog"));

    manifest["inputRoot"] = "no-such-folder";
    write_json_file(folder_ / "manifest.json", manifest);
    ASSERT_EQ(session.reload(), LoadStatus::Loaded);
    EXPECT_EQ(session.source_root(), folder_ / "input");
}

TEST_F(ProjectSessionTest, RenamingAFolderProjectRenamesItsFolder) {
    ProjectSession session;
    ASSERT_EQ(session.open(folder_), LoadStatus::Loaded);
    fs::create_directories(temp_.path() / "Taken.moxalproj");

    RenameResult taken = session.rename_project("Taken");
    EXPECT_FALSE(taken.applied);
    EXPECT_EQ(taken.error, "Rename failed: folder already exists at " +
                               (temp_.path() / "Taken.moxalproj").string() + ".");

    RenameResult blog = session.rename_project("  Blog ");
    ASSERT_TRUE(blog.applied);
    const fs::path renamed = temp_.path() / "Blog.moxalproj";
    EXPECT_EQ(blog.renamed_from, folder_);
    EXPECT_EQ(blog.renamed_to, renamed);
    EXPECT_EQ(session.project_dir(), renamed);
    EXPECT_FALSE(fs::exists(folder_));
    EXPECT_EQ(read_json_object_or_empty(renamed / "project.json")["name"], "Blog");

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
    record["generatorType"] = " ";
    write_json_file(folder_ / "project.json", record);
    session.reload();
    EXPECT_EQ(session.plan_conversion().error,
              "Convert failed: project generator type is missing.");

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
    fs::path pack = temp_.path() / "out" / "blank.moxalproj";
    package::write_moxalproj_package(blank, pack);

    ProjectSession session;
    ASSERT_EQ(session.open(pack), LoadStatus::Loaded);
    fs::path working = *session.working_dir();
    EXPECT_FALSE(fs::exists(working / "input"));
    EXPECT_EQ(session.input_path(), working / "input");
    EXPECT_EQ(session.output_path(), temp_.path() / "out" / "output")
        << "the theme lands beside the package, where the user finds it";
    ConversionPlan plan = session.plan_conversion();
    EXPECT_EQ(plan.project.outputPath, (temp_.path() / "out" / "output").string());
}

}  // namespace
}  // namespace moxal::session
