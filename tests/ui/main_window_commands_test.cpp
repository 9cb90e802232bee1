// The main window's commands: Convert on the example, its refusals, Clear
// Recent Projects with its confirmation, Toggle Dark Mode, Quit, and the
// Open Recent submenu.
#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>

#include "main_window_fixtures.h"
#include "ui/dialogs/clear_recent_dialog.h"
#include "ui/dialogs/conversion_complete_dialog.h"
#include "ui/widgets/status_bar.h"
#include "ui_test_main.h"

using namespace moxal;
using namespace moxal::test;

// Calls the window's command slots directly and checks what they leave behind: the status message,
// the preferences, the recent menu and files on disk. Commands that open a message box need a
// MessageBoxAnswer created beforehand, which presses the named button and keeps the title and text
// for checking. Each test works on its own context and its own copy of the example.
class MainWindowCommandsTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir dir_;
    std::unique_ptr<TestContext> context_;
    // Offers the same example in two forms: an unpacked project folder and a package. Tests may
    // change or delete its files, as the copy is made anew for each one.
    std::unique_ptr<ExampleProject> example_;

    static QString status(const WindowUnderTest& window) {
        return window->statusBarObj()->currentMessage();
    }

    // A separator is listed as "-", so that its position in the menu can be compared along with
    // the entries.
    static QStringList entry_texts(QMenu* menu) {
        QStringList texts;
        for (QAction* action : menu->actions()) {
            texts << (action->isSeparator() ? QString("-") : action->text());
        }
        return texts;
    }

  private slots:
    // The home and the projects get separate folders, both named after the test. Converted themes
    // are written beside the project, so sharing a folder would let one test find the output of
    // another.
    void init() {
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

    void convertOnTheExampleWritesTheHugoTheme() {
        WindowUnderTest window(*context_);
        window->open_project_folder(example_->folder);
        // Has to exist before the command runs: the box blocks until a button is pressed, so
        // nobody could answer it afterwards.
        MessageBoxAnswer answer("OK");
        window->onConvertTheme();
        // The conversion finishes some time after onConvertTheme() returns, hence the wait, with a
        // limit of 20 seconds in place of Qt's usual 5.
        QTRY_VERIFY_WITH_TIMEOUT(answer.answered(), 20000);
        // "output" does not exist in the copy, so it resolves beside the project.
        const QString theme = QFileInfo(example_->folder).absolutePath() + "/output/moxal-demo";
        QCOMPARE(answer.title(), QString("Conversion Complete"));
        QCOMPARE(answer.text(),
                 "Conversion finished successfully.\nYour theme output is ready.\n\n" + theme);
        QCOMPARE(status(window), "Conversion finished successfully. Theme folder: " + theme);

        // A sample from templates, a section and static assets, not the full output. The file name
        // is the failure message.
        for (const char* file : {"theme.toml", "layouts/baseof.html", "layouts/home.html",
                                 "layouts/blog/section.html", "static/assets/css/site.css"}) {
            QVERIFY2(QFileInfo::exists(theme + "/" + file), file);
        }
    }

    void convertRefusals() {
        WindowUnderTest window(*context_);
        window->onConvertTheme();
        QCOMPARE(status(window), QString("Convert failed: no project loaded."));

        // Edited on disk before the project is opened, so the session loads a record without a
        // generator type. The record decides, not what the box displays, and the refusal must come
        // before any conversion starts.
        Json record = read_json(example_->folder + "/project.json");
        record["generatorType"] = "";
        write_json_file(ui::to_fs_path(example_->folder + "/project.json"), record);
        window->open_project_folder(example_->folder);  // the box already shows WordPress
        window->onConvertTheme();
        QCOMPARE(status(window), QString("Convert failed: project generator type is missing."));
        QVERIFY(window.logger.text().empty());  // the converter never ran
    }

    void failedConversionSaysSo() {
        WindowUnderTest window(*context_);
        window->open_project_folder(example_->folder);
        // Removed after opening, so that the project loads normally and the failure arises in the
        // conversion itself.
        QFile::remove(example_->folder + "/input/index.html");
        MessageBoxAnswer answer("OK");
        window->onConvertTheme();
        QTRY_VERIFY_WITH_TIMEOUT(answer.answered(), 20000);
        QCOMPARE(answer.title(), QString("Conversion Failed"));
        QVERIFY2(status(window).startsWith("Conversion failed: "), qPrintable(status(window)));
        // Cuts the 19 characters of "Conversion failed: " off the status and expects the remaining
        // reason in the dialog. The check before it ensures that the prefix is really there.
        QVERIFY2(answer.text().contains(status(window).mid(QString("Conversion failed: ").size())),
                 "the dialog gives the reason");
        QVERIFY(!window.logger.text().empty());  // the reason goes to the log too
    }

    void clearRecentAsksFirst() {
        WindowUnderTest window(*context_);
        window->open_project_folder(example_->package, "Open Project");
        QCOMPARE(ui::recent_projects(context_->prefs()).size(), 1);

        // No waiting is needed here: onClearRecentProjects() asks and acts before it returns, so
        // the answer is already in when the next line checks it.
        MessageBoxAnswer cancel("Cancel");
        window->onClearRecentProjects();
        QVERIFY(cancel.answered());
        QCOMPARE(cancel.title(), QString("Clear Recent Projects"));
        QCOMPARE(cancel.text(),
                 QString("Clear recently opened projects?\n\nThis action is irreversible."));
        QCOMPARE(ui::recent_projects(context_->prefs()).size(), 1);

        MessageBoxAnswer clear("Clear");
        window->onClearRecentProjects();
        QVERIFY(clear.answered());
        QVERIFY(ui::recent_projects(context_->prefs()).isEmpty());
        // The last project path is cleared along with the list, or the window would still remember
        // a project the user asked to forget.
        QVERIFY(context_->prefs()->get("last_project_path").isNull());
        QCOMPARE(status(window), QString("Recent projects cleared."));
        // An empty list leaves one disabled placeholder, without the separator and the clear
        // entry.
        QCOMPARE(entry_texts(window->open_recent_menu()), QStringList{"No Recent Projects"});
        QVERIFY(!window->open_recent_menu()->actions().first()->isEnabled());
    }

    void clearRecentDialogLooksAsAsked() {
        ui::ClearRecentDialog dialog;
        // Cancel is the default, so pressing Enter by reflex does not clear the list, which cannot
        // be undone.
        QCOMPARE(dialog.defaultButton(), dialog.button(QMessageBox::Cancel));
        QCOMPARE(dialog.buttonRole(dialog.clear_button()), QMessageBox::AcceptRole);
        QCOMPARE(dialog.windowModality(), Qt::ApplicationModal);
        QVERIFY(dialog.clear_button()->styleSheet().contains("#CF1124"));
        QVERIFY(dialog.icon() == QMessageBox::NoIcon);
        ui::ConversionCompleteDialog done("Done.");
        QCOMPARE(done.standardButtons(), QMessageBox::Ok);
        // The dialog appends its own second line to the message it is given. With no theme folder
        // passed, the path seen after a real conversion is left out.
        QCOMPARE(done.text(), QString("Done.\nYour theme output is ready."));
    }

    void openRecentListsProjectsAndOpensThem() {
        WindowUnderTest window(*context_);
        QCOMPARE(entry_texts(window->open_recent_menu()), QStringList{"No Recent Projects"});
        window->open_project_folder(example_->package, "Open Project");
        window->open_project_folder(example_->folder, "Open Project");
        // The newest project comes first: the folder was opened last, so its "demo.moxalproj" is
        // above the package.
        QCOMPARE(entry_texts(window->open_recent_menu()),
                 (QStringList{"demo.moxalproj", "demo-pack.moxalproj", "-",
                              "Clear Recent Projects..."}));
        // Index 1 is the older entry, the package. Events are processed afterwards so that work
        // queued by the entry is done before the checks, and opening it moves it to the top.
        window->open_recent_menu()->actions().at(1)->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(ui::from_fs_path(*window->session().package_path()), example_->package);
        QCOMPARE(status(window), "Loaded project: " + example_->package);
        QCOMPARE(entry_texts(window->open_recent_menu()).first(), QString("demo-pack.moxalproj"));
    }

    // Starts in light mode, so the first toggle gives dark and the second returns to light. Both
    // times the choice is stored, not just applied.
    void toggleDarkModeSwitchesAndRemembers() {
        WindowUnderTest window(*context_);
        window->onToggleDarkMode();
        QVERIFY(context_->theme_controller()->current_dark());
        QCOMPARE(ui::pref_text(context_->prefs(), "theme_mode"), QString("dark"));
        QCOMPARE(status(window), QString("Theme changed to Dark"));
        window->onToggleDarkMode();
        QCOMPARE(status(window), QString("Theme changed to Light"));
        QCOMPARE(ui::pref_text(context_->prefs(), "theme_mode"), QString("light"));
    }

    void quitClosesTheWindowAndRemovesTheWorkingFolder() {
        WindowUnderTest window(*context_);
        window->open_project_folder(example_->package);
        window->show();
        // Copied before quitting, because the folder and the session's record of it may be gone
        // afterwards.
        const QString working = ui::from_fs_path(*window->session().working_dir());
        window->onQuit();
        QVERIFY(!window->isVisible());
        QVERIFY(!QFileInfo::exists(working));
    }

    // No MessageBoxAnswer is prepared, so the command has to report in the status bar and return
    // without asking anything.
    void commandsThatAreNotThereYetSaySo() {
        WindowUnderTest window(*context_);
        window->onCheckForUpdates();
        QCOMPARE(status(window), QString("Update checker unavailable."));
    }
};

MOXAL_UI_TEST_MAIN(MainWindowCommandsTest)
#include "main_window_commands_test.moc"
