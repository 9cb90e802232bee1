/*
 * Builds a start window that shows recent projects as cards in a wrapping list, filters them by
 * typed text and keeps the search field aligned with the first row of cards. The constructor
 * creates the bars and panels first and fills the list last, since loading touches the list, the
 * search row and the empty label together. Each card is held by a list item, which carries its
 * path and search text, and is also listed in cards_ for restyling, so both collections have to
 * change together. Resizing realigns the search field, and a theme change restyles the cards and
 * swaps the logo.
 */
#include "ui/windows/startup_window.h"

#include <QCloseEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/application_context.h"
#include "ui/preferences_access.h"
#include "ui/resources/resource_paths.h"
#include "ui/theme/theme_controller.h"
#include "ui/widgets/custom_title_bar.h"
#include "ui/windows/startup_window_card.h"
#include "ui/windows/startup_window_logo.h"
#include "ui/windows/startup_window_recent.h"

namespace moxal::ui {

namespace {

// A grid cell is 10 pixels wider than an item, which leaves the gap between neighbouring cards;
// the heights are equal.
constexpr QSize GRID_SIZE(306, 220);
constexpr QSize ITEM_SIZE(296, 220);

QWidget* named_widget(const QString& name, QWidget* parent) {
    auto* widget = new QWidget(parent);
    widget->setObjectName(name);
    // Lets a plain container paint the background that a style sheet assigns to its object name.
    widget->setAttribute(Qt::WA_StyledBackground, true);
    return widget;
}

QLabel* named_label(const QString& text, const QString& name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

}  // namespace

// Both pointers are stored without taking ownership. The application context is used at once and
// must not be null.
StartupWindow::StartupWindow(ApplicationContext* app, Preferences* prefs, QWidget* parent)
    : FramelessWindow(parent), app_(app), prefs_(prefs) {
#ifdef Q_OS_MACOS
    setWindowTitle(QString());
#else
    setWindowTitle(QStringLiteral("Moxal"));
#endif
    resize(980, 620);
    setMinimumSize(860, 520);
    if (!app_->app_icon().isNull()) {
        setWindowIcon(app_->app_icon());
    }
    // With a native frame no custom bar is made and title_bar_ stays null.
    if (is_frameless()) {
        build_title_bar();
    }
    connect(app_->theme_controller(), &ThemeController::themeChanged, this,
            &StartupWindow::_on_theme_changed);

    auto* root = named_widget(QStringLiteral("StartupRoot"), this);
    auto* column = new QVBoxLayout(root);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(build_top_bar());
    // The top bar has a fixed height, so the stretch factor gives all remaining height to the
    // project panel.
    column->addWidget(build_right_panel(), 1);
    setCentralWidget(root);

    // Needs the widgets that build_right_panel() creates, so it cannot move above that call.
    _load_recent_projects();
    // The layouts have not been applied during construction, so widths measured now would be
    // provisional. The zero timer measures again once the event loop runs.
    QTimer::singleShot(0, this, &StartupWindow::_sync_search_width);

    // The same keys as in the project window.
    auto* open = new QShortcut(QKeySequence(QStringLiteral("Ctrl+O")), this);
    connect(open, &QShortcut::activated, this, &StartupWindow::_open_project_dialog);
    auto* create = new QShortcut(QKeySequence(QStringLiteral("Ctrl+N")), this);
    connect(create, &QShortcut::activated, this, &StartupWindow::_create_new_project);
    auto* quit = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Q")), this);
    // Goes through closeEvent(), so quitting this way without a choice also emits closed().
    connect(quit, &QShortcut::activated, this, &StartupWindow::close);
}

// Reduces the shared title bar for this window by hiding its menu, title, centre area and icon.
// Its theme icons are set once here and then follow the controller directly, which is why
// _on_theme_changed() does not touch them.
void StartupWindow::build_title_bar() {
    title_bar_ = new CustomTitleBar(this);
    title_bar_->menu_bar()->hide();
    title_bar_->hide_title();
    if (title_bar_->center_area()) {
        title_bar_->center_area()->hide();
    }
    title_bar_->app_icon_label()->hide();
    title_bar_->set_theme_icons(is_dark());
    connect(app_->theme_controller(), &ThemeController::themeChanged, title_bar_,
            &CustomTitleBar::set_theme_icons);
    setMenuWidget(title_bar_);
}

// The widget is created without a parent and gets one when the caller adds it to a layout. The
// same holds for the top bar and the right panel.
QWidget* StartupWindow::build_brand() {
    auto* brand = named_widget(QStringLiteral("StartupBrand"), nullptr);
    auto* row = new QHBoxLayout(brand);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    logo_ = new LogoWidget(_logo_path(), brand);
    logo_->setObjectName(QStringLiteral("StartupLogo"));
    logo_->setFixedSize(54, 54);
    row->addWidget(logo_);

    auto* text = new QVBoxLayout();
    text->setContentsMargins(0, 0, 0, 0);
    text->setSpacing(0);
    // Equal stretches above and below keep the two text lines centred beside the logo.
    text->addStretch();
    text->addWidget(named_label(QStringLiteral("Moxal"), QStringLiteral("StartupTitle"), brand));
    text->addWidget(named_label(QStringLiteral("Version ") + app_->app_version(),
                                QStringLiteral("StartupVersion"), brand));
    text->addStretch();
    row->addLayout(text);
    return brand;
}

QWidget* StartupWindow::build_top_bar() {
    auto* bar = named_widget(QStringLiteral("StartupLeftPanel"), nullptr);
    bar->setFixedHeight(100);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(28, 4, 28, 4);
    row->setSpacing(20);
    row->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(build_brand());
    row->addSpacing(16);

    auto* group = named_widget(QStringLiteral("StartupButtonGroup"), bar);
    auto* buttons = new QHBoxLayout(group);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(12);
    new_button_ = new QPushButton(QStringLiteral("New Project"), group);
    new_button_->setObjectName(QStringLiteral("StartupPrimaryButton"));
    open_button_ = new QPushButton(QStringLiteral("Open Project"), group);
    open_button_->setObjectName(QStringLiteral("StartupSecondaryButton"));
    for (QPushButton* button : {new_button_, open_button_}) {
        button->setCursor(Qt::PointingHandCursor);
        buttons->addWidget(button);
    }
    connect(new_button_, &QPushButton::clicked, this, &StartupWindow::_create_new_project);
    connect(open_button_, &QPushButton::clicked, this, &StartupWindow::_open_project_dialog);
    row->addWidget(group);
    return bar;
}

// right_panel_ is set first because it is the parent of the parts built here and later the common
// coordinate system in _sync_search_width().
QWidget* StartupWindow::build_right_panel() {
    right_panel_ = named_widget(QStringLiteral("StartupRightPanel"), nullptr);
    auto* column = new QVBoxLayout(right_panel_);
    column->setContentsMargins(24, 24, 16, 24);
    column->setSpacing(16);

    auto* header = named_widget(QStringLiteral("StartupHeaderRow"), right_panel_);
    auto* header_row = new QHBoxLayout(header);
    header_row->setContentsMargins(0, 0, 0, 0);
    header_row->addWidget(
        named_label(QStringLiteral("Recent Projects"), QStringLiteral("StartupTabActive"), header));
    header_row->addStretch();
    column->addWidget(header);

    auto* banner = named_widget(QStringLiteral("StartupBanner"), right_panel_);
    auto* banner_column = new QVBoxLayout(banner);
    banner_column->setContentsMargins(0, 0, 0, 0);
    banner_column->setSpacing(10);
    search_row_ = named_widget(QStringLiteral("StartupSearchRow"), banner);
    auto* search_layout = new QHBoxLayout(search_row_);
    search_layout->setContentsMargins(0, 0, 0, 0);
    search_ = new QLineEdit(search_row_);
    search_->setObjectName(QStringLiteral("StartupSearch"));
    search_->setPlaceholderText(QStringLiteral("Search projects"));
    search_->setClearButtonEnabled(true);
    search_->addAction(QIcon(ui_icon_path(QStringLiteral("search.svg"))),
                       QLineEdit::LeadingPosition);
    search_layout->addWidget(search_);
    // textChanged also covers the clear button and text set by code, so the filter follows every
    // change.
    connect(search_, &QLineEdit::textChanged, this, &StartupWindow::_filter_recent_projects);
    // The notice sits in a row of its own that follows the search row's
    // margins, so both line up with the cards.
    notice_row_ = named_widget(QStringLiteral("StartupNoticeRow"), banner);
    auto* notice_layout = new QHBoxLayout(notice_row_);
    notice_layout->setContentsMargins(0, 0, 0, 0);
    notice_ = named_label(QString(), QStringLiteral("StartupNotice"), notice_row_);
    notice_->setWordWrap(true);
    notice_layout->addWidget(notice_);
    notice_->hide();
    banner_column->addWidget(search_row_);
    banner_column->addWidget(notice_row_);
    column->addWidget(banner);

    list_ = new QListWidget(right_panel_);
    configure_recent_list();
    column->addWidget(list_, 1);
    empty_ = named_label(QStringLiteral("No recent projects yet."), QStringLiteral("StartupEmpty"),
                         right_panel_);
    empty_->setAlignment(Qt::AlignCenter);
    // The list and this label have the same stretch, and _load_recent_projects() shows just one of
    // them, so whichever is visible fills the space.
    column->addWidget(empty_, 1);
    return right_panel_;
}

// The list wraps cards like icons and lays them out again when its width changes. Dragging and
// built-in selection are off; the marked look comes from the cardSelected property that
// _mark_card() sets. Uniform sizes hold because add_card() gives every item the same size hint.
void StartupWindow::configure_recent_list() {
    list_->setObjectName(QStringLiteral("StartupRecentList"));
    list_->setViewMode(QListView::IconMode);
    list_->setFlow(QListView::LeftToRight);
    list_->setWrapping(true);
    list_->setResizeMode(QListView::Adjust);
    list_->setMovement(QListView::Static);
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setUniformItemSizes(true);
    list_->setGridSize(GRID_SIZE);
    list_->setIconSize(QSize(64, 64));
    list_->setSpacing(10);
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setAlternatingRowColors(false);
    connect(list_, &QListWidget::itemDoubleClicked, this, &StartupWindow::_open_selected_recent);
    connect(list_, &QListWidget::itemClicked, this, &StartupWindow::_mark_card);
}

// Rebuilds everything from the stored entries. cards_ only borrows its pointers, so it must be
// emptied along with the list or later restyling would reach deleted cards.
void StartupWindow::_load_recent_projects() {
    list_->clear();
    cards_.clear();
    for (const RecentEntry& entry : recent_projects(prefs_)) {
        add_card(entry.path, entry.name, entry.last_opened);
    }
    // Counts cards, not stored entries, because add_card() may reject some. Three entries that are
    // all rejected still lead to the empty label.
    const bool any = list_->count() > 0;
    list_->setVisible(any);
    search_row_->setVisible(any);
    search_->setVisible(any);
    empty_->setVisible(!any);
    _sync_search_width();
    for (RecentProjectCard* card : std::as_const(cards_)) {
        _apply_card_surface_style(card);
    }
}

void StartupWindow::add_card(const QString& path, const QString& name, const QString& last_opened) {
    const std::optional<RecentCardData> data = recent_card_data(path, name, last_opened);
    // An entry without usable card data is left out and the loading goes on.
    if (!data) {
        return;
    }
    auto* card = new RecentProjectCard(data->name, data->path, data->last_opened,
                                       data->engine_label, app_->project_icon());
    auto* item = new QListWidgetItem(list_);
    item->setSizeHint(ITEM_SIZE);
    item->setData(Qt::UserRole, data->path);
    // Name and path are lower-cased once here, and the filter lower-cases the query to match.
    // "Demo" in "/work/Demo" is stored as "demo /work/demo", so "WORK" finds it.
    item->setData(SEARCH_ROLE, (data->name + QLatin1Char(' ') + data->path).toLower());
    // The list takes ownership of the card, which is why it was created without a parent.
    list_->setItemWidget(item, card);
    // Gives the style sheet's property selector a defined value before the card is first styled.
    card->surface()->setProperty("cardSelected", QStringLiteral("no"));
    cards_.append(card);
}

// Hides items instead of removing them, so a shorter query can bring them back. A blank query is
// contained in every text and shows all cards.
void StartupWindow::_filter_recent_projects(const QString& text) {
    const QString query = text.trimmed().toLower();
    for (int row = 0; row < list_->count(); ++row) {
        QListWidgetItem* item = list_->item(row);
        item->setHidden(!item->data(SEARCH_ROLE).toString().contains(query));
    }
}

// The visual rectangles of the shown items in the list's first row.
QList<QRect> StartupWindow::first_row_rects() const {
    QList<QRect> rects;
    for (int row = 0; row < list_->count(); ++row) {
        QListWidgetItem* item = list_->item(row);
        if (item->isHidden()) {
            continue;
        }
        const QRect rect = list_->visualItemRect(item);
        // Items run left to right, so the first different top edge begins the second row. Tops of
        // 0, 0, 0 and 220 give three rectangles.
        if (!rects.isEmpty() && rect.top() != rects.first().top()) {
            break;
        }
        rects.append(rect);
    }
    return rects;
}

void StartupWindow::_sync_search_width() {
    const QSize grid = list_->gridSize();
    if (grid.isEmpty()) {
        return;
    }
    // Item positions must reflect the list's current width, not the layout
    // the list has scheduled for later.
    list_->doItemsLayout();
    // These values stay in force when no card is shown: no offset and the width of one grid cell.
    int left = 0;
    int width = grid.width();
    // The first row as the list laid it out decides. (Estimating the columns
    // from the viewport width with the item spacing added per column comes
    // out one short whenever the scroll bar shows, because grid cells carry
    // no spacing; the field then ended one card early.)
    const QList<QRect> row = first_row_rects();
    if (!row.isEmpty() && row.first().isValid()) {
        // The search row and the list's viewport have different parents, so their positions are
        // comparable only after mapping into the panel that contains both.
        const int row_x = search_row_->mapTo(right_panel_, QPoint(0, 0)).x();
        const int first_x = list_->viewport()->mapTo(right_panel_, row.first().topLeft()).x();
        const int last_x = list_->viewport()->mapTo(right_panel_, row.last().topRight()).x();
        left = std::max(0, first_x - row_x);
        // The right edge of a QRect is its last pixel, hence the added 1. With first_x 24 and
        // last_x 931 the width is 931 - 24 + 1 - 15 = 893; a single narrow card still gets a full
        // grid cell.
        width = std::max(grid.width(), last_x - first_x + 1 - 15);
    }
    const int row_width = std::max(1, search_row_->width());
    // At least 120 pixels, but never wider than the row to the right of the
    // offset.
    width = std::min(std::max(width, 120), std::max(1, row_width - left));
    // The right margin takes what is left over: a row of 920 with offset 0 and width 893 leaves
    // 27.
    const QMargins margins(left, 0, std::max(0, row_width - left - width), 0);
    search_row_->layout()->setContentsMargins(margins);
    // Without cards the notice takes the whole row.
    notice_row_->layout()->setContentsMargins(list_->count() > 0 ? margins : QMargins());
    search_->setFixedWidth(width);
}

// Moves the highlight to the clicked card. Once a project has been chosen, further clicks change
// nothing.
void StartupWindow::_mark_card(QListWidgetItem* item) {
    if (selection_made_ || !item) {
        return;
    }
    auto* clicked = qobject_cast<RecentProjectCard*>(list_->itemWidget(item));
    if (!clicked) {
        return;
    }
    // Visits every card, so the previous mark is cleared in the same pass. Changing the property
    // does not restyle a widget by itself, hence the style call for each.
    for (RecentProjectCard* card : std::as_const(cards_)) {
        card->surface()->setProperty(
            "cardSelected", card == clicked ? QStringLiteral("yes") : QStringLiteral("no"));
        _apply_card_surface_style(card);
    }
    list_->viewport()->update();
}

bool StartupWindow::is_dark() const {
    return app_->theme_controller()->current_dark();
}

void StartupWindow::_apply_card_surface_style(RecentProjectCard* card) {
    card->apply_surface_style(is_dark(), palette().color(QPalette::Link));
}

// A missing dark logo falls back to the regular one, and if that is missing too the path is empty.
QString StartupWindow::_logo_path() const {
    if (is_dark() && QFile::exists(QString::fromLatin1(APP_ICON_DARK_PATH))) {
        return QString::fromLatin1(APP_ICON_DARK_PATH);
    }
    if (QFile::exists(QString::fromLatin1(APP_ICON_PATH))) {
        return QString::fromLatin1(APP_ICON_PATH);
    }
    return {};
}

// The argument is unused because the helpers ask the controller through is_dark(), so the
// controller must already report the new mode when it emits the signal.
void StartupWindow::_on_theme_changed(bool /*dark*/) {
    for (RecentProjectCard* card : std::as_const(cards_)) {
        _apply_card_surface_style(card);
    }
    logo_->set_logo_path(_logo_path());
}

void StartupWindow::resizeEvent(QResizeEvent* event) {
    FramelessWindow::resizeEvent(event);
    _sync_search_width();
}

void StartupWindow::closeEvent(QCloseEvent* event) {
    FramelessWindow::closeEvent(event);
    // selection_made_ has to be set before the window is closed after a choice, or listeners would
    // receive closed() as well.
    if (!selection_made_) {
        emit closed();
    }
}

}  // namespace moxal::ui
