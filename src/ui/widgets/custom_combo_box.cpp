/*
 * Gives a combo box its own arrow button and list popup in place of the native ones. The arrow and
 * the base class's input handling both lead to showPopup, which turns the list view into a popup
 * window, marks the current row and places it under the box. A click on a row sets the index and
 * hides the view again. The chevron and the list's colours are derived from the palette and
 * rebuilt when it changes.
 */
#include "ui/widgets/custom_combo_box.h"

#include <QEvent>
#include <QListView>
#include <QStyle>
#include <QToolButton>
#include <algorithm>

#include "ui/resources/resource_paths.h"

namespace moxal::ui {

namespace {

// The "primary" token of both appearances: hovered and selected rows.
constexpr char HIGHLIGHT[] = "#2186EB";

int small_icon_size(const QWidget* widget) {
    const int size = widget->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, widget);
    return size > 0 ? size : 16;
}

// The popup list; only a subclass may clear the viewport margins.
class PopupListView : public QListView {
  public:
    explicit PopupListView(QWidget* parent) : QListView(parent) { setViewportMargins(0, 0, 0, 0); }
};

}  // namespace

ChevronComboBox::ChevronComboBox(QWidget* parent)
    : QComboBox(parent),
      chevron_light_(ui_icon_path(QStringLiteral("down-chevron_light.svg"))),
      chevron_dark_(ui_icon_path(QStringLiteral("down-chevron_dark.svg"))),
      view_(new PopupListView(this)),
      arrow_(new QToolButton(this)) {
    setProperty("chevron", true);

    view_->setFrameShape(QFrame::NoFrame);
    view_->setAlternatingRowColors(false);
    view_->setSpacing(0);
    view_->setUniformItemSizes(true);
    view_->setAttribute(Qt::WA_StyledBackground, true);
    view_->setContentsMargins(0, 0, 0, 0);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The view now shows the box's own model, so rows are never copied into it.
    setView(view_);
    connect(view_, &QListView::clicked, this, &ChevronComboBox::on_item_clicked);

    const int icon = small_icon_size(this);
    arrow_->setAutoRaise(true);
    arrow_->setCursor(Qt::ArrowCursor);
    arrow_->setFocusPolicy(Qt::NoFocus);
    arrow_->setIconSize(QSize(icon, icon));
    arrow_->setStyleSheet(QStringLiteral("background: transparent; border: none; padding: 0;"));
    connect(arrow_, &QToolButton::clicked, this, &ChevronComboBox::showPopup);

    update_icon();
    update_view_style();
}

// showPopup bypasses the base class's popup, so the choice is stored and the view closed by hand.
void ChevronComboBox::on_item_clicked(const QModelIndex& index) {
    setCurrentIndex(index.row());
    hidePopup();
}

void ChevronComboBox::update_icon() {
    // Lightness runs from 0 to 255: a #FFFFFF background gives 255 and the light chevron, #1F2123
    // gives 33 and the dark one.
    light_chevron_ = palette().color(backgroundRole()).lightness() > 128;
    arrow_->setIcon(light_chevron_ ? chevron_light_ : chevron_dark_);
}

void ChevronComboBox::update_view_style() {
    const QPalette pal = palette();
    // The palette's colours are written into the text as fixed values, hence the rebuild on each
    // palette change. Listing both active and inactive selection keeps the row highlighted whether
    // or not the view has focus.
    view_->setStyleSheet(
        QStringLiteral("QListView { background: %1; color: %2; border: none; outline: none;"
                       " padding: 0; }"
                       "QListView::item { padding: 6px 10px; border: none; margin: 0;"
                       " background: transparent; }"
                       "QListView::item:hover, QListView::item:selected,"
                       " QListView::item:selected:active, QListView::item:selected:!active"
                       " { background: %3; color: #FFFFFF; }")
            .arg(pal.color(QPalette::Base).name(), pal.color(QPalette::Text).name(),
                 QString::fromLatin1(HIGHLIGHT)));
}

void ChevronComboBox::place_arrow() {
    // A box 30 pixels high gets a 22-pixel arrow, 4 from the top and 6 from the right edge. Below
    // a height of 22 the arrow stays at 14.
    const int side = std::max(14, height() - 8);
    arrow_->setFixedSize(side, side);
    arrow_->move(width() - side - 6, (height() - side) / 2);
}

void ChevronComboBox::resizeEvent(QResizeEvent* event) {
    QComboBox::resizeEvent(event);
    place_arrow();
}

void ChevronComboBox::changeEvent(QEvent* event) {
    QComboBox::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        update_icon();
        update_view_style();
    }
}

QSize ChevronComboBox::popup_size() const {
    // An empty box still gets one row, and the height of a missing row, reported as -1, becomes 1.
    // Three rows of 28 pixels give a height of 3 * 28 + 2 = 86.
    const int rows = std::min(maxVisibleItems(), std::max(1, count()));
    const int row_height = std::max(1, view_->sizeHintForRow(0));
    return {width(), rows * row_height + 2};
}

void ChevronComboBox::showPopup() {
    // The flags make the view a window of its own, which is why move takes global coordinates.
    // Changing them hides the widget, so show has to come later.
    view_->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    view_->setAttribute(Qt::WA_StyledBackground, true);
    view_->setFocusPolicy(Qt::StrongFocus);
    view_->setContentsMargins(0, 0, 0, 0);
    view_->setCurrentIndex(model()->index(currentIndex(), modelColumn(), rootModelIndex()));
    view_->resize(popup_size());
    view_->move(mapToGlobal(QPoint(0, height())));
    view_->show();
    view_->raise();
    view_->scrollTo(view_->currentIndex());
}

void ChevronComboBox::hidePopup() {
    view_->hide();
}

}  // namespace moxal::ui
