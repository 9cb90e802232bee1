// The theme system: token tables and substitution, the composed style sheet
// in both appearances, the font family token, the menu icon tint, the
// operating-system query and the controller's modes and watchers.
#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>

#include "services/preferences.h"
#include "ui/preferences_access.h"
#include "ui/resources/resource_paths.h"
#include "ui/theme/menu_icon_tint_filter.h"
#include "ui/theme/os_theme.h"
#include "ui/theme/theme_controller.h"
#include "ui/theme/theme_manager.h"
#include "ui_test_main.h"

using moxal::Preferences;
using namespace moxal::ui;

namespace {

// Every hook the windows and widgets set, as it appears in a selector.
const QStringList HOOKS = {"#StartupRoot",
                           "#StartupLeftPanel",
                           "#StartupBrand",
                           "#StartupLogo",
                           "#StartupTitle",
                           "#StartupVersion",
                           "#StartupButtonGroup",
                           "#StartupPrimaryButton",
                           "#StartupSecondaryButton",
                           "#StartupRightPanel",
                           "#StartupHeaderRow",
                           "#StartupTabActive",
                           "#StartupBanner",
                           "#StartupSearch",
                           "#StartupNotice",
                           "#StartupRecentList",
                           "#StartupEmpty",
                           "#RecentCard",
                           "#RecentCardSurface",
                           "#RecentPreview",
                           "#RecentTitle",
                           "#RecentPath",
                           "#RecentPill",
                           "#RecentMeta",
                           "[cardSelected=\"yes\"]",
                           "#MainSidebarPanel",
                           "#MainPreviewPanel",
                           "#MainInspectorPanel",
                           "#MainToolbarRow",
                           "#TitleProjectName",
                           "[titleAction=\"true\"]",
                           "#SectionTitle",
                           "#EngineSelect",
                           "#InputPath",
                           "#OutputPath",
                           "#SidebarSearch",
                           "#ProjectFileTree",
                           "#PanelTitle",
                           "#AssignmentsEmpty",
                           "#AssignmentsStatus",
                           "#AssignmentsPath",
                           "#InspectorForm",
                           "#InspectorToggles",
                           "#PanelDivider",
                           "#SummaryBody",
                           "#AssignmentsError",
                           "#PreviewTabs",
                           "#SourceEditor",
                           "#PreviewEditor",
                           "#TitleBar",
                           "#TitleLabel",
                           "#TitleMenuBar",
                           "#TitleAppIcon",
                           "#TitleButtonClose",
                           "#TitleButtonMin",
                           "#TitleButtonMax",
                           "#TrafficClose",
                           "#TrafficMin",
                           "#TrafficMax",
                           "#FramelessWindow",
                           "[platform=\"win\"]",
                           "[chevron=\"true\"]"};

// Flattens the ordered name and value pairs into a set for the placeholder check. One appearance
// is enough there, because the overlay test holds light and dark to the same names.
QSet<QString> token_names(const ThemeManager& manager) {
    QSet<QString> names;
    for (const auto& token : manager.tokens()) {
        names.insert(token.first);
    }
    return names;
}

// Messages Qt prints while a style sheet is parsed and applied.
QStringList g_messages;
// Qt takes a plain function pointer as message handler, so nothing can be captured and the text
// has to land in a file-level list. The message type is dropped, which means a debug print counts
// as much as a warning.
void collect_message(QtMsgType, const QMessageLogContext&, const QString& text) {
    g_messages << text;
}

// A script named `name` in a fresh folder that prints `output`.
void write_script(const QString& dir, const QString& name, const QString& output) {
    // The name has to match the command the query runs, since the command is found by looking it
    // up in PATH.
    QFile script(dir + "/" + name);
    // QVERIFY returns from the function it stands in, so a failure here ends this helper while the
    // calling test carries on without a script.
    QVERIFY(script.open(QIODevice::WriteOnly));
    // The interpreter is given by full path because the test replaces PATH with the temporary
    // folder. The output becomes part of the printf format, where the trailing \n is expanded to a
    // line break.
    script.write(QString("#!/bin/sh\nprintf '%1\\n'\n").arg(output).toUtf8());
    // Closing flushes the text and drops the write handle before the script is run; Linux refuses
    // to execute a file that is still open for writing.
    script.close();
    script.setPermissions(script.permissions() | QFile::ExeOwner | QFile::ExeUser);
}

}  // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for its
// namesake. The tests share one qApp, so whatever a test applies there outlives it: init() resets
// the style sheet and the font property, but not the palette, so a test that reads the palette
// applies a theme first.
class ThemeTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test calls this before each test function and again before each data row. The preference
    // file goes first because following_the_system_switches_when_the_os_does sets no mode and
    // relies on the default. Setting a dynamic property to an invalid QVariant removes it, so no
    // font choice carries over.
    void init() {
        QFile::remove(QDir::homePath() + "/.moxal/prefs.json");
        qApp->setStyleSheet(QString());
        qApp->setProperty("moxal_preferred_font_family", QVariant());
    }

    // The expected values are literals from the light table, so changing text-primary or one of
    // the spacing tokens used here means updating these rows too.
    void substitute_tokens_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one") << "a { color: {{text-primary}}; }"
                             << "a { color: #1F2933; }";
        QTest::newRow("repeated") << "{{space-sm}} {{space-sm}}"
                                  << "8px 8px";
        // The closing braces of one placeholder touch the opening braces of the next, so a match
        // has to end at the first closing pair.
        QTest::newRow("adjacent") << "{{space-xs}}{{space-lg}}"
                                  << "4px16px";
        // An unknown name is left in place rather than emptied. That keeps a misspelt token
        // visible, and the composed sheet test relies on it when it looks for leftover double
        // braces.
        QTest::newRow("unknown stays") << "x: {{no-such-token}};"
                                       << "x: {{no-such-token}};";
        // Single braces are ordinary style sheet block syntax and have to pass through even when
        // they enclose a real token name.
        QTest::newRow("single braces") << "{bg-panel}"
                                       << "{bg-panel}";
        // Names are matched exactly, without trimming, so padding inside the braces makes a
        // placeholder unknown.
        QTest::newRow("spaces inside") << "{{ bg-panel }}"
                                       << "{{ bg-panel }}";
    }
    void substitute_tokens() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const ThemeManager light(false, false);
        QCOMPARE(ThemeManager::substitute_tokens(text, light.tokens()), expected);
    }

    // Dark values replace light ones in place: a token keeps the position it got when it was first
    // set, so both appearances list the same names in the same order.
    void tokens_overlay_dark_over_light_in_first_set_order() {
        const ThemeManager light(false, false);
        const ThemeManager dark(true, false);
        // The sum is 43. Adding or removing a token means adjusting it.
        QCOMPARE(light.tokens().size(), 22 + 7 + 5 + 9);
        // Equal sizes are checked before the loop, which indexes the dark list with the light
        // list's range.
        QCOMPARE(dark.tokens().size(), light.tokens().size());
        for (int i = 0; i < light.tokens().size(); ++i) {
            QCOMPARE(dark.tokens()[i].first, light.tokens()[i].first);
        }
        QCOMPARE(light.tokens().first().first, QString("bg-default"));
        QCOMPARE(light.tokens().last().first, QString("font-weight-bold"));
        QCOMPARE(light.token("bg-default"), QString("#FFFFFF"));
        QCOMPARE(dark.token("bg-default"), QString("#1F2123"));
        QCOMPARE(light.token("info"), QString("#0FB5BA"));
        QCOMPARE(dark.token("info"), QString("#2B8AE0"));
        QCOMPARE(dark.token("success"), QString("#3AA579"));
        QCOMPARE(dark.token("radius-full"), QString("999px"));
        // This is the value before a theme is applied; apply_theme() rewrites the token from the
        // preferred family, as font_family_token_uses_the_application_property shows.
        QCOMPARE(light.token("font-family-base"),
                 QString("\"Segoe UI\", \"SF Pro Text\", \"Inter\", sans-serif"));
    }

    void font_family_list_data() {
        QTest::addColumn<QString>("preferred");
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("expected");
        QTest::newRow("preferred and system") << "Fira Code"
                                              << "Segoe UI"
                                              << "\"Fira Code\", \"Segoe UI\", sans-serif";
        QTest::newRow("no preference") << ""
                                       << "Segoe UI"
                                       << "\"Segoe UI\", sans-serif";
        // The word is trimmed and compared without regard to case, so "  SYSTEM " drops out and
        // the list starts with the system family.
        QTest::newRow("System means none") << "  SYSTEM "
                                           << "Inter"
                                           << "\"Inter\", sans-serif";
        // Duplicates are found ignoring case, and the first spelling wins: " segoe ui " is trimmed
        // and kept in lower case, and the system's "Segoe UI" is then left out.
        QTest::newRow("same family once") << " segoe ui "
                                          << "Segoe UI"
                                          << "\"segoe ui\", sans-serif";
        // Quotes would turn a generic keyword such as monospace into the name of an actual font,
        // so it stays bare, in the spelling the user gave.
        QTest::newRow("generic family bare") << "Monospace"
                                             << "Inter"
                                             << "Monospace, \"Inter\", sans-serif";
        // The sans-serif fallback does not depend on either input, so the list is not empty even
        // when nothing is known.
        QTest::newRow("nothing known") << ""
                                       << ""
                                       << "sans-serif";
    }
    void font_family_list() {
        QFETCH(QString, preferred);
        QFETCH(QString, system);
        QFETCH(QString, expected);
        QCOMPARE(ThemeManager::font_family_list(preferred, system), expected);
    }

    void composed_sheet_styles_every_hook_in_both_appearances() {
        for (bool dark : {false, true}) {
            const ThemeManager manager(dark, false);
            const QString sheet = manager.compose_style_sheet();
            // A placeholder that survives composition names no known token. The message shows 40
            // characters from the first one, enough to identify it.
            QVERIFY2(!sheet.contains("{{"), qPrintable(sheet.mid(sheet.indexOf("{{"), 40)));
            for (const QString& hook : HOOKS) {
                // This is a plain substring search, so attribute selectors must be written in the
                // sheets exactly as in HOOKS, with the same quotes and no extra spaces.
                QVERIFY2(sheet.contains(hook), qPrintable(hook));
            }
            QVERIFY(sheet.contains(manager.token("bg-default")));
            // Each theme file carries its own phrase, so the two checks together prove that one
            // theme was included and the other left out.
            QCOMPARE(sheet.contains("Light appearance"), !dark);
            QCOMPARE(sheet.contains("Dark appearance"), dark);
        }
    }

    // Order matters because a later style sheet rule overrides an earlier one of equal
    // specificity, which lets the theme have the last word. The markers are phrases from the files
    // in the expected order, so rewording one of them there breaks this test.
    void files_are_joined_base_first_components_sorted_theme_last() {
        const QString text = ThemeManager::read_style_sheet_files(false);
        const QStringList markers = {
            "Moxal base style", "Push buttons",    "Text fields", "List and tree views",
            "three panels",     "project sidebar", "Sliders.",    "The start window",
            "Table views",      "Tab widgets",     "Check boxes", "The title bar, the main",
            "Light appearance"};
        // Starting at -1 lets the first marker sit at position 0. A missing marker gives -1 as
        // well, which is not greater than last, so absence fails just like a wrong order.
        qsizetype last = -1;
        for (const QString& marker : markers) {
            const qsizetype at = text.indexOf(marker);
            QVERIFY2(at > last, qPrintable(marker));
            last = at;
        }
        QVERIFY(text.contains("}\n\n/*"));
    }

    // Reads the files from disk instead of the composed sheet, so both themes are covered in one
    // pass and an error can be reported with its file name.
    void every_placeholder_in_the_qss_files_names_a_token() {
        const QSet<QString> names = token_names(ThemeManager(false, false));
        // The capture takes anything up to a closing brace, spaces included. A padded {{ bg-panel
        // }} is therefore looked up with its spaces and reported, matching the strictness of
        // substitute_tokens().
        const QRegularExpression placeholder("\\{\\{([^}]*)\\}\\}");
        QDirIterator files(QString::fromLatin1(QSS_DIR), {"*.qss"}, QDir::Files,
                           QDirIterator::Subdirectories);
        int count = 0;
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(file.readAll());
            auto matches = placeholder.globalMatch(text);
            while (matches.hasNext()) {
                const QString name = matches.next().captured(1);
                QVERIFY2(names.contains(name), qPrintable(file.fileName() + ": " + name));
            }
            ++count;
        }
        // Without the count, a wrong folder would yield no files and the loop would pass without
        // checking anything.
        QCOMPARE(count, 16);  // base, 11 components, 2 themes, titlebar, native_base
    }

    void applied_sheet_parses_without_warnings() {
        for (bool dark : {false, true}) {
            ThemeManager manager(dark, false);
            // The list is shared by both rounds, so messages from the light round must not be
            // charged to the dark one.
            g_messages.clear();
            auto previous = qInstallMessageHandler(collect_message);
            manager.apply_theme(qApp, dark);
            QWidget probe;
            // Polishing makes Qt apply the application sheet to the widget without showing it, so
            // complaints about the sheet arrive while the collector is still installed.
            probe.ensurePolished();
            // The old handler goes back before the check, because a failing QVERIFY2 returns at
            // once and would leave the collector in place for later tests.
            qInstallMessageHandler(previous);
            QVERIFY2(g_messages.isEmpty(), qPrintable(g_messages.join("\n")));
            QCOMPARE(qApp->styleSheet(), manager.compose_style_sheet());
        }
    }

    void palette_follows_the_tokens() {
        for (bool dark : {false, true}) {
            ThemeManager manager(dark, false);
            manager.apply_theme(qApp, dark);
            const QPalette palette = QApplication::palette();
            QCOMPARE(palette.color(QPalette::Window), QColor(manager.token("bg-default")));
            QCOMPARE(palette.color(QPalette::Base), QColor(manager.token("bg-panel")));
            QCOMPARE(palette.color(QPalette::Text), QColor(manager.token("text-primary")));
            // The link colour is one literal for both appearances, unlike the neighbouring
            // colours, which are compared with the current tokens.
            QCOMPARE(palette.color(QPalette::Link), QColor("#2186EB"));
            // Lightness runs from 0 to 255, so 128 splits the range. The light #FFFFFF gives 255
            // and the dark #1F2123 about 33.
            QCOMPARE(palette.color(QPalette::Window).lightness() < 128, dark);
        }
    }

    void font_family_token_uses_the_application_property() {
        ThemeManager manager(false, false);
        // The property has to be set before apply_theme(), which reads it while building the token
        // and the sheet.
        qApp->setProperty("moxal_preferred_font_family", "Fira Code");
        manager.apply_theme(qApp, false);
        // The system family in the middle depends on the machine, so just the start and the end of
        // the list are checked.
        QVERIFY(manager.token("font-family-base").startsWith("\"Fira Code\", "));
        QVERIFY(manager.token("font-family-base").endsWith(", sans-serif"));
        QVERIFY(qApp->styleSheet().contains("font-family: \"Fira Code\""));
    }

    void menu_icon_tint_only_while_dark() {
        ThemeManager manager(true, false);
        manager.apply_theme(qApp, true);
        QVERIFY(manager.menu_icon_filter()->enabled());

        QMenu menu;
        QPixmap black(16, 16);
        // Black differs from the light text colour expected in a dark menu, so an icon that was
        // not tinted is noticed.
        black.fill(Qt::black);
        QAction* with_icon = menu.addAction(QIcon(black), "Open");
        QAction* plain = menu.addAction("Plain");
        menu.popup(QPoint(0, 0));
        // popup() returns without waiting for the user, unlike exec(), so the test can go on to
        // inspect the actions while the menu is open.
        QTRY_VERIFY(menu.isVisible());
        QCOMPARE(with_icon->property("_tinted_for_dark").toBool(), true);
        // An invalid variant means the property was not set at all, so actions without an icon are
        // passed over rather than marked false.
        QVERIFY(!plain->property("_tinted_for_dark").isValid());
        const QColor text = menu.palette().color(QPalette::Text);
        const QImage tinted = with_icon->icon().pixmap(16, 16).toImage();
        // Samples a pixel near the centre of the 16 by 16 icon. QColor::rgb() leaves out the alpha
        // value, so the comparison is about colour alone.
        QCOMPARE(tinted.pixelColor(8, 8).rgb(), text.rgb());
        menu.hide();

        manager.apply_theme(qApp, false);
        QVERIFY(!manager.menu_icon_filter()->enabled());
        // A new menu and action are needed, since the first action already carries the mark from
        // the dark round.
        QMenu light_menu;
        QAction* untouched = light_menu.addAction(QIcon(black), "Save");
        light_menu.popup(QPoint(0, 0));
        QTRY_VERIFY(light_menu.isVisible());
        QVERIFY(!untouched->property("_tinted_for_dark").isValid());
    }

    // An empty command means no script is written, so the lookup finds nothing and the answer must
    // be light. The row names matter too: the test picks the query function by the "gsettings"
    // prefix.
    void os_query_reads_the_command_output_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("output");
        QTest::addColumn<bool>("dark");
        QTest::newRow("gsettings prefer-dark") << "gsettings"
                                               << "'prefer-dark'" << true;
        // The gsettings answer is matched without regard to case, whereas the defaults answer must
        // be exactly "Dark", as the lower case row below shows.
        QTest::newRow("gsettings upper case") << "gsettings"
                                              << "'PREFER-DARK'" << true;
        QTest::newRow("gsettings default") << "gsettings"
                                           << "'default'" << false;
        QTest::newRow("gsettings missing") << ""
                                           << "" << false;
        QTest::newRow("defaults Dark") << "defaults"
                                       << "Dark" << true;
        QTest::newRow("defaults lower case") << "defaults"
                                             << "dark" << false;
        QTest::newRow("defaults missing") << ""
                                          << "" << false;
    }
    void os_query_reads_the_command_output() {
        QFETCH(QString, command);
        QFETCH(QString, output);
        QFETCH(bool, dark);
        QTemporaryDir bin;
        if (!command.isEmpty()) {
            write_script(bin.path(), command, output);
        }
        const QByteArray saved_path = qgetenv("PATH");
        // PATH holds just the temporary folder, so a real gsettings or defaults on the machine
        // cannot answer instead. This also lets both queries be tested on one system.
        qputenv("PATH", bin.path().toLocal8Bit());
        const bool gsettings_row = QString(QTest::currentDataTag()).startsWith("gsettings");
        const bool result = gsettings_row ? is_dark_mode_linux() : is_dark_mode_macos();
        // Restored before the comparison, because a failing QCOMPARE returns early and would leave
        // the rest of the run with the wrong PATH.
        qputenv("PATH", saved_path);
        QCOMPARE(result, dark);
    }

    void dark_mode_never_asks_the_os_and_starts_no_watcher() {
        Preferences prefs;
        // The padding and the capital check that the mode is normalised: user_mode() must later
        // report "dark".
        set_pref_text(&prefs, "theme_mode", " Dark ");
        ThemeController controller(qApp);
        int queries = 0;
        // The query answers light, the opposite of the chosen mode, so consulting it would show up
        // in the result as well as in the counter.
        controller.set_os_dark_query([&] { return ++queries, false; });
        // The spy is attached before start() so that the first themeChanged is counted.
        QSignalSpy changed(&controller, &ThemeController::themeChanged);
        controller.start(&prefs);
        QCOMPARE(queries, 0);
        QVERIFY(controller.system_timer() == nullptr);
        QCOMPARE(controller.user_mode(), QString("dark"));
        QVERIFY(controller.current_dark());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().first().toBool(), true);
        QCOMPARE(qApp->styleSheet(), controller.manager()->compose_style_sheet());
        qApp->setStyleSheet(QString());  // the sheet wraps the widget style
        QCOMPARE(qApp->style()->name().toLower(), QString("fusion"));
    }

    // A stored mode that is not recognised asks the system once at the start. The timer exists,
    // but its ticks do not query again.
    void unknown_mode_follows_the_os_once_and_then_never() {
        Preferences prefs;
        set_pref_text(&prefs, "theme_mode", "sepia");
        ThemeController controller(qApp);
        int queries = 0;
        controller.set_os_dark_query([&] { return ++queries, true; });
        controller.start(&prefs);
        QCOMPARE(queries, 1);
        QVERIFY(controller.current_dark());
        QVERIFY(controller.system_timer() != nullptr);
        // At 1 ms the timer has time for many ticks within the 30 ms wait, so an unchanged count
        // shows that ticks ask nothing in this mode.
        controller.system_timer()->setInterval(1);
        QTest::qWait(30);
        QCOMPARE(queries, 1);
    }

    void following_the_system_switches_when_the_os_does() {
        Preferences prefs;
        ThemeController controller(qApp);
        bool os_dark = false;
        // The variable is captured by reference, so changing it later plays the part of the user
        // switching the system's appearance.
        controller.set_os_dark_query([&] { return os_dark; });
        QSignalSpy changed(&controller, &ThemeController::themeChanged);
        controller.start(&prefs);  // "system" by default
        QCOMPARE(changed.count(), 1);
        QVERIFY(controller.system_timer() != nullptr);
        QCOMPARE(controller.system_timer()->interval(), ThemeController::LINUX_POLL_MS);
        controller.system_timer()->setInterval(1);
        QTest::qWait(20);
        QCOMPARE(changed.count(), 1);  // unchanged appearance: no restyling
        os_dark = true;
        // The change arrives through a timer tick, so the check retries while events are processed
        // instead of comparing once.
        QTRY_COMPARE(changed.count(), 2);
        QCOMPARE(changed.last().first().toBool(), true);
    }

    void choosing_modes() {
        Preferences prefs;
        set_pref_text(&prefs, "theme_mode", "light");
        ThemeController controller(qApp);
        bool os_dark = false;
        controller.set_os_dark_query([&] { return os_dark; });
        controller.start(&prefs);
        // Created after start(), so the first themeChanged is not counted and the numbers below
        // stand for user choices.
        QSignalSpy changed(&controller, &ThemeController::themeChanged);

        // The signal follows the appearance and not the mode: going from light to system under a
        // light system emits nothing, yet the mode is saved and the watcher starts.
        controller.set_user_theme("system");  // the OS is light too
        QCOMPARE(changed.count(), 0);
        QVERIFY(controller.system_timer() != nullptr);
        QCOMPARE(pref_text(&prefs, "theme_mode"), QString("system"));

        // Leaving system mode removes the timer, so a later system change cannot override the
        // explicit choice.
        controller.set_user_theme("dark");
        QCOMPARE(changed.count(), 1);
        QVERIFY(controller.system_timer() == nullptr);
        controller.set_user_theme("light");
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.last().first().toBool(), false);
        // A name passed to set_user_theme() is treated differently from an unknown one found in
        // the preferences at start, such as "sepia", which asks the system. Here the system is
        // still light and the result is dark, and the name is saved as given.
        controller.set_user_theme("Midnight");  // anything else counts as dark
        QVERIFY(controller.current_dark());
        QCOMPARE(pref_text(&prefs, "theme_mode"), QString("Midnight"));
    }

    void font_preference_reapplies_the_same_appearance() {
        Preferences prefs;
        set_pref_text(&prefs, "theme_mode", "dark");
        ThemeController controller(qApp);
        // No query is installed, because an explicit dark mode does not consult the system.
        controller.start(&prefs);
        QSignalSpy changed(&controller, &ThemeController::themeChanged);
        // Writing the preference is enough: the controller reacts to the change by updating the
        // property and applying the theme again.
        set_pref_text(&prefs, "ui_font_family", "Fira Code");
        // The signal is sent although the appearance stays dark, so a receiver cannot assume that
        // its value differs from the previous one.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().first().toBool(), true);
        QCOMPARE(qApp->property("moxal_preferred_font_family").toString(), QString("Fira Code"));
        QVERIFY(qApp->styleSheet().contains("\"Fira Code\""));

        // "System" means no preferred family and reaches the property as empty text, which
        // font_family_list() treats as no preference.
        set_pref_text(&prefs, "ui_font_family", "System");
        QCOMPARE(changed.count(), 2);
        QCOMPARE(qApp->property("moxal_preferred_font_family").toString(), QString());
        // An unrelated preference must not cause restyling, so the count stays at 2.
        set_pref_text(&prefs, "default_engine", "hugo");
        QCOMPARE(changed.count(), 2);
    }
};

// The class is declared in a .cpp file, so the moc output for Q_OBJECT has to be included below
// it.
MOXAL_UI_TEST_MAIN(ThemeTest)
#include "theme_test.moc"
