// The preferences window: frame, sidebar and pages, the fixed light style in
// both appearances, every control writing its preference at once (and none
// while the dialog opens), the editor font, the theme switch reaching the
// theme controller, the Help links, the application display name, and the
// main window's Settings command.
#include <QButtonGroup>
#include <QFontDatabase>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStackedWidget>

#include "main_window_fixtures.h"
#include "services/update_checker_feed.h"
#include "ui/dialogs/preferences_window.h"
#include "ui/widgets/code_editor.h"
#include "ui/widgets/custom_combo_box.h"
#include "ui/widgets/preview_panel.h"
#include "ui/widgets/status_bar.h"
#include "ui_test_main.h"
#include "update_test_support.h"

using namespace moxal;
using namespace moxal::test;

namespace {

// The texts come back in row order, so one comparison with a list checks the labels, their order
// and their number together.
QStringList item_texts(QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) {
        texts << list->item(i)->text();
    }
    return texts;
}

// Looks for an exact text match and gives nullptr when no button has it. The tests use the result
// without a check, so the labels they pass must be the ones on the buttons.
QAbstractButton* mode_button(ui::PreferencesWindow& prefs, const QString& text) {
    for (QAbstractButton* button : prefs.mode_group()->buttons()) {
        if (button->text() == text) {
            return button;
        }
    }
    return nullptr;
}

// Reads the font of the live source editor, not a stored preference, so the tests see whether a
// choice in the dialog really reached the main window.
QFont editor_font(const WindowUnderTest& window) {
    return window->previewPanel()->source_editor()->font();
}

}  // namespace

// Each test works on three layers: the context made by init(), a WindowUnderTest over it, and a
// PreferencesWindow over that window. The dialog reads its starting values while it is
// constructed, so a test that needs stored values sets them first. The inner layers are locals of
// the test and are gone before cleanup() drops the context, even when a failed check returns
// early.
class PreferencesWindowTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Declared after dir_, so even without cleanup() the context would be destroyed before its
    // temporary directory is removed.
    std::unique_ptr<TestContext> context_;

    // Looks the object up in context_ on each call, so it follows when make_context() replaces the
    // context. Tests that call it name their dialog prefs_window, because a local called prefs
    // would hide this method.
    Preferences* prefs() const { return context_->prefs(); }

    // Replaces the current context with one in a home directory of its own. A test may call it
    // again to get another theme mode, but must do so before it builds a window on the context.
    void make_context(const QString& theme_mode = "light") {
        // The function name alone is not unique: a data-driven test runs once for each row, and a
        // test may make a second context after init(). The counter keeps the homes apart, as in
        // "initial_page-8" and "initial_page-9", so no preferences leak from one run into the
        // next.
        const QString home =
            dir_.path() + "/" + QTest::currentTestFunction() + "-" + QString::number(++contexts_);
        QDir().mkpath(home);
        // The new context is complete before the assignment destroys the old one, so for a moment
        // both exist. Their separate homes keep them from sharing files.
        context_ = std::make_unique<TestContext>(home, theme_mode);
    }
    // Raised before use, so the first home ends in "-1". Nothing resets it between tests.
    int contexts_ = 0;

  private slots:
    // Qt Test calls this before each test function and again before each data row, so every run
    // starts in light mode with a new home.
    void init() { make_context(); }
    void cleanup() { context_.reset(); }

    void frame_sidebar_and_pages() {
        WindowUnderTest window(*context_);
        ui::PreferencesWindow prefs(window.window.get());
        QCOMPARE(prefs.objectName(), QString("PrefsDialog"));
        QVERIFY(prefs.testAttribute(Qt::WA_StyledBackground));
#ifdef Q_OS_LINUX
        // The title, the platform property and the shell widget are checked in Linux builds only.
        QCOMPARE(prefs.windowTitle(), QString("Preferences"));
        QCOMPARE(prefs.property("prefsPlatform").toString(), QString("linux"));
        QVERIFY(prefs.findChild<QWidget*>("PrefsShell") != nullptr);
#endif
        // Window modality blocks the parent window and its ancestors, not the other windows of the
        // application.
        QCOMPARE(prefs.windowModality(), Qt::WindowModal);
        QCOMPARE(prefs.minimumSize(), QSize(860, 560));
        QVERIFY(!prefs.windowIcon().isNull());
        QCOMPARE(prefs.styleSheet(), ui::PreferencesWindow::_light_stylesheet());

        QListWidget* sidebar = prefs.sidebar();
        // The order matters beyond looks: a row number in the sidebar is also the index of its
        // page in the stack.
        QCOMPARE(item_texts(sidebar), (QStringList{"Theme", "General", "Help"}));
        QCOMPARE(sidebar->width(), 160);
        QCOMPARE(sidebar->item(1)->sizeHint().height(), 36);
        QCOMPARE(sidebar->focusPolicy(), Qt::NoFocus);
        QCOMPARE(sidebar->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(prefs.findChild<QLabel*>("PrefsSidebarTitle")->text(), QString("SETTINGS"));
        QCOMPARE(prefs.findChild<QLabel*>("PrefsFooterVersion")->text(), QString("v1.1.0"));
        QCOMPARE(prefs.findChild<QFrame*>("PrefsSidebarDivider")->width(), 1);

        QCOMPARE(prefs.pages()->count(), 3);
        for (int i = 0; i < 3; ++i) {
            // The cast gives null for a page that is not a scroll area, and the && then stops
            // before the pointer is used. A resizable area stretches its content to the width of
            // the page.
            auto* area = qobject_cast<QScrollArea*>(prefs.pages()->widget(i));
            QVERIFY(area && area->widgetResizable() && area->frameShape() == QFrame::NoFrame);
        }
        // Moving the sidebar row is enough to change the page; the test does not touch the stack
        // itself.
        sidebar->setCurrentRow(2);
        QCOMPARE(prefs.pages()->currentIndex(), 2);
    }

    // An absent or unknown key falls back to the first page, and letter case is ignored, so "HeLp"
    // gives page 2.
    void initial_page_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("page");
        QTest::newRow("none") << "" << 0;
        QTest::newRow("general") << "general" << 1;
        QTest::newRow("any letter case") << "HeLp" << 2;
        QTest::newRow("unknown") << "advanced" << 0;
    }
    void initial_page() {
        QFETCH(QString, key);
        QFETCH(int, page);
        WindowUnderTest window(*context_);
        ui::PreferencesWindow prefs(window.window.get(), key);
        // The sidebar and the stack are compared separately, since a start page set on only one of
        // them would leave the two out of step.
        QCOMPARE(prefs.sidebar()->currentRow(), page);
        QCOMPARE(prefs.pages()->currentIndex(), page);
    }

    // The version comes from the application object. With a null pointer the fixed text "v0.1.0"
    // is used, and a dialog whose parent has no application must show the same fallback in its
    // footer.
    void version_text() {
        QCOMPARE(ui::PreferencesWindow::_resolve_version(context_.get()), QString("v1.1.0"));
        QCOMPARE(ui::PreferencesWindow::_resolve_version(nullptr), QString("v0.1.0"));
        QWidget plain;
        ui::PreferencesWindow prefs(&plain);  // no application behind this parent
        QCOMPARE(prefs.findChild<QLabel*>("PrefsFooterVersion")->text(), QString("v0.1.0"));
    }

    void opening_shows_the_stored_values_and_writes_nothing() {
        // The blanks and the capital letter are deliberate: the dialog has to trim the mode and
        // ignore its case to check the Dark button.
        prefs()->set("theme_mode", " Dark ");
        // value(0) gives an empty string instead of failing when the list of families is empty.
        const QString family = QFontDatabase::families().value(0);
        prefs()->set("ui_font_family", family);
        prefs()->set("ui_font_size", "Large");
        // The engine is stored as a short key, while the box shows a label: "wp" must appear as
        // "WordPress".
        prefs()->set("default_engine", "wp");
        prefs()->set("default_save_dir", "/srv/sites");
        WindowUnderTest window(*context_);
        // The spy starts after the set() calls above and before the dialog is built, so it counts
        // only writes that the dialog causes.
        QSignalSpy writes(prefs(), &Preferences::changed);
        ui::PreferencesWindow prefs_window(window.window.get());

        // A control that reported a change while it was being filled with its stored value would
        // show up here as a write.
        QCOMPARE(writes.size(), 0);
        QVERIFY(mode_button(prefs_window, "Dark")->isChecked());
        QCOMPARE(prefs_window.font_family_box()->currentText(), family);
        QCOMPARE(prefs_window.font_family_box()->itemText(0), QString("System"));
        QCOMPARE(prefs_window.font_size_box()->currentText(), QString("Large"));
        QCOMPARE(prefs_window.engine_box()->currentText(), QString("WordPress"));
        QCOMPARE(prefs_window.save_dir_edit()->text(), QString("/srv/sites"));
        QCOMPARE(prefs_window.save_dir_edit()->placeholderText(),
                 QString("Select default save location"));
        // The editor follows the stored choices as soon as the dialog opens.
        QCOMPARE(editor_font(window).pointSize(), 15);
        QCOMPARE(editor_font(window).family(), family);
    }

    // An empty stored mode counts as "system", not as the light mode that the context starts with.
    void mode_button_checked_from_the_stored_mode_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("checked");
        QTest::newRow("light") << "light"
                               << "Light";
        QTest::newRow("empty means system") << ""
                                            << "System";
        QTest::newRow("system") << "system"
                                << "System";
    }
    void mode_button_checked_from_the_stored_mode() {
        QFETCH(QString, stored);
        QFETCH(QString, checked);
        // Replaces the "light" that init() put in place, before the dialog reads it.
        prefs()->set("theme_mode", stored);
        WindowUnderTest window(*context_);
        ui::PreferencesWindow prefs_window(window.window.get());
        QCOMPARE(prefs_window.mode_group()->checkedButton()->text(), checked);
        // An exclusive group unchecks the old button when another is clicked, so two modes cannot
        // be checked together.
        QVERIFY(prefs_window.mode_group()->exclusive());
    }

    void theme_buttons_switch_the_appearance() {
        WindowUnderTest window(*context_);
        ui::PreferencesWindow prefs_window(window.window.get());
        ui::ThemeController* theme = context_->theme_controller();
        // Created before the first click, so that the click's signal is recorded.
        QSignalSpy switched(theme, &ui::ThemeController::themeChanged);

        // One click has to reach the controller's mode, its current appearance and the stored
        // preference, and to send a single signal.
        mode_button(prefs_window, "Dark")->click();
        QCOMPARE(theme->user_mode(), QString("dark"));
        QVERIFY(theme->current_dark());
        QCOMPARE(prefs()->get("theme_mode").toString(), QString("dark"));
        QCOMPARE(switched.size(), 1);
        // The outer first() is the first recorded signal and the inner one its first argument,
        // which is true for dark.
        QCOMPARE(switched.first().first().toBool(), true);

        mode_button(prefs_window, "System")->click();  // the test's system is light
        // The choice itself is stored, not the appearance it leads to: "system" stays "system"
        // although it currently means light.
        QCOMPARE(prefs()->get("theme_mode").toString(), QString("system"));
        QVERIFY(!theme->current_dark());
        mode_button(prefs_window, "Light")->click();
        QCOMPARE(prefs()->get("theme_mode").toString(), QString("light"));
        QCOMPARE(prefs_window.mode_group()->checkedButton()->text(), QString("Light"));
    }

    void editor_font_choices() {
        WindowUnderTest window(*context_);
        ui::PreferencesWindow prefs_window(window.window.get());
        // The editor gets 13 points from the "Default" size even though the box itself shows
        // another entry at this moment.
        QCOMPARE(editor_font(window).pointSize(), 13);  // "Default" when nothing is stored

        ui::ChevronComboBox* sizes = prefs_window.font_size_box();
        QCOMPARE(sizes->count(), 4);
        // The box starts at its first entry ("Small") when nothing is stored.
        for (const auto& [label, points] :
             {std::pair{"Large", 15}, std::pair{"Small", 12}, std::pair{"Extra Large", 17},
              std::pair{"Default", 13}, std::pair{"Large", 15}}) {
            // A combo box reports a change only when its current entry differs from the one
            // before. The list therefore starts with "Large": "Small" as the first step would
            // leave the box where it is and store nothing. The last step is "Large" again, which
            // leaves the editor at 15 points for the check at the end of the test.
            sizes->setCurrentText(label);
            QCOMPARE(prefs()->get("ui_font_size").toString(), QString(label));
            QCOMPARE(editor_font(window).pointSize(), points);
            QCOMPARE(prefs_window.font_size_label(), QString(label));
        }

        ui::ChevronComboBox* families = prefs_window.font_family_box();
        // "System" and at least one real family are needed, so that the last entry taken below is
        // not "System" itself.
        QVERIFY(families->count() >= 2);
        QCOMPARE(families->findText("System"), 0);
        const QString chosen = families->itemText(families->count() - 1);
        families->setCurrentText(chosen);
        QCOMPARE(prefs()->get("ui_font_family").toString(), chosen);
        QCOMPARE(editor_font(window).family(), chosen);
        // The choice is also published as a property of the application object, separate from the
        // font set on the editor.
        QCOMPARE(qApp->property("moxal_preferred_font_family").toString(), chosen);

        // "System" is stored as such: no family is imposed, on the editor or
        // in the application's style sheet.
        families->setCurrentIndex(0);
        QCOMPARE(prefs()->get("ui_font_family").toString(), QString("System"));
        // The property is emptied rather than set to "System", which is a label of the box and not
        // the name of a font family.
        QCOMPARE(qApp->property("moxal_preferred_font_family").toString(), QString());
        QVERIFY(editor_font(window).family() != "System");
        // Changing the family must keep the size chosen last in the loop, "Large" with 15 points.
        QCOMPARE(editor_font(window).pointSize(), 15);
    }

    // The two last rows hold the fallback: an unknown label and an empty one give the 13 points of
    // "Default".
    void font_point_sizes_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("points");
        QTest::newRow("Small") << "Small" << 12;
        QTest::newRow("Default") << "Default" << 13;
        QTest::newRow("Large") << "Large" << 15;
        QTest::newRow("Extra Large") << "Extra Large" << 17;
        QTest::newRow("other") << "Huge" << 13;
        QTest::newRow("empty") << "" << 13;
    }
    void font_point_sizes() {
        QFETCH(QString, label);
        QFETCH(int, points);
        // The mapping is static and needs no dialog, so labels that the box does not offer can be
        // tried too.
        QCOMPARE(ui::PreferencesWindow::font_point_size(label), points);
    }

    // The opposite direction of the "wp" case above: choosing the label "Hugo" must store the key
    // "hugo".
    void default_engine_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("key");
        QTest::newRow("Hugo") << "Hugo"
                              << "hugo";
        QTest::newRow("Eleventy") << "Eleventy"
                                  << "eleventy";
        QTest::newRow("Publii") << "Publii"
                                << "publii";
    }
    void default_engine() {
        QFETCH(QString, label);
        QFETCH(QString, key);
        WindowUnderTest window(*context_);
        ui::PreferencesWindow prefs_window(window.window.get(), "general");
        // The count together with the first and the last entry shows that the list is complete at
        // both ends.
        QCOMPARE(prefs_window.engine_box()->count(), 7);
        QCOMPARE(prefs_window.engine_box()->itemText(0), QString("WordPress"));
        QCOMPARE(prefs_window.engine_box()->itemText(6), QString("Publii"));
        prefs_window.engine_box()->setCurrentText(label);
        QCOMPARE(prefs()->get("default_engine").toString(), key);
    }

    void save_location_is_written_on_every_keystroke() {
        WindowUnderTest window(*context_);
        ui::PreferencesWindow prefs_window(window.window.get(), "general");
        QLineEdit* edit = prefs_window.save_dir_edit();
        QSignalSpy writes(prefs(), &Preferences::changed);
        QStringList stored;
        for (const QChar c : QString(" /srv ")) {
            // Sends real key events instead of calling setText(), so the field reports each
            // character as an edit by the user.
            QTest::keyClick(edit, c.toLatin1());
            stored << prefs()->get("default_save_dir").toString();
        }
        // The stored value is trimmed after each key. The first blank leaves it empty, the next
        // four keys build "/srv" one character at a time, and the last blank changes nothing.
        QCOMPARE(stored, (QStringList{"", "/", "/s", "/sr", "/srv", "/srv"}));
        // Only the stored copy is trimmed. The field keeps the blanks, so that a blank in the
        // middle of a path can be typed before the text after it.
        QCOMPARE(edit->text(), QString(" /srv "));
        QCOMPARE(writes.size(), 4);  // the blanks change nothing that is stored
    }

    void fixed_light_style_in_both_appearances_data() {
        QTest::addColumn<QString>("mode");
        QTest::newRow("light") << "light";
        QTest::newRow("dark") << "dark";
    }
    void fixed_light_style_in_both_appearances() {
        QFETCH(QString, mode);
        // init() has already made a light context; this one replaces it, and must do so before the
        // window is built.
        make_context(mode);
        // Checks the premise: if the controller were not dark here, the dark row would prove
        // nothing.
        QCOMPARE(context_->theme_controller()->current_dark(), mode == "dark");
        WindowUnderTest window(*context_);
        ui::PreferencesWindow prefs_window(window.window.get(), "general");
        prefs_window.resize(900, 600);
        prefs_window.show();
        // Layout and style are settled once the window is on the screen, so the picture is taken
        // only after that.
        QVERIFY(QTest::qWaitForWindowExposed(&prefs_window));
        const QImage shot = prefs_window.grab().toImage();

        // Page and sidebar backgrounds, a section title and the edit field.
        const auto colour_at = [&](QWidget* widget, QPoint at) {
            return shot.pixelColor(widget->mapTo(&prefs_window, at)).name();
        };
        // Samples 30 pixels in from the bottom right corner, away from the edges of the pages.
        QCOMPARE(colour_at(prefs_window.pages(), {prefs_window.pages()->width() - 30,
                                                  prefs_window.pages()->height() - 30}),
                 QString("#ffffff"));
        // The three rows of 36 pixels end at about 108, so a point 10 pixels above the lower edge
        // lies on bare background. 80 is the middle of the 160 pixel width.
        QCOMPARE(colour_at(prefs_window.sidebar(), {80, prefs_window.sidebar()->height() - 10}),
                 QString("#ffffff"));
        // Four pixels from the left edge and at half height, to land on the fill of the field.
        QCOMPARE(colour_at(prefs_window.save_dir_edit(),
                           {4, prefs_window.save_dir_edit()->height() / 2}),
                 QString("#f7f7f8"));
        auto* title =
            prefs_window.pages()->currentWidget()->findChild<QLabel*>("PrefsSectionTitle");
        // The text colour is read from the palette, since the edges of drawn letters are blended
        // with the background and a single pixel would be unreliable.
        QCOMPARE(title->palette().color(QPalette::WindowText).name(), QString("#111318"));
    }

    void help_links() {
        // Collects the opened links in order, so the comparison below also shows that each click
        // opened just one.
        UrlSink sink;
        WindowUnderTest window(*context_);
        ui::PreferencesWindow prefs_window(window.window.get(), "help");
        QCOMPARE(prefs_window.link("Guides")->objectName(), QString("PrefsLinkButton"));
        prefs_window.link("Guides")->click();
        prefs_window.link("Support")->click();
        const QList<QUrl> expected = {QUrl(AppConfig::instance().docs_base_url + "/docs/"),
                                      QUrl(QString(AppConfig::SUPPORT_MAIL_URL))};
        QCOMPARE(sink.urls, expected);
        QVERIFY(sink.urls.last().scheme() == "mailto");

        // Like the menu command: this test's application has no checker.
        prefs_window.link("Check for Updates")->click();
        // The request ends in a status bar message in the main window, and the link count below
        // stays at 2, so no page is opened in its place.
        QCOMPARE(window->statusBarObj()->currentMessage(), QString("Update checker unavailable."));
        QCOMPARE(sink.urls.size(), 2);

        const QWidget* help = prefs_window.pages()->widget(2);
        QStringList labels;
        // findChildren() searches all levels below the page, so the labels may sit in nested
        // containers.
        for (const QLabel* label : help->findChildren<QLabel*>()) {
            labels << label->text();
        }
        QVERIFY(labels.contains("Moxal HTML to Theme Tool"));
        QVERIFY(labels.contains("v1.1.0"));
    }

    void display_name_is_empty_while_open_data() {
        QTest::addColumn<int>("ending");  // 0: close(), 1: Escape, 2: destroyed
        QTest::newRow("closed") << 0;
        QTest::newRow("escape") << 1;
        QTest::newRow("destroyed") << 2;
    }
    void display_name_is_empty_while_open() {
        QFETCH(int, ending);
        // The name is global to the process, so the test sets a known value instead of relying on
        // what an earlier test left.
        QGuiApplication::setApplicationDisplayName("Moxal");
        WindowUnderTest window(*context_);
        {
            // Lives in an inner block, so that leaving the block destroys it before the last
            // check. That is the whole ending in the "destroyed" row.
            ui::PreferencesWindow prefs_window(window.window.get());
#ifndef Q_OS_MACOS
            // The name is already empty after construction, before the dialog is shown. Outside
            // macOS Qt can append the display name to window titles.
            QCOMPARE(QGuiApplication::applicationDisplayName(), QString());
#endif
            prefs_window.show();
            if (ending == 0) {
                prefs_window.close();
            } else if (ending == 1) {
                QTest::keyClick(&prefs_window, Qt::Key_Escape);
            }
            // In the "destroyed" row the dialog is still open here. In the other two the name must
            // be back as soon as the dialog closes, without waiting for its destructor.
            if (ending != 2) {
                QVERIFY(!prefs_window.isVisible());
                QCOMPARE(QGuiApplication::applicationDisplayName(), QString("Moxal"));
            }
        }
        // For the first two endings this also shows that the destructor does not disturb a name
        // that was already restored.
        QCOMPARE(QGuiApplication::applicationDisplayName(), QString("Moxal"));
    }

    void settings_command_opens_the_dialog_modally() {
        WindowUnderTest window(*context_);
        window->show();
        QString seen;
        // Has to be started before the command, which does not return while the dialog is open.
        // The timer then fires inside the dialog's own event loop.
        QTimer::singleShot(50, [&] {
            auto* dialog = qobject_cast<ui::PreferencesWindow*>(QApplication::activeModalWidget());
            if (dialog) {
                // The lambda only records what it finds. A failed QCOMPARE in here would leave
                // just the lambda, not the test, so the comparison waits until the command has
                // returned.
                seen = dialog->objectName() + " " +
                       (dialog->parentWidget() == window.window.get() ? "over" : "elsewhere");
                dialog->close();
            }
        });
        window->onPreferences();  // returns once the dialog is closed
        QCOMPARE(seen, QString("PrefsDialog over"));
        // The dialog must be destroyed when the command ends and not stay behind as a child, or
        // each use would add another.
        QVERIFY(window->findChildren<ui::PreferencesWindow*>().isEmpty());
    }
};

MOXAL_UI_TEST_MAIN(PreferencesWindowTest)
#include "preferences_window_test.moc"
