// The round coloured window button of the macOS-style title bar layout.
#pragma once

#include <QAbstractButton>
#include <QColor>

namespace moxal::ui {

class TrafficButton : public QAbstractButton {
    Q_OBJECT
  public:
    static constexpr int MIN_SIZE = 12;

    TrafficButton(const QColor& color, int size, QWidget* parent = nullptr);

    QColor color() const { return color_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QColor color_;
};

}  // namespace moxal::ui
