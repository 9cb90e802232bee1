// What users see of the appearance: a light/dark switch restyles the
// inspector at once and keeps the editor's font, the stored font size holds
// from the start, dark file icons are tinted, long names are elided, and the
// start window answers Ctrl+O and Ctrl+Q.
#include <QFileDialog>
#include <QSignalSpy>

#include "main_window_fixtures.h"
#include "ui/widgets/code_editor.h"
#include "ui/widgets/custom_combo_box.h"
#include "ui/widgets/file_icon_provider.h"
#include "ui/widgets/inspector_panel.h"
#include "ui/widgets/preview_panel.h"
#include "ui/windows/startup_window.h"
#include "ui_test_main.h"

using namespace moxal;
using namespace moxal::test;

class AppearancePolishTest : public QObject {
    Q_OBJECT

  private:
    // Declared before the context, so the folder holding its home is deleted last.
    QTemporaryDir dir_;
    std::unique_ptr<TestContext> context_;

    // The colour of an icon's most opaque pixel at 16 × 16.
    static QColor icon_colour(const QIcon& icon) {
        const QImage image = icon.pixmap(16, 16).toImage();
        QColor best;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // The strict comparison keeps the first of equally opaque pixels. Opaque pixels
                // are preferred because blended edge pixels give a less exact colour. An empty
                // image leaves the colour invalid.
                if (!best.isValid() || pixel.alpha() > best.alpha()) {
                    best = pixel;
                }
            }
        }
        return best;
    }

  private slots:
    void init() {
        // A home of its own for each test, so preferences stored by one do not reach the next.
        const QString home = dir_.path() + "/home-" + QTest::currentTestFunction();
        QDir().mkpath(home);
        context_ = std::make_unique<TestContext>(home);
    }

    void cleanup() {
        context_.reset();
        // The application object is shared by all tests in this program, so a sheet left on it
        // would style the next test's widgets.
        qApp->setStyleSheet(QString());
    }

    void themeSwitchRestylesTheMappingBoxAndKeepsTheEditorFont() {
        WindowUnderTest window(*context_);
        window->show();
        // Set while the window is already showing, so the new size has to reach the open editor.
        // storedFontSizeAppliesAtStart covers the other order.
        context_->prefs()->set("ui_font_size", "Extra Large");
        ui::CodeEditor* editor = window->previewPanel()->source_editor();
        QCOMPARE(editor->font().pointSize(), 17);
        // Kept as text to compare twice: it must differ after the first switch and be the same
        // again after the second.
        const QString light_sheet = window->inspectorPanel()->mapping_box()->styleSheet();

        window->onToggleDarkMode();
        QVERIFY(context_->theme_controller()->current_dark());
        const QString dark_sheet = window->inspectorPanel()->mapping_box()->styleSheet();
        QVERIFY2(light_sheet != dark_sheet, qPrintable(dark_sheet));
        QVERIFY(dark_sheet.contains("#C7CBD0"));
        // A new application style sheet can reset widget fonts, so the size is checked again after
        // each switch. The document has a default font of its own, which has to match the
        // widget's.
        QCOMPARE(editor->font().pointSize(), 17);
        QCOMPARE(editor->document()->defaultFont().pointSize(), 17);

        window->onToggleDarkMode();
        QCOMPARE(window->inspectorPanel()->mapping_box()->styleSheet(), light_sheet);
        QCOMPARE(editor->font().pointSize(), 17);
    }

    void storedFontSizeAppliesAtStart() {
        // Stored before the window exists, so the size must be picked up during construction,
        // without a change signal.
        context_->prefs()->set("ui_font_size", "Small");
        WindowUnderTest window(*context_);
        QCOMPARE(window->previewPanel()->source_editor()->font().pointSize(), 12);
    }

    void darkFileIconsAreTinted() {
        QTemporaryDir files;
        write_text(files.path() + "/page.html", "<p></p>");
        const QFileInfo file(files.path() + "/page.html");
        ui::MoxalFileIconProvider light(false);
        ui::MoxalFileIconProvider dark(true);
        const QIcon dark_icon = dark.icon(file);
        // Without a platform icon there are no pixels to compare, so the test is skipped instead
        // of failing.
        if (light.icon(file).pixmap(16, 16).isNull()) {
            QSKIP("the platform offers no file icon here");
        }
        // QColor::name() writes its hex digits in lower case, hence the conversion before
        // comparing with the constant.
        QCOMPARE(icon_colour(dark_icon).name().toUpper(),
                 QString(ui::MoxalFileIconProvider::DARK_FILE_ICON_COLOR));
        // Guards against a pass in which the platform's own icon already had the tint colour.
        QVERIFY(icon_colour(light.icon(file)) != icon_colour(dark_icon));
    }

    void longNamesInTheTreeAreElidedInTheMiddle() {
        WindowUnderTest window(*context_);
        QCOMPARE(window->projectSidebar()->tree()->textElideMode(), Qt::ElideMiddle);
    }

    void startWindowAnswersCtrlOAndCtrlQ() {
        ui::StartupWindow window(context_.get(), context_->prefs());
        window.show();
        // Shortcuts fire only in the active window, so the key presses have to wait for
        // activation.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QSignalSpy closed(&window, &ui::StartupWindow::closed);
        // Ctrl+O asks twice: cancelling the file dialog leads to the folder dialog, which is
        // cancelled as well. The titles are expected in that order.
        DialogAnswers answers({cancel(), cancel()});
        QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(answers.titles(), (QStringList{"Open Project File (.moxalproj)",
                                                "Open Project Folder (.moxalproj)"}));
        // The dialogs may have taken the activation, and Ctrl+Q needs it back.
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
        // One key press must close the window once, with a single closed signal.
        QCOMPARE(closed.count(), 1);
        QVERIFY(!window.isVisible());
    }
};

MOXAL_UI_TEST_MAIN(AppearancePolishTest)
#include "appearance_polish_test.moc"
