// A project window shows, edits and maps the files of its own project only:
// a missing template folder gives the empty state, another project replaces
// everything on screen, a damaged package is reported and changes nothing,
// and `moxal FILE` opens the project given on the command line.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

#include "app/moxal_application.h"
#include "main_window_fixtures.h"
#include "ui/widgets/code_editor.h"
#include "ui/widgets/inspector_panel.h"
#include "ui/widgets/preview_panel.h"
#include "ui/widgets/status_bar.h"
#include "ui_test_main.h"

using namespace moxal;
using namespace moxal::test;

// Drives a real main window over projects on disk. init() builds a context and an example project
// in folders named after the running test function, and cleanup() drops both. The tests put a
// WindowUnderTest on that context, open projects through open_project_folder() or scripted
// dialogs, and compare what the widgets show with project.json, manifest.json and the session.
class ProjectFilesTest : public QObject {
    Q_OBJECT

  private:
    // Declared before the context and the example, so it is destroyed after them and the folder
    // still exists while they are torn down.
    QTemporaryDir dir_;
    std::unique_ptr<TestContext> context_;
    std::unique_ptr<ExampleProject> example_;
    // The folder of the running test function. The example project goes there, and so do the
    // packages and template folders a test adds.
    QString projects_;

    static QString status(const WindowUnderTest& window) {
        return window->statusBarObj()->currentMessage();
    }

    // The example folder with its "inputPath" set to `input`.
    QString project_with_input(const QString& name, const QString& input) {
        // Works on a copy, so example_->folder stays as it was and can serve as the other project
        // in the same test. Only "inputPath" is replaced in the copied record; its other values
        // stay those of the example.
        QString folder = projects_ + "/" + name;
        fs_utils::copy_tree(ui::to_fs_path(example_->folder), ui::to_fs_path(folder));
        Json record = read_json(folder + "/project.json");
        record["inputPath"] = input.toStdString();
        write_json_file(ui::to_fs_path(folder + "/project.json"), record);
        return folder;
    }

    // The rows the sidebar's tree shows under its root.
    static QStringList tree_rows(ui::ProjectSidebar* sidebar) {
        QStringList rows;
        QAbstractItemModel* model = sidebar->tree()->model();
        // A tree without a model and a root without children both come back as an empty list, so a
        // caller cannot tell them apart.
        if (!model) {
            return rows;
        }
        // Rows are counted below the view's root. An invalid index here would make the model count
        // its own top level, which for a file-system model is not the template folder.
        const QModelIndex root = sidebar->tree()->rootIndex();
        for (int row = 0; row < model->rowCount(root); ++row) {
            rows << model->index(row, 0, root).data().toString();
        }
        return rows;
    }

  private slots:
    // The rows of a data-driven function run under one function name and so get the same two
    // folders again; mkpath() accepts a folder that exists already. The "home-" prefix keeps the
    // context's home beside the projects, not among them.
    void init() {
        const QString home = dir_.path() + "/home-" + QTest::currentTestFunction();
        QDir().mkpath(home);
        context_ = std::make_unique<TestContext>(home);
        projects_ = dir_.path() + "/" + QTest::currentTestFunction();
        QDir().mkpath(projects_);
        example_ = std::make_unique<ExampleProject>(projects_);
    }

    void cleanup() {
        example_.reset();
        context_.reset();
    }

    void missingTemplateFolderShowsTheEmptyStateOnly_data() {
        QTest::addColumn<QString>("input");
        QTest::newRow("absolute, gone") << "/nonexistent/moxal-template";
        QTest::newRow("relative, gone") << "no-such-folder";
        // This path does exist inside the project, but it is a file: existence alone must not make
        // it a template folder.
        QTest::newRow("a file") << "project.json";
    }
    void missingTemplateFolderShowsTheEmptyStateOnly() {
        QFETCH(QString, input);
        const QString folder = project_with_input("gone.moxalproj", input);
        WindowUnderTest window(*context_);
        // isVisible() is true only when the parents are shown as well, so the checks on the
        // button, the label and the tree need a shown window.
        window->show();
        window->open_project_folder(folder, "Open Project");
        ui::ProjectSidebar* sidebar = window->projectSidebar();
        QVERIFY(sidebar->showing_empty_state());
        QVERIFY(sidebar->choose_folder_button()->isVisible());
        QCOMPARE(sidebar->choose_folder_button()->text(), QString("Choose Template Folder\u2026"));
        QVERIFY(sidebar->findChild<QLabel*>("SidebarEmptyLabel")->isVisible());
        QCOMPARE(sidebar->findChild<QLabel*>("SidebarEmptyLabel")->text(),
                 QString("No template folder"));
        QVERIFY(!sidebar->tree()->isVisible());
        QVERIFY2(tree_rows(sidebar).isEmpty(), "the folder the program runs in is not listed");
        QVERIFY(!sidebar->search_input()->isEnabled());

        // A file of the working directory or another project reaches neither
        // the editor nor the manifest.
        const QString outside = example_->folder + "/input/index.html";
        QVERIFY(QFileInfo::exists(outside));
        // The empty tree offers nothing to click, so the signals are emitted by hand. They reach
        // the window just as a selection would, and the window has to turn the path down itself.
        emit sidebar->itemSelected(outside, false);
        emit sidebar->fileSelected(outside);
        QVERIFY(window->previewPanel()->current_file().isEmpty());
        QVERIFY(!window->session().select_item(ui::to_fs_path(outside), false).display_path.size());
        // Read before the assignment is sent and compared afterwards as parsed values, so a change
        // of content is caught whatever the file's layout.
        const Json manifest = read_json(folder + "/manifest.json");
        ui::AssignmentPayload payload;
        payload.assignment = "page";
        window->_on_assignment_changed(payload);
        QCOMPARE(read_json(folder + "/manifest.json"), manifest);

        // The same command from the Project menu and the button.
        QVERIFY(window->choose_template_action()->isEnabled());
        const QString chosen = projects_ + "/template";
        fs_utils::copy_tree(ui::to_fs_path(example_->folder + "/input"), ui::to_fs_path(chosen));
        // Has to exist before the click: the dialog opens and is answered inside click(), and the
        // titles are compared right after it.
        DialogAnswers answers({choose_folder(chosen)});
        sidebar->choose_folder_button()->click();
        QCOMPARE(answers.titles(), QStringList{"Choose Template Folder"});
        QVERIFY(!sidebar->showing_empty_state());
        QCOMPARE(
            QString::fromStdString(json_string(read_json(folder + "/project.json"), "inputPath")),
            QFileInfo(chosen).absoluteFilePath());
        // The rows arrive later than the path because the model reads the folder in the
        // background, so this check retries.
        QTRY_VERIFY(tree_rows(sidebar).contains("index.html"));
    }

    void anotherProjectResetsTreeFilterEditorAndInspector() {
        const QString second = projects_ + "/second.moxalproj";
        make_project_folder(second, "Second", "hugo");
        Json record = read_json(second + "/project.json");
        record["inputPath"] = "input";
        write_json_file(ui::to_fs_path(second + "/project.json"), record);
        // The names are picked for the order check at the end: compared character by character p10
        // would come first, since '1' sorts before '2'.
        write_text(second + "/input/p10.html", "<p>ten</p>");
        write_text(second + "/input/p2.html", "<p>two</p>");
        write_text(second + "/manifest.json", "{\"engine\": \"hugo.v0_146_plus\"}");

        WindowUnderTest window(*context_);
        window->show();
        window->open_project_folder(example_->package, "Open Project");
        ui::ProjectSidebar* sidebar = window->projectSidebar();
        // A package is opened from an unpacked working copy, so the file's path is built from the
        // session's source root and not from the package's own path.
        const QString first_file =
            ui::from_fs_path(*window->session().source_root()) + "/index.html";
        QVERIFY(select_in_tree(sidebar, first_file));
        QCOMPARE(window->previewPanel()->current_file(), first_file);
        QVERIFY(window->inspectorPanel()->empty_label()->isHidden());
        sidebar->search_input()->setText("index");

        window->open_project_folder(second, "Open Project");
        QVERIFY(window->previewPanel()->current_file().isEmpty());
        QVERIFY(window->previewPanel()->source_editor()->toPlainText().isEmpty());
        QVERIFY(!window->inspectorPanel()->empty_label()->isHidden());
        QVERIFY(sidebar->search_input()->text().isEmpty());
        QVERIFY(!sidebar->filter_active());
        // The sidebar reports its folder with symbolic links resolved, so the expected path is
        // made canonical too.
        QCOMPARE(sidebar->input_dir(), QFileInfo(second + "/input").canonicalFilePath());
        // Typing now writes nowhere: the editor holds no file.
        QTest::keyClicks(window->previewPanel()->source_editor(), "stray");
        // The stray keys would have recreated this file if the editor had kept the old path.
        QVERIFY2(!QFileInfo::exists(first_file), "the first package's working folder is gone");
        // Natural order: p2 before p10.
        QTRY_COMPARE(tree_rows(sidebar), (QStringList{"p2.html", "p10.html"}));
    }

    void damagedPackageIsReportedAndKeepsTheOpenProject() {
        const QString damaged = projects_ + "/damaged.moxalproj";
        QFile source(example_->package);
        QVERIFY(source.open(QIODevice::ReadOnly));
        QByteArray bytes = source.readAll();
        bytes.truncate(bytes.size() / 2);  // the header is intact, the rest is not
        write_text(damaged, bytes);

        WindowUnderTest window(*context_);
        // A good project is opened first, so that there is something the failed open could wrongly
        // replace.
        window->open_project_folder(example_->folder, "Open Project");
        window->open_project_folder(damaged, "Open Project");
        // Only the start is compared; the reason in the brackets is left open.
        QVERIFY2(status(window).startsWith("Could not open " + damaged +
                                           ": the project package is damaged ("),
                 qPrintable(status(window)));
        QCOMPARE(ui::from_fs_path(*window->session().project_dir()), example_->folder);
        QVERIFY(!window->projectSidebar()->showing_empty_state());

        // Opened from the start window or the command line, the new window says so too.
        MoxalApplication app(qApp);
        app.run(damaged);
        auto* opened = qobject_cast<ui::MainWindow*>(app.window());
        QVERIFY(opened);
        // Here no project was open before, so after the failure the session has none, unlike the
        // first window, which kept its own.
        QVERIFY(!opened->session().has_project());
        QVERIFY(opened->statusBarObj()->currentMessage().contains("damaged"));
        opened->close();
    }

    void commandLinePathOpensThatProject() {
        MoxalApplication app(qApp);
        app.run(example_->package);
        auto* window = qobject_cast<ui::MainWindow*>(app.window());
        // The cast gives null for any other kind of window, and the && then keeps isVisible() from
        // being called on it.
        QVERIFY(window && window->isVisible());
        QVERIFY2(!app.startup(), "no start window in between");
        QCOMPARE(ui::from_fs_path(*window->session().package_path()), example_->package);
        QCOMPARE(ui::pref_text(app.prefs(), "last_project_path"), example_->package);
        window->close();
    }

    void newProjectAsksForTheTemplateFolder() {
        const QString chosen = projects_ + "/site";
        fs_utils::copy_tree(ui::to_fs_path(example_->folder + "/input"), ui::to_fs_path(chosen));
        WindowUnderTest window(*context_);
        // The answers are used in the order the dialogs appear: first the file name, then the
        // folder. The name is typed without a suffix and the package ends up as Fresh.moxalproj.
        DialogAnswers answers({choose_file(projects_ + "/Fresh"), choose_folder(chosen)});
        window->onNewProject();
        QCOMPARE(answers.titles(), (QStringList{"Create New Project", "Choose Template Folder"}));
        QCOMPARE(window->projectSidebar()->input_dir(), QFileInfo(chosen).canonicalFilePath());
        // The choice is in the package, not only in its working copy.
        const Json packaged = packaged_json(projects_ + "/Fresh.moxalproj", "project.json");
        QCOMPARE(QString::fromStdString(json_string(packaged, "inputPath")),
                 QFileInfo(chosen).absoluteFilePath());

        // Without a choice the package's own template folder exists, empty.
        DialogAnswers skip({choose_file(projects_ + "/Empty"), cancel()});
        window->onNewProject();
        QVERIFY(!window->projectSidebar()->showing_empty_state());
        QCOMPARE(window->projectSidebar()->input_dir(),
                 QFileInfo(ui::from_fs_path(*window->session().working_dir()) + "/input")
                     .canonicalFilePath());
    }

    void statusMessagesStayUntilReplaced() {
        WindowUnderTest window(*context_);
        // The message is given 10 ms and the wait lasts 60, so a message that expired would be
        // gone by the comparison.
        window->_notify_status("First", 10);
        QTest::qWait(60);
        QCOMPARE(status(window), QString("First"));
        window->_notify_status("Second");
        QCOMPARE(status(window), QString("Second"));
    }
};

MOXAL_UI_TEST_MAIN(ProjectFilesTest)
#include "project_files_test.moc"
