// The update dialog: titles, texts, buttons and style for an ordinary and a
// required update, and what each answer opens (only web addresses, and only
// for the button that names them).
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "ui/dialogs/update_dialog.h"
#include "ui_test_main.h"
#include "update_test_support.h"

using namespace moxal;
using namespace moxal::test;

namespace {

// Builds the release under test. A required one carries "1.2.0" in its third field, equal to its
// own version, while an ordinary one carries "0.0.0"; the flag itself goes in last.
UpdateInfo info(bool required, const QString& download = "https://dl.example/moxal.AppImage",
                const QString& notes = "https://moxal.app/notes/1.2.0") {
    // The notes address comes before the download address here, the reverse of the parameter
    // order. Both are QString, so a swap would still compile and only the answers() rows would
    // show it.
    return {"1.2.0", 4, required ? "1.2.0" : "0.0.0", notes, download, required};
}

}  // namespace

// Two ways of testing are used. build_box() hands back the box and its buttons for inspection
// without waiting for an answer, while show() returns only once the box is answered, so answers()
// needs a BoxAnswer running beforehand.
class UpdateDialogTest : public QObject {
    Q_OBJECT

  private slots:
    // Column names and types must match the QFETCH lines in box_texts(), since Qt Test looks them
    // up by name at run time.
    void box_texts_data() {
        QTest::addColumn<bool>("required");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("informative");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("available")
            << false << "Update Available"
            << "" << QStringList{"Download Update", "View Release Notes", "Later"};
        QTest::newRow("required") << true << "Update Required"
                                  << "This update is required to continue using Moxal."
                                  << QStringList{"Download Update", "View Release Notes"};
    }
    void box_texts() {
        QFETCH(bool, required);
        QFETCH(QString, title);
        QFETCH(QString, informative);
        QFETCH(QStringList, buttons);
        QWidget parent;
        // The box becomes a child of parent, so parent is declared first and therefore destroyed
        // last.
        ui::UpdateDialog dialog(info(required), &parent);
        const ui::UpdateDialog::Box built = dialog.build_box();
        QMessageBox* box = built.box.get();
        QCOMPARE(box->windowTitle(), title);
        QCOMPARE(box->text(), QString("Moxal 1.2.0 is available."));
        QCOMPARE(box->informativeText(), informative);
        QCOMPARE(box->icon(), QMessageBox::NoIcon);
        QCOMPARE(box->parentWidget(), &parent);
        QCOMPARE(box->windowModality(), Qt::WindowModal);
        QCOMPARE(box->styleSheet(),
                 QString("QMessageBox QLabel { border: none; background: transparent; }"));
        QStringList texts;
        for (QAbstractButton* button : box->buttons()) {
            texts << button->text();
        }
        // QMessageBox arranges buttons by role and platform style, so buttons() may not follow the
        // order in the table. Sorting both lists compares which buttons exist, not where they
        // stand.
        texts.sort();
        buttons.sort();
        QCOMPARE(texts, buttons);
        QCOMPARE(box->buttonRole(built.download), QMessageBox::AcceptRole);
        QCOMPARE(box->buttonRole(built.notes), QMessageBox::ActionRole);
        // Later exists exactly when the update is not required: for the required row both sides
        // are false, and the role check below is skipped because the pointer is null.
        QCOMPARE(built.later != nullptr, !required);
        if (built.later) {
            QCOMPARE(box->buttonRole(built.later), QMessageBox::RejectRole);
        }
    }

    void version_from_the_feed_is_plain_text() {
        UpdateInfo odd = info(false);
        // With QMessageBox's default automatic format this string would be recognised as markup
        // and shown as a link reading "1.2". The test expects the tags to appear literally in the
        // text.
        odd.version = "<a href=\"file:///tmp/x\">1.2</a>";
        ui::UpdateDialog dialog(odd, nullptr);
        const ui::UpdateDialog::Box built = dialog.build_box();
        QCOMPARE(built.box->textFormat(), Qt::PlainText);
        QCOMPARE(built.box->text(), "Moxal " + odd.version + " is available.");
    }

    // Each row is one answer to one box. The button column holds a button's text or one of
    // BoxAnswer's special values, and a button text that matches nothing would silently reject the
    // box instead.
    void answers_data() {
        QTest::addColumn<bool>("required");
        QTest::addColumn<QString>("download");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("button");  // empty: the box is closed
        QTest::addColumn<QString>("opened");  // empty: nothing
        const QString dl = "https://dl.example/moxal.AppImage";
        const QString notes = "https://moxal.app/notes/1.2.0";
        QTest::newRow("download") << false << dl << notes << "Download Update" << dl;
        QTest::newRow("release notes") << false << dl << notes << "View Release Notes" << notes;
        QTest::newRow("later") << false << dl << notes << "Later"
                               << "";
        QTest::newRow("closed") << false << dl << notes << ""
                                << "";
        QTest::newRow("required, download") << true << dl << notes << "Download Update" << dl;
        QTest::newRow("required, declined") << true << dl << notes << ""
                                            << "";
        QTest::newRow("closed through the frame") << false << dl << notes << "<close>"
                                                  << "";
        QTest::newRow("escape") << false << dl << notes << "<escape>"
                                << "";
        // Qt ignores the frame's close button and Escape when a message box has no escape button,
        // which it can derive from a single reject-role button. The required box has only accept
        // and action roles, so this row and the next check that it still closes.
        QTest::newRow("required, closed through the frame") << true << dl << notes << "<close>"
                                                            << "";
        QTest::newRow("required, escape") << true << dl << notes << "<escape>"
                                          << "";
        // The button stays in the box even without an address; pressing it must close the box and
        // open nothing.
        QTest::newRow("no notes address") << false << dl << ""
                                          << "View Release Notes"
                                          << "";
        QTest::newRow("no download address") << false << "" << notes << "Download Update"
                                             << "";
        // UrlSink also registers the file and javascript schemes, so an address wrongly opened
        // here would be recorded and fail the comparison rather than reach the desktop.
        QTest::newRow("download that is a local file")
            << false << "file:///tmp/moxal.sh" << notes << "Download Update"
            << "";
        QTest::newRow("notes that run script") << false << dl << "javascript:alert(1)"
                                               << "View Release Notes"
                                               << "";
    }
    void answers() {
        QFETCH(bool, required);
        QFETCH(QString, download);
        QFETCH(QString, notes);
        QFETCH(QString, button);
        QFETCH(QString, opened);
        UrlSink sink;
        QWidget parent;
        parent.show();
        ui::UpdateDialog dialog(info(required, download, notes), &parent);
        // Must exist before show(), which blocks. Its 10 ms timer fires inside the box's own event
        // loop, finds the active modal box and answers it.
        BoxAnswer answer(button);
        dialog.show();
        QVERIFY(answer.answered);
        // Set when a box that was closed, escaped or rejected is still visible 500 ms later;
        // BoxAnswer then ends it by force so that show() can return.
        QVERIFY2(!answer.stuck, "the box stayed open");
        QCOMPARE(answer.parent, &parent);
        // An empty entry becomes an empty list, not a list holding one empty QUrl, so those rows
        // require that nothing at all was opened.
        const QList<QUrl> expected = opened.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(opened)};
        QCOMPARE(sink.urls, expected);
    }
};

MOXAL_UI_TEST_MAIN(UpdateDialogTest)
#include "update_dialog_test.moc"
