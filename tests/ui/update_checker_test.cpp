// The update checker: version numbers, the base URL, reading the feed (by
// table, without a network), and whole checks against a feed served by the
// test on 127.0.0.1: the request, failures and their messages, the time-out,
// the due rule, the recorded time and the background variant.
#include <QDateTime>
#include <QSignalSpy>
#include <QThread>

#include "core/log/logger.h"
#include "services/preferences.h"
#include "services/update_checker.h"
#include "services/update_checker_version.h"
#include "ui_test_main.h"
#include "update_feed_server.h"

using namespace moxal;
using namespace moxal::test;

// Checks the update logic in two layers. The table tests call the parsing and address functions
// directly with texts and bytes, while the later ones run an UpdateChecker against a local feed
// server and look at its return value, signal, last error, log and recorded time. The server's
// address is handed over through an environment variable before the configuration is first read.
// init() then gives each test and each data row new preferences and logger objects and a default
// feed offering 1.2.0, which a test replaces when it needs another answer.
Q_DECLARE_METATYPE(moxal::VersionTuple)

namespace {

// Preference key shared with the checker: tests plant a time here to steer the due rule, and read
// it to see what a check recorded.
const QString LAST_CHECKED = "update_last_checked";

// Writes whole seconds with a literal "+00:00", the form the checker stores; Qt::ISODate would end
// a UTC time in "Z" instead.
QString utc_text(const QDateTime& time) {
    return time.toUTC().toString("yyyy-MM-ddTHH:mm:ss") + "+00:00";
}

}  // namespace

// The server lives as long as the test object because its address is read once for the whole run,
// while preferences and logger are replaced before each test. A checker keeps plain pointers to
// those two, so tests hold it in a local variable that ends before the next init().
class UpdateCheckerTest : public QObject {
    Q_OBJECT

    FeedServer server_;
    QTemporaryDir home_;
    std::unique_ptr<Preferences> prefs_;
    std::unique_ptr<RecordingLogger> logger_;

    // The defaults, version 1.1.0 with build 0, are older than the 1.2.0 feed set in init(), so a
    // plain check finds an update.
    std::unique_ptr<UpdateChecker> checker(const QString& version = "1.1.0", qint64 build = 0) {
        return std::make_unique<UpdateChecker>(prefs_.get(), logger_.get(), version, build);
    }

  private slots:
    void initTestCase() {
        // Read once by the program; the trailing "/" is dropped.
        qputenv("MOXAL_DEV_URL_BASE", (server_.base_url() + "/").toUtf8());
        // Confirms that the variable was set early enough. Had something asked for the
        // configuration before, the checks would go to a different address.
        QCOMPARE(AppConfig::instance().docs_base_url, server_.base_url());
    }

    void init() {
        // Named after the function, so the rows of one table use the same folder one after
        // another.
        prefs_ = std::make_unique<Preferences>(home_.path() + "/" + QTest::currentTestFunction());
        logger_ = std::make_unique<RecordingLogger>();
        server_.clear();
        server_.set_json(feed_json("1.2.0"));
    }

    // ---- version numbers ----

    void version_tuple_data() {
        QTest::addColumn<QString>("text");
        // VersionTuple can be a column because Q_DECLARE_METATYPE above makes it storable in a
        // QVariant.
        QTest::addColumn<VersionTuple>("expected");
        const std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
        QTest::newRow("three places") << "1.2.3" << VersionTuple{1, 2, 3};
        QTest::newRow("two places") << "1.2" << VersionTuple{1, 2, 0};
        QTest::newRow("suffix run ignored") << "1.10.3-beta2" << VersionTuple{1, 10, 3};
        QTest::newRow("fourth place ignored") << "1.2.3.4" << VersionTuple{1, 2, 3};
        QTest::newRow("prefix letters") << "v2" << VersionTuple{2, 0, 0};
        QTest::newRow("no digits") << "beta" << VersionTuple{0, 0, 0};
        QTest::newRow("empty") << "" << VersionTuple{0, 0, 0};
        QTest::newRow("leading zeros") << "01.002" << VersionTuple{1, 2, 0};
        // The first run has 24 digits, while the largest 64-bit value has 20. It must stop at the
        // maximum instead of wrapping round to a small number, and the run after it is still read
        // as 5.
        QTest::newRow("huge run saturates")
            << "123456789012345678901234.5" << VersionTuple{max, 5, 0};
    }
    void version_tuple() {
        QFETCH(QString, text);
        QFETCH(VersionTuple, expected);
        QCOMPARE(_version_tuple(text.toStdString()), expected);
    }

    // Two flags per row tell three outcomes apart: one of them true names the older side, and both
    // false means that the versions count as equal.
    void version_order_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("a_older");
        QTest::addColumn<bool>("b_older");
        QTest::newRow("missing place is zero") << "1.2"
                                               << "1.2.0" << false << false;
        // Compared as text "1.9.9" would be the newer one, as "9" sorts after "1"; as numbers 9 is
        // less than 10.
        QTest::newRow("numeric not textual") << "1.9.9"
                                             << "1.10.3-beta2" << true << false;
        QTest::newRow("fourth place does not count") << "1.2.3.4"
                                                     << "1.2.3" << false << false;
        QTest::newRow("patch") << "1.1.0"
                               << "1.1.1" << true << false;
        // The first differing place decides: 2 against 1 settles it, and the 99s are not looked
        // at.
        QTest::newRow("major beats minor") << "2.0"
                                           << "1.99.99" << false << true;
        QTest::newRow("text without digits is 0.0.0") << "dev"
                                                      << "0.0.1" << true << false;
    }
    // Asks in both directions, so a comparison that treats equal versions as older is caught as
    // well.
    void version_order() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, a_older);
        QFETCH(bool, b_older);
        QCOMPARE(version_older(a.toStdString(), b.toStdString()), a_older);
        QCOMPARE(version_older(b.toStdString(), a.toStdString()), b_older);
    }

    // ---- addresses ----

    void base_url_data() {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("expected");
        // An empty variable counts as unset and gives the built-in address.
        QTest::newRow("unset") << "" << QString(AppConfig::DEFAULT_DOCS_BASE_URL);
        QTest::newRow("as given") << "https://dev.example"
                                  << "https://dev.example";
        QTest::newRow("trailing slashes") << "https://dev.example/site//"
                                          << "https://dev.example/site";
    }
    void base_url() {
        QFETCH(QString, variable);
        QFETCH(QString, expected);
        QCOMPARE(resolve_base_url(variable), expected);
        // The feed path is appended with its own leading slash, so a base that kept a trailing one
        // would give "//updates".
        QCOMPARE(feed_location(expected), expected + "/updates/v1/moxal.json");
    }

    // Two rules of different strictness: "web" is for links taken from a feed, such as notes and
    // downloads, and "feed" is for the address the checker itself fetches.
    void address_rules_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("web");
        QTest::addColumn<bool>("feed");
        QTest::newRow("https") << "https://moxal.app/x" << true << true;
        // Good enough as a link, but refused as a feed because the answer would cross the network
        // unencrypted.
        QTest::newRow("remote http") << "http://moxal.app/x" << true << false;
        // Plain HTTP is accepted on the loopback address, and the whole checks below depend on it:
        // their server listens on 127.0.0.1.
        QTest::newRow("loopback http") << "http://127.0.0.1:8080/x" << true << true;
        QTest::newRow("localhost http") << "http://localhost/x" << true << true;
        QTest::newRow("ipv6 loopback http") << "http://[::1]:80/x" << true << true;
        QTest::newRow("file") << "file:///etc/passwd" << false << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false << false;
        QTest::newRow("custom scheme") << "ms-settings:update" << false << false;
        QTest::newRow("relative") << "notes/1.2.0" << false << false;
        // Three slashes leave the host empty, so a correct scheme alone is not enough.
        QTest::newRow("no host") << "https:///path" << false << false;
        QTest::newRow("empty") << "" << false << false;
    }
    void address_rules() {
        QFETCH(QString, address);
        QFETCH(bool, web);
        QFETCH(bool, feed);
        QCOMPARE(is_web_url(address), web);
        QCOMPARE(is_allowed_feed_url(QUrl(address)), feed);
    }

    // ---- reading a feed ----

    void read_feed_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("current");
        QTest::addColumn<qint64>("build");
        QTest::addColumn<QString>("version");  // empty: no update
        QTest::addColumn<bool>("required");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("error");  // prefix of the last error
        QTest::addColumn<bool>("logged");
        const QString missing = MISSING_FIELDS_ERROR;
        const QString failed = "Update check failed: ";
        const QString base = "https://base.example/site";

        // The notes address in the feed is relative and comes back joined to the base, keeping its
        // "/site" part.
        QTest::newRow("newer version")
            << feed_json("1.2.0") << "1.1.0" << qint64(0) << "1.2.0" << false << base + "/notes/x"
            << "" << false;
        // With equal versions the build decides: 3 is above 0, so there is an update. The next row
        // has 3 on both sides and gives none.
        QTest::newRow("same version, higher build") << feed_json("1.1.0", 3) << "1.1.0" << qint64(0)
                                                    << "1.1.0" << false << base + "/notes/x"
                                                    << "" << false;
        QTest::newRow("same version, same build")
            << feed_json("1.1.0", 3) << "1.1.0" << qint64(3) << "" << false << ""
            << "" << false;
        // "1.1" and "1.1.0" are equal as numbers, and build 5 is above 0, yet nothing is offered:
        // the build counts when the version texts are identical.
        QTest::newRow("equal version in other text, higher build")
            << feed_json("1.1", 5) << "1.1.0" << qint64(0) << "" << false << ""
            << "" << false;
        // The feed's minimum 1.2 is above the running 1.1.0, so the update is required and is
        // offered even though 1.0.9 is older than what runs.
        QTest::newRow("older version still required")
            << feed_json("1.0.9", 0, "1.2") << "1.1.0" << qint64(0) << "1.0.9" << true
            << base + "/notes/x"
            << "" << false;
        QTest::newRow("older version")
            << feed_json("1.0.9") << "1.1.0" << qint64(0) << "" << false << ""
            << "" << false;
        QTest::newRow("absolute notes kept")
            << feed_json("1.2.0", 0, "0.0.0", "https://other.example/Notes?v=1.2") << "1.1.0"
            << qint64(0) << "1.2.0" << false << "https://other.example/Notes?v=1.2"
            << "" << false;
        // A path with a leading slash replaces the whole path of the base, so "/site" disappears;
        // compare the relative notes in the first row.
        QTest::newRow("rooted notes path")
            << feed_json("1.2.0", 0, "0.0.0", "/release/1.2") << "1.1.0" << qint64(0) << "1.2.0"
            << false << "https://base.example/release/1.2"
            << "" << false;
        // Bad notes cost the link and not the update: it is still offered, with an empty notes
        // address.
        QTest::newRow("notes that are not web addresses are dropped")
            << feed_json("1.2.0", 0, "0.0.0", "file:///etc/passwd") << "1.1.0" << qint64(0)
            << "1.2.0" << false << ""
            << "" << false;
        // Names three platforms with the same address, so the row holds on whichever of them the
        // test runs.
        QTest::newRow("no notes")
            << json(
                   "{'latest': {'version': '2'}, 'downloads': {'linux': {'url': 'https://d/x'}, "
                   "'windows': {'url': 'https://d/x'}, 'macos': {'url': 'https://d/x'}}}")
            << "1.1.0" << qint64(0) << "2" << false << ""
            << "" << false;
        // The feed has a newer version, but its download entry is for a platform key that does not
        // match the running one.
        QTest::newRow("no entry for this platform")
            << json("{'latest': {'version': '9.0'}, 'downloads': {'beos': {'url': 'https://d/x'}}}")
            << "1.1.0" << qint64(0) << "" << false << "" << missing << false;
        QTest::newRow("no version")
            << json(
                   "{'latest': {'build': 4}, 'downloads': {'linux': {'url': 'https://d/x'}, "
                   "'windows': {'url': 'https://d/x'}, 'macos': {'url': 'https://d/x'}}}")
            << "1.1.0" << qint64(0) << "" << false << "" << missing << false;
        QTest::newRow("null latest") << json("{'latest': null}") << "1.1.0" << qint64(0) << ""
                                     << false << "" << missing << false;
        // A download address that fails the web rule is treated as if it were absent, so no update
        // is offered at all.
        QTest::newRow("download that is not a web address")
            << json(
                   "{'latest': {'version': '9.0'}, 'downloads': {'linux': {'url': "
                   "'file:///tmp/x.sh'}, 'windows': {'url': 'file:///tmp/x.sh'}, 'macos': {'url': "
                   "'file:///tmp/x.sh'}}}")
            << "1.1.0" << qint64(0) << "" << false << "" << missing << false;
        QTest::newRow("bad JSON") << QByteArray("{\"latest\": ") << "1.1.0" << qint64(0) << ""
                                  << false << "" << failed + "invalid JSON" << true;
        // The JSON structure is complete; the bytes FF and FE, which cannot occur in UTF-8, are
        // what make it invalid.
        QTest::newRow("not UTF-8")
            << QByteArray("{\"notes_url\": \"\xff\xfe\"}") << "1.1.0" << qint64(0) << "" << false
            << "" << failed + "invalid JSON" << true;
        QTest::newRow("top level is a list") << QByteArray("[1, 2]") << "1.1.0" << qint64(0) << ""
                                             << false << "" << failed + "the feed is not" << true;
        // This feed has no downloads either, yet the wrong type is what gets reported: a wrong
        // type takes precedence over missing fields.
        QTest::newRow("build is a fraction")
            << json("{'latest': {'version': '1.1.0', 'build': 1.5}}") << "1.1.0" << qint64(0) << ""
            << false << "" << failed + "\"build\" is not a whole number" << true;
        QTest::newRow("build is a text")
            << json("{'latest': {'version': '1.1.0', 'build': '3'}}") << "1.1.0" << qint64(0) << ""
            << false << "" << failed + "\"build\" is not a whole number" << true;
        QTest::newRow("latest is a text")
            << json("{'latest': '1.2.0'}") << "1.1.0" << qint64(0) << "" << false << ""
            << failed + "\"latest\" is not an object" << true;
    }
    void read_feed() {
        QFETCH(QByteArray, body);
        QFETCH(QString, current);
        QFETCH(qint64, build);
        QFETCH(QString, version);
        QFETCH(bool, required);
        QFETCH(QString, notes);
        QFETCH(QString, error);
        QFETCH(bool, logged);
        // Reads the body without a network. The second argument carries the base address, platform
        // key, running version and running build, in that order.
        const FeedReading reading = read_update_feed(
            body, {"https://base.example/site", running_platform_key(), current, build});
        // An expected empty error is compared exactly, because startsWith("") would accept every
        // message.
        QVERIFY2(error.isEmpty() ? reading.error.isEmpty() : reading.error.startsWith(error),
                 qPrintable(reading.error));
        QCOMPARE(reading.log, logged);
        QCOMPARE(reading.update.has_value(), !version.isEmpty());
        if (reading.update) {
            QCOMPARE(reading.update->version, version);
            QCOMPARE(reading.update->required, required);
            QCOMPARE(reading.update->notes_url, notes);
            QVERIFY(reading.update->download_url.startsWith("https://d"));
            QCOMPARE(is_web_url(reading.update->download_url), true);
        }
    }

    void read_feed_keeps_the_record_fields() {
        // The platform is fixed here, so the result does not depend on the machine. Build 7 is
        // above 2, so there is an update, and the minimum 1.0 is below 1.1.0, so it is not
        // required.
        const FeedReading reading =
            read_update_feed(feed_json("1.1.0", 7, "1.0"), {"https://b", "linux", "1.1.0", 2});
        QVERIFY(reading.update);
        QCOMPARE(*reading.update, (UpdateInfo{"1.1.0", 7, "1.0", "https://b/notes/x",
                                              "https://dl.example/moxal-linux", false}));
        // Fields left out of the feed fall back to build 0, minimum version "0.0.0" and empty
        // notes.
        const FeedReading defaults = read_update_feed(
            json("{'latest': {'version': '3'}, 'downloads': {'macos': {'url': 'https://m'}}}"),
            {"https://b", "macos", "1.1.0", 0});
        QVERIFY(defaults.update);
        QCOMPARE(*defaults.update, (UpdateInfo{"3", 0, "0.0.0", "", "https://m", false}));
    }

    // ---- whole checks against the local feed ----

    void forced_check_requests_the_feed_and_announces() {
        auto updates = checker();
        // Has to be connected before the check, since the signal is counted right after
        // check_now() returns.
        QSignalSpy announced(updates.get(), &UpdateChecker::updateAvailable);
        // The recorded time has whole seconds. A check begun at 12.7 s may be stored as 12 s,
        // which would look earlier than its own start without this second of slack.
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
        const std::optional<UpdateInfo> found = updates->check_now(true);
        QVERIFY(found);
        QCOMPARE(found->version, QString("1.2.0"));
        QCOMPARE(found->notes_url, server_.base_url() + "/notes/x");
        QCOMPARE(announced.size(), 1);
        // The first argument of the first signal must equal the returned record, so listeners and
        // the direct caller see the same update.
        QCOMPARE(announced.first().first().value<UpdateInfo>(), *found);
        QCOMPARE(updates->last_error(), QString());

        QCOMPARE(server_.requests().size(), 1);
        const QByteArray head = server_.requests().first();
        QVERIFY2(head.startsWith("GET /updates/v1/moxal.json HTTP/1.1\r\n"), head.constData());
        QVERIFY2(head.contains("\r\nUser-Agent: MoxalUpdater/1.0"), head.constData());

        const QString stored = prefs_->get(LAST_CHECKED).toString();
        QVERIFY2(QRegularExpression("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\+00:00$")
                     .match(stored)
                     .hasMatch(),
                 qPrintable(stored));
        const QDateTime recorded = QDateTime::fromString(stored, Qt::ISODate);
        QVERIFY(recorded >= before && recorded <= QDateTime::currentDateTimeUtc());
        QCOMPARE(QString::fromStdString(logger_->text()), QString());
    }

    // The first check records its time, which makes the next one not due, as the last line
    // confirms. The second request therefore shows that forcing skips the due rule.
    void forced_checks_always_ask_again() {
        auto updates = checker();
        QVERIFY(updates->check_now(true));
        QVERIFY(updates->check_now(true));
        QCOMPARE(server_.requests().size(), 2);
        QVERIFY(!updates->should_check());
    }

    void unforced_check_only_when_due() {
        auto updates = checker();
        const QString recent = utc_text(QDateTime::currentDateTimeUtc().addSecs(-3600));
        prefs_->set(LAST_CHECKED, recent);
        QSignalSpy announced(updates.get(), &UpdateChecker::updateAvailable);
        // An hour after the last check nothing may happen: no request, no signal and no new time.
        // A skipped check that recorded its time would push the next real one back on each call.
        QVERIFY(!updates->check_now());
        QCOMPARE(server_.requests().size(), 0);
        QCOMPARE(prefs_->get(LAST_CHECKED).toString(), recent);  // nothing recorded
        QCOMPARE(announced.size(), 0);

        // 25 hours are 90000 seconds, past the 86400 of a full day, so the same unforced call now
        // goes through.
        prefs_->set(LAST_CHECKED,
                    utc_text(QDateTime::currentDateTimeUtc().addSecs(qint64{-25} * 3600)));
        QVERIFY(updates->check_now());
        QCOMPARE(server_.requests().size(), 1);
        QVERIFY(!updates->should_check());
    }

    // The rows at 23 and 25 hours bracket the limit without testing its exact edge, so the time
    // the test itself takes cannot tip the result. Values that cannot be read as a time count as
    // due.
    void due_rule_data() {
        QTest::addColumn<QJsonValue>("stored");
        QTest::addColumn<bool>("due");
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // Stays first: due_rule() leaves the key alone for a null value, and later rows write it
        // in the same preferences folder.
        QTest::newRow("never checked") << QJsonValue() << true;
        QTest::newRow("empty") << QJsonValue("") << true;
        QTest::newRow("unreadable") << QJsonValue("yesterday") << true;
        QTest::newRow("not a text") << QJsonValue(5) << true;
        QTest::newRow("an hour ago") << QJsonValue(utc_text(now.addSecs(-3600))) << false;
        QTest::newRow("23 hours ago")
            << QJsonValue(utc_text(now.addSecs(qint64{-23} * 3600))) << false;
        QTest::newRow("25 hours ago")
            << QJsonValue(utc_text(now.addSecs(qint64{-25} * 3600))) << true;
        QTest::newRow("with Z") << QJsonValue(now.addSecs(-60).toString(Qt::ISODate)) << false;
        // The time is 25 hours old but written at +05:00, so its clock reading is five hours
        // later. Ignoring the offset would make it look 20 hours old and not due.
        QTest::newRow("other offset")
            << QJsonValue(
                   now.addSecs(qint64{-25} * 3600).toOffsetFromUtc(5 * 3600).toString(Qt::ISODate))
            << true;
        QTest::newRow("without offset counts as UTC")
            << QJsonValue(now.addSecs(-3600).toString("yyyy-MM-ddTHH:mm:ss")) << false;
        // A time ahead of the clock counts as recent, so the check is not due.
        QTest::newRow("in the future") << QJsonValue(utc_text(now.addSecs(3600))) << false;
    }
    void due_rule() {
        QFETCH(QJsonValue, stored);
        QFETCH(bool, due);
        if (!stored.isNull()) {
            prefs_->set(LAST_CHECKED, stored);
        }
        QCOMPARE(checker()->should_check(), due);
    }

    void failed_checks_data() {
        // The number is an index into the replies list in failed_checks(), so the two must keep
        // the same order.
        QTest::addColumn<int>(
            "reply");  // 0: HTTP error, 1: bad JSON, 2: hang, 3: too large, 4: redirect
        QTest::addColumn<QString>("error");
        QTest::newRow("HTTP error") << 0 << "Update check failed: ";
        QTest::newRow("bad JSON") << 1 << "Update check failed: invalid JSON";
        QTest::newRow("time-out") << 2 << "Update check failed: timed out after 300 ms";
        QTest::newRow("too large") << 3 << "Update check failed: the answer is too large";
        QTest::newRow("redirect to plain HTTP elsewhere")
            << 4
            << "Update check failed: redirected to an address that is not HTTPS: "
               "http://moxal.invalid/feed.json";
    }
    void failed_checks() {
        QFETCH(int, reply);
        QFETCH(QString, error);
        // Status, body, extra header lines, and a flag that is true for the reply that hangs.
        const QList<FeedReply> replies = {
            {"404 Not Found", "missing", {}, false},
            {"200 OK", "{\"latest\": {", {}, false},
            {"200 OK", {}, {}, true},
            {"200 OK", QByteArray(qsizetype{2} * 1024 * 1024, ' '), {}, false},
            {"302 Found", {}, "Location: http://moxal.invalid/feed.json\r\n", false},
        };
        server_.set_reply(replies[reply]);
        auto updates = checker();
        // Short, so that the hanging reply ends soon. The expected message of that row quotes this
        // number, so both change together.
        updates->set_timeout_ms(300);
        QSignalSpy announced(updates.get(), &UpdateChecker::updateAvailable);
        QVERIFY(!updates->check_now(true));
        QVERIFY2(updates->last_error().startsWith(error), qPrintable(updates->last_error()));
        // An exact comparison: the failure is logged once, at INFO level, with the same text that
        // last_error() returns.
        QCOMPARE(QString::fromStdString(logger_->text()), "[INFO] " + updates->last_error() + "\n");
        QCOMPARE(announced.size(), 0);
        // A failure is not followed by another attempt at this server.
        QCOMPARE(server_.requests().size(), 1);
        QVERIFY(!prefs_->get(LAST_CHECKED).toString().isEmpty());  // recorded all the same
        // The row gives just the common prefix of the message, so the server's reason text is
        // checked here.
        if (reply == 0) {
            QVERIFY2(updates->last_error().contains("Not Found"),
                     qPrintable(updates->last_error()));
        }
    }

    void quiet_outcomes_are_not_logged() {
        auto updates = checker();
        server_.set_json(json("{'latest': {'version': '2.0'}, 'downloads': {}}"));
        QVERIFY(!updates->check_now(true));
        // The newer version has no download, which sets an error for the caller but, as the last
        // line of the test shows, leaves the log empty.
        QCOMPARE(updates->last_error(), QString(MISSING_FIELDS_ERROR));

        // Uses the same checker again, so the empty error afterwards shows that a check clears
        // what the one before it left.
        server_.set_json(feed_json("1.1.0"));
        QVERIFY(!updates->check_now(true));
        QCOMPARE(updates->last_error(), QString());  // cleared: nothing newer
        QCOMPARE(QString::fromStdString(logger_->text()), QString());
    }

    void remote_plain_http_is_refused_without_a_request() {
        auto updates = checker();
        // Overrides the configured address for this checker alone. The refusal names the full feed
        // address, not just the base.
        updates->set_base_url("http://moxal.invalid");
        QVERIFY(!updates->check_now(true));
        QCOMPARE(updates->last_error(),
                 QString("Update check failed: the update feed must be served over HTTPS: "
                         "http://moxal.invalid/updates/v1/moxal.json"));
        QCOMPARE(server_.requests().size(), 0);
    }

    void default_time_out_and_agent() {
        QCOMPARE(checker()->timeout_ms(), 6000);
        QCOMPARE(QByteArray(UpdateChecker::USER_AGENT), QByteArray("MoxalUpdater/1.0"));
    }

    // ---- the background variant ----

    void background_check_announces_on_this_thread() {
        auto updates = checker();
        QThread* announced_on = nullptr;
        connect(updates.get(), &UpdateChecker::updateAvailable, this,
                [&](const UpdateInfo&) { announced_on = QThread::currentThread(); });
        // The time is stored before this returns, so a second call made while the check is still
        // running is already not due.
        updates->check_async();
        QVERIFY(!prefs_->get(LAST_CHECKED).toString().isEmpty());  // recorded before it starts
        // The retrying macro runs the event loop while it waits, and the result needs that to
        // arrive.
        QTRY_VERIFY(announced_on != nullptr);
        QCOMPARE(announced_on, QThread::currentThread());
        QCOMPARE(server_.requests().size(), 1);
        // Waited for separately, since the count may drop to zero a little after the announcement.
        QTRY_COMPARE(updates->running_checks(), 0);

        updates->check_async();  // not due any more
        QCOMPARE(updates->running_checks(), 0);
    }

    // The fresh preferences hold no time, so the check is due and really starts. Its error arrives
    // later, hence the retrying checks.
    void background_failure_sets_the_last_error() {
        server_.set_reply({"500 Internal Server Error", "", {}, false});
        auto updates = checker();
        updates->check_async();
        QTRY_VERIFY(!updates->last_error().isEmpty());
        QVERIFY(updates->last_error().startsWith("Update check failed: "));
        QTRY_COMPARE(updates->running_checks(), 0);
    }

    void destroying_the_checker_stops_a_background_check() {
        server_.set_reply({"200 OK", {}, {}, true});
        auto updates = checker();
        // Two minutes put the time-out well beyond the 60 second limit below, so ending sooner can
        // be credited to the destructor and not to the time-out.
        updates->set_timeout_ms(120000);
        updates->check_async();
        QCOMPARE(updates->running_checks(), 1);
        // Waits until the request has reached the server, so that the checker is destroyed in the
        // middle of an exchange and not before it began.
        QTRY_COMPARE(server_.requests().size(), 1);  // the request is waiting for an answer
        QElapsedTimer clock;
        clock.start();
        // The destructor has to end the background check itself; what is measured is how long this
        // line takes.
        updates.reset();
        // Far below the time-out: the request was abandoned, not waited for.
        QVERIFY2(clock.elapsed() < 60000, "the background check kept running");
    }
};

// The macro creates the QApplication before the test object, so the feed server member is built
// with an application already in place.
MOXAL_UI_TEST_MAIN(UpdateCheckerTest)
#include "update_checker_test.moc"
