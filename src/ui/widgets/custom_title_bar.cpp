/*
 * Builds a window's title bar and passes its button clicks on to the window. Two flags fixed in
 * the constructor, macos_layout_ and toolbar_mode_, decide which parts exist: round coloured
 * buttons at the left, or tool buttons that go to the right end or are left to the main window.
 * The build steps append to one row, so their order is the order on screen. Both kinds of button
 * are kept in the same three pointers and call the same window actions. Later calls add widgets,
 * switch icons or centre an overlay.
 */
#include "ui/widgets/custom_title_bar.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMenuBar>
#include <QStyle>
#include <QToolButton>
#include <algorithm>

#include "ui/resources/resource_paths.h"
#include "ui/widgets/custom_title_bar_traffic_button.h"

namespace moxal::ui {

namespace {

#ifdef Q_OS_MACOS
constexpr bool IS_MACOS = true;
#else
constexpr bool IS_MACOS = false;
#endif

// The layout installs itself on the owner, which is how the add methods later reach it through
// layout().
QHBoxLayout* make_row(QWidget* owner, int spacing) {
    auto* row = new QHBoxLayout(owner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    return row;
}

QIcon titlebar_icon(const QString& name) {
    return QIcon(ui_icon_path(QStringLiteral("titlebar/") + name));
}

QString mode_name(bool dark) {
    return dark ? QStringLiteral("dark") : QStringLiteral("light");
}

}  // namespace

// An omitted `unified` counts as false. It matters on macOS only, where true selects the tool
// buttons instead of the round ones.
CustomTitleBar::CustomTitleBar(QWidget* window, bool toolbar_mode, std::optional<bool> unified)
    : QWidget(window),
      window_(window),
      macos_layout_(IS_MACOS && !unified.value_or(false)),
      toolbar_mode_(toolbar_mode) {
    setObjectName(QStringLiteral("TitleBar"));
    setAttribute(Qt::WA_StyledBackground, true);
    // Has to come first: the bar's height and the icon and button sizes below depend on it.
    compute_sizes();
    setFixedHeight(bar_height_);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 6, 14, 6);
    row->setSpacing(10);

    title_label_ = new QLabel(window_ ? window_->windowTitle() : QString(), this);
    title_label_->setObjectName(QStringLiteral("TitleLabel"));
    app_icon_label_ = new QLabel(this);
    app_icon_label_->setObjectName(QStringLiteral("TitleAppIcon"));
    app_icon_label_->setFixedSize(small_icon_, small_icon_);
    app_icon_label_->hide();

    if (macos_layout_) {
        build_traffic_buttons(row);
    } else {
        build_tool_buttons();
    }
    if (!macos_layout_ && !toolbar_mode_) {
        row->addStretch();
        row->addWidget(title_label_);
        row->addSpacing(10);
    } else {
        // The label is created in every layout, so hide_title needs no null check.
        title_label_->hide();
    }
    build_left_area(row);
    if (!toolbar_mode_) {
        build_centre_and_meta(row);
    }
    place_window_buttons(row);

    // Starts with the light icons; the buttons must exist by now, as their icons are set without a
    // check.
    set_theme_icons(false);
    if (!macos_layout_) {
        btn_close_->installEventFilter(this);
    }
}

// A style may report no usable value, so each metric has a fallback: 16 for the small icon, the
// small icon's size for the button icon, 48 for the bar. A reported bar height of 30 is raised to
// 36.
void CustomTitleBar::compute_sizes() {
    const QStyle* st = style();
    small_icon_ = st->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    if (small_icon_ <= 0) {
        small_icon_ = 16;
    }
    title_icon_ = st->pixelMetric(QStyle::PM_TitleBarButtonIconSize, nullptr, this);
    if (title_icon_ <= 0) {
        title_icon_ = small_icon_;
    }
    int height = st->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    if (height <= 0) {
        height = 48;
    }
    bar_height_ = std::max(36, height);
}

// A 16-pixel icon gives 36 by 24, where the minimum width applies; a 24-pixel icon gives 42 by 32.
QSize CustomTitleBar::title_button_size() const {
    return {std::max(36, title_icon_ + 18), std::max(24, title_icon_ + 8)};
}

void CustomTitleBar::build_traffic_buttons(QHBoxLayout* row) {
    struct Spec {
        const char* color;
        const char* name;
        void (CustomTitleBar::*action)();
        QAbstractButton** slot;
    };
    // Each entry holds the address of the member that receives its button, so one loop creates,
    // connects and stores all three. The array order is the order from the left.
    const Spec specs[] = {
        {"#FF5F57", "TrafficClose", &CustomTitleBar::close_window, &btn_close_},
        {"#FEBC2E", "TrafficMin", &CustomTitleBar::minimize_window, &btn_min_},
        {"#28C840", "TrafficMax", &CustomTitleBar::toggle_maximized, &btn_max_},
    };
    for (const Spec& spec : specs) {
        auto* button =
            new TrafficButton(QColor(QString::fromLatin1(spec.color)), title_icon_, this);
        button->setObjectName(QString::fromLatin1(spec.name));
        connect(button, &QAbstractButton::clicked, this, spec.action);
        row->addWidget(button);
        *spec.slot = button;
    }
    row->addSpacing(10);
    // Reads all three pointers, so it has to follow the loop.
    update_traffic_masks();
}

QToolButton* CustomTitleBar::make_tool_button(const QString& name) {
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setFixedSize(title_button_size());
    button->setIconSize(QSize(title_icon_, title_icon_));
    // Keeps a click on the bar from taking the keyboard focus away from the window's content.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// Creates the buttons before the left area, though they join the row last, in
// place_window_buttons.
void CustomTitleBar::build_tool_buttons() {
    btn_close_ = make_tool_button(QStringLiteral("TitleButtonClose"));
    btn_min_ = make_tool_button(QStringLiteral("TitleButtonMin"));
    btn_max_ = make_tool_button(QStringLiteral("TitleButtonMax"));
    connect(btn_close_, &QAbstractButton::clicked, this, &CustomTitleBar::close_window);
    connect(btn_min_, &QAbstractButton::clicked, this, &CustomTitleBar::minimize_window);
    connect(btn_max_, &QAbstractButton::clicked, this, &CustomTitleBar::toggle_maximized);
    if (toolbar_mode_) {
        // The main window places these itself; the bar only owns them.
        btn_close_->hide();
        btn_min_->hide();
        btn_max_->hide();
    }
}

void CustomTitleBar::build_left_area(QHBoxLayout* row) {
    left_area_ = new QWidget(this);
    QHBoxLayout* left = make_row(left_area_, 8);
    if (toolbar_mode_) {
        // Maximum caps the area at its size hint, so it does not spread along the bar.
        left_area_->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
        row->addWidget(left_area_, 0, Qt::AlignLeft | Qt::AlignVCenter);
        row->setAlignment(Qt::AlignLeft);
    } else {
        row->addWidget(left_area_, 0, Qt::AlignVCenter);
    }
    // The icon label is shown only if the window already has an icon at this point, so the window
    // icon must be set before the bar is created.
    if (!macos_layout_ && !toolbar_mode_ && window_ && !window_->windowIcon().isNull()) {
        app_icon_label_->setPixmap(window_->windowIcon().pixmap(small_icon_, small_icon_));
        app_icon_label_->show();
        left->addWidget(app_icon_label_);
    }
    menu_bar_ = new QMenuBar(left_area_);
    menu_bar_->setObjectName(QStringLiteral("TitleMenuBar"));
    if (macos_layout_) {
        // A native menu bar puts its menus into the system's bar at the top of the screen; the
        // other branch keeps them inside this widget.
        menu_bar_->setNativeMenuBar(true);
    } else {
        menu_bar_->setNativeMenuBar(false);
        menu_bar_->setFixedHeight(28);
        menu_bar_->setContentsMargins(0, 2, 0, 0);
        if (toolbar_mode_) {
            menu_bar_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        }
    }
    left->addWidget(menu_bar_);
}

// The stretches centre the area in the space its neighbours leave, not in the bar as a whole; the
// overlay is what gets centred on the full width.
void CustomTitleBar::build_centre_and_meta(QHBoxLayout* row) {
    row->addSpacing(12);
    row->addStretch();
    center_area_ = new QWidget(this);
    make_row(center_area_, 0);
    row->addWidget(center_area_, 0, Qt::AlignVCenter);
    row->addStretch();
    row->addSpacing(12);
    meta_area_ = new QWidget(this);
    make_row(meta_area_, 10);
    row->addWidget(meta_area_);
}

// With the macOS layout the buttons already lead the row, so a closing stretch is enough. In
// toolbar mode they stay out of the row altogether.
void CustomTitleBar::place_window_buttons(QHBoxLayout* row) {
    if (macos_layout_) {
        row->addStretch();
        return;
    }
    if (toolbar_mode_) {
        return;
    }
    row->addStretch();
    row->addWidget(btn_min_);
    row->addWidget(btn_max_);
    row->addWidget(btn_close_);
}

void CustomTitleBar::hide_title() {
    title_label_->hide();
}

void CustomTitleBar::add_left_widget(QWidget* widget) {
    left_area_->layout()->addWidget(widget);
}

// Toolbar mode builds neither a centre nor a meta area; widgets meant for them then go into the
// left area, behind the menu bar.
void CustomTitleBar::add_center_widget(QWidget* widget) {
    (center_area_ ? center_area_ : left_area_)->layout()->addWidget(widget);
}

void CustomTitleBar::add_right_widget(QWidget* widget) {
    add_meta_widget(widget);
}

void CustomTitleBar::add_meta_widget(QWidget* widget) {
    (meta_area_ ? meta_area_ : left_area_)->layout()->addWidget(widget);
}

// A null widget only ends the positioning: the previous overlay is neither hidden nor deleted and
// remains a child of the bar.
void CustomTitleBar::set_center_overlay(QWidget* widget) {
    overlay_ = widget;
    if (!widget) {
        return;
    }
    widget->setParent(this);
    // setParent hides the widget, so it has to be shown again.
    widget->show();
    widget->raise();
    reposition_overlay();
}

void CustomTitleBar::reposition_overlay() {
    if (!overlay_) {
        return;
    }
    // In a bar 800 wide, an overlay of 200 starts at 300. One wider than the bar starts at 0, so
    // its left end stays visible.
    const int x = std::max(0, (width() - overlay_->width()) / 2);
    overlay_->move(x, 4);
}

// A mask is a fixed region that does not grow with the button, so it is rebuilt on every show and
// resize.
void CustomTitleBar::update_traffic_masks() {
    if (!macos_layout_) {
        return;
    }
    for (QAbstractButton* button : {btn_close_, btn_min_, btn_max_}) {
        button->setMask(QRegion(button->rect(), QRegion::Ellipse));
    }
}

void CustomTitleBar::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    update_traffic_masks();
    reposition_overlay();
}

void CustomTitleBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    update_traffic_masks();
    reposition_overlay();
}

void CustomTitleBar::set_theme_icons(bool dark) {
    // Stored for eventFilter, which needs the appearance when the pointer leaves the close button.
    dark_ = dark;
    if (macos_layout_) {
        return;
    }
    const QString mode = mode_name(dark);
    btn_min_->setIcon(titlebar_icon(QStringLiteral("minimize_%1.svg").arg(mode)));
    btn_max_->setIcon(titlebar_icon(QStringLiteral("maximize_%1.svg").arg(mode)));
    btn_close_->setIcon(titlebar_icon(QStringLiteral("close_%1.svg").arg(mode)));

    // The sources are tried in turn: the dark icon file, the application's icon, the window's
    // icon. If all are null, the label keeps its pixmap.
    QIcon app_icon;
    if (dark) {
        app_icon = QIcon(QString::fromLatin1(APP_ICON_DARK_PATH));
    }
    if (app_icon.isNull()) {
        app_icon = QApplication::windowIcon();
    }
    if (app_icon.isNull() && window_) {
        app_icon = window_->windowIcon();
    }
    if (!app_icon.isNull()) {
        app_icon_label_->setPixmap(app_icon.pixmap(small_icon_, small_icon_));
    }
}

bool CustomTitleBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == btn_close_) {
        if (event->type() == QEvent::Enter) {
            const QIcon hover = titlebar_icon(QStringLiteral("close_hover.svg"));
            if (!hover.isNull()) {
                btn_close_->setIcon(hover);
            }
        } else if (event->type() == QEvent::Leave) {
            // Built from dark_ rather than a saved icon, so it is right even if the appearance
            // changed during the hover.
            btn_close_->setIcon(
                titlebar_icon(QStringLiteral("close_%1.svg").arg(mode_name(dark_))));
        }
    }
    // The event is only observed; passing it on lets the button still draw its own hover state.
    return QWidget::eventFilter(watched, event);
}

void CustomTitleBar::close_window() {
    if (window_) {
        // close() sends a close event, which the window may refuse.
        window_->close();
    }
}

void CustomTitleBar::minimize_window() {
    if (window_) {
        window_->showMinimized();
    }
}

void CustomTitleBar::toggle_maximized() {
    if (!window_) {
        return;
    }
    // Asks the window instead of keeping a flag, so the toggle stays right when the window was
    // maximized by other means.
    if (window_->isMaximized()) {
        window_->showNormal();
    } else {
        window_->showMaximized();
    }
}

}  // namespace moxal::ui
