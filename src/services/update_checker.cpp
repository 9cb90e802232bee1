/*
 * Runs update checks either on the calling thread or on a worker thread, with the same steps:
 * record the time, copy the settings, fetch and read the feed, then publish the result.
 * `run_check` is static and works on the copy alone, while `finish` updates the last error, logs
 * and emits on the owner's thread. That split is why the members need no lock. The list of threads
 * lets the destructor interrupt and join those still running.
 */
#include "services/update_checker.h"

#include <QDateTime>
#include <QJsonValue>
#include <QThread>
#include <exception>

#include "core/log/logger.h"
#include "services/preferences.h"
#include "services/update_checker_fetch.h"

namespace moxal {

namespace {

const QString LAST_CHECKED_KEY = QStringLiteral("update_last_checked");

// A stored time without offset counts as UTC.
std::optional<QDateTime> read_utc_time(const QString& text) {
    QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!time.isValid()) {
        return std::nullopt;
    }
    // Text without an offset is parsed as local time. Changing the spec keeps the clock reading,
    // so 10:00 becomes 10:00 UTC rather than being shifted by the local offset.
    if (time.timeSpec() == Qt::LocalTime) {
        time.setTimeSpec(Qt::UTC);
    }
    return time.toUTC();
}

bool interruption_requested() {
    return QThread::currentThread()->isInterruptionRequested();
}

}  // namespace

UpdateChecker::UpdateChecker(Preferences* prefs, Logger* logger, QString current_version,
                             qint64 current_build, QObject* parent)
    : QObject(parent),
      prefs_(prefs),
      logger_(logger),
      current_version_(std::move(current_version)),
      current_build_(current_build),
      base_url_(AppConfig::instance().docs_base_url) {
    // Qt needs the type registered to carry `updateAvailable` over a queued connection.
    qRegisterMetaType<UpdateInfo>();
}

UpdateChecker::~UpdateChecker() {
    // All threads are asked to stop before the first wait, so they wind down in parallel instead
    // of one after another.
    for (QThread* thread : threads_) {
        thread->requestInterruption();
    }
    for (QThread* thread : threads_) {
        // A QThread must not be deleted while it runs. The queued cleanup from `check_async` can't
        // run during this loop, so the list doesn't change under it.
        thread->wait();
        delete thread;
    }
}

bool UpdateChecker::should_check() const {
    const QJsonValue stored = prefs_ ? prefs_->get(LAST_CHECKED_KEY) : QJsonValue();
    const QString text = stored.isString() ? stored.toString() : QString();
    if (text.isEmpty()) {
        return true;
    }
    const std::optional<QDateTime> last = read_utc_time(text);
    // Text that can't be parsed counts as due. The comparison is strict: 86400 seconds after the
    // last check is still too early, 86401 is due.
    return !last || last->secsTo(QDateTime::currentDateTimeUtc()) > CHECK_INTERVAL_SECS;
}

void UpdateChecker::_record_check_time() {
    if (!prefs_) {
        return;
    }
    const QString now =
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    try {
        // The explicit offset makes the text unambiguous when `should_check` reads it back.
        prefs_->set(LAST_CHECKED_KEY, now + QStringLiteral("+00:00"));
    } catch (const std::exception&) {
        // An unwritable preferences file must not prevent the check.
    }
}

std::optional<UpdateInfo> UpdateChecker::check_now(bool force) {
    if (!force && !should_check()) {
        return std::nullopt;
    }
    // Recorded before the fetch, so a failed check also delays the next unforced one by the full
    // interval. When no check is due, the time and the last error stay as they were.
    _record_check_time();
    return _check_worker();
}

std::optional<UpdateInfo> UpdateChecker::_check_worker() {
    last_error_.clear();
    return finish(run_check(setup(), /*background=*/false));
}

void UpdateChecker::check_async() {
    if (!should_check()) {
        return;
    }
    _record_check_time();
    last_error_.clear();
    // `setup()` is evaluated here, on the calling thread, before the worker starts. Later changes
    // to the base URL or timeout therefore don't affect this check.
    QThread* thread = QThread::create([this, setup = setup()] {
        const FeedReading reading = run_check(setup, /*background=*/true);
        // Results are handled on this object's thread, where the last error,
        // the logger and the receivers live.
        QMetaObject::invokeMethod(
            this, [this, reading] { finish(reading); }, Qt::QueuedConnection);
    });
    threads_.append(thread);
    // The signal comes from the worker, so this runs queued on the owner's thread, after the
    // result posted earlier. Only a thread still in the list is released, which gives it a single
    // owner.
    connect(thread, &QThread::finished, this, [this, thread] {
        if (threads_.removeOne(thread)) {
            thread->deleteLater();
        }
    });
    thread->start();
}

UpdateChecker::CheckSetup UpdateChecker::setup() const {
    return {base_url_,
            timeout_ms_,
            {base_url_, running_platform_key(), current_version_, current_build_}};
}

FeedReading UpdateChecker::run_check(const CheckSetup& setup, bool background) {
    FetchRequest request;
    request.url = QUrl(feed_location(setup.base_url));
    request.user_agent = QByteArray(USER_AGENT);
    request.timeout_ms = setup.timeout_ms;
    if (background) {
        // The function asks about the thread it is called on, so it reacts to the interruption
        // requested in the destructor.
        request.cancelled = interruption_requested;
    } else {
        // The window waits for the answer; clicks and keys wait with it.
        request.wait_flags = QEventLoop::ExcludeUserInputEvents;
    }
    const FetchResult fetched = fetch_feed(request);
    if (!fetched.ok) {
        return {std::nullopt, failed_check_error(fetched.error), true};
    }
    return read_update_feed(fetched.body, setup.context);
}

std::optional<UpdateInfo> UpdateChecker::finish(const FeedReading& reading) {
    // Overwrites the earlier error even with an empty text, so success clears it.
    last_error_ = reading.error;
    if (reading.log && logger_) {
        logger_->logInfo(reading.error.toStdString());
    }
    if (reading.update) {
        emit updateAvailable(*reading.update);
    }
    return reading.update;
}

}  // namespace moxal
