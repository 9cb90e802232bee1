// Building the preferences window: frame per platform, the page sidebar, the
// page stack, the version text, and the application display name that stays
// empty while the dialog is open (so that its title bar stays empty).
#include "ui/dialogs/preferences_window.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <exception>

#include "services/preferences.h"
#include "services/update_checker_feed.h"
#include "ui/application_context.h"
#include "ui/preferences_access.h"
#include "ui/widgets/code_editor.h"
#include "ui/widgets/preview_panel.h"
#include "ui/windows/main_window.h"

namespace moxal::ui {

namespace {

#ifdef Q_OS_MACOS
constexpr bool IS_MACOS = true;
#else
constexpr bool IS_MACOS = false;
#endif
#ifdef Q_OS_LINUX
constexpr bool IS_LINUX = true;
#else
constexpr bool IS_LINUX = false;
#endif

// The order is a contract: a title's row here must equal its number in page_indices() and its
// position in the page stack.
const QStringList PAGE_TITLES = {QStringLiteral("Theme"), QStringLiteral("General"),
                                 QStringLiteral("Help")};

// A page in a frameless scroll area that resizes it.
QScrollArea* scrolled(QWidget* page) {
    // Lets the page follow the area's width; otherwise it would keep its own size. The area takes
    // ownership of the page.
    auto* area = new QScrollArea;
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(page);
    return area;
}

}  // namespace

// The initialisers depend on each other in member declaration order: window, application, then
// store and theme controller. With a parent that is not a MainWindow, or with none, the cast gives
// null and so do the pointers after it; the rest of the class checks them before use.
PreferencesWindow::PreferencesWindow(QWidget* parent, const QString& initial_page)
    : QDialog(parent),
      main_window_(dynamic_cast<MainWindow*>(parent)),
      app_(main_window_ ? main_window_->app_context() : nullptr),
      prefs_(app_ ? app_->prefs() : nullptr),
      theme_(app_ ? app_->theme_controller() : nullptr),
      font_family_(pref_text(prefs_, "ui_font_family")),
      font_size_label_(pref_text(prefs_, "ui_font_size")) {
    setObjectName(QStringLiteral("PrefsDialog"));
    setAttribute(Qt::WA_StyledBackground, true);
    setWindowTitle(QString());
    if (IS_LINUX) {
        setWindowTitle(QStringLiteral("Preferences"));
        setProperty("prefsPlatform", QStringLiteral("linux"));
    }
    if (app_ && !app_->app_icon().isNull()) {
        setWindowIcon(app_->app_icon());
    }
    setWindowModality(Qt::WindowModal);
    setMinimumSize(860, 560);
    setStyleSheet(_light_stylesheet());
    if (!IS_MACOS) {
        // The display name belongs to the whole application and Qt can add it to window titles, so
        // the old value is kept for restore_display_name().
        saved_display_name_ = QGuiApplication::applicationDisplayName();
        // A separate flag is needed because an empty saved name is a valid value and cannot mean
        // "nothing saved".
        display_name_saved_ = true;
        if (!saved_display_name_.isEmpty()) {
            QGuiApplication::setApplicationDisplayName(QString());
        }
    }
    // Creates sidebar_ and pages_, so it must run before a row is selected.
    build_layout();
    // The key is matched in lower case, so "HELP" gives 2; an empty or unknown key gives 0, the
    // Theme page.
    const int page = page_indices().value(initial_page.toLower(), 0);
    // Selecting the row also switches the stack, through the connection made in build_layout().
    sidebar_->setCurrentRow(page);
    _apply_font_settings();
}

PreferencesWindow::~PreferencesWindow() {
    // Covers a dialog deleted without being closed; after a normal close this call does nothing.
    restore_display_name();
}

const QHash<QString, int>& PreferencesWindow::page_indices() {
    static const QHash<QString, int> indices = {
        {QStringLiteral("theme"), 0}, {QStringLiteral("general"), 1}, {QStringLiteral("help"), 2}};
    return indices;
}

QString PreferencesWindow::_resolve_version(const ApplicationContext* app) {
    // A null application and an empty version string end in the same fallback.
    const QString version = app ? app->app_version() : QString();
    return QStringLiteral("v") + (version.isEmpty() ? QStringLiteral("0.1.0") : version);
}

int PreferencesWindow::font_point_size(const QString& label) {
    static const QHash<QString, int> sizes = {{QStringLiteral("Small"), 12},
                                              {QStringLiteral("Default"), 13},
                                              {QStringLiteral("Large"), 15},
                                              {QStringLiteral("Extra Large"), 17}};
    return sizes.value(label, 13);
}

// Builds the frame and joins sidebar and stack. On Linux the row sits inside a styled shell widget
// with an outer margin; elsewhere it is the dialog's own layout.
void PreferencesWindow::build_layout() {
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    if (IS_LINUX) {
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(12, 12, 12, 12);
        outer->setSpacing(0);
        auto* shell = new QWidget;
        shell->setObjectName(QStringLiteral("PrefsShell"));
        shell->setAttribute(Qt::WA_StyledBackground, true);
        shell->setLayout(row);
        row->setContentsMargins(16, 16, 16, 16);
        outer->addWidget(shell);
    } else {
        setLayout(row);
        row->setContentsMargins(20, 20, 20, 20);
    }
    row->addWidget(build_sidebar());
    auto* divider = new QFrame;
    divider->setObjectName(QStringLiteral("PrefsSidebarDivider"));
    divider->setFixedWidth(1);
    row->addWidget(divider);

    pages_ = new QStackedWidget;
    pages_->setObjectName(QStringLiteral("PrefsPages"));
    // The order of these three calls sets the page numbers: Theme 0, General 1, Help 2.
    pages_->addWidget(scrolled(build_theme_page()));
    pages_->addWidget(scrolled(build_general_page()));
    pages_->addWidget(scrolled(build_help_page()));
    row->addWidget(pages_, 1);
    // Connected once both widgets exist; the row number is used directly as the stack index.
    connect(sidebar_, &QListWidget::currentRowChanged, pages_, &QStackedWidget::setCurrentIndex);
}

// Returns a widget without a parent, which the caller's layout then adopts. It also sets sidebar_,
// which build_layout() connects later.
QWidget* PreferencesWindow::build_sidebar() {
    auto* wrap = new QWidget;
    wrap->setObjectName(QStringLiteral("PrefsSidebarWrap"));
    auto* column = new QVBoxLayout(wrap);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* title = new QLabel(QStringLiteral("SETTINGS"));
    title->setObjectName(QStringLiteral("PrefsSidebarTitle"));
    column->addWidget(title);

    sidebar_ = new QListWidget;
    sidebar_->setObjectName(QStringLiteral("PrefsSidebar"));
    sidebar_->setFixedWidth(SIDEBAR_WIDTH);
    sidebar_->setSelectionMode(QAbstractItemView::SingleSelection);
    sidebar_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Scroll bars are not needed: three rows of 36 pixels take 108, far less than the dialog's
    // minimum height of 560.
    sidebar_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sidebar_->setFocusPolicy(Qt::NoFocus);
    sidebar_->setFrameShape(QFrame::NoFrame);
    sidebar_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    for (const QString& text : PAGE_TITLES) {
        // Passing the list as parent appends the item, so no addItem call is needed.
        auto* item = new QListWidgetItem(text, sidebar_);
        item->setSizeHint(QSize(SIDEBAR_WIDTH, SIDEBAR_ROW_HEIGHT));
    }
    column->addWidget(sidebar_, 1);

    auto* footer = new QWidget;
    footer->setObjectName(QStringLiteral("PrefsSidebarFooter"));
    auto* footer_row = new QHBoxLayout(footer);
    footer_row->setContentsMargins(6, 6, 6, 6);
    footer_row->setSpacing(8);
    auto* version = new QLabel(_resolve_version(app_));
    version->setObjectName(QStringLiteral("PrefsFooterVersion"));
    footer_row->addWidget(version);
    footer_row->addStretch(1);
    column->addWidget(footer);
    return wrap;
}

void PreferencesWindow::store(const char* key, const QJsonValue& value) {
    // Without a store the change lives only in the dialog and is not saved.
    if (!prefs_) {
        return;
    }
    try {
        prefs_->set(QString::fromLatin1(key), value);
    } catch (const std::exception&) {
        // The store keeps the value in memory; the next write may succeed.
    }
}

void PreferencesWindow::_apply_font_settings() {
    // The fonts apply to the main window's preview editor; without a window, preview or editor
    // there is nothing to change.
    PreviewPanel* preview = main_window_ ? main_window_->previewPanel() : nullptr;
    if (!preview || !preview->source_editor()) {
        return;
    }
    QString family = font_family_;
    // "System" is a menu entry, not a font family, so the editor's present family is passed back
    // and only the size changes.
    if (family.isEmpty() || family == QLatin1String("System")) {
        family = preview->source_editor()->font().family();
    }
    const QString label = font_size_label_.isEmpty() ? QStringLiteral("Default") : font_size_label_;
    preview->set_editor_font(family, font_point_size(label));
}

void PreferencesWindow::_on_check_for_updates() {
    // The main window runs the check when there is one; otherwise the updates page opens in the
    // browser.
    if (main_window_) {
        main_window_->onCheckForUpdates();
        return;
    }
    QDesktopServices::openUrl(
        QUrl(AppConfig::instance().docs_base_url + QStringLiteral("/updates/")));
}

QPushButton* PreferencesWindow::link(const QString& text) const {
    // value() gives a null pointer for an unknown text and adds no entry to the hash.
    return links_.value(text);
}

void PreferencesWindow::restore_display_name() {
    if (display_name_saved_) {
        // Cleared first so that only one call restores the name. Closing can pass through
        // closeEvent(), done() and the destructor, and a late second restore could overwrite a
        // name set in the meantime.
        display_name_saved_ = false;
        QGuiApplication::setApplicationDisplayName(saved_display_name_);
    }
}

void PreferencesWindow::closeEvent(QCloseEvent* event) {
    restore_display_name();
    QDialog::closeEvent(event);
}

void PreferencesWindow::done(int result) {
    // Restored before the base class emits its finished signals, so code reacting to them already
    // sees the right name.
    restore_display_name();
    QDialog::done(result);
}

}  // namespace moxal::ui
