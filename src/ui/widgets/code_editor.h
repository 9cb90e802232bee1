// The source editor: a plain-text editor with a line-number area on its left
// and a highlighted current line.
#pragma once

#include <QColor>
#include <QPlainTextEdit>

namespace moxal::ui {

class CodeEditor : public QPlainTextEdit {
    Q_OBJECT
  public:
    explicit CodeEditor(QWidget* parent = nullptr);

    // An invalid colour stands for "none": the palette's alternate base is
    // used instead.
    void set_line_highlight_color(const QColor& color);
    QColor line_highlight_color() const { return line_color_; }

    // 10 + the width of "9" times the digits of the block count.
    int line_number_area_width() const;
    QWidget* line_number_area() const { return number_area_; }
    void line_number_area_paint_event(QPaintEvent* event);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void update_number_area_width();
    void on_update_request(const QRect& rect, int dy);
    void highlight_current_line();

    QWidget* number_area_;
    QColor line_color_;
};

}  // namespace moxal::ui
