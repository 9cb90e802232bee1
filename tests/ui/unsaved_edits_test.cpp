// Edits typed into a file of a package project are never lost: the package
// follows shortly after typing stops and at Quit, the title shows the
// unsaved marker meanwhile, a failing save at Quit asks what to do, and the
// file keeps its line ends; a file that is not UTF-8 says why it is read-only.
#include <QLabel>
#include <QPushButton>

#include "main_window_fixtures.h"
#include "ui/widgets/code_editor.h"
#include "ui/widgets/preview_panel.h"
#include "ui/widgets/status_bar.h"
#include "ui_test_main.h"

using namespace moxal;
using namespace moxal::test;

// Types into a real main window and then compares bytes read back from the package or project
// file. init() builds a context and an example project, and each test opens a window over them,
// types with QTest key events and triggers a save by the pause timer, by onQuit() or by opening
// another project. packaged_file() unpacks the package afresh for the comparison, so it sees what
// is on disk and not what the session holds. Windows are locals of the test bodies, so they are
// gone before cleanup() frees the context they refer to.
class UnsavedEditsTest : public QObject {
    Q_OBJECT

  private:
    // Shared by the whole class; subfolders named after the running test function keep the tests
    // apart.
    QTemporaryDir dir_;
    std::unique_ptr<TestContext> context_;
    std::unique_ptr<ExampleProject> example_;

    // The packaged bytes of a template file.
    static QByteArray packaged_file(const QString& package_file, const QString& relative) {
        // Declared before the QFile, so the file is closed before this folder object is destroyed.
        fs_utils::TempDir out("moxal-ui-check-");
        package::unpack_moxalproj_package(ui::to_fs_path(package_file), out.path());
        QFile file(ui::from_fs_path(out.path()) + "/" + relative);
        // An entry that cannot be opened gives empty bytes, which fail the callers' endsWith()
        // checks.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static QByteArray file_bytes(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Opens the package and puts index.html into the editor, cursor at the end.
    static QString open_index(WindowUnderTest& window, const QString& package) {
        // Has to come first: source_root() is dereferenced on the next line and has a value once a
        // project is open. Edits go to the file below that root, not into the package itself.
        window->open_project_folder(package, "Open Project");
        const QString file = ui::from_fs_path(*window->session().source_root()) + "/index.html";
        window->onProjectFileSelected(file);
        // Typed text lands at the very end of the file, which is why the tests can look for it
        // with endsWith().
        window->previewPanel()->source_editor()->moveCursor(QTextCursor::End);
        return file;
    }

  private slots:
    // Qt Test runs this before every data row too. Rows of one table share both folders, because
    // the name is that of the function, not of the row.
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

    void typingReachesThePackageSoonAfterItStops() {
        WindowUnderTest window(*context_);
        window->show();
        open_index(window, example_->package);
        QVERIFY(!window->isWindowModified());
        QTest::keyClicks(window->previewPanel()->source_editor(), "<!-- typed -->");
        QVERIFY(window->isWindowModified());
        QVERIFY(window->edit_save_timer()->isActive());
        // With a pause of at most 1000 ms, the 1500 ms wait below leaves at least 500 ms for
        // writing the package.
        QVERIFY(window->edit_save_timer()->interval() <= 1000);
        // The package must still be untouched here, which shows that typing restarts a delayed
        // save instead of packing on each key.
        QVERIFY(!packaged_file(example_->package, "input/index.html").contains("typed"));
        QTRY_VERIFY_WITH_TIMEOUT(!window->isWindowModified(), 1500);
        QVERIFY(packaged_file(example_->package, "input/index.html").endsWith("<!-- typed -->"));
    }

    void quitWritesPendingEdits() {
        WindowUnderTest window(*context_);
        window->show();
        open_index(window, example_->package);
        QTest::keyClicks(window->previewPanel()->source_editor(), "<!-- at quit -->");
        QVERIFY(window->isWindowModified());
        window->onQuit();  // before the pause has passed
        QVERIFY(!window->isVisible());
        QVERIFY(packaged_file(example_->package, "input/index.html").endsWith("<!-- at quit -->"));
    }

    void openingAnotherProjectWritesPendingEditsFirst() {
        WindowUnderTest window(*context_);
        open_index(window, example_->package);
        QTest::keyClicks(window->previewPanel()->source_editor(), "<!-- switch -->");
        // Opening the folder replaces the session that holds the pending edit, so the edit has to
        // reach the old package before the switch.
        window->open_project_folder(example_->folder, "Open Project");
        QVERIFY(packaged_file(example_->package, "input/index.html").endsWith("<!-- switch -->"));
        QVERIFY(!window->isWindowModified());
    }

    // Each row names the button to press, whether the window then closes, and whether the edits
    // end up in another package.
    void failedSaveAtQuitAsks_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("saved_elsewhere");
        QTest::newRow("cancel keeps the window") << "Cancel" << false << false;
        QTest::newRow("discard closes") << "Discard" << true << false;
        QTest::newRow("save as writes a new package") << "Save As" << true << true;
    }
    void failedSaveAtQuitAsks() {
        QFETCH(QString, answer);
        QFETCH(bool, closes);
        QFETCH(bool, saved_elsewhere);
        WindowUnderTest window(*context_);
        window->show();
        open_index(window, example_->package);
        QTest::keyClicks(window->previewPanel()->source_editor(), "<!-- kept -->");
        // The package's place is taken by a folder: it cannot be rewritten.
        QVERIFY(QFile::remove(example_->package));
        QVERIFY(QDir().mkpath(example_->package));

        const QString elsewhere = dir_.path() + "/" + QTest::currentDataTag() + "-saved.moxalproj";
        // Must exist before onQuit(), which does not return until the question has been answered.
        MessageBoxAnswer ask(answer);
        std::unique_ptr<DialogAnswers> save_as;
        if (saved_elsewhere) {
            // Created just for the row that reaches a file dialog. Its 10 ms timer fires inside
            // the dialog's own event loop and picks the target there.
            save_as = std::make_unique<DialogAnswers>(
                QList<std::function<void(QFileDialog*)>>{choose_file(elsewhere)});
        }
        window->onQuit();
        QVERIFY(ask.answered());
        QCOMPARE(ask.title(), QString("Unsaved Changes"));
        QVERIFY(ask.text().contains(example_->package));
        QCOMPARE(window->isVisible(), !closes);
        if (saved_elsewhere) {
            QVERIFY(packaged_file(elsewhere, "input/index.html").endsWith("<!-- kept -->"));
        }
        // After Cancel the edit is still pending and its package still cannot be written, so it is
        // dropped before the window goes. windowTitle() returns the raw title, in which "[*]" is
        // Qt's placeholder for the modified marker.
        if (!closes) {
            QVERIFY(window->isWindowModified());
            QVERIFY(window->windowTitle().contains("[*]"));
            window->session().discard_unsaved_edits();
        }
        // The next row packs the example to the same place.
        QVERIFY(QDir(example_->package).removeRecursively());
    }

    void editsKeepLineEndsAndByteOrderMark_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("expected");
        // Typing "<i>" and Return must add "<i>\r\n" here and "<i>\n" in the next row: the new
        // line follows the file's own style.
        QTest::newRow("crlf") << QByteArray("<p>a</p>\r\n<p>b</p>\r\n")
                              << QByteArray("<p>a</p>\r\n<p>b</p>\r\n<i>\r\n");
        QTest::newRow("lf") << QByteArray("<p>a</p>\n") << QByteArray("<p>a</p>\n<i>\n");
        // The first three bytes are the UTF-8 byte order mark and C3 A9 is one accented letter;
        // both must survive the round trip unchanged.
        QTest::newRow("bom") << QByteArray("\xEF\xBB\xBF<p>\xC3\xA9</p>\r\n")
                             << QByteArray("\xEF\xBB\xBF<p>\xC3\xA9</p>\r\n<i>\r\n");
    }
    void editsKeepLineEndsAndByteOrderMark() {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, expected);
        const QString file = example_->folder + "/input/endings.html";
        write_text(file, bytes);
        WindowUnderTest window(*context_);
        window->open_project_folder(example_->folder);
        window->onProjectFileSelected(file);
        ui::CodeEditor* editor = window->previewPanel()->source_editor();
        editor->moveCursor(QTextCursor::End);
        // The file is read right after the keys without waiting, so edits must reach the project
        // file at once; the pause applies to packing.
        QTest::keyClicks(editor, "<i>");
        QTest::keyClick(editor, Qt::Key_Return);
        // The editor may indent the new line; only the line ends matter here.
        QByteArray written = file_bytes(file);
        // Strips spaces but no line ends: "<i>\r\n" followed by four spaces becomes "<i>\r\n".
        while (written.endsWith(' ')) {
            written.chop(1);
        }
        QCOMPARE(written, expected);
    }

    void fileThatIsNotUtf8SaysWhyItIsReadOnly() {
        const QString file = example_->folder + "/input/latin1.html";
        // E9 opens a three-byte sequence in UTF-8, but "<" follows, so the bytes cannot be
        // decoded.
        write_text(file, "<p>caf\xE9</p>\n");
        WindowUnderTest window(*context_);
        window->show();
        window->open_project_folder(example_->folder);
        window->onProjectFileSelected(file);
        ui::PreviewPanel* preview = window->previewPanel();
        QVERIFY(preview->source_editor()->isReadOnly());
        QVERIFY(preview->notice()->isVisible());
        QCOMPARE(preview->notice()->text(), QString("Not UTF-8: shown read-only"));
        // Keys sent to the read-only editor must leave the bytes on disk as they were.
        QTest::keyClicks(preview->source_editor(), "x");
        QCOMPARE(file_bytes(file), QByteArray("<p>caf\xE9</p>\n"));

        // Selecting a readable file afterwards must clear both the notice and the read-only state.
        window->onProjectFileSelected(example_->folder + "/input/index.html");
        QVERIFY(!preview->notice()->isVisible());
        QVERIFY(!preview->source_editor()->isReadOnly());
    }
};

MOXAL_UI_TEST_MAIN(UnsavedEditsTest)
#include "unsaved_edits_test.moc"
