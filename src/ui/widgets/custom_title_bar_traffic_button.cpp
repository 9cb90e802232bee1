/*
 * Paints a round window button as one flat, antialiased disc of its colour; pressing and clicking
 * are left to QAbstractButton.
 */
#include "ui/widgets/custom_title_bar_traffic_button.h"

#include <QPainter>
#include <algorithm>

namespace moxal::ui {

TrafficButton::TrafficButton(const QColor& color, int size, QWidget* parent)
    : QAbstractButton(parent), color_(color) {
    const int side = std::max(MIN_SIZE, size);
    setFixedSize(side, side);
    setCursor(Qt::ArrowCursor);
}

void TrafficButton::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color_);
    // The one-pixel inset keeps the smoothed edge inside the widget: a 12-pixel button gets a
    // 10-pixel disc.
    painter.drawEllipse(rect().adjusted(1, 1, -1, -1));
}

}  // namespace moxal::ui
