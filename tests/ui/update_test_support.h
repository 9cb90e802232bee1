// Helpers of the update dialog tests: a sink for the addresses the program
// hands to the desktop's default handler, and an answer for the next
// message box that collects what it showed.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QTimer>
#include <QUrl>

namespace moxal::test {

// Registered for the schemes the program might open; nothing reaches a real
// browser or mail program while it exists.
class UrlSink : public QObject {
    Q_OBJECT
  public:
    UrlSink() {
        for (const char* scheme : SCHEMES) {
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
        }
    }
    ~UrlSink() override {
        for (const char* scheme : SCHEMES) {
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        }
    }
    QList<QUrl> urls;

  public slots:
    void open(const QUrl& url) { urls << url; }

  private:
    static constexpr const char* SCHEMES[] = {"http", "https", "file", "mailto", "javascript"};
};

// What the next message box showed; then presses the button with `button`
// as text, or rejects the box (Escape, closing) when `button` is empty.
class BoxAnswer {
  public:
    explicit BoxAnswer(QString button = {}) : button_(std::move(button)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start(10);
    }
    bool answered = false;
    QString title;
    QString text;
    QString informative;
    QStringList buttons;
    QWidget* parent = nullptr;
    Qt::WindowModality modality = Qt::NonModal;

  private:
    void poll() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || answered || !box->isVisible()) {
            return;
        }
        answered = true;
        timer_.stop();
        title = box->windowTitle();
        text = box->text();
        informative = box->informativeText();
        parent = box->parentWidget();
        modality = box->windowModality();
        for (QAbstractButton* button : box->buttons()) {
            buttons << button->text();
        }
        for (QAbstractButton* button : box->buttons()) {
            if (!button_.isEmpty() && button->text() == button_) {
                button->click();
                return;
            }
        }
        box->reject();
    }

    QString button_;
    QTimer timer_;
};

}  // namespace moxal::test
