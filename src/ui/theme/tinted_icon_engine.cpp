/*
 * Renders the base icon at the requested size, then recolours it so that only its shape survives.
 * Painting goes through pixmap, and a clone carries the same base and colour, so nothing is
 * rendered until an icon is actually drawn.
 */
#include "ui/theme/tinted_icon_engine.h"

#include <QPainter>
#include <QPixmap>

namespace moxal::ui {

TintedIconEngine::TintedIconEngine(QIcon base, QColor color)
    : base_(std::move(base)), color_(color) {}

QIcon TintedIconEngine::tinted(const QIcon& base, const QColor& color) {
    return base.isNull() ? QIcon() : QIcon(new TintedIconEngine(base, color));
}

QPixmap TintedIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    QPixmap source = base_.pixmap(size, mode, state);
    if (source.isNull()) {
        return source;
    }
    QPixmap result(source.size());
    result.setDevicePixelRatio(source.devicePixelRatio());
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.drawPixmap(0, 0, source);
    // SourceIn keeps the alpha already drawn and takes its colour from the fill, so soft edges
    // stay soft. For disabled icons, darker(160) divides the colour's HSV value by 1.6: 240
    // becomes 150.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(result.rect(), mode == QIcon::Disabled ? color_.darker(160) : color_);
    return result;
}

void TintedIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
                             QIcon::State state) {
    painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
}

QSize TintedIconEngine::actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    return base_.actualSize(size, mode, state);
}

QIconEngine* TintedIconEngine::clone() const {
    return new TintedIconEngine(base_, color_);
}

}  // namespace moxal::ui
