#include "ui/widgets/code_editor.h"

#include <QPainter>
#include <QTextBlock>

namespace moxal::ui {

namespace {

// The strip left of the text; it asks the editor to paint it.
class LineNumberArea : public QWidget {
  public:
    explicit LineNumberArea(CodeEditor* editor) : QWidget(editor), editor_(editor) {}
    QSize sizeHint() const override { return {editor_->line_number_area_width(), 0}; }

  protected:
    void paintEvent(QPaintEvent* event) override { editor_->line_number_area_paint_event(event); }

  private:
    CodeEditor* editor_;
};

int decimal_digits(int value) {
    int digits = 1;
    for (; value >= 10; value /= 10) {
        ++digits;
    }
    return digits;
}

}  // namespace

CodeEditor::CodeEditor(QWidget* parent)
    : QPlainTextEdit(parent), number_area_(new LineNumberArea(this)) {
    connect(this, &QPlainTextEdit::blockCountChanged, this,
            [this](int) { update_number_area_width(); });
    connect(this, &QPlainTextEdit::updateRequest, this, &CodeEditor::on_update_request);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this,
            &CodeEditor::highlight_current_line);
    update_number_area_width();
    highlight_current_line();
}

void CodeEditor::set_line_highlight_color(const QColor& color) {
    line_color_ = color;
    highlight_current_line();
}

int CodeEditor::line_number_area_width() const {
    return 10 + fontMetrics().horizontalAdvance(QLatin1Char('9')) *
                    decimal_digits(qMax(1, blockCount()));
}

void CodeEditor::update_number_area_width() {
    setViewportMargins(line_number_area_width(), 0, 0, 0);
}

void CodeEditor::on_update_request(const QRect& rect, int dy) {
    if (dy != 0) {
        number_area_->scroll(0, dy);
    } else {
        number_area_->update(0, rect.y(), number_area_->width(), rect.height());
    }
    if (rect.contains(viewport()->rect())) {
        update_number_area_width();
    }
}

void CodeEditor::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    const QRect area = contentsRect();
    number_area_->setGeometry(
        QRect(area.left(), area.top(), line_number_area_width(), area.height()));
}

void CodeEditor::highlight_current_line() {
    QList<QTextEdit::ExtraSelection> selections;
    if (!isReadOnly()) {
        QTextEdit::ExtraSelection line;
        line.format.setBackground(line_color_.isValid() ? line_color_
                                                        : palette().color(QPalette::AlternateBase));
        line.format.setProperty(QTextFormat::FullWidthSelection, true);
        line.cursor = textCursor();
        line.cursor.clearSelection();
        selections << line;
    }
    setExtraSelections(selections);
}

void CodeEditor::line_number_area_paint_event(QPaintEvent* event) {
    QPainter painter(number_area_);
    painter.fillRect(event->rect(), palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::Text).darker(140));
    const int width = number_area_->width() - 4;
    const int line_height = fontMetrics().height();

    QTextBlock block = firstVisibleBlock();
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    int bottom = top + qRound(blockBoundingRect(block).height());
    while (block.isValid() && top <= event->rect().bottom()) {
        if (block.isVisible() && bottom >= event->rect().top()) {
            painter.drawText(0, top, width, line_height, Qt::AlignRight,
                             QString::number(block.blockNumber() + 1));
        }
        block = block.next();
        top = bottom;
        bottom = top + qRound(blockBoundingRect(block).height());
    }
}

}  // namespace moxal::ui
