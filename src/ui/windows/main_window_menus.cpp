// The menus with their application-wide shortcuts, the Open Recent submenu,
// and the reactions to preference changes.
#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include "ui/preferences_access.h"
#include "ui/widgets/custom_title_bar.h"
#include "ui/widgets/preview_panel.h"
#include "ui/windows/main_window.h"

namespace moxal::ui {

namespace {

// An entry that calls `command`, with an application-wide shortcut.
QAction* add_entry(QMenu* menu, const QString& text, MainWindow* window,
                   void (MainWindow::*command)(), const QKeySequence& shortcut = {},
                   QAction::MenuRole role = QAction::NoRole) {
    QAction* action = menu->addAction(text);
    action->setShortcut(shortcut);
    // Lets the keys work from any window of the application, for instance while the log panel
    // floats on its own. An empty shortcut leaves the entry without a key.
    action->setShortcutContext(Qt::ApplicationShortcut);
    // On macOS, Qt by default moves entries into the application menu by guessing from their text.
    // NoRole keeps an entry where it was added, and the entries meant for that menu name their
    // role.
    action->setMenuRole(role);
    QObject::connect(action, &QAction::triggered, window, command);
    return action;
}

// The label of a recent entry: its name, else the path's last part, else
// the path.
QString recent_label(const RecentEntry& entry) {
    if (!entry.name.isEmpty()) {
        return entry.name;
    }
    // A path that ends in a slash has no file name: "/work/shop" is shown as "shop", but
    // "/work/shop/" in full.
    const QString last = QFileInfo(entry.path).fileName();
    return last.isEmpty() ? entry.path : last;
}

// Labels must match exactly, letter case included, so an unset preference or an unknown label ends
// at 0.
int font_point_size(const QString& label) {
    if (label == QLatin1String("Small")) {
        return 12;
    }
    if (label == QLatin1String("Default")) {
        return 13;
    }
    if (label == QLatin1String("Large")) {
        return 15;
    }
    if (label == QLatin1String("Extra Large")) {
        return 17;
    }
    return 0;  // keeps the editor's size
}

}  // namespace

void MainWindow::_createMenuBar() {
    // The menus go into the custom title bar when there is one. Otherwise the window's own bar is
    // used and asked to be native, which on macOS puts it at the top of the screen.
    QMenuBar* bar = title_bar_ ? title_bar_->menu_bar() : menuBar();
    if (!title_bar_) {
        bar->setNativeMenuBar(true);
    }
    QMenu* app_menu = bar->addMenu(QStringLiteral("Moxal"));
    add_entry(app_menu, QStringLiteral("Check for Updates"), this, &MainWindow::onCheckForUpdates,
              {}, QAction::ApplicationSpecificRole);
    add_entry(app_menu, QStringLiteral("Settings"), this, &MainWindow::onPreferences,
              QKeySequence(QStringLiteral("Ctrl+,")), QAction::PreferencesRole);
    app_menu->addSeparator();
    add_entry(app_menu, QStringLiteral("Quit Moxal"), this, &MainWindow::onQuit,
              QKeySequence(QStringLiteral("Ctrl+Q")), QAction::QuitRole);

    QMenu* file_menu = bar->addMenu(QStringLiteral("File"));
    add_entry(file_menu, QStringLiteral("New Project"), this, &MainWindow::onNewProject,
              QKeySequence(QStringLiteral("Ctrl+N")));
    add_entry(file_menu, QStringLiteral("Open Project"), this, &MainWindow::onOpenProject,
              QKeySequence(QStringLiteral("Ctrl+O")));
    // Only the empty submenu is made here; _refresh_open_recent_menu() uses this pointer unchecked
    // to fill it, so it must not run earlier.
    open_recent_menu_ = file_menu->addMenu(QStringLiteral("Open Recent"));
    add_entry(file_menu, QStringLiteral("Save Project"), this, &MainWindow::onSaveProject,
              QKeySequence(QStringLiteral("Ctrl+S")));
    add_entry(file_menu, QStringLiteral("Save Project As"), this, &MainWindow::onSaveProjectAs,
              QKeySequence(QStringLiteral("Ctrl+Shift+S")));
    file_menu->addSeparator();
    add_entry(file_menu, QStringLiteral("Clear Recent Projects"), this,
              &MainWindow::onClearRecentProjects);

    QMenu* project_menu = bar->addMenu(QStringLiteral("Project"));
    add_entry(project_menu, QStringLiteral("Convert Theme"), this, &MainWindow::onConvertTheme,
              QKeySequence(QStringLiteral("Ctrl+K")));
    choose_template_action_ =
        add_entry(project_menu, QString::fromUtf8("Choose Template Folder\u2026"), this,
                  &MainWindow::onChooseTemplateFolder);
    choose_template_action_->setEnabled(session_.has_project());
    project_menu->addSeparator();
    verify_action_ =
        add_entry(project_menu, QStringLiteral("Verify Theme"), this, &MainWindow::onVerifyTheme,
                  QKeySequence(QStringLiteral("Ctrl+Shift+K")));
    preview_action_ =
        add_entry(project_menu, QStringLiteral("Preview Site"), this, &MainWindow::onPreviewSite,
                  QKeySequence(QStringLiteral("Ctrl+Shift+P")));
    stop_preview_action_ =
        add_entry(project_menu, QStringLiteral("Stop Preview"), this, &MainWindow::onStopPreview);
    // Disabled entries show their reason as a tooltip.
    project_menu->setToolTipsVisible(true);

    QMenu* view_menu = bar->addMenu(QStringLiteral("View"));
    // This action comes from the log panel's toggleViewAction(), so its check mark follows the
    // panel's visibility, and it brings its own shortcut, Ctrl+L.
    view_menu->addAction(show_log_action_);
    view_menu->addAction(show_problems_action_);
    // Both refreshes come last, when the submenu and the verify, preview and stop entries exist.
    _refresh_open_recent_menu();
    update_check_actions();
}

void MainWindow::_refresh_open_recent_menu() {
    // The entries go later, not at once: this runs while one of them may
    // still be delivering its own click (opening a project records it).
    for (QAction* action : open_recent_menu_->actions()) {
        // Takes the entry off the menu at once, while deleteLater() frees it only after control is
        // back in the event loop; without this the old entries would stand beside the new ones
        // until then. actions() returns its own list, so removing during the loop is allowed.
        open_recent_menu_->removeAction(action);
        action->deleteLater();
    }
    const QList<RecentEntry> entries = recent_projects(prefs());
    if (entries.isEmpty()) {
        // The placeholder cannot be clicked, and returning here leaves out the separator and the
        // clear entry, which would have nothing to clear.
        open_recent_menu_->addAction(QStringLiteral("No Recent Projects"))->setEnabled(false);
        return;
    }
    for (const RecentEntry& entry : entries) {
        // An entry without a path could not be opened: open_project_folder returns at once on an
        // empty one.
        if (entry.path.isEmpty()) {
            continue;
        }
        QAction* action = open_recent_menu_->addAction(recent_label(entry));
        // Copied for the lambda, because entry refers into a local list that is gone by the time
        // the user clicks.
        const QString path = entry.path;
        connect(action, &QAction::triggered, this,
                [this, path] { open_project_folder(path, QStringLiteral("Open Project")); });
    }
    open_recent_menu_->addSeparator();
    QAction* clear = open_recent_menu_->addAction(QStringLiteral("Clear Recent Projects..."));
    connect(clear, &QAction::triggered, this, &MainWindow::onClearRecentProjects);
}

void MainWindow::_on_pref_changed(const QString& key, const QJsonValue& /*value*/) {
    if (key == QLatin1String("recent_projects")) {
        _refresh_open_recent_menu();
        return;
    }
    if (key != QLatin1String("ui_font_family") && key != QLatin1String("ui_font_size")) {
        return;
    }
    // Both font preferences are read again whichever of them changed, as the editor takes family
    // and size in one call. "System" becomes an empty family, so "System" with "Large" passes an
    // empty name and 15.
    QString family = pref_text(prefs(), "ui_font_family");
    if (family == QLatin1String("System")) {
        family.clear();
    }
    preview_->set_editor_font(family, font_point_size(pref_text(prefs(), "ui_font_size")));
}

}  // namespace moxal::ui
