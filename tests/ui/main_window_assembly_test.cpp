// How the main window is put together: splitter widths from the
// preferences and back, the toolbar buttons and their tinted icons, the
// menus and their application-wide shortcuts, and the font preferences.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QToolButton>

#include "main_window_fixtures.h"
#include "ui/widgets/code_editor.h"
#include "ui/widgets/custom_title_bar.h"
#include "ui/widgets/preview_panel.h"
#include "ui_test_main.h"

using namespace moxal;
using namespace moxal::test;

// Builds a fresh main window in most tests and checks its assembly from outside. Preferences flow
// both ways: stored widths are applied when the window is shown and written back when it closes,
// and font and theme changes reach a window that is already open. The menu tests go through
// menu_bar() and find_entry(), as the menu bar has two possible homes. The pure parts, splitter
// arithmetic and icon tinting, are called directly as static functions.
class MainWindowAssemblyTest : public QObject {
    Q_OBJECT

  private:
    // Lives as long as the test object and holds the home folders of all its tests; it is removed
    // with its contents at the end.
    QTemporaryDir dir_;
    // Handed to each window by reference. The windows are locals of the test functions, so they
    // are gone before cleanup() destroys the context.
    std::unique_ptr<TestContext> context_;

    // The first opaque pixel's colour, without alpha.
    static QColor opaque_colour(const QPixmap& pixmap) {
        const QImage image = pixmap.toImage();
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor colour = image.pixelColor(x, y);
                // Antialiased edges are partly transparent, and their colour can be off by
                // rounding, so only a fully opaque pixel gives the exact tint.
                if (colour.alpha() == 255) {
                    return colour.toRgb();
                }
            }
        }
        // An invalid colour, which equals none of the expected ones, so a blank icon fails the
        // comparison.
        return {};
    }

    // Takes the custom title bar's menu bar when there is a title bar. Calling
    // QMainWindow::menuBar() regardless would not fail there: it creates an empty menu bar when
    // none is set, and the entries would seem to be missing.
    QMenuBar* menu_bar(const WindowUnderTest& window) {
        return window->title_bar() ? window->title_bar()->menu_bar() : window->menuBar();
    }

    // Looks one level deep, at the direct entries of the top menus, and compares the text exactly;
    // entries inside submenus are not found. Returns null when there is no match, so a caller
    // should check before using the result.
    QAction* find_entry(const WindowUnderTest& window, const QString& text) {
        for (QAction* top : menu_bar(window)->actions()) {
            for (QAction* entry : top->menu()->actions()) {
                if (entry->text() == text) {
                    return entry;
                }
            }
        }
        return nullptr;
    }

  private slots:
    // Gives each test, and each data row, a home of its own, so that preferences stored by one
    // cannot change the widths or fonts seen by the next. For the row "no width" the folder is
    // "home-splitterWidths-no width"; without a row the tag is null and adds nothing.
    void init() {
        const QString home =
            dir_.path() + "/home-" + QTest::currentTestFunction() + "-" + QTest::currentDataTag();
        QDir().mkpath(home);
        context_ = std::make_unique<TestContext>(home);
    }

    void cleanup() { context_.reset(); }

    // The numbers follow one pattern: a side of 0 becomes 260, a side is held between 180 and the
    // total minus 300, and the middle gets the rest but at least 300. For 1200 with 0 and 300 that
    // is 1200 - 260 - 300 = 640.
    void splitterWidths_data() {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("right");
        QTest::addColumn<QList<int>>("sizes");
        QTest::newRow("defaults") << 1200 << 260 << 260 << QList<int>{260, 680, 260};
        QTest::newRow("zero counts as 260") << 1200 << 0 << 300 << QList<int>{260, 640, 300};
        // The left side is cut to 700 - 300 = 400. The middle would then get 700 - 400 - 200 = 100
        // and is raised to 300, so the sizes add up to 900, more than the total.
        QTest::newRow("left too wide for 700") << 700 << 500 << 200 << QList<int>{400, 300, 200};
        QTest::newRow("at least 180") << 1000 << 90 << 120 << QList<int>{180, 640, 180};
        // The upper limit of 400 - 300 = 100 is below the minimum of 180, and the minimum wins for
        // both sides.
        QTest::newRow("narrow window") << 400 << 260 << 260 << QList<int>{180, 300, 180};
        QTest::newRow("no width") << 0 << 260 << 260 << QList<int>{180, 300, 180};
    }

    void splitterWidths() {
        QFETCH(int, total);
        QFETCH(int, left);
        QFETCH(int, right);
        QFETCH(QList<int>, sizes);
        QCOMPARE(ui::MainWindow::_splitter_sizes_for(total, left, right), sizes);
    }

    // The width is stored before the window is built. The left side is awaited because the sizes
    // may settle shortly after the window is exposed; once it is right, the other side, for which
    // nothing was stored, must already have its default of 260.
    void storedWidthsApplyOnceShown() {
        context_->prefs()->set("main_left_width", 320);
        WindowUnderTest window(*context_);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.window.get()));
        // The two 1-pixel handles take their share of the window's width.
        QTRY_VERIFY(qAbs(window->main_splitter()->sizes().first() - 320) <= 1);
        QVERIFY(qAbs(window->main_splitter()->sizes().last() - 260) <= 1);
    }

    void closingStoresTheWidths() {
        WindowUnderTest window(*context_);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.window.get()));
        window->main_splitter()->setSizes({300, 600, 240});
        // Read back and not assumed to be 300, 600 and 240: QSplitter fits requested sizes to the
        // space it really has, so the stored widths are compared with what it made of them.
        const QList<int> sizes = window->main_splitter()->sizes();
        window->close();
        QCOMPARE(context_->prefs()->get("main_left_width").toInt(), sizes[0]);
        QCOMPARE(context_->prefs()->get("main_right_width").toInt(), sizes[2]);
    }

    // The order is relied on elsewhere: the first size is stored as main_left_width and the last
    // as main_right_width, so swapping two panels would mix up their widths.
    void panelsSitInTheSplitterInOrder() {
        WindowUnderTest window(*context_);
        QSplitter* splitter = window->main_splitter();
        QCOMPARE(splitter->count(), 3);
        QCOMPARE(splitter->widget(0)->objectName(), QString("MainSidebarPanel"));
        QCOMPARE(splitter->widget(1)->objectName(), QString("MainPreviewPanel"));
        QCOMPARE(splitter->widget(2)->objectName(), QString("MainInspectorPanel"));
        QCOMPARE(splitter->handleWidth(), 1);
        // Keeps a side panel from being dragged shut. A width of 0 could not be restored anyway,
        // since 0 counts as 260.
        QVERIFY(!splitter->childrenCollapsible());
        // "[*]" is where the unsaved marker goes; it is not shown.
        QCOMPARE(window->windowTitle(), QString("Moxal[*]"));
    }

    void sixToolbarButtons() {
        WindowUnderTest window(*context_);
        const QList<std::pair<QString, QString>> expected = {
            {"new", "New Project"},           {"open", "Open Project"},
            {"save", "Save Project"},         {"convert", "Convert Theme"},
            {"darkmode", "Toggle Dark Mode"}, {"settings", "Settings"}};
        for (const auto& [key, tooltip] : expected) {
            QToolButton* button = window->title_button(key);
            // Stops the test with the key as message before the null button would be used.
            QVERIFY2(button, qPrintable(key));
            QCOMPARE(button->toolTip(), tooltip);
            QVERIFY(button->autoRaise());
            QCOMPARE(button->property("titleAction").toBool(), true);
            QVERIFY(button->width() >= 34 && button->height() >= 28);
            QVERIFY2(!button->icon().isNull(), qPrintable(key));
        }
        // The parent is only compared when the window has both a native frame and a custom title
        // bar; in other setups this part is skipped.
        if (window->uses_native_frame() && window->title_bar()) {
            // All six follow the menu bar in the title bar's left area.
            QCOMPARE(window->title_button("settings")->parentWidget(),
                     window->title_bar()->left_area());
        }
    }

    void toolbarIconsAreTintedAndFollowTheAppearance() {
        const QIcon icon =
            ui::MainWindow::_build_toolbar_icon(":/moxal/ui/assets/icons/save_light.svg", 20);
        // Grey is the resting colour; hovering (Active) or being checked (On) each give the same
        // blue accent.
        QCOMPARE(opaque_colour(icon.pixmap(20, QIcon::Normal, QIcon::Off)), QColor("#9AA0A6"));
        QCOMPARE(opaque_colour(icon.pixmap(20, QIcon::Active, QIcon::Off)), QColor("#0B63F3"));
        QCOMPARE(opaque_colour(icon.pixmap(20, QIcon::Normal, QIcon::On)), QColor("#0B63F3"));
        // A missing file must not crash or leave a coloured box, but give an icon with no pixmap.
        QVERIFY(ui::MainWindow::_build_toolbar_icon(":/no/such.svg", 20)
                    .pixmap(20, QIcon::Normal, QIcon::Off)
                    .isNull());

        WindowUnderTest window(*context_);
        QToolButton* save = window->title_button("save");
        // The cache key identifies the icon's contents, so a different key after the theme change
        // shows that the button received a new icon, whatever its grey is in dark mode.
        const qint64 before = save->icon().cacheKey();
        context_->theme_controller()->set_user_theme("dark");
        QVERIFY(save->icon().cacheKey() != before);
        QCOMPARE(opaque_colour(save->icon().pixmap(20, QIcon::Active, QIcon::Off)),
                 QColor("#0B63F3"));
    }

    void menusWithApplicationWideShortcuts_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("shortcut");
        QTest::newRow("settings") << "Settings"
                                  << "Ctrl+,";
        QTest::newRow("quit") << "Quit Moxal"
                              << "Ctrl+Q";
        QTest::newRow("new") << "New Project"
                             << "Ctrl+N";
        QTest::newRow("open") << "Open Project"
                              << "Ctrl+O";
        QTest::newRow("save") << "Save Project"
                              << "Ctrl+S";
        QTest::newRow("save as") << "Save Project As"
                                 << "Ctrl+Shift+S";
        QTest::newRow("convert") << "Convert Theme"
                                 << "Ctrl+K";
        QTest::newRow("updates") << "Check for Updates"
                                 << "";
        QTest::newRow("clear") << "Clear Recent Projects"
                               << "";
        // The text ends in the single ellipsis character; find_entry() compares exactly, so three
        // dots would not match.
        QTest::newRow("template folder") << "Choose Template Folder\u2026"
                                         << "";
        QTest::newRow("conversion log") << "Conversion Log"
                                        << "Ctrl+L";
    }

    void menusWithApplicationWideShortcuts() {
        QFETCH(QString, entry);
        QFETCH(QString, shortcut);
        WindowUnderTest window(*context_);
        QStringList titles;
        for (QAction* top : menu_bar(window)->actions()) {
            titles << top->text();
        }
        // The extra parentheses keep the commas of the braced list from being read as macro
        // arguments.
        QCOMPARE(titles, (QStringList{"Moxal", "File", "Project", "View"}));
        QAction* action = find_entry(window, entry);
        QVERIFY(action);
        QCOMPARE(action->shortcut(), QKeySequence(shortcut));
        // Required for entries without a shortcut too, so that one added later works across the
        // application.
        QCOMPARE(action->shortcutContext(), Qt::ApplicationShortcut);
    }

    // On macOS Qt uses these roles to move entries into the application menu. Setting them
    // explicitly avoids its guessing from the entry's text. The entries are used unchecked, as the
    // test above looks up all three.
    void menuRolesForTheApplicationMenu() {
        WindowUnderTest window(*context_);
        QCOMPARE(find_entry(window, "Check for Updates")->menuRole(),
                 QAction::ApplicationSpecificRole);
        QCOMPARE(find_entry(window, "Settings")->menuRole(), QAction::PreferencesRole);
        QCOMPARE(find_entry(window, "Quit Moxal")->menuRole(), QAction::QuitRole);
    }

    void shortcutWorksFromAnotherWindow() {
        WindowUnderTest window(*context_);
        window->show();
        QWidget other;
        other.show();
        other.activateWindow();
        // Shortcuts are resolved against the active window, so the key may only be sent once the
        // other window has really become active.
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QTest::keyClick(&other, Qt::Key_S, Qt::ControlModifier);
        // Save without a project reports itself in the main window.
        QCOMPARE(window->statusBar()->currentMessage(), QString("Save failed: no project loaded."));
    }

    void fontPreferencesReachTheEditor() {
        WindowUnderTest window(*context_);
        QPlainTextEdit* editor = window->previewPanel()->source_editor();
        // Taken before any preference is set, so it is the family that "System" has to give.
        const QString family = editor->font().family();
        context_->prefs()->set("ui_font_size", "Large");
        QCOMPARE(editor->font().pointSize(), 15);
        context_->prefs()->set("ui_font_family", "System");
        QCOMPARE(editor->font().family(), family);
        QCOMPARE(editor->font().pointSize(), 15);
        // An unknown size name is ignored: the 15 points from "Large" remain.
        context_->prefs()->set("ui_font_size", "Enormous");
        QCOMPARE(editor->font().pointSize(), 15);
    }
};

MOXAL_UI_TEST_MAIN(MainWindowAssemblyTest)
#include "main_window_assembly_test.moc"
