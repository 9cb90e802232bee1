// Building the main window: frame and title bar per platform, the three
// panels in their splitter (with remembered widths), and closing.
#include "ui/windows/main_window.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QJsonValue>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

#include "core/verify/preview_site.h"
#include "services/preferences.h"
#include "ui/application_context.h"
#include "ui/theme/theme_controller.h"
#include "ui/widgets/custom_title_bar.h"
#include "ui/widgets/inspector_panel.h"
#include "ui/widgets/preview_panel.h"
#include "ui/widgets/project_sidebar.h"
#include "ui/widgets/status_bar.h"
#include "ui/windows/check_runner.h"
#include "ui/windows/conversion_runner.h"

namespace moxal::ui {

namespace {

#ifdef Q_OS_MACOS
constexpr bool IS_MACOS = true;
#else
constexpr bool IS_MACOS = false;
#endif

// Stands in for a stored width of 0, so both sides start at this width until one is saved.
constexpr int DEFAULT_PANEL_WIDTH = 260;
constexpr int MIN_PANEL_WIDTH = 180;
constexpr int MIN_CENTRE_WIDTH = 300;

// A stored panel width as a whole number (0 when empty).
int stored_width(const Preferences* prefs, const char* key) {
    return prefs ? prefs->get(QString::fromLatin1(key)).toVariant().toInt() : 0;
}

}  // namespace

// The order of the steps matters. The panels must exist before their signals are connected, and
// the status bar before build_check_parts(), which puts its progress widget there. A project is
// opened once the panels, status bar and menus are in place.
MainWindow::MainWindow(ApplicationContext* app, Logger* logger, AnalyticsManager* analytics,
                       QWidget* parent, const QString& initial_project)
    : FramelessWindow(parent),
      app_(app),
      logger_(logger),
      analytics_(analytics),
      use_native_frame_(uses_system_frame()),
      open_url_([](const QUrl& url) { return QDesktopServices::openUrl(url); }) {
    // "[*]" shows the unsaved-edits marker while the window is modified.
    setWindowTitle(IS_MACOS ? QStringLiteral("[*]") : QStringLiteral("Moxal[*]"));
    resize(1200, 800);
    if (app_ && !app_->app_icon().isNull()) {
        setWindowIcon(app_->app_icon());
    }
    build_chrome();
    _createCentralWidgets();
    _createTitleBarActions();
    create_project_name_field();
    if (ThemeController* theme = app_ ? app_->theme_controller() : nullptr) {
        connect(theme, &ThemeController::themeChanged, preview_, &PreviewPanel::set_dark_mode);
    }
    // themeChanged reports later changes, so the theme in force now has to be applied by hand.
    preview_->set_dark_mode(is_dark());
    connect_panels();
    status_bar_ = new MoxalStatusBar(this);
    setStatusBar(status_bar_);
    build_conversion_parts();
    build_check_parts();
    _createMenuBar();
    _on_pref_changed(QStringLiteral("ui_font_size"), QJsonValue());
    if (initial_project.isEmpty()) {
        restore_last_project();
    } else {
        open_project_folder(initial_project, QStringLiteral("Open Project"));
    }
    // Connected last, so preference changes made while the window is built or its first project
    // opens do not arrive through this signal.
    if (Preferences* store = prefs()) {
        connect(store, &Preferences::changed, this, &MainWindow::_on_pref_changed);
    }
}

// Defined here rather than in the header because the unique_ptr member needs the complete
// PreviewSite type to delete it.
MainWindow::~MainWindow() = default;

// Null when the window was built without an application context, so callers test the result.
Preferences* MainWindow::prefs() const {
    return app_ ? app_->prefs() : nullptr;
}

bool MainWindow::is_dark() const {
    const ThemeController* theme = app_ ? app_->theme_controller() : nullptr;
    return theme && theme->current_dark();
}

// Runs before _createCentralWidgets(), which places the title bar in its layout under a system
// frame. On macOS title_bar_ stays null and toolbar_row_ is used instead; elsewhere it is the
// other way round.
void MainWindow::build_chrome() {
    if (!IS_MACOS) {
        title_bar_ = new CustomTitleBar(this, /*toolbar_mode=*/use_native_frame_, false);
        title_bar_->hide_title();
        // The system frame already has these three buttons. Without it, the title bar keeps them
        // and takes the menu bar's place at the top of the window.
        if (use_native_frame_) {
            title_bar_->btn_min()->hide();
            title_bar_->btn_max()->hide();
            title_bar_->btn_close()->hide();
        } else {
            setMenuWidget(title_bar_);
        }
    } else {
        toolbar_row_ = new QToolBar(this);
        toolbar_row_->setObjectName(QStringLiteral("MainToolbarRow"));
        toolbar_row_->setMovable(false);
        toolbar_row_->setFloatable(false);
        int size = style()->pixelMetric(QStyle::PM_ToolBarIconSize, nullptr, this);
        // Falls back to 20 pixels when the style gives no usable size.
        size = size > 0 ? size : 20;
        toolbar_row_->setIconSize(QSize(size, size));
        addToolBar(Qt::TopToolBarArea, toolbar_row_);
    }
    if (title_bar_) {
        title_bar_->set_theme_icons(is_dark());
        if (ThemeController* theme = app_ ? app_->theme_controller() : nullptr) {
            connect(theme, &ThemeController::themeChanged, title_bar_,
                    &CustomTitleBar::set_theme_icons);
        }
    }
}

void MainWindow::_createCentralWidgets() {
    sidebar_ = new ProjectSidebar(app_ ? app_->theme_controller() : nullptr);
    sidebar_->setObjectName(QStringLiteral("MainSidebarPanel"));
    preview_ = new PreviewPanel(prefs());
    preview_->setObjectName(QStringLiteral("MainPreviewPanel"));
    inspector_ = new InspectorPanel();
    inspector_->setObjectName(QStringLiteral("MainInspectorPanel"));
    for (QWidget* panel : {static_cast<QWidget*>(sidebar_), static_cast<QWidget*>(preview_),
                           static_cast<QWidget*>(inspector_)}) {
        // A QWidget subclass paints a style sheet background only with this attribute set.
        panel->setAttribute(Qt::WA_StyledBackground, true);
    }

    splitter_ = new QSplitter(Qt::Horizontal);
    splitter_->setHandleWidth(1);
    splitter_->setChildrenCollapsible(false);
    splitter_->addWidget(sidebar_);
    splitter_->addWidget(preview_);
    splitter_->addWidget(inspector_);

    if (use_native_frame_) {
        auto* central = new QWidget(this);
        auto* column = new QVBoxLayout(central);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        if (title_bar_) {
            column->addWidget(title_bar_);
        }
        column->addWidget(splitter_, 1);
        setCentralWidget(central);
    } else {
        setCentralWidget(splitter_);
    }
    // The sizes depend on the window's width, known once it is laid out.
    QTimer::singleShot(0, this, &MainWindow::_apply_splitter_sizes);
}

// A window 1200 wide with nothing stored gives 260, 680, 260. A stored left width of 1000 is cut
// to 900, which leaves the 300 minimum for the centre. The minimums can add up to more than the
// window: at 400 the result is 180, 300, 180, and QSplitter then shares out the missing space by
// relative size.
QList<int> MainWindow::_splitter_sizes_for(int total, int stored_left, int stored_right) {
    total = std::max(1, total);
    auto side = [total](int stored) {
        const int width = stored == 0 ? DEFAULT_PANEL_WIDTH : stored;
        return std::max(MIN_PANEL_WIDTH, std::min(width, total - MIN_CENTRE_WIDTH));
    };
    const int left = side(stored_left);
    const int right = side(stored_right);
    return {left, std::max(MIN_CENTRE_WIDTH, total - left - right), right};
}

void MainWindow::_apply_splitter_sizes() {
    splitter_->setSizes(_splitter_sizes_for(width(), stored_width(prefs(), "main_left_width"),
                                            stored_width(prefs(), "main_right_width")));
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Comes first because it is the one step that can refuse the close; nothing has been stopped
    // or removed when the user cancels.
    if (!settle_pending_edits()) {
        event->ignore();
        return;
    }
    // The centre width is not stored, since it is worked out from the other two.
    const QList<int> sizes = splitter_->sizes();
    if (sizes.size() == 3 && prefs()) {
        try {
            prefs()->set(QStringLiteral("main_left_width"), sizes[0]);
            prefs()->set(QStringLiteral("main_right_width"), sizes[2]);
        } catch (const std::exception&) {
            // An unwritable preferences file must not keep the window open.
        }
    }
    // A running conversion works on its own copy: it is asked to stop and
    // its thread is awaited before the window goes.
    conversion_runner_->cancel();
    // Blocks the GUI thread. Without the cancel before it, closing would last as long as the rest
    // of the conversion.
    conversion_runner_->wait();
    // Checks likewise; the served preview ends with the window.
    check_runner_->cancel();
    check_runner_->wait();
    preview_site_.reset();
    // Comes after both workers and the preview have ended, so none of them is active while the
    // folder is removed. Pending edits were settled at the top for the same reason.
    session_.remove_working_folder();
    FramelessWindow::closeEvent(event);
}

}  // namespace moxal::ui
