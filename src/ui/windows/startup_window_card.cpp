/*
 * Draws one recent project as a fixed-size card with a preview icon, name, path, engine label and
 * last-opened text inside a framed surface. The full name and path are kept apart from the labels,
 * which receive shortened copies once their widths are known and again on each resize. The border
 * depends on the surface's cardSelected property, which is set from outside before
 * apply_surface_style() is called.
 */
#include "ui/windows/startup_window_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "ui/windows/startup_window_recent.h"

namespace moxal::ui {

RecentProjectCard::RecentProjectCard(const QString& name, const QString& path,
                                     const QString& last_opened, const QString& engine_label,
                                     const QIcon& icon, QWidget* parent)
    : QWidget(parent), name_(name), path_(path), surface_(new QFrame(this)) {
    setObjectName(QStringLiteral("RecentCard"));
    setFixedSize(WIDTH, HEIGHT);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(surface_);

    surface_->setObjectName(QStringLiteral("RecentCardSurface"));
    // Makes Qt repaint the surface when the pointer enters or leaves, which hover rules in a style
    // sheet rely on.
    surface_->setAttribute(Qt::WA_Hover, true);
    auto* column = new QVBoxLayout(surface_);
    column->setContentsMargins(16, 16, 16, 14);
    column->setSpacing(8);

    preview_ = make_label(QStringLiteral("RecentPreview"), {});
    preview_->setAlignment(Qt::AlignCenter);
    preview_->setFixedHeight(92);
    if (!icon.isNull()) {
        preview_->setPixmap(icon.pixmap(84, 84));
    }
    title_ = make_label(QStringLiteral("RecentTitle"), name);
    // The label may show a shortened name, so the tooltip carries the full one; the path below
    // does the same.
    title_->setToolTip(name);
    path_label_ = make_label(QStringLiteral("RecentPath"), path);
    path_label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    path_label_->setToolTip(path);

    auto* meta_row = new QHBoxLayout();
    meta_row->setSpacing(6);
    pill_ = make_label(QStringLiteral("RecentPill"), engine_label);
    pill_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    meta_ = make_label(QStringLiteral("RecentMeta"), format_last_opened(last_opened));
    // An empty date text hides the label, leaving only the engine label in the row.
    meta_->setVisible(!meta_->text().isEmpty());
    meta_row->addWidget(pill_);
    meta_row->addWidget(meta_, 1);

    column->addWidget(preview_);
    column->addWidget(title_);
    column->addWidget(path_label_);
    column->addLayout(meta_row);

    // The labels have no final width until the layout has run, so the first shortening waits for
    // the event loop.
    QTimer::singleShot(0, this, &RecentProjectCard::elide_texts);
}

QLabel* RecentProjectCard::make_label(const QString& object_name, const QString& text) {
    auto* label = new QLabel(text, surface_);
    label->setObjectName(object_name);
    label->setWordWrap(false);
    if (object_name == QLatin1String("RecentTitle") || object_name == QLatin1String("RecentPath")) {
        // The elided text decides what shows; the full text must not widen
        // the card's layout.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    return label;
}

// Always starts from the stored full texts, so a wider label regains letters lost earlier. Names
// lose their end, paths their middle, which keeps the start of the path and the project's own
// folder readable.
void RecentProjectCard::elide_texts() {
    const QFontMetrics title_metrics = title_->fontMetrics();
    title_->setText(title_metrics.elidedText(name_, Qt::ElideRight, title_->width()));
    const QFontMetrics path_metrics = path_label_->fontMetrics();
    path_label_->setText(path_metrics.elidedText(path_, Qt::ElideMiddle, path_label_->width()));
}

void RecentProjectCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    elide_texts();
}

// Both borders are one pixel wide, so marking a card does not shift its contents. The selected
// rule wins because its property selector makes it more specific.
void RecentProjectCard::apply_surface_style(bool dark, const QColor& selected_color) {
    const QString base = dark ? QStringLiteral("#2F353A") : QStringLiteral("#D5DAE0");
    surface_->setStyleSheet(
        QStringLiteral("QFrame#RecentCardSurface { border: 1px solid %1; }"
                       "QFrame#RecentCardSurface[cardSelected=\"yes\"] { border: 1px solid %2; }")
            .arg(base, selected_color.name()));
    // Qt does not re-evaluate property selectors when a property changes; unpolishing and
    // polishing makes it read cardSelected again.
    surface_->style()->unpolish(surface_);
    surface_->style()->polish(surface_);
    surface_->update();
}

}  // namespace moxal::ui
