/*
 * Shows "Ready" without a timeout, so it stays until replaced or cleared.
 */
#include "ui/widgets/status_bar.h"

namespace moxal::ui {

MoxalStatusBar::MoxalStatusBar(QWidget* parent) : QStatusBar(parent) {
    setSizeGripEnabled(false);
    setContentsMargins(0, 0, 0, 0);
    showMessage(QStringLiteral("Ready"));
}

}  // namespace moxal::ui
