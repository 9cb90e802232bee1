/*
 * Keeps a strip of line numbers level with the text and draws problem marks in both. The strip is
 * a child widget lying in the viewport's left margin; it forwards its paint events to the editor,
 * which walks the visible blocks. Signals drive the rest: a new block count resizes the margin, an
 * update request scrolls or repaints the strip, and a cursor move rebuilds the highlights. The
 * current line and the marks share one list of extra selections, so a change to either goes
 * through highlight_current_line.
 */
#include "ui/widgets/code_editor.h"

#include <QHelpEvent>
#include <QPainter>
#include <QTextBlock>
#include <QToolTip>
#include <algorithm>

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

QColor mark_color(const EditorMark& mark) {
    return mark.error ? QColor(0xd0, 0x3a, 0x2f) : QColor(0xd8, 0x8a, 0x1c);
}

// Divides by ten until one digit is left: 1250 goes to 125, 12, 1 and gives 4. Zero still counts
// as one digit.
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
    // The signals report changes only, so the first margin and highlight are set by hand.
    update_number_area_width();
    highlight_current_line();
}

void CodeEditor::set_line_highlight_color(const QColor& color) {
    line_color_ = color;
    highlight_current_line();
}

// With 120 blocks and a "9" that is 7 pixels wide this gives 10 + 7 * 3 = 31.
int CodeEditor::line_number_area_width() const {
    return 10 + fontMetrics().horizontalAdvance(QLatin1Char('9')) *
                    decimal_digits(qMax(1, blockCount()));
}

void CodeEditor::update_number_area_width() {
    setViewportMargins(line_number_area_width(), 0, 0, 0);
}

void CodeEditor::on_update_request(const QRect& rect, int dy) {
    // A scroll shifts the numbers already painted; any other request repaints the strip over the
    // same vertical span as the text.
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
    // The strip is in no layout, so its geometry has to follow each resize here.
    const QRect area = contentsRect();
    number_area_->setGeometry(
        QRect(area.left(), area.top(), line_number_area_width(), area.height()));
}

void CodeEditor::highlight_current_line() {
    // setExtraSelections replaces the whole list, so the current line and all marks are collected
    // before the one call at the end.
    QList<QTextEdit::ExtraSelection> selections;
    if (!isReadOnly()) {
        QTextEdit::ExtraSelection line;
        line.format.setBackground(line_color_.isValid() ? line_color_
                                                        : palette().color(QPalette::AlternateBase));
        line.format.setProperty(QTextFormat::FullWidthSelection, true);
        line.cursor = textCursor();
        // Without this, a selection over several lines would be highlighted in full instead of
        // just the cursor's line.
        line.cursor.clearSelection();
        selections << line;
    }
    for (const EditorMark& mark : marks_) {
        // Marks count lines from 1, blocks from 0. A mark beyond the end of the text finds no
        // valid block and is skipped.
        const QTextBlock block = document()->findBlockByNumber(mark.line - 1);
        if (!block.isValid()) {
            continue;
        }
        QTextEdit::ExtraSelection underline;
        underline.format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        underline.format.setUnderlineColor(mark_color(mark));
        underline.cursor = QTextCursor(block);
        // The block length includes the line separator: "int x" has length 6. Column 3 underlines
        // offsets 2 to 5; column 9 is pulled back to offset 4, so the last character is still
        // underlined.
        const int start = qBound(0, mark.column - 1, qMax(0, block.length() - 2));
        underline.cursor.setPosition(block.position() + start);
        underline.cursor.setPosition(block.position() + qMax(start + 1, block.length() - 1),
                                     QTextCursor::KeepAnchor);
        selections << underline;
    }
    setExtraSelections(selections);
}

void CodeEditor::set_marks(const QList<EditorMark>& marks) {
    marks_ = marks;
    highlight_current_line();
    // The numbers take their colour and weight from the marks, so the strip is repainted too.
    number_area_->update();
}

QString CodeEditor::mark_text(int line) const {
    QStringList messages;
    for (const EditorMark& mark : marks_) {
        if (mark.line == line) {
            messages << (mark.error ? QStringLiteral("error: ") : QStringLiteral("warning: ")) +
                            mark.message;
        }
    }
    return messages.join(QLatin1Char('\n'));
}

void CodeEditor::go_to(int line, int column) {
    const QTextBlock block = document()->findBlockByNumber(qBound(1, line, blockCount()) - 1);
    QTextCursor cursor(block);
    // Unlike a mark, the cursor may stand behind the last character: "int x" allows offsets 0 to
    // 5.
    cursor.setPosition(block.position() + qBound(0, column - 1, qMax(0, block.length() - 1)));
    setTextCursor(cursor);
    centerCursor();
    setFocus();
}

bool CodeEditor::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip && !marks_.isEmpty()) {
        auto* help = static_cast<QHelpEvent*>(event);
        // cursorForPosition expects viewport coordinates, which begin to the right of the strip,
        // so the position is converted by way of the global one.
        const QPoint in_view = viewport()->mapFromGlobal(help->globalPos());
        const QString text = mark_text(cursorForPosition(in_view).blockNumber() + 1);
        if (text.isEmpty()) {
            QToolTip::hideText();
        } else {
            QToolTip::showText(help->globalPos(), text, this);
        }
        return true;
    }
    return QPlainTextEdit::event(event);
}

void CodeEditor::line_number_area_paint_event(QPaintEvent* event) {
    QPainter painter(number_area_);
    painter.fillRect(event->rect(), palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::Text).darker(140));
    const int width = number_area_->width() - 4;
    const int line_height = fontMetrics().height();

    QTextBlock block = firstVisibleBlock();
    // contentOffset converts document to viewport coordinates. From here each block starts where
    // the previous one ended, so a wrapped line takes its full height and has its number beside
    // its first row.
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    int bottom = top + qRound(blockBoundingRect(block).height());
    while (block.isValid() && top <= event->rect().bottom()) {
        if (block.isVisible() && bottom >= event->rect().top()) {
            const int line = block.blockNumber() + 1;
            // The first mark on a line decides the number's colour, even if a later one is an
            // error; the tooltip lists them all.
            const auto mark = std::find_if(marks_.begin(), marks_.end(),
                                           [line](const EditorMark& m) { return m.line == line; });
            painter.save();
            if (mark != marks_.end()) {
                painter.setPen(mark_color(*mark));
                QFont bold = painter.font();
                bold.setBold(true);
                painter.setFont(bold);
            }
            painter.drawText(0, top, width, line_height, Qt::AlignRight, QString::number(line));
            painter.restore();
        }
        block = block.next();
        top = bottom;
        bottom = top + qRound(blockBoundingRect(block).height());
    }
}

}  // namespace moxal::ui
