// Checking the theme from the window: the Problems panel shows lint's
// findings (double-click opens the file at the line, the editor marks the
// line), refreshed when typing pauses rather than on each keystroke; Verify
// Theme and Preview Site run off the GUI thread with progress and Cancel,
// fill the panel with the report, serve the preview and open the browser on
// it, stop the preview when another project is shown, and are disabled with
// the reason when the engine is not installed.
#include <QAction>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTextBlock>
#include <atomic>

#include "core/verify/verifier.h"
#include "main_window_fixtures.h"
#include "services/problems_model.h"
#include "ui/widgets/code_editor.h"
#include "ui/widgets/conversion_progress.h"
#include "ui/widgets/preview_panel.h"
#include "ui/widgets/problems_panel.h"
#include "ui/widgets/status_bar.h"
#include "ui/windows/check_runner.h"
#include "ui_test_main.h"

using namespace moxal;
using namespace moxal::test;

// Each test builds a fresh example project and context in init, opens the project in a real window
// and then reads the problems model, editor, progress strip, actions and status bar. Lint runs for
// real, while verify and preview get a replacement function through the window's check runner, so
// a test decides when a check ends and what it returns. That function runs off the GUI thread, so
// results are awaited with the QTRY macros, which keep the event loop turning. Windows are locals
// of the tests and are gone before cleanup drops the project and then the context.
class ChecksTest : public QObject {
    Q_OBJECT

  private:
    // Lives as long as the test object, so tests stay apart by using subfolders named after the
    // test function rather than by emptying it.
    QTemporaryDir dir_;
    std::unique_ptr<TestContext> context_;
    std::unique_ptr<ExampleProject> example_;
    // PATH as it was before init changed it. It is process-wide, so cleanup must put it back or
    // the entries would pile up from test to test.
    QByteArray saved_path_;

    static QString status(const WindowUnderTest& window) {
        return window->statusBarObj()->currentMessage();
    }

    QString index_html() const { return example_->folder + "/input/index.html"; }

    // The row of the model whose text contains `needle`, or -1.
    static int row_with(const ProblemsModel* model, const QString& needle) {
        // The first match wins, so a needle has to be specific enough to pick out one row.
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->data(model->index(row, ProblemsModel::TextColumn))
                    .toString()
                    .contains(needle)) {
                return row;
            }
        }
        return -1;
    }

    // Adds an unknown annotation to the example's <body> line; returns the line.
    int break_index_body() {
        QFile file(index_html());
        file.open(QIODevice::ReadOnly);
        QString text = QString::fromUtf8(file.readAll());
        file.close();
        const int at = text.indexOf("<body>");
        text.replace(at, 6, "<body data-moxal-lop=\"x\">");
        write_text(index_html(), text.toUtf8());
        return text.left(at).count('\n') + 1;
    }

  private slots:
    void init() {
        const QString home = dir_.path() + "/home-" + QTest::currentTestFunction();
        QDir().mkpath(home);
        context_ = std::make_unique<TestContext>(home);
        const QString projects = dir_.path() + "/" + QTest::currentTestFunction();
        QDir().mkpath(projects);
        example_ = std::make_unique<ExampleProject>(projects);
        // A stand-in hugo on PATH: the checks count the engine as installed
        // whatever this machine has; the verify itself is replaced per test.
        const QString bin = projects + "/bin";
        QDir().mkpath(bin);
        // The script exits with 1, so a run that reached it by mistake would fail rather than pass
        // as a build.
        write_text(bin + "/hugo", "#!/bin/sh\nexit 1\n");
        // A freshly written file has no execute bit, and a lookup on PATH skips files that are not
        // executable.
        QFile::setPermissions(bin + "/hugo",
                              QFile::permissions(bin + "/hugo") | QFileDevice::ExeOwner);
        saved_path_ = qgetenv("PATH");
        // The folder goes in front so that this hugo is found before one the machine may have,
        // while the rest of PATH still works.
        qputenv("PATH", bin.toLocal8Bit() + ":" + saved_path_);
    }

    void cleanup() {
        qputenv("PATH", saved_path_);
        example_.reset();
        context_.reset();
    }

    void problemsOpenTheFileAtTheLineAndMarkIt() {
        // The page is broken before the project is opened, so the finding must come from the lint
        // done on opening and not from an edit.
        const int line = break_index_body();
        WindowUnderTest window(*context_);
        window->show();
        window->open_project_folder(example_->folder);
        ProblemsModel* model = window->problems_model();
        const int row = row_with(model, "unknown attribute 'data-moxal-lop'");
        QVERIFY2(row >= 0, "the shown project is linted");
        QCOMPARE(model->data(model->index(row, ProblemsModel::FileColumn)).toString(),
                 QString("input/index.html"));
        QCOMPARE(model->data(model->index(row, ProblemsModel::LineColumn)).toInt(), line);
        QCOMPARE(model->data(model->index(row, ProblemsModel::SeverityColumn)).toString(),
                 QString("Error"));

        // Emitting the view's signal tests the wiring from the table to the editor without
        // depending on where the row is painted.
        emit window->problems_panel()->table()->doubleClicked(model->index(row, 0));
        ui::CodeEditor* editor = window->previewPanel()->source_editor();
        QCOMPARE(window->previewPanel()->current_file(), index_html());
        // Qt counts blocks and positions within a block from 0, while the model counts lines and
        // columns from 1, hence the + 1 here and in the next check.
        QCOMPARE(editor->textCursor().blockNumber() + 1, line);
        QCOMPARE(editor->textCursor().positionInBlock() + 1,
                 model->data(model->index(row, ProblemsModel::ColumnColumn)).toInt());
        QVERIFY(editor->mark_text(line).contains("error: unknown attribute 'data-moxal-lop'"));
        bool marked_as_error = false;
        // A line may carry several marks, so one error mark among them is enough.
        for (const ui::EditorMark& mark : editor->marks()) {
            marked_as_error = marked_as_error || (mark.line == line && mark.error);
        }
        QVERIFY(marked_as_error);

        // A row without a source file (a built page) opens nothing.
        window->onProblemActivated(QString(example_->folder + "/nothing.html"), 1, 1);
        // The call with an unknown page must leave the file opened by the double-click in place.
        QCOMPARE(window->previewPanel()->current_file(), index_html());
    }

    void typedEditsAreCheckedWhenTypingPauses() {
        WindowUnderTest window(*context_);
        window->show();
        window->open_project_folder(example_->folder);
        ProblemsModel* model = window->problems_model();
        // The project has to start without this finding, or the wait further down would succeed
        // before the edit was ever checked.
        QCOMPARE(row_with(model, "data-moxal-lop"), -1);
        window->onProjectFileSelected(index_html());
        ui::CodeEditor* editor = window->previewPanel()->source_editor();
        QTextCursor cursor(editor->document()->findBlockByNumber(0));
        cursor.insertText("<p data-moxal-lop=\"x\"></p>\n");
        // Written at once, checked only after the pause.
        QCOMPARE(row_with(model, "data-moxal-lop"), -1);
        // Polls while running the event loop, which the pause needs in order to elapse; a plain
        // check here would fail.
        QTRY_VERIFY(row_with(model, "data-moxal-lop") >= 0);
        QVERIFY(!editor->mark_text(1).isEmpty());
    }

    void verifyRunsBesideTheWindowAndReportsPerPage() {
        WindowUnderTest window(*context_);
        window->show();
        window->open_project_folder(example_->folder);
        QVERIFY(window->verify_action()->isEnabled());
        // Both flags are shared between the worker and the GUI thread, so they are atomic. The
        // second starts as true so that a function that never ran cannot pass the thread check.
        std::atomic<bool> release{false};
        std::atomic<bool> on_gui_thread{true};
        window->check_runner()->set_verify_function([&](const verify::VerifyRequest& request) {
            on_gui_thread = QThread::currentThread() == qApp->thread();
            // Reports step 2 of 3; the bar's value of 2 and the start of its text come from this
            // call.
            request.control->on_step({2, 3, "Building the site with Hugo"});
            // Holds the check open until the test lets go, so the progress and the refused second
            // start can be examined without a race.
            while (!release) {
                QThread::msleep(5);
            }
            verify::VerifyResult result;
            result.status = verify::VerifyStatus::Failed;
            result.engine = "hugo";
            // Each page pairs its path with its problems. Two pages, one of them with a non-empty
            // list, give "2 files checked, 1 with problems".
            result.pages = {{"index.html", {}}, {"blog/index.html", {"loop 'blog' holds no item"}}};
            return result;
        });
        window->onVerifyTheme();
        ui::ConversionProgress* progress = window->check_progress();
        QVERIFY(progress->isVisible());
        // The step is reported on another thread, so it reaches the bar only once the event loop
        // has run.
        QTRY_COMPARE(progress->bar()->value(), 2);
        QVERIFY(progress->bar()->format().startsWith("Building the site with Hugo"));
        QVERIFY(!window->verify_action()->isEnabled());
        // Calls the slot directly, past the disabled action, to show that a second start is
        // refused while the first check carries on.
        window->onVerifyTheme();
        QCOMPARE(status(window), QString("A check is already running."));
        // Safe to read by now: the bar reached 2, and the worker stores this flag before it
        // reports that step.
        QVERIFY(!on_gui_thread);

        release = true;
        QTRY_VERIFY(!window->check_runner()->running());
        QVERIFY(!progress->isVisible());
        QVERIFY(window->problems_panel()->isVisible());
        ProblemsModel* model = window->problems_model();
        const int row = row_with(model, "loop 'blog' holds no item");
        QVERIFY(row >= 0);
        QCOMPARE(model->data(model->index(row, ProblemsModel::FileColumn)).toString(),
                 QString("blog/index.html"));
        QVERIFY(row_with(model, "FAIL: 2 files checked, 1 with problems") >= 0);
        QCOMPARE(status(window), QString("FAIL: 2 files checked, 1 with problems"));
        QVERIFY(window->verify_action()->isEnabled());
        QVERIFY2(window->preview_address().isEmpty(), "a verify serves nothing");
    }

    void cancelStopsTheCheck() {
        WindowUnderTest window(*context_);
        window->open_project_folder(example_->folder);
        window->check_runner()->set_verify_function([](const verify::VerifyRequest& request) {
            // Cancelling is cooperative: the function has to poll the control and return by
            // itself, so without the click this loop would not end.
            while (!request.control->cancelled()) {
                QThread::msleep(5);
            }
            verify::VerifyResult result;
            result.status = verify::VerifyStatus::Cancelled;
            return result;
        });
        window->onPreviewSite();
        QVERIFY(window->check_runner()->running());
        window->check_progress()->cancel_button()->click();
        QTRY_VERIFY(!window->check_runner()->running());
        // The message says verify although a preview was started, because a preview begins with
        // the same verify function.
        QCOMPARE(status(window), QString("verify cancelled"));
        QVERIFY(window->preview_address().isEmpty());
    }

    void previewServesOpensTheBrowserAndStopsWithTheProject() {
        WindowUnderTest window(*context_);
        window->open_project_folder(example_->folder);
        QStringList opened;
        // Records the address instead of starting a browser; returning true reports that it was
        // opened.
        window->set_url_opener([&](const QUrl& url) {
            opened << url.toString();
            return true;
        });
        QString work;
        window->check_runner()->set_verify_function([&](const verify::VerifyRequest& request) {
            work = QString::fromStdString(request.work_dir.string());
            // Puts a page where a build would leave it, so that there is a site folder to serve
            // and a file whose removal can be checked later.
            fs_utils::write_text_file(request.work_dir / "public" / "index.html", "home");
            verify::VerifyResult result;
            result.status = verify::VerifyStatus::Passed;
            result.pages = {{"index.html", {}}};
            result.site_dir = request.work_dir / "public";
            return result;
        });
        QVERIFY(!window->stop_preview_action()->isEnabled());
        window->onPreviewSite();
        QTRY_VERIFY(!window->preview_address().isEmpty());
        const QString address = window->preview_address();
        QVERIFY(address.startsWith("http://127.0.0.1:"));
        // Comparing the whole list also proves that the browser was opened exactly once.
        QCOMPARE(opened, QStringList{address});
        QVERIFY(status(window).startsWith("Serving the preview at " + address));
        QVERIFY(window->stop_preview_action()->isEnabled());
        QVERIFY2(QFileInfo::exists(work + "/public/index.html"), "kept while served");

        // Showing another project ends the preview and removes its build.
        window->open_project_folder(example_->package);
        QVERIFY(window->preview_address().isEmpty());
        // The whole work folder must go, not just the public folder inside it that was served.
        QVERIFY(!QFileInfo::exists(work));
        QVERIFY(!window->stop_preview_action()->isEnabled());
        QCOMPARE(row_with(window->problems_model(), "PASS:"), -1);
    }

    void checksNeedTheEngineAndSayWhy() {
        WindowUnderTest window(*context_);
        // Replaces PATH entirely, which hides the hugo script from init as well. It comes before
        // the project is opened, and cleanup restores it.
        qputenv("PATH", "/nonexistent");
        window->open_project_folder(example_->folder);
        QAction* verify = window->verify_action();
        QVERIFY(!verify->isEnabled());
        QVERIFY(!window->preview_action()->isEnabled());
        QVERIFY2(
            verify->toolTip().contains("Hugo is not installed on this computer: install it with: "
                                       "scripts/install-engines.sh hugo"),
            qPrintable(verify->toolTip()));
        QVERIFY(verify->text().contains("engine not installed"));
        // A disabled action does not stop a direct call, so the slot must refuse too and give the
        // tooltip's reason in the status bar.
        window->onVerifyTheme();
        QVERIFY(!window->check_runner()->running());
        QCOMPARE(status(window), verify->toolTip());
    }
};

MOXAL_UI_TEST_MAIN(ChecksTest)
#include "checks_test.moc"
