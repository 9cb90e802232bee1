// The source editor: a plain-text editor with a line-number area on its left,
// a highlighted current line, and marks for the problems found in the file
// (a wavy underline from the problem's column, the line number in the
// problem's colour, the message as the line's tooltip).
#pragma once

#include <QColor>
#include <QPlainTextEdit>

namespace moxal::ui {

struct EditorMark {
    int line = 1;  // from 1
    int column = 1;
    bool error = true;  // else a warning or a note
    QString message;
};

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

    void set_marks(const QList<EditorMark>& marks);
    const QList<EditorMark>& marks() const { return marks_; }
    // The messages of the marks on a line, one per line of text.
    QString mark_text(int line) const;
    // Puts the cursor at `line` and `column` (from 1, clamped to the text)
    // and scrolls it into the middle of the view.
    void go_to(int line, int column);
    QWidget* line_number_area() const { return number_area_; }
    void line_number_area_paint_event(QPaintEvent* event);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

  private:
    void update_number_area_width();
    void on_update_request(const QRect& rect, int dy);
    void highlight_current_line();

    QWidget* number_area_;
    QColor line_color_;
    QList<EditorMark> marks_;
};

}  // namespace moxal::ui
