/*
 * A read-only text view in a dock: each append adds a paragraph, and the block limit set in the
 * constructor makes the view discard its oldest lines by itself.
 */
#include "ui/widgets/conversion_log_panel.h"

#include <QPlainTextEdit>

namespace moxal::ui {

ConversionLogPanel::ConversionLogPanel(QWidget* parent)
    : QDockWidget(QStringLiteral("Conversion Log"), parent) {
    setObjectName("ConversionLogPanel");
    // Leaves out moving and floating, so the user can only close it.
    setFeatures(QDockWidget::DockWidgetClosable);
    setAllowedAreas(Qt::BottomDockWidgetArea);
    text_ = new QPlainTextEdit(this);
    text_->setObjectName("ConversionLog");
    text_->setReadOnly(true);
    text_->setMaximumBlockCount(MAX_LINES);
    text_->setPlaceholderText(QStringLiteral("Lines logged by a conversion appear here."));
    setWidget(text_);
}

void ConversionLogPanel::append_line(const QString& line) {
    text_->appendPlainText(line);
}

void ConversionLogPanel::clear() {
    text_->clear();
}

}  // namespace moxal::ui
