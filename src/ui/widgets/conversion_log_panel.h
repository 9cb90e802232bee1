// The conversion log, docked below the panels: every line a conversion logs,
// as it comes. Shown and hidden from the View menu.
#pragma once

#include <QDockWidget>

class QPlainTextEdit;

namespace moxal::ui {

class ConversionLogPanel : public QDockWidget {
    Q_OBJECT
  public:
    // Older lines are dropped beyond this many.
    static constexpr int MAX_LINES = 5000;

    explicit ConversionLogPanel(QWidget* parent = nullptr);

    void append_line(const QString& line);
    void clear();
    QPlainTextEdit* text() const { return text_; }

  private:
    QPlainTextEdit* text_ = nullptr;
};

}  // namespace moxal::ui
