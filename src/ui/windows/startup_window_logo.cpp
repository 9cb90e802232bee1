/*
 * Paints the logo from one stored pixmap, choosing on each paint between the picture, scaled and
 * centred, and the drawn squares. The constructor and later changes both go through set_logo_path,
 * which replaces the pixmap and schedules a repaint. A picture that fails to load leaves a null
 * pixmap, so it looks the same as an empty path.
 */
#include "ui/windows/startup_window_logo.h"

#include <QPainter>
#include <algorithm>

namespace moxal::ui {

LogoWidget::LogoWidget(const QString& logo_path, QWidget* parent) : QWidget(parent) {
    set_logo_path(logo_path);
}

void LogoWidget::set_logo_path(const QString& path) {
    pixmap_ = path.isEmpty() ? QPixmap() : QPixmap(path);
    update();
}

void LogoWidget::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (pixmap_.isNull()) {
        paint_fallback(painter);
        return;
    }
    // Scaling is done in device pixels to stay sharp, placing in logical ones. A square picture in
    // a 100 × 50 widget at ratio 2 becomes 100 × 100 pixels, shown as 50 × 50 at (25, 0).
    const qreal ratio = devicePixelRatioF();
    const QPixmap scaled =
        pixmap_.scaled(size() * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const QSizeF shown = QSizeF(scaled.size()) / ratio;
    const QPointF origin((width() - shown.width()) / 2.0, (height() - shown.height()) / 2.0);
    painter.drawPixmap(QRectF(origin, shown), scaled, QRectF(scaled.rect()));
}

// The three squares (side 100, radius 12) span 122 × 122 units; the drawing
// is scaled down to fit the widget so that a small logo shows all of them.
void LogoWidget::paint_fallback(QPainter& painter) {
    constexpr qreal extent = 122.0;
    const qreal scale = std::min(width(), height()) / extent;
    painter.translate((width() - extent * scale) / 2.0, (height() - extent * scale) / 2.0);
    painter.scale(scale, scale);
    painter.setPen(Qt::NoPen);
    const struct {
        const char* color;
        int x, y;
    } squares[] = {{"#4C6FFF", 22, 6}, {"#8B5CF6", 12, 14}, {"#22D3EE", 2, 22}};
    // Later squares cover earlier ones, so the array order matters.
    for (const auto& square : squares) {
        painter.setBrush(QColor(QString::fromLatin1(square.color)));
        painter.drawRoundedRect(QRectF(square.x, square.y, 100, 100), 12, 12);
    }
}

}  // namespace moxal::ui
