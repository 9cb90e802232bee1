// Convert runs beside the window: the window keeps handling events, the
// status bar follows the steps with Cancel, the log panel shows lines as they
// come, editing of the converting project is off meanwhile, and a dialog
// says what happened (the reason and Show Log, or the theme folder with
// Open Folder and Copy Path).
#include <QAction>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <atomic>

#include "core/conversion_control.h"
#include "main_window_fixtures.h"
#include "ui/dialogs/conversion_complete_dialog.h"
#include "ui/widgets/code_editor.h"
#include "ui/widgets/conversion_log_panel.h"
#include "ui/widgets/conversion_progress.h"
#include "ui/widgets/inspector_panel.h"
#include "ui/widgets/preview_panel.h"
#include "ui/widgets/status_bar.h"
#include "ui/windows/conversion_runner.h"
#include "ui_test_main.h"

using namespace moxal;
using namespace moxal::test;

class BackgroundConversionTest : public QObject {
    Q_OBJECT

  private:
    // Holds the homes and project copies of all tests, one subfolder per test function, and is
    // declared first so that it is deleted last.
    QTemporaryDir dir_;
    std::unique_ptr<TestContext> context_;
    std::unique_ptr<ExampleProject> example_;

    static QString status(const WindowUnderTest& window) {
        return window->statusBarObj()->currentMessage();
    }

    // Where the example's theme goes ("output" is missing in the copy, so
    // it resolves beside the project folder).
    QString theme_folder() const {
        return QFileInfo(example_->folder).absolutePath() + "/output/moxal-demo";
    }

  private slots:
    // Gives each test a fresh home and a fresh copy of the example project, so a test may edit the
    // record or write a theme without affecting the others.
    void init() {
        const QString home = dir_.path() + "/home-" + QTest::currentTestFunction();
        QDir().mkpath(home);
        context_ = std::make_unique<TestContext>(home);
        const QString projects = dir_.path() + "/" + QTest::currentTestFunction();
        QDir().mkpath(projects);
        example_ = std::make_unique<ExampleProject>(projects);
    }

    void cleanup() {
        // The project copy goes before the context, the reverse of the order in init.
        example_.reset();
        context_.reset();
    }

    // Replaces the real conversion with one that pauses halfway, so the window can be examined in
    // a known running state, and then lets it finish and checks that editing comes back.
    void windowStaysResponsiveAndFollowsTheSteps() {
        WindowUnderTest window(*context_);
        window->show();
        window->open_project_folder(example_->folder);
        const QString index = example_->folder + "/input/index.html";
        window->onProjectFileSelected(index);

        // A conversion that reports two steps and a log line, then waits for
        // the test to let it finish.
        std::atomic<bool> release{false};
        // Starts as true, so the check further down passes only if the function really ran and did
        // so on another thread.
        std::atomic<bool> on_gui_thread{true};
        // The function captures locals by reference and runs on another thread, so the test has to
        // wait for its end before those locals go away.
        window->conversion_runner()->set_convert_function(
            [&](const session::ConversionPlan&, Logger& logger, ConversionControl& control) {
                on_gui_thread = QThread::currentThread() == qApp->thread();
                logger.logInfo("Copying static folder 'css'");
                // Step number, number of steps and label. After the second call the bar shows 2 of
                // 2, with a format that begins with the label.
                control.on_step({1, 2, "Home page"});
                control.on_step({2, 2, "Static folder 'css'"});
                // Holds the conversion open. The flag is atomic because the test thread sets it
                // while this one reads it.
                while (!release) {
                    QThread::msleep(5);
                }
                return true;
            });
        // Prepared before Convert starts, so it is in place when the closing dialog appears.
        MessageBoxAnswer done("OK");
        window->onConvertTheme();
        ui::ConversionProgress* progress = window->conversion_progress();
        QVERIFY(progress->isVisible());
        QVERIFY(progress->cancel_button()->isVisible());
        // Events keep flowing: steps and log lines arrive while it runs.
        QTRY_COMPARE(progress->bar()->value(), 2);
        QCOMPARE(progress->bar()->maximum(), 2);
        QVERIFY(progress->bar()->format().startsWith("Static folder 'css'"));
        QTRY_VERIFY(window->log_panel()->text()->toPlainText().contains(
            "[INFO] Copying static folder 'css'"));
        // Safe to read at this point, because the steps seen above were sent after the flag was
        // written.
        QVERIFY(!on_gui_thread);
        // The converting project is not edited meanwhile.
        QVERIFY(window->previewPanel()->source_editor()->isReadOnly());
        QVERIFY(!window->inspectorPanel()->isEnabled());
        // A second Convert is refused while one runs.
        window->onConvertTheme();
        QCOMPARE(status(window), QString("A conversion is already running."));

        release = true;
        // The dialog comes at the end of the run, so once it is answered the progress display must
        // be gone and editing allowed again.
        QTRY_VERIFY(done.answered());
        QVERIFY(!progress->isVisible());
        QVERIFY(!window->previewPanel()->source_editor()->isReadOnly());
        QVERIFY(window->inspectorPanel()->isEnabled());
    }

    // Keeps the real conversion, so this covers the whole path from the button to the files on
    // disk.
    void successShowsWhereTheThemeWent() {
        WindowUnderTest window(*context_);
        window->open_project_folder(example_->folder);
        MessageBoxAnswer done("Copy Path");
        window->onConvertTheme();
        // A real conversion can take longer than the five seconds the QTRY macros wait by default.
        QTRY_VERIFY_WITH_TIMEOUT(done.answered(), 20000);
        QCOMPARE(done.title(), QString("Conversion Complete"));
        QVERIFY2(done.text().contains(theme_folder()), qPrintable(done.text()));
        // Answering with Copy Path must put the theme folder itself on the clipboard, not the
        // whole message.
        QCOMPARE(QGuiApplication::clipboard()->text(), theme_folder());
        QVERIFY(status(window).startsWith("Conversion finished successfully."));
        QVERIFY(QFileInfo::exists(theme_folder() + "/theme.toml"));
        QVERIFY2(window.logger.text().find("Converting project") != std::string::npos,
                 "the application's log gets the conversion's lines too");

        // Built directly and not shown, since only its buttons and their labels matter here.
        ui::ConversionCompleteDialog dialog("Done.", nullptr, "/somewhere/theme");
        QVERIFY(dialog.open_folder_button());
        QCOMPARE(dialog.open_folder_button()->text(), QString("Open Folder"));
        QCOMPARE(dialog.copy_path_button()->text(), QString("Copy Path"));
    }

    void failureShowsTheReasonAndTheLog() {
        Json record = read_json(example_->folder + "/project.json");
        // Written to disk before the project is opened, so the window loads the unsupported type
        // as it would from a damaged or foreign project.
        record["generatorType"] = "gatsby";
        write_json_file(ui::to_fs_path(example_->folder + "/project.json"), record);
        WindowUnderTest window(*context_);
        window->show();
        window->open_project_folder(example_->folder);
        // The log starts hidden and its action unchecked, so the later checks prove that Show Log
        // opened it.
        QVERIFY(!window->log_panel()->isVisible());
        QVERIFY(!window->show_log_action()->isChecked());

        MessageBoxAnswer failed("Show Log");
        window->onConvertTheme();
        QTRY_VERIFY(failed.answered());
        QCOMPARE(failed.title(), QString("Conversion Failed"));
        QVERIFY2(failed.text().contains("Unsupported generator type: 'gatsby'"),
                 qPrintable(failed.text()));
        // The same reason appears in the dialog and in the status bar, so it can still be read
        // after the dialog is closed.
        QCOMPARE(status(window),
                 QString("Conversion failed: Unsupported generator type: 'gatsby'"));
        QTRY_VERIFY(window->log_panel()->isVisible());
        // The menu action has to follow the panel even though the panel was opened from the
        // dialog.
        QVERIFY(window->show_log_action()->isChecked());
        QVERIFY(window->log_panel()->text()->toPlainText().contains("gatsby"));
    }

    void cancelKeepsThePreviousTheme() {
        // A theme from an earlier conversion.
        QDir().mkpath(theme_folder());
        // The content is a marker: reading the same bytes back at the end shows that the cancelled
        // run did not touch the theme.
        write_text(theme_folder() + "/theme.toml", "earlier");
        WindowUnderTest window(*context_);
        window->open_project_folder(example_->folder);
        window->conversion_runner()->set_convert_function(
            [](const session::ConversionPlan& plan, Logger& logger, ConversionControl& control) {
                // Waits for the cancel, then stops the way the pipeline does.
                while (!control.cancelled()) {
                    QThread::msleep(5);
                }
                (void)plan;
                (void)logger;
                throw ConversionCancelled();
                // Not reached, but it gives the lambda a bool return type; with the throw alone
                // the type would be void.
                return true;
            });
        window->onConvertTheme();
        // onConvertTheme returns while the conversion is still going, which is what leaves time to
        // press Cancel.
        QVERIFY(window->conversion_runner()->running());
        window->conversion_progress()->cancel_button()->click();
        // Cancelling is only a request: the function notices it at its next look at the control,
        // so the end has to be waited for.
        QTRY_VERIFY(!window->conversion_runner()->running());
        QTRY_COMPARE(status(window),
                     QString("Conversion cancelled; the previous theme is unchanged."));
        QVERIFY(!window->conversion_progress()->isVisible());
        QFile theme(theme_folder() + "/theme.toml");
        QVERIFY(theme.open(QIODevice::ReadOnly));
        QCOMPARE(theme.readAll(), QByteArray("earlier"));
    }

    void closingWhileConvertingStopsTheConversion() {
        auto window = std::make_unique<WindowUnderTest>(*context_);
        (*window)->open_project_folder(example_->package);
        // Set by the conversion thread when it sees the cancel and read by the test afterwards.
        std::atomic<bool> saw_cancel{false};
        (*window)->conversion_runner()->set_convert_function(
            [&](const session::ConversionPlan&, Logger&, ConversionControl& control) {
                while (!control.cancelled()) {
                    QThread::msleep(5);
                }
                saw_cancel = true;
                // Ends with a plain false instead of the exception, so closing has to cope with
                // that way of stopping too.
                return false;
            });
        (*window)->onConvertTheme();
        (*window)->close();
        // Checked right after close() with no waiting macro, so close() itself must cancel the run
        // and wait until the function has seen it.
        QVERIFY(saw_cancel);
        // Destroys the window while saw_cancel still exists. Left to the end of the scope, the
        // flag would go first, because it was declared later.
        window.reset();
    }
};

MOXAL_UI_TEST_MAIN(BackgroundConversionTest)
#include "background_conversion_test.moc"
