// Helpers of the update dialog tests: a sink for the addresses the program
// hands to the desktop's default handler, and an answer for the next
// message box that collects what it showed.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QKeyEvent>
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
// as text, or closes the box through its frame ("<close>"), with Escape
// ("<escape>") or by rejecting it (empty).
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
    // The box did not close on the answer (it was then closed by force).
    bool stuck = false;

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
        if (button_ == "<close>") {
            box->close();
        } else if (button_ == "<escape>") {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(box, &press);
        } else {
            box->reject();
        }
        // A box that refused would block the test: fail visibly instead.
        QTimer::singleShot(500, box, [this, box] {
            if (box->isVisible()) {
                stuck = true;
                box->done(-1);
            }
        });
    }

    QString button_;
    QTimer timer_;
};

}  // namespace moxal::test
