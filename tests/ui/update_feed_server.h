// A tiny HTTP server on 127.0.0.1 for the update checker tests: answers every
// request with the current canned reply (or never, to provoke a time-out)
// and records what it was asked. It runs on the test's thread; the checker's
// local event loop serves it while waiting.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>

namespace moxal::test {

struct FeedReply {
    QByteArray status = "200 OK";
    QByteArray body;
    QByteArray extra_headers;
    bool hang = false;
};

class FeedServer : public QObject {
  public:
    FeedServer() {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, this, [this] { accept(); });
    }

    quint16 port() const { return server_.serverPort(); }
    QString base_url() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }

    void set_reply(FeedReply reply) { reply_ = std::move(reply); }
    void set_json(const QByteArray& body) { reply_ = FeedReply{"200 OK", body, {}, false}; }

    // Request heads ("GET /path HTTP/1.1" and the header lines).
    const QList<QByteArray>& requests() const { return requests_; }
    void clear() { requests_.clear(); }

  private:
    void accept() {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            socket->setParent(this);
            QObject::connect(socket, &QTcpSocket::readyRead, this,
                             [this, socket] { read(socket); });
        }
    }

    void read(QTcpSocket* socket) {
        QByteArray& head = pending_[socket];
        head += socket->readAll();
        const qsizetype end = head.indexOf("\r\n\r\n");
        if (end < 0) {
            return;
        }
        requests_.append(head.left(end));
        pending_.remove(socket);
        if (reply_.hang) {
            return;
        }
        QByteArray out = "HTTP/1.1 " + reply_.status + "\r\nContent-Type: application/json\r\n" +
                         "Content-Length: " + QByteArray::number(reply_.body.size()) +
                         "\r\nConnection: close\r\n" + reply_.extra_headers + "\r\n" + reply_.body;
        socket->write(out);
        socket->disconnectFromHost();
    }

    QTcpServer server_;
    FeedReply reply_;
    QList<QByteArray> requests_;
    QHash<QTcpSocket*, QByteArray> pending_;
};

// JSON written with single quotes, for readable feeds in test tables.
inline QByteArray json(const char* single_quoted) {
    return QByteArray(single_quoted).replace('\'', '"');
}

// A feed with one release and a download for every platform key.
inline QByteArray feed_json(const QString& version, qint64 build = 0,
                            const QString& min_supported = "0.0.0",
                            const QString& notes_url = "notes/x") {
    const QJsonObject latest{
        {"version", version}, {"build", build}, {"min_supported", min_supported}};
    QJsonObject downloads;
    for (const char* key : {"linux", "windows", "macos"}) {
        downloads[key] = QJsonObject{{"url", QString("https://dl.example/moxal-") + key}};
    }
    const QJsonObject feed{{"latest", latest}, {"notes_url", notes_url}, {"downloads", downloads}};
    return QJsonDocument(feed).toJson();
}

}  // namespace moxal::test
