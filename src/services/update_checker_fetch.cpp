/*
 * Runs one blocking GET and turns its end into a FetchResult. The request is built and sent,
 * handlers are attached to the reply, and a local event loop spins until the reply finishes. A bad
 * redirect, an oversized answer, the deadline and a cancel all go through one Abandon object,
 * which notes the reason and aborts the reply. That ends the loop, and the result is then read
 * from the note, the reply's error or its body, in that order.
 */
#include "services/update_checker_fetch.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <memory>

#if QT_CONFIG(ssl)
#include <QSslConfiguration>
#include <QSslSocket>
#endif

#include "services/update_checker_feed.h"

namespace moxal {

namespace {

constexpr int CANCEL_POLL_MS = 50;

QNetworkRequest network_request(const FetchRequest& request) {
    QNetworkRequest out(request.url);
    out.setRawHeader("User-Agent", request.user_agent);
    // Every hop is checked against the same rule as the first address.
    out.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                     QNetworkRequest::UserVerifiedRedirectPolicy);
#if QT_CONFIG(ssl)
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    // Set explicitly so that the handshake fails on a certificate that cannot be verified,
    // whatever the default configuration says.
    ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
    out.setSslConfiguration(ssl);
#endif
    return out;
}

// Why the request stopped early, when it was stopped by us.
struct Abandon {
    QString reason;

    void stop(QNetworkReply* reply, const QString& why) {
        // The first reason wins: a later handler may call stop() again and must not replace the
        // real cause.
        if (reason.isEmpty()) {
            reason = why;
        }
        // Aborting makes the reply emit finished, which is what quits the loop in wait_for.
        reply->abort();
    }
};

void watch_reply(QNetworkReply* reply, const FetchRequest& request, Abandon& abandon) {
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply, &abandon](const QUrl& to) {
        if (is_allowed_feed_url(to)) {
            // Under the user-verified policy the reply follows a redirect only after this signal.
            emit reply->redirectAllowed();
        } else {
            abandon.stop(reply, QStringLiteral("redirected to an address that is not HTTPS: ") +
                                    to.toString());
        }
    });
    const qint64 limit = request.max_bytes;
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [reply, limit, &abandon](qint64 received, qint64 total) {
                         // The total is -1 when the server gives no length, so the received count
                         // is checked too.
                         if (received > limit || total > limit) {
                             abandon.stop(reply, QStringLiteral("the answer is too large"));
                         }
                     });
}

// Runs a local event loop until the reply finishes, the deadline passes or
// the caller cancels.
void wait_for(QNetworkReply* reply, const FetchRequest& request, Abandon& abandon) {
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, reply, [&] {
        abandon.stop(reply, QStringLiteral("timed out after %1 ms").arg(request.timeout_ms));
    });
    deadline.start(request.timeout_ms);
    QTimer cancel_poll;
    // Calling an empty std::function would throw, so polling starts only when a callback is set.
    if (request.cancelled) {
        QObject::connect(&cancel_poll, &QTimer::timeout, reply, [&] {
            if (request.cancelled()) {
                abandon.stop(reply, QStringLiteral("cancelled"));
            }
        });
        cancel_poll.start(CANCEL_POLL_MS);
    }
    // A reply that has already finished will not emit again, and the loop would never quit.
    if (!reply->isFinished()) {
        loop.exec(request.wait_flags);
    }
}

FetchResult result_of(QNetworkReply* reply, const Abandon& abandon) {
    // Checked before the reply's error, because an abort leaves only a generic "cancelled" error
    // there.
    if (!abandon.reason.isEmpty()) {
        return {false, {}, abandon.reason};
    }
    if (reply->error() != QNetworkReply::NoError) {
        return {false, {}, reply->errorString()};
    }
    return {true, reply->readAll(), {}};
}

}  // namespace

FetchResult fetch_feed(const FetchRequest& request) {
    if (!is_allowed_feed_url(request.url)) {
        return {
            false,
            {},
            QStringLiteral("the update feed must be served over HTTPS: ") + request.url.toString()};
    }
    QNetworkAccessManager manager;
    // Declared after the manager so that it is destroyed first; the manager is the reply's parent.
    std::unique_ptr<QNetworkReply> reply(manager.get(network_request(request)));
    Abandon abandon;
    watch_reply(reply.get(), request, abandon);
    wait_for(reply.get(), request, abandon);
    return result_of(reply.get(), abandon);
}

}  // namespace moxal
