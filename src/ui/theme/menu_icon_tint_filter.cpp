/*
 * Watches Show events and, while enabled, replaces the icons of a menu about to appear with
 * single-colour copies. The colour and size come from the menu itself at that moment, so palette
 * and style must already be in place.
 */
#include "ui/theme/menu_icon_tint_filter.h"

#include <QAction>
#include <QEvent>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

namespace moxal::ui {

namespace {

constexpr char TINTED_PROPERTY[] = "_tinted_for_dark";

// The pixmap's shape filled with one colour; the alpha channel is kept.
QPixmap recolored(const QPixmap& source, const QColor& color) {
    // The copy takes the source's size in device pixels as well as its ratio, so a 32-pixel image
    // at ratio 2 stays sharp at 16 logical pixels.
    QPixmap result(source.size());
    result.setDevicePixelRatio(source.devicePixelRatio());
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.drawPixmap(0, 0, source);
    // SourceIn keeps the alpha already drawn and takes the colour from the fill: a
    // half-transparent edge pixel stays half transparent. Tinting an already tinted icon therefore
    // keeps its shape.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(result.rect(), color);
    return result;
}

}  // namespace

MenuIconTintFilter::MenuIconTintFilter(QObject* parent) : QObject(parent) {}

void MenuIconTintFilter::tint_menu(QMenu* menu) {
    const QColor color = menu->palette().color(QPalette::Text);
    int size = menu->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, menu);
    if (size <= 0) {
        size = 16;
    }
    const auto actions = menu->actions();
    for (QAction* action : actions) {
        if (action->icon().isNull()) {
            continue;
        }
        action->setProperty(TINTED_PROPERTY, false);
        const QPixmap pixmap = action->icon().pixmap(QSize(size, size), QIcon::Normal, QIcon::Off);
        if (pixmap.isNull()) {
            continue;
        }
        action->setIcon(QIcon(recolored(pixmap, color)));
        action->setProperty(TINTED_PROPERTY, true);
    }
}

bool MenuIconTintFilter::eventFilter(QObject* watched, QEvent* event) {
    if (enabled_ && event->type() == QEvent::Show) {
        if (auto* menu = qobject_cast<QMenu*>(watched)) {
            tint_menu(menu);
        }
    }
    // Returning false lets the menu handle its own Show event.
    return false;
}

}  // namespace moxal::ui
