// The update checker inside the program: the application creates it without
// starting a check and shows the update dialog over the main window (else the
// start window); the main window's Check for Updates and the preferences'
// Help link report the outcome in the status bar. The feed is served by the
// test on 127.0.0.1.
#include <QPushButton>

#include "app/moxal_application.h"
#include "services/update_checker.h"
#include "ui/dialogs/preferences_window.h"
#include "ui/dialogs/update_dialog.h"
#include "ui/widgets/status_bar.h"
#include "ui/windows/main_window.h"
#include "ui/windows/startup_window.h"
#include "ui_fixtures.h"
#include "ui_test_main.h"
#include "update_feed_server.h"
#include "update_test_support.h"

using namespace moxal;
using namespace moxal::test;

// Tests share one feed server but build their own application. The usual path is to choose the
// feed, bring up a window, arm a BoxAnswer if a box is expected, trigger the check, then compare
// dialog, status bar and request count. The check finishes before the triggering call returns, so
// results are read straight afterwards.
class UpdateWiringTest : public QObject {
    Q_OBJECT

    FeedServer server_;
    // Each test that opens a project uses its own subfolder, so packages named demo.moxalproj do
    // not collide.
    QTemporaryDir projects_;

    // An application handed over to a main window on a small project.
    static ui::MainWindow* hand_over(MoxalApplication& app, const QString& projects) {
        // The temporary directory exists but the subfolder does not, so it is created before the
        // package is written.
        QDir().mkpath(projects);
        app.run();
        // Stands in for the user choosing a project in the start window, which run() must have
        // created first. The cast gives null if the current window is not a main window, so
        // callers verify the result.
        emit app.startup()->projectSelected(
            make_package(projects, "demo.moxalproj", "Demo", "hugo"));
        return qobject_cast<ui::MainWindow*>(app.window());
    }

    static QString status(ui::MainWindow* window) {
        return window->statusBarObj()->currentMessage();
    }

  private slots:
    // The server picks a free port when constructed, so the address differs per run and has to be
    // published before any application creates its checker.
    void initTestCase() { qputenv("MOXAL_DEV_URL_BASE", server_.base_url().toUtf8()); }

    // Runs before every test function and every data row. Removing the preferences drops an
    // update_last_checked left by an earlier check, and the theme is set afterwards so that the
    // removal does not discard it. Clearing the requests lets each test count from zero.
    void init() {
        QFile::remove(QDir::homePath() + "/.moxal/prefs.json");
        Preferences().set("theme_mode", "light");  // no OS query
        server_.clear();
        server_.set_json(feed_json("1.2.0"));
    }

    void the_application_attaches_a_checker_without_checking() {
        MoxalApplication app(qApp);
        UpdateChecker* checker = app.update_checker();
        QVERIFY(checker != nullptr);
        QCOMPARE(static_cast<ui::ApplicationContext&>(app).update_checker(), checker);
        QCOMPARE(checker->base_url(), server_.base_url());
        // Runs the event loop for a while, so that a check queued at construction would have time
        // to reach the server; without it the count of zero would prove little.
        QTest::qWait(50);
        QCOMPARE(server_.requests().size(), 0);
        QVERIFY(app.prefs()->get("update_last_checked").isNull());
        QVERIFY(app.update_dialog() == nullptr);

        // Without any window an announcement shows nothing.
        emit checker->updateAvailable(UpdateInfo{"1.2.0", 0, "0.0.0", "", "https://d/x", false});
        QVERIFY(app.update_dialog() == nullptr);
    }

    void the_dialog_goes_over_the_start_window() {
        MoxalApplication app(qApp);
        app.run();
        BoxAnswer answer("Later");
        // Returns after the dialog has been answered, which is why the BoxAnswer is created first.
        QVERIFY(app.update_checker()->check_now(true));
        QVERIFY(answer.answered);
        QCOMPARE(answer.title, QString("Update Available"));
        QCOMPARE(answer.parent, static_cast<QWidget*>(app.startup()));
        // The dialog object outlives its closed box, so the release it announced can still be
        // read.
        QVERIFY(app.update_dialog() != nullptr);
        QCOMPARE(app.update_dialog()->info().version, QString("1.2.0"));
    }

    void check_for_updates_from_the_main_window() {
        MoxalApplication app(qApp);
        ui::MainWindow* window = hand_over(app, projects_.path() + "/menu");
        QVERIFY(window);

        BoxAnswer answer("Later");
        window->onCheckForUpdates();
        QVERIFY(answer.answered);
        QCOMPARE(answer.parent, static_cast<QWidget*>(window));
        QCOMPARE(answer.text, QString("Moxal 1.2.0 is available."));
        // When an update is found the dialog reports it, and the status bar keeps the message from
        // the start of the check.
        QCOMPARE(status(window), QString("Checking for updates..."));
        QCOMPARE(server_.requests().size(), 1);
        QVERIFY(!app.prefs()->get("update_last_checked").toString().isEmpty());
    }

    void outcomes_without_an_update_data() {
        QTest::addColumn<QByteArray>("status_line");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        // The program must rank 1.1.0 as not newer and the default 1.2.0 as newer, so raising its
        // own version to 1.2.0 would call for new feed versions in these tests.
        QTest::newRow("nothing newer")
            << QByteArray("200 OK") << feed_json("1.1.0") << "No updates found.";
        QTest::newRow("missing fields")
            << QByteArray("200 OK") << json("{'latest': {'version': '2'}}")
            << "Update manifest is missing required fields.";
        // Only the beginning is listed, as the rest of the message comes from the failed request.
        QTest::newRow("server error")
            << QByteArray("503 Service Unavailable") << QByteArray() << "Update check failed: ";
    }
    void outcomes_without_an_update() {
        QFETCH(QByteArray, status_line);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        server_.set_reply({status_line, body, {}, false});
        MoxalApplication app(qApp);
        ui::MainWindow* window = hand_over(app, projects_.path() + "/" + QTest::currentDataTag());
        QVERIFY(window);
        window->onCheckForUpdates();
        QVERIFY2(status(window).startsWith(message), qPrintable(status(window)));
        // The prefix check above allows a variable ending; this one pins the whole line. An empty
        // last_error() means the check succeeded without finding anything newer, otherwise the
        // error is shown unchanged.
        QCOMPARE(status(window), app.update_checker()->last_error().isEmpty()
                                     ? QString("No updates found.")
                                     : app.update_checker()->last_error());
        QVERIFY(app.update_dialog() == nullptr);
    }

    void the_help_link_runs_the_same_command() {
        MoxalApplication app(qApp);
        ui::MainWindow* window = hand_over(app, projects_.path() + "/help");
        QVERIFY(window);
        ui::PreferencesWindow prefs(window, "help");
        // The first click finds nothing newer, so no BoxAnswer is needed until the feed changes to
        // 1.3.0. Both clicks count towards the two requests at the end.
        server_.set_json(feed_json("1.1.0"));
        prefs.link("Check for Updates")->click();
        QCOMPARE(status(window), QString("No updates found."));

        server_.set_json(feed_json("1.3.0"));
        BoxAnswer answer("Later");
        prefs.link("Check for Updates")->click();
        QVERIFY(answer.answered);
        // The dialog belongs to the main window even though the click came from the preferences
        // window.
        QCOMPARE(answer.parent, static_cast<QWidget*>(window));
        QCOMPARE(answer.text, QString("Moxal 1.3.0 is available."));
        QCOMPARE(server_.requests().size(), 2);
    }

    void without_a_main_window_the_help_link_opens_the_updates_page() {
        UrlSink sink;
        QWidget parent;
        ui::PreferencesWindow prefs(&parent, "help");
        prefs.link("Check for Updates")->click();
        // With a plain widget as parent there is no main window to run the check, so the link
        // opens a page under the configured base address. The sink catches it, and the feed server
        // sees no request.
        QCOMPARE(sink.urls, QList<QUrl>{QUrl(server_.base_url() + "/updates/")});
        QCOMPARE(server_.requests().size(), 0);
    }
};

MOXAL_UI_TEST_MAIN(UpdateWiringTest)
#include "update_wiring_test.moc"
