// An icon drawn as another icon's shape filled with one colour. The tint is
// applied when the icon is painted, so such an icon may be created on any
// thread (the file-system model's reader thread asks for file icons).
#pragma once

#include <QColor>
#include <QIcon>
#include <QIconEngine>

namespace moxal::ui {

class TintedIconEngine : public QIconEngine {
  public:
    TintedIconEngine(QIcon base, QColor color);

    // The base icon in `color`; a null base stays null.
    static QIcon tinted(const QIcon& base, const QColor& color);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;
    QString key() const override { return QStringLiteral("moxal-tinted"); }

  private:
    QIcon base_;
    QColor color_;
};

}  // namespace moxal::ui
