// The main window's project lifecycle as users rely on it: packages open
// into a working folder that goes away again, inspector edits reach
// manifest.json and the package once, the engine box rewrites both JSON
// files, Save As binds a package, and bad paths leave the window as it was.
#include <QComboBox>
#include <QLineEdit>
#include <QStatusBar>

#include "app/moxal_application.h"
#include "main_window_fixtures.h"
#include "ui/widgets/custom_combo_box.h"
#include "ui/widgets/inspector_panel.h"
#include "ui/widgets/status_bar.h"
#include "ui_test_main.h"

using namespace moxal;
using namespace moxal::test;

// Drives a real main window against the example project, with dialogs answered in code, then
// compares the status bar, the session, the JSON files on disk and the package contents. Qt Test
// calls init() before and cleanup() after every test slot, so each slot gets its own context and
// example, while dir_ is shared for the whole run. A recent project must be recorded before the
// window is built, because the constructor is what restores it. Windows are locals of the slots
// and so are gone before cleanup() releases the context they point to.
class MainWindowLifecycleTest : public QObject {
    Q_OBJECT

  private:
    // Several slots put files directly in this folder ("damaged", "empty", "saved-copy", "taken",
    // "elsewhere", "Fresh"), so a new slot must pick names that do not clash with them.
    QTemporaryDir dir_;
    // Windows keep a raw pointer to this context, so it has to outlive them.
    std::unique_ptr<TestContext> context_;
    std::unique_ptr<ExampleProject> example_;

    // Reads the message as it is now, without waiting. A direct comparison after a call therefore
    // also checks that the call set its message before returning; delayed work needs a QTRY_ macro
    // first.
    QString status(const WindowUnderTest& window) {
        return window->statusBarObj()->currentMessage();
    }

  private slots:
    // Builds a home folder and a project folder named after the running slot, so preferences and
    // edited examples from one slot cannot leak into the next. For saveWithoutAProjectSaysSo these
    // are "home-saveWithoutAProjectSaysSo" and "saveWithoutAProjectSaysSo" under dir_.
    void init() {
        QVERIFY(dir_.isValid());
        const QString home = dir_.path() + "/home-" + QTest::currentTestFunction();
        QDir().mkpath(home);
        context_ = std::make_unique<TestContext>(home);
        const QString projects = dir_.path() + "/" + QTest::currentTestFunction();
        QDir().mkpath(projects);
        example_ = std::make_unique<ExampleProject>(projects);
    }

    void cleanup() {
        example_.reset();
        context_.reset();
    }

    // Follows a package from the application object into the window: the startup window must be
    // gone, the session bound to the package, and the path remembered as the last project.
    void applicationHandsOverToTheMainWindow() {
        MoxalApplication app(qApp);  // the preferences of the test's home folder
        app.run();
        app._launch_main_window(example_->package);
        auto* window = qobject_cast<ui::MainWindow*>(app.window());
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QVERIFY(!app.startup());
        QCOMPARE(ui::from_fs_path(*window->session().package_path()), example_->package);
        QCOMPARE(ui::pref_text(app.prefs(), "last_project_path"), example_->package);
        // Copied before close(), since the session's working folder can no longer be asked for
        // once the window has let go of it.
        const QString working = ui::from_fs_path(*window->session().working_dir());
        window->close();
        QVERIFY(!QFileInfo::exists(working));
    }

    void packageOpensIntoAWorkingFolderThatGoesAwayOnNextOpenAndOnClose() {
        context_->prefs()->add_recent_project(example_->package);
        WindowUnderTest window(*context_);
        auto& session = window->session();
        // No open call was made: the constructor alone restored the recent package.
        QVERIFY(session.working_dir());
        const QString first = ui::from_fs_path(*session.working_dir());
        QVERIFY(QFileInfo(first).fileName().startsWith("moxalproj_"));
        // The sidebar reports the canonical path, which differs from the session's path when the
        // temporary directory is reached through a symbolic link.
        QCOMPARE(window->projectSidebar()->project_dir(), QFileInfo(first).canonicalFilePath());
        QCOMPARE(status(window), QString("Project saved."));  // WordPress box → hugo

        // Reopening the same package must still replace the working folder: the first is deleted
        // and a second, with another name, is unpacked.
        window->open_project_folder(example_->package, "Open Project");
        QVERIFY(!QFileInfo::exists(first));
        const QString second = ui::from_fs_path(*session.working_dir());
        QVERIFY(second != first && QFileInfo::exists(second + "/project.json"));
        QCOMPARE(status(window), "Loaded project: " + example_->package);

        window->close();
        QVERIFY(!QFileInfo::exists(second));
    }

    void restoreOpensNothingForADamagedPackageAndSaysNothing() {
        const QString damaged = dir_.path() + "/damaged.moxalproj";
        QFile source(example_->package);
        QVERIFY(source.open(QIODevice::ReadOnly));
        QByteArray bytes = source.readAll();
        // Changes one byte just past the header, leaving the header as it was. XOR with a nonzero
        // mask is certain to alter the byte, whatever it held: 0x00 becomes 0x55 and 0x55 becomes
        // 0x00.
        bytes[int(package::HEADER_SIZE) + 3] = char(bytes[int(package::HEADER_SIZE) + 3] ^ 0x55);
        write_text(damaged, bytes);
        context_->prefs()->add_recent_project(damaged);

        WindowUnderTest window(*context_);
        QVERIFY(!window->session().has_project());
        // A failed restore at startup is silent, unlike a failed open by the user, which reports
        // its reason in the status bar.
        QCOMPARE(status(window), QString("Ready"));
        QVERIFY(window->projectSidebar()->project_dir().isEmpty());
    }

    void badPathsKeepTheOpenProject() {
        WindowUnderTest window(*context_);
        window->open_project_folder(example_->folder, "Open Project");
        QCOMPARE(status(window), "Loaded project: " + example_->folder);

        // This folder exists but lacks the .moxalproj suffix, so it is refused by name.
        window->open_project_folder(dir_.path(), "Open Project");
        QCOMPARE(status(window),
                 QString("Invalid project: select a valid .moxalproj file or folder."));
        // Here the suffix is right but the folder is empty, so the refusal comes from the missing
        // project.json and has its own message.
        const QString empty = dir_.path() + "/empty.moxalproj";
        QDir().mkpath(empty);
        window->open_project_folder(empty, "Open Project");
        QCOMPARE(status(window), "Project missing: project.json not found in " + empty + ".");
        QCOMPARE(ui::from_fs_path(*window->session().project_dir()), example_->folder);
    }

    // Checks that a burst of edits is collected into one write. Choosing the mapping and typing
    // the eight characters of "about-us" make nine changes, yet the package write count may rise
    // by just one.
    void inspectorEditReachesManifestAndPackageOnce150msAfterTheLastKey() {
        context_->prefs()->add_recent_project(example_->package);
        WindowUnderTest window(*context_);
        const QString root = ui::from_fs_path(*window->session().source_root());
        QVERIFY(select_in_tree(window->projectSidebar(), root + "/page.html"));
        ui::InspectorPanel* inspector = window->inspectorPanel();
        QCOMPARE(inspector->path_label()->text(), QString("page.html"));
        QCOMPARE(inspector->current_key(), QString("none"));

        // Taken after the restore, because loading can itself write the package when the engine
        // box changes.
        const int writes_before = window->session().package_writes();
        // Looked up by the item's data rather than its label, so the test does not depend on the
        // displayed wording.
        const int landing = inspector->mapping_box()->findData("landing");
        QVERIFY(landing >= 0);
        inspector->mapping_box()->setCurrentIndex(landing);
        QLineEdit* slug = inspector->text_field("slug");
        QVERIFY(slug);
        QTest::keyClicks(slug, "about-us");
        QCOMPARE(window->session().package_writes(), writes_before);  // still within 150 ms

        QTRY_COMPARE(window->session().package_writes(), writes_before + 1);
        // Waits two full delays after the first write, long enough for a stray second write to
        // show up in the count.
        QTest::qWait(2 * ui::InspectorPanel::EMIT_DELAY_MS);
        QCOMPARE(window->session().package_writes(), writes_before + 1);

        const Json manifest =
            read_json(ui::from_fs_path(*window->session().project_dir()) + "/manifest.json");
        // The page had no mapping before, so its new entry is expected at the end of the list.
        const Json& entry = manifest["pages"].back();
        QCOMPARE(QString::fromStdString(entry["path"]), QString("page.html"));
        // The inspector's key and the stored role differ: "landing" in the box becomes
        // "landing_page" in the manifest.
        QCOMPARE(QString::fromStdString(entry["role"]), QString("landing_page"));
        QCOMPARE(QString::fromStdString(entry["slug"]), QString("about-us"));
        QCOMPARE(packaged_json(example_->package, "manifest.json"), manifest);
        QCOMPARE(inspector->status_badge()->text(), QString("Mapped"));
    }

    void refusedEditShowsTheMessageAndWritesNothing() {
        WindowUnderTest window(*context_);
        window->open_project_folder(example_->folder);
        const QString root = ui::from_fs_path(*window->session().source_root());
        QVERIFY(select_in_tree(window->projectSidebar(), root + "/page.html"));
        QFile manifest_file(example_->folder + "/manifest.json");
        QVERIFY(manifest_file.open(QIODevice::ReadOnly));
        // Raw bytes are kept instead of parsed JSON, so that even a rewrite with equal content but
        // different formatting would be noticed.
        const QByteArray original = manifest_file.readAll();
        manifest_file.close();

        ui::InspectorPanel* inspector = window->inspectorPanel();
        inspector->mapping_box()->setCurrentIndex(inspector->mapping_box()->findData("landing"));
        // The refusal arrives after the inspector's delay, so it has to be polled for. Once it is
        // shown, the edit has been handled and the file can be compared.
        QTRY_COMPARE(inspector->error_label()->text(), QString("Landing pages need a slug."));
        QVERIFY(manifest_file.open(QIODevice::ReadOnly));
        QCOMPARE(manifest_file.readAll(), original);
    }

    void engineBoxRewritesBothJsonFilesAndThePackage() {
        context_->prefs()->add_recent_project(example_->package);
        WindowUnderTest window(*context_);
        const QString project_dir = ui::from_fs_path(*window->session().project_dir());
        const int writes_before = window->session().package_writes();

        auto* box = window->projectSidebar()->engine_select();
        box->setCurrentIndex(box->findText("Jekyll"));
        QCOMPARE(status(window), QString("Project saved."));
        QCOMPARE(read_json(project_dir + "/project.json")["generatorType"], Json("jekyll"));
        // The two files name the engine differently: project.json holds the short "jekyll", the
        // manifest a versioned identifier.
        QCOMPARE(read_json(project_dir + "/manifest.json")["engine"], Json("jekyll.v4_4_1_plus"));
        QCOMPARE(packaged_json(example_->package, "project.json")["generatorType"], Json("jekyll"));
        QCOMPARE(packaged_json(example_->package, "manifest.json")["engine"],
                 Json("jekyll.v4_4_1_plus"));
        // One engine change costs two package writes; the baseline was read after the restore, so
        // writes made while loading are not counted.
        QCOMPARE(window->session().package_writes(), writes_before + 2);
    }

    void loadingAProjectWhoseEngineIsShownWritesNothing() {
        WindowUnderTest window(*context_);
        window->open_project_folder(example_->folder);  // the box moves to Hugo
        // Read after the first open, which moves the box and saves. The second open finds the box
        // already on Hugo and must leave this time unchanged.
        const QDateTime written = QFileInfo(example_->folder + "/project.json").lastModified();
        // Puts some distance between the timestamps, as a rewrite within the same clock tick could
        // otherwise go unnoticed.
        QTest::qWait(20);
        window->open_project_folder(example_->folder, "Open Project");
        QCOMPARE(QFileInfo(example_->folder + "/project.json").lastModified(), written);
        QCOMPARE(status(window), "Loaded project: " + example_->folder);
    }

    void engineChangeShowsTheNewEnginesChoices() {
        WindowUnderTest window(*context_);
        window->open_project_folder(example_->folder);
        const QString root = ui::from_fs_path(*window->session().source_root());
        QVERIFY(select_in_tree(window->projectSidebar(), root + "/blog"));
        QCOMPARE(window->inspectorPanel()->mapping_box()->count(), 3);  // Hugo
        auto* box = window->projectSidebar()->engine_select();
        box->setCurrentIndex(box->findText("WordPress"));
        // The folder stays selected and is not picked again, so the inspector has to refill its
        // choices itself when the engine changes, from three to five.
        QCOMPARE(window->inspectorPanel()->mapping_box()->count(), 5);
    }

    void saveAsBindsTheFolderProjectToANewPackage() {
        WindowUnderTest window(*context_);
        window->open_project_folder(example_->folder);
        const QString target = dir_.path() + "/saved-copy";
        // Must exist before the save call, which blocks in a modal dialog until something answers
        // it.
        DialogAnswers answers({choose_file(target)});
        window->onSaveProject();  // never saved: asks for a file name
        QCOMPARE(answers.titles(), QStringList{"Save Project As"});
        // The suffix is added when the chosen name has none: "saved-copy" becomes
        // "saved-copy.moxalproj".
        const QString package = target + ".moxalproj";
        QVERIFY(package::is_moxalproj_package(ui::to_fs_path(package)));
        QCOMPARE(status(window), QString("Saved saved-copy.moxalproj"));
        QCOMPARE(ui::from_fs_path(*window->session().package_path()), package);
        QCOMPARE(ui::pref_text(context_->prefs(), "last_project_path"), package);

        // A folder project may itself be a directory with this suffix, so writing a package there
        // must be refused rather than replace the folder.
        const QString blocked = dir_.path() + "/taken.moxalproj";
        QDir().mkpath(blocked);
        QVERIFY(!window->_write_project_package(blocked));
        QCOMPARE(status(window), "Cannot save: a folder exists at " + blocked + ".");
    }

    void saveAsProposesTheProjectNameInTheDefaultFolder() {
        Json record = read_json(example_->folder + "/project.json");
        // A slash cannot be part of a file name, so the proposal turns "a/b" into "a-b".
        record["name"] = "a/b";
        write_json_file(ui::to_fs_path(example_->folder + "/project.json"), record);
        context_->prefs()->set("default_save_dir", dir_.path());
        WindowUnderTest window(*context_);
        window->open_project_folder(example_->folder);
        QString proposed;
        // Notes the proposed file, then rejects the dialog; without that, the save call would not
        // return.
        DialogAnswers answers({[&](QFileDialog* dialog) {
            proposed = dialog->selectedFiles().value(0);
            dialog->reject();
        }});
        window->onSaveProjectAs();
        QCOMPARE(answers.answered(), 1);
        QCOMPARE(proposed, dir_.path() + "/a-b.moxalproj");
        QVERIFY(!window->session().package_path());  // cancelled: nothing bound
    }

    void newProjectCreatesAPackageAndOpensIt() {
        context_->prefs()->set("default_engine", "hugo");
        WindowUnderTest window(*context_);
        // The first answer names the package, the second cancels the template choice, which must
        // not stop the creation. The typed ".txt" is replaced, not extended: "Fresh.txt" gives
        // "Fresh.moxalproj" and the project name "Fresh".
        DialogAnswers answers({choose_file(dir_.path() + "/Fresh.txt"), cancel()});
        window->onNewProject();
        QCOMPARE(answers.titles(), (QStringList{"Create New Project", "Choose Template Folder"}));
        const QString target = dir_.path() + "/Fresh.moxalproj";
        QVERIFY(package::is_moxalproj_package(ui::to_fs_path(target)));
        QCOMPARE(status(window), "Loaded project: " + target);
        QCOMPARE(ui::from_fs_path(*window->session().package_path()), target);
        const QString working = ui::from_fs_path(*window->session().working_dir());
        QCOMPARE(read_json(working + "/project.json")["name"], Json("Fresh"));
        QCOMPARE(read_json(working + "/manifest.json")["engine"], Json("hugo.v0_146_plus"));
        QCOMPARE(window->projectSidebar()->engine_select()->currentText(), QString("Hugo"));
    }

    void saveWithoutAProjectSaysSo() {
        WindowUnderTest window(*context_);
        window->onSaveProject();
        QCOMPARE(status(window), QString("Save failed: no project loaded."));
    }

    void inputFolderChangeKeepsThePackageBound() {
        context_->prefs()->add_recent_project(example_->package);
        WindowUnderTest window(*context_);
        // Lies outside the working folder, so the project must record it as an absolute path.
        const QString elsewhere = dir_.path() + "/elsewhere";
        fs_utils::copy_tree(ui::to_fs_path(example_->folder + "/input"), ui::to_fs_path(elsewhere));
        DialogAnswers answers({choose_folder(elsewhere)});
        window->_on_input_browse();
        QCOMPARE(answers.titles(), QStringList{"Select Input Folder"});
        QCOMPARE(status(window), QString("Project saved."));
        QCOMPARE(window->projectSidebar()->input_path()->text(), QDir(elsewhere).absolutePath());
        QCOMPARE(packaged_json(example_->package, "project.json")["inputPath"],
                 Json(QDir(elsewhere).absolutePath().toStdString()));
        // Changing the input reloads nothing from scratch: the unpacked working folder has to
        // survive it.
        QVERIFY(QFileInfo::exists(ui::from_fs_path(*window->session().working_dir())));
    }

    void renamingAFolderProjectRenamesTheFolderAndTheRecentEntry() {
        WindowUnderTest window(*context_);
        window->open_project_folder(example_->folder);
        window->_on_project_name_edited("Blog");
        // The rename is delayed by a timer, so at this point the folder still has its old name.
        QVERIFY(window->project_name_timer()->isActive());
        const QString renamed = QFileInfo(example_->folder).absolutePath() + "/Blog.moxalproj";
        // Builds a new QFileInfo on each poll, since one object may cache its first answer.
        // Waiting for project.json inside the new folder shows that the contents moved along.
        QTRY_VERIFY(QFileInfo(renamed + "/project.json").exists());
        QCOMPARE(status(window), QString("Project saved."));
        QCOMPARE(window->projectSidebar()->project_dir(), renamed);
        QCOMPARE(read_json(renamed + "/project.json")["name"], Json("Blog"));
        const auto recent = ui::recent_projects(context_->prefs());
        QCOMPARE(recent.first().path, renamed);
        QCOMPARE(recent.first().name, QString("Blog.moxalproj"));
        // The old path must be replaced in the recent list, not kept beside the new one, because
        // it no longer exists on disk.
        QVERIFY(std::none_of(recent.begin(), recent.end(),
                             [&](const ui::RecentEntry& e) { return e.path == example_->folder; }));
    }
};

// The class is declared in a .cpp file, so its generated meta-object code has to be included here,
// after the class.
MOXAL_UI_TEST_MAIN(MainWindowLifecycleTest)
#include "main_window_lifecycle_test.moc"
