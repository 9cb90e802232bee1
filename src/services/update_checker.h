// Asks the maker's update site, when the user asks for it, whether a newer
// version (or build) of the program exists for this system, and announces it
// with `updateAvailable`. The check runs on the calling thread; a background
// variant exists but nothing in the program calls it.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <optional>

#include "services/update_checker_feed.h"

class QThread;

namespace moxal {

class Logger;
class Preferences;

class UpdateChecker : public QObject {
    Q_OBJECT
  public:
    static constexpr int TIMEOUT_MS = 6000;
    static constexpr char USER_AGENT[] = "MoxalUpdater/1.0";
    static constexpr qint64 CHECK_INTERVAL_SECS = qint64{24} * 60 * 60;

    UpdateChecker(Preferences* prefs, Logger* logger, QString current_version,
                  qint64 current_build = 0, QObject* parent = nullptr);
    // Stops background checks that are still running and waits for them.
    ~UpdateChecker() override;

    // Without `force` nothing happens unless a check is due. Records the time
    // of the check, fetches and reads the feed, and announces an update.
    std::optional<UpdateInfo> check_now(bool force = false);
    // The same on a background thread; the announcement reaches receivers on
    // the thread this object lives in.
    void check_async();
    // Whether 24 hours have passed since "update_last_checked".
    bool should_check() const;
    // Empty after a check that found something or nothing.
    QString last_error() const { return last_error_; }

    // The base URL of the configuration unless replaced (tests).
    QString base_url() const { return base_url_; }
    void set_base_url(const QString& base_url) { base_url_ = base_url; }
    int timeout_ms() const { return timeout_ms_; }
    void set_timeout_ms(int timeout_ms) { timeout_ms_ = timeout_ms; }
    // Background checks not yet finished.
    int running_checks() const { return int(threads_.size()); }

  signals:
    void updateAvailable(const moxal::UpdateInfo& info);

  private:
    // What one check needs, copied so that a background check shares no
    // state with this object while it runs.
    struct CheckSetup {
        QString base_url;
        int timeout_ms;
        FeedContext context;
    };

    void _record_check_time();
    std::optional<UpdateInfo> _check_worker();
    CheckSetup setup() const;
    static FeedReading run_check(const CheckSetup& setup, bool background);
    std::optional<UpdateInfo> finish(const FeedReading& reading);

    Preferences* prefs_;
    Logger* logger_;
    QString current_version_;
    qint64 current_build_;
    QString last_error_;
    QString base_url_;
    int timeout_ms_ = TIMEOUT_MS;
    QList<QThread*> threads_;
};

}  // namespace moxal
