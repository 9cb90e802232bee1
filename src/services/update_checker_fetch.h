// One HTTP(S) GET of the update feed with a deadline, certificate checks and
// a size limit, waited for in a local event loop. Usable on the GUI thread
// (user input is held back while waiting) and on a background thread.
#pragma once

#include <QByteArray>
#include <QEventLoop>
#include <QString>
#include <QUrl>
#include <functional>

namespace moxal {

struct FetchRequest {
    QUrl url;
    QByteArray user_agent;
    int timeout_ms = 6000;
    // The feed is a few hundred bytes; a larger answer is refused.
    qint64 max_bytes = qint64{1024} * 1024;
    QEventLoop::ProcessEventsFlags wait_flags = QEventLoop::AllEvents;
    // Polled while waiting; true abandons the request.
    std::function<bool()> cancelled;
};

struct FetchResult {
    bool ok = false;
    QByteArray body;
    // Why the request failed (for "Update check failed: ...").
    QString error;
};

// Refuses addresses (and redirects) that `is_allowed_feed_url` rejects.
FetchResult fetch_feed(const FetchRequest& request);

}  // namespace moxal
