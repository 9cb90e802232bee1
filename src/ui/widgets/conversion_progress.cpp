/*
 * Follows a conversion from begin through set_step to end. The Cancel button's enabled state
 * doubles as the cancelling flag: a click disables it and emits cancelRequested, after which
 * set_step changes nothing until begin enables it again. Stopping the work is left to the signal's
 * receiver.
 */
#include "ui/widgets/conversion_progress.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>

namespace moxal::ui {

ConversionProgress::ConversionProgress(QWidget* parent) : QWidget(parent) {
    setObjectName("ConversionProgress");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 6, 0);
    layout->setSpacing(6);
    bar_ = new QProgressBar(this);
    bar_->setObjectName("ConversionProgressBar");
    bar_->setMinimumWidth(260);
    bar_->setTextVisible(true);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName("ConversionCancelButton");
    connect(cancel_, &QPushButton::clicked, this, [this] {
        cancel_->setEnabled(false);
        bar_->setFormat(QStringLiteral("Cancelling..."));
        emit cancelRequested();
    });
    layout->addWidget(bar_);
    layout->addWidget(cancel_);
    hide();
}

void ConversionProgress::begin(const QString& text) {
    bar_->setRange(0, 0);  // busy until the number of steps is known
    bar_->setFormat(text);
    cancel_->setEnabled(true);
    show();
}

void ConversionProgress::set_step(int index, int total, const QString& label) {
    if (!cancel_->isEnabled()) {
        return;  // keeps "Cancelling..."
    }
    // Without a positive total the range is 0 to 0, which Qt shows as busy. Step 3 of 8 labelled
    // "Parse" reads "Parse (3 of 8)".
    bar_->setRange(0, total > 0 ? total : 0);
    bar_->setValue(index);
    bar_->setFormat(QStringLiteral("%1 (%2 of %3)").arg(label).arg(index).arg(total));
}

void ConversionProgress::end() {
    hide();
    bar_->reset();
}

}  // namespace moxal::ui
