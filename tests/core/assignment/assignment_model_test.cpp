// The model the main window drives: selecting items, payloads, saving and
// the manifest's engine.
#include "core/assignment/assignment_model.h"

#include <gtest/gtest.h>

#include "core/util/fs_utils.h"

namespace moxal::assignment {
namespace {

namespace fs = std::filesystem;

Json j(const char* text) {
    return Json::parse(text);
}

// Builds the three members a payload carries. The default fields of {} suit tests in which the
// choice alone matters.
Json payload(const char* assignment, bool is_dir, const char* fields = "{}") {
    Json p = Json::object();
    p["assignment"] = assignment;
    p["is_dir"] = is_dir;
    p["fields"] = j(fields);
    return p;
}

// GoogleTest builds a new fixture for each test, so the folder tree, the model and the save
// counter start afresh every time.
class AssignmentModelTest : public ::testing::Test {
  protected:
    // Must stay declared before root and manifest_file, whose initialisers call temp.path();
    // members are initialised in declaration order.
    fs_utils::TempDir temp{"moxal-assign-"};
    fs::path root = temp.path() / "input";
    // Kept beside the input folder, not inside it, so the manifest is not itself one of the items
    // under the source root.
    fs::path manifest_file = temp.path() / "manifest.json";
    AssignmentModel model;
    // Counts runs of the saved callback, which lets a test tell a change written to disk from one
    // held in memory.
    int saves = 0;

    void SetUp() override {
        for (const char* file :
             {"index.html", "about.html", "blog/list.html", "blog/wide-page.html"}) {
            // Neither input nor blog exists yet, so this relies on write_file_bytes making the
            // missing parent folders.
            fs_utils::write_file_bytes(root / file, "<p></p>");
        }
        fs::create_directories(root / "css");
        // Comes before any selection because manifest paths are worked out relative to this root.
        model.set_input_root(root);
        model.set_saved_callback([this] { ++saves; });
    }

    // Puts the same content on disk and in the model, so any later difference between the two
    // comes from the model's own work.
    void load(const char* manifest) {
        fs_utils::write_file_bytes(manifest_file, manifest);
        model.load_manifest(manifest_file, j(manifest));
    }

    // Reads the file again instead of asking the model, so an expectation on it proves that the
    // save happened.
    Json on_disk() { return read_json_file(manifest_file); }
};

TEST_F(AssignmentModelTest, SelectingAnUnmappedFile) {
    load(R"({"engine": "hugo.v0_146_plus", "folders": [{"path": "blog", "role": "section"}]})");
    ItemSelection view = model.select_item(root / "blog" / "wide-page.html", false);
    EXPECT_EQ(view.display_path, "blog/wide-page.html");
    EXPECT_EQ(view.status, "Unmapped");
    EXPECT_EQ(view.selected, "none");
    EXPECT_EQ(view.engine, "hugo.v0_146_plus");
    // The suggested layout name is the file name without its extension, offered even while the
    // file is still unmapped.
    EXPECT_EQ(view.fields.dump(), R"({"layoutName":"wide-page"})");
    // ASSERT stops the test here on a wrong count, since back() on an empty vector is undefined.
    ASSERT_EQ(view.options.size(), 4u);
    EXPECT_EQ(view.options.back().key, "additional_layout");
    EXPECT_EQ(view.sections, (std::vector<SectionOption>{{"Blog", "blog"}}));
}

TEST_F(AssignmentModelTest, SelectingMappedItemsAndTheRoot) {
    load(R"({"engine": " HUGO ", "pages": [{"path": "index.html", "role": "front_page"}],
             "staticFolders": [{"path": "css"}]})");
    ItemSelection page = model.select_item(root / "index.html", false);
    // front_page is not a role Hugo's choices can express, so the entry shows as custom and that
    // option is added at the end of the list.
    EXPECT_EQ(page.selected, "custom");
    EXPECT_EQ(page.status, "Mapped");
    EXPECT_EQ(page.options.back().key, "custom");
    EXPECT_EQ(page.fields["layoutName"], "index");
    EXPECT_EQ(page.engine, "hugo");

    ItemSelection folder = model.select_item(root / "css", true);
    EXPECT_EQ(folder.selected, "assets");
    // The name suggestion is for files; a folder's fields come without it.
    EXPECT_FALSE(folder.fields.contains("layoutName"));

    ItemSelection top = model.select_item(root, true);
    EXPECT_EQ(top.display_path, root.string());  // empty manifest path: the full path is shown

    // This file was not created in SetUp. Selecting it gives a blank view and also drops the
    // previous selection, which the next expectation depends on.
    EXPECT_EQ(model.select_item(root / "missing.html", false).display_path, "");
    // A payload without a selected item is ignored.
    EXPECT_EQ(model.handle_payload(payload("home", false)).kind, PayloadOutcome::Kind::Ignored);
}

TEST_F(AssignmentModelTest, NoManifestClearsTheInspector) {
    // The file exists and the root is set, so the missing manifest is the only reason for the
    // blank view.
    ItemSelection view = model.select_item(root / "index.html", false);
    EXPECT_EQ(view.display_path, "");
    EXPECT_TRUE(view.options.empty());
    EXPECT_EQ(model.handle_payload(payload("home", false)).kind, PayloadOutcome::Kind::Ignored);
}

TEST_F(AssignmentModelTest, AppliedPayloadIsSavedAndReselected) {
    load(R"({"engine": "wordpress.v6_9_plus"})");
    // handle_payload works on the selected item and the payload carries no path, so a selection
    // has to come first.
    model.select_item(root / "index.html", false);
    PayloadOutcome outcome = model.handle_payload(payload("home", false, R"({"scaffold": true})"));
    EXPECT_EQ(outcome.kind, PayloadOutcome::Kind::Applied);
    ASSERT_TRUE(outcome.reselected);
    // The entry is stored with role front_page, and reading it back under WordPress turns that
    // into the choice "home" again.
    EXPECT_EQ(outcome.reselected->selected, "home");
    EXPECT_EQ(outcome.reselected->status, "Mapped");
    EXPECT_EQ(outcome.reselected->fields["scaffold"], true);
    EXPECT_EQ(on_disk()["pages"].dump(),
              R"([{"path":"index.html","role":"front_page","scaffold":true}])");
    EXPECT_EQ(saves, 1);

    // A change of fields alone saves without reselecting.
    outcome = model.handle_payload(payload("home", false, R"({"scaffold": false})"));
    EXPECT_EQ(outcome.kind, PayloadOutcome::Kind::Applied);
    // The choice was home before and after, so the options on show still fit and no new view is
    // returned.
    EXPECT_FALSE(outcome.reselected);
    EXPECT_EQ(on_disk()["pages"][0]["scaffold"], false);
    EXPECT_EQ(saves, 2);

    // Under Hugo the same entry reads back as "Custom".
    model.load_manifest(manifest_file, on_disk());
    // Only the engine changes; the page entry keeps its front_page role, which now has no matching
    // choice.
    model._upsert_manifest_engine("hugo");
    EXPECT_EQ(model.select_item(root / "index.html", false).selected, "custom");
}

TEST_F(AssignmentModelTest, RefusedPayloadWritesNothing) {
    load(R"({"engine": "hugo.v0_146_plus"})");
    model.select_item(root / "about.html", false);
    PayloadOutcome outcome = model.handle_payload(payload("landing", false, R"({"slug": ""})"));
    EXPECT_EQ(outcome.kind, PayloadOutcome::Kind::Refused);
    EXPECT_EQ(outcome.message, "Landing pages need a slug.");
    // Disk and memory are both checked, as a refusal must come before the manifest is touched and
    // not merely before it is saved.
    EXPECT_EQ(on_disk().dump(), R"({"engine":"hugo.v0_146_plus"})");
    EXPECT_EQ(model.manifest().dump(), R"({"engine":"hugo.v0_146_plus"})");
    EXPECT_EQ(saves, 0);
}

TEST_F(AssignmentModelTest, CustomAndEmptyPayloadsAreIgnored) {
    load(R"({"engine": "hugo"})");
    model.select_item(root / "about.html", false);
    // "custom" marks an entry the choices cannot express, so there is nothing to write for it; an
    // empty key means no choice was made.
    for (const char* key : {"custom", ""}) {
        EXPECT_EQ(model.handle_payload(payload(key, false)).kind, PayloadOutcome::Kind::Ignored);
    }
    EXPECT_EQ(saves, 0);
}

TEST_F(AssignmentModelTest, AdditionalLayoutThroughPayload) {
    load(R"({"engine": "jekyll.v4_4_1_plus", "folders": [{"path": "blog", "role": "section"}]})");
    ItemSelection view = model.select_item(root / "blog" / "wide-page.html", false);
    Json fields = view.fields;
    // The view's fields already hold the suggested layoutName, so adding the section completes
    // them. at(0) throws if no section was offered.
    fields["layoutSection"] = view.sections.at(0).path;
    Json p = payload("additional_layout", false);
    p["fields"] = fields;
    PayloadOutcome outcome = model.handle_payload(p);
    ASSERT_TRUE(outcome.reselected);
    EXPECT_EQ(outcome.reselected->selected, "additional_layout");
    // layoutSection comes first here although it was added last above, which shows that the fields
    // were rebuilt from the saved entry and not echoed from the payload.
    EXPECT_EQ(outcome.reselected->fields.dump(),
              R"({"layoutSection":"blog","layoutName":"wide-page"})");
    EXPECT_EQ(on_disk()["folders"][0]["singleLayouts"].dump(),
              R"([{"path":"blog/wide-page.html","name":"wide-page"}])");
}

TEST_F(AssignmentModelTest, UnwritableManifestKeepsTheChangeInMemoryOnly) {
    load(R"({"engine": "hugo"})");
    // The file has to go first, because a folder cannot be created under a name that a regular
    // file holds.
    fs::remove(manifest_file);
    fs::create_directories(manifest_file);  // a folder where the file should be
    model.select_item(root / "css", true);
    PayloadOutcome outcome = model.handle_payload(payload("assets", true));
    EXPECT_EQ(outcome.kind, PayloadOutcome::Kind::Applied);
    // The outcome is Applied although the write failed; the callback reports successful saves, so
    // it does not run.
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(model.manifest()["staticFolders"].size(), 1u);
    EXPECT_FALSE(model._save_manifest_data());
}

TEST_F(AssignmentModelTest, UpsertEngine) {
    // An array cannot hold an engine key, so the model replaces it with an object and its three
    // strings are gone afterwards.
    load(R"(["not", "an", "object"])");
    // The name is trimmed, lower-cased and extended with a version: " Eleventy " is stored as
    // eleventy.v3_1_2_plus. An empty name falls back to plain wordpress.
    model._upsert_manifest_engine(" Eleventy ");
    EXPECT_EQ(on_disk().dump(), R"({"engine":"eleventy.v3_1_2_plus"})");
    model._upsert_manifest_engine("");
    EXPECT_EQ(on_disk().dump(), R"({"engine":"wordpress"})");
    EXPECT_EQ(saves, 2);

    AssignmentModel unbound;
    unbound._upsert_manifest_engine("hugo");  // no manifest path: nothing to do
    EXPECT_FALSE(unbound.manifest().contains("engine"));
}

TEST_F(AssignmentModelTest, ManifestPathsRelativeToTheSourceRoot) {
    fs::create_directories(temp.path() / "other");
    // Gives blog a second route from outside the root, so that the link must be resolved before
    // the path is compared with the root.
    fs::create_directory_symlink(root / "blog", temp.path() / "other" / "link");
    struct Case {
        fs::path item;
        std::string expected;
    };
    // The root itself maps to an empty string, ".." is folded away, and the linked list.html comes
    // out as blog/list.html. A folder that really lies outside the root keeps its full canonical
    // path.
    for (const Case& c : {Case{root / "blog" / "list.html", "blog/list.html"}, Case{root, ""},
                          Case{root / "blog" / ".." / "index.html", "index.html"},
                          Case{temp.path() / "other" / "link" / "list.html", "blog/list.html"},
                          Case{temp.path() / "other",
                               fs::weakly_canonical(temp.path() / "other").generic_string()}}) {
        EXPECT_EQ(model._rel_path_for_manifest(c.item), c.expected) << c.item;
    }
    // With no root there is nothing to be relative to. The expected value is made canonical too,
    // because the temporary folder may itself sit behind a link.
    EXPECT_EQ(_rel_path_for_manifest(root / "index.html", std::nullopt),
              fs::weakly_canonical(root / "index.html").generic_string());
}

}  // namespace
}  // namespace moxal::assignment
