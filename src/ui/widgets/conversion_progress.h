// The status bar's conversion indicator: a progress bar that follows the
// pipeline's steps (busy until the first step is known) and a Cancel button.
// Hidden while no conversion runs.
#pragma once

#include <QWidget>

class QProgressBar;
class QPushButton;

namespace moxal::ui {

class ConversionProgress : public QWidget {
    Q_OBJECT
  public:
    explicit ConversionProgress(QWidget* parent = nullptr);

    // Shows `text` on the bar until the first step is known.
    void begin(const QString& text = QStringLiteral("Converting..."));
    void set_step(int index, int total, const QString& label);
    void end();

    QProgressBar* bar() const { return bar_; }
    QPushButton* cancel_button() const { return cancel_; }

  signals:
    void cancelRequested();

  private:
    QProgressBar* bar_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace moxal::ui
