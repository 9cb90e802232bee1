// The application object: services set up before any window, the hand-over
// from the start window to the main window, and quitting when the start
// window closes without a choice.
#include <QLabel>
#include <QSignalSpy>

#include "app/moxal_application.h"
#include "ui/windows/main_window.h"
#include "ui/windows/startup_window.h"
#include "ui_fixtures.h"
#include "ui_test_main.h"

using namespace moxal;
using namespace moxal::test;

class AppTest : public QObject {
    Q_OBJECT

    // Follow the system would run gsettings; a fixed mode keeps the tests
    // independent of the machine.
    void write_prefs(const QJsonObject& values) {
        Preferences prefs;
        for (auto it = values.begin(); it != values.end(); ++it) {
            prefs.set(it.key(), it.value());
        }
    }

  private slots:
    void init() {
        QFile::remove(QDir::homePath() + "/.moxal/prefs.json");
        qApp->setStyleSheet(QString());
        QApplication::setWindowIcon(QIcon());
    }

    void construction_sets_up_services_before_any_window() {
        write_prefs({{"theme_mode", "dark"}, {"native_controls", true}});
        MoxalApplication app(qApp);
        QCOMPARE(app.app_version(), QString("1.1.0"));
        QCOMPARE(app.app_build(), 0);
        QCOMPARE(app.prefs()->get("native_controls").toBool(), false);
        QCOMPARE(Preferences().get("native_controls").toBool(), false);  // written to disk
        QVERIFY(app.theme_controller()->current_dark());
        QVERIFY(!qApp->styleSheet().isEmpty());
        QVERIFY(!app.app_icon().isNull());
        QVERIFY(!app.app_icon_dark().isNull());
        QVERIFY(!app.project_icon().isNull());
        QVERIFY(!QApplication::windowIcon().isNull());
        QVERIFY(app.window() == nullptr);
        QVERIFY(app.startup() == nullptr);
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
    }

    void choosing_a_project_hands_over_to_the_main_window() {
        write_prefs({{"theme_mode", "light"}});
        QTemporaryDir projects;
        const QString path = make_package(projects.path(), "demo.moxalproj", "Demo", "hugo");
        MoxalApplication app(qApp);
        app.run();
        QPointer<ui::StartupWindow> startup = app.startup();
        QVERIFY(startup && startup->isVisible());

        emit startup->projectSelected(path);
        QVERIFY(app.startup() == nullptr);
        // The main window reads the project back from the store.
        auto* main = qobject_cast<ui::MainWindow*>(app.window());
        QVERIFY(main && main->isVisible());
        QCOMPARE(app.prefs()->get("last_project_path").toString(), path);
        QCOMPARE(app.prefs()->get_recent_projects().first()["path"].toString(), path);
        QTRY_VERIFY(startup.isNull());  // closed and deleted
    }

    void a_path_that_is_not_recorded_still_opens_a_window() {
        write_prefs({{"theme_mode", "light"}, {"last_project_path", "/earlier.moxalproj"}});
        MoxalApplication app(qApp);
        app.run();
        emit app.startup()->projectSelected("/tmp/odd.MOXALPROJ");
        QVERIFY(qobject_cast<ui::MainWindow*>(app.window()) != nullptr);
        QVERIFY(app.startup() == nullptr);
        QCOMPARE(app.prefs()->get("last_project_path").toString(), QString("/earlier.moxalproj"));
    }

    // Last: it runs the application's own event loop to see it quit.
    void closing_the_start_window_without_a_choice_quits() {
        write_prefs({{"theme_mode", "light"}});
        QApplication::setQuitOnLastWindowClosed(false);  // only the app object may quit
        MoxalApplication app(qApp);
        app.run();
        QTimer::singleShot(0, app.startup(), &QWidget::close);
        QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(1); });
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(app.window() == nullptr);
    }
};

MOXAL_UI_TEST_MAIN(AppTest)
#include "app_test.moc"
