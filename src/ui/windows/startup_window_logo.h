// The start window's logo: one picture scaled to fit, or, without a picture,
// three overlapping rounded squares.
#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

namespace moxal::ui {

class LogoWidget : public QWidget {
    Q_OBJECT
  public:
    explicit LogoWidget(const QString& logo_path = {}, QWidget* parent = nullptr);

    // An empty path means no picture.
    void set_logo_path(const QString& path);
    const QPixmap& pixmap() const { return pixmap_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void paint_fallback(QPainter& painter);

    QPixmap pixmap_;
};

}  // namespace moxal::ui
