// The project window: the project sidebar, the source editor and the
// inspector in one splitter, the menus and toolbar buttons, and the commands
// that open, save, re-target and convert a project. What happens to the
// project on disk (working folder, bound package, both JSON files) is the
// core ProjectSession's part; this class feeds the panels and reports.
#pragma once

#include <QHash>
#include <QIcon>
#include <QJsonValue>
#include <QString>
#include <memory>

#include "core/session/project_session.h"
#include "ui/windows/frameless_window.h"

class QLineEdit;
class QMenu;
class QSplitter;
class QTimer;
class QToolBar;
class QToolButton;

namespace moxal {
class AnalyticsManager;
class Logger;
class Preferences;
class ThemeConverter;
}  // namespace moxal

namespace moxal::ui {

class ApplicationContext;
class CustomTitleBar;
class InspectorPanel;
class MoxalStatusBar;
class PreviewPanel;
class ProjectSidebar;
struct AssignmentPayload;

class MainWindow : public FramelessWindow {
    Q_OBJECT
  public:
    static constexpr int STATUS_MS = 3500;
    static constexpr int RENAME_DELAY_MS = 500;

    // Builds the window and opens the preference "last_project_path".
    MainWindow(ApplicationContext* app, Logger* logger, AnalyticsManager* analytics,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    // Project lifecycle (main_window_lifecycle.cpp).
    void open_project_folder(const QString& path, const QString& title = QString());
    void restore_last_project();
    bool _write_project_package(const QString& target);
    bool _save_project_json();
    void _autosave_package_if_bound();
    void _update_project_path(const char* key, const QString& folder);
    void _on_project_name_edited(const QString& text);
    void _apply_project_name_change();

    // Selection, assignments, engine and folders (main_window_editing.cpp).
    void onProjectFileSelected(const QString& path);
    void onProjectItemSelected(const QString& path, bool is_dir);
    void _on_assignment_changed(const AssignmentPayload& payload);
    void _on_engine_changed(const QString& text);
    void _on_input_browse();
    void _on_output_browse();

    // Commands (main_window_commands.cpp).
    void onNewProject();
    void onOpenProject();
    void onSaveProject();
    void onSaveProjectAs();
    void onClearRecentProjects();
    void onConvertTheme();
    void onPreferences();
    void onCheckForUpdates();
    void onToggleDarkMode();
    void onQuit();
    void _notify_status(const QString& message, int msecs = STATUS_MS);

    // Assembly (main_window.cpp, main_window_menus.cpp, main_window_toolbar.cpp).
    void _apply_splitter_sizes();
    // Left, centre and right widths for a window `total` pixels wide from
    // the stored side widths (0 means 260).
    static QList<int> _splitter_sizes_for(int total, int stored_left, int stored_right);
    void _refresh_open_recent_menu();
    void _on_pref_changed(const QString& key, const QJsonValue& value);
    // The icon of a toolbar file at size × size, tinted grey at rest and in
    // the accent colour when hovered or checked.
    static QIcon _build_toolbar_icon(const QString& file, int size);

    session::ProjectSession& session() { return session_; }
    ApplicationContext* app_context() const { return app_; }
    ProjectSidebar* projectSidebar() const { return sidebar_; }
    PreviewPanel* previewPanel() const { return preview_; }
    InspectorPanel* inspectorPanel() const { return inspector_; }
    QSplitter* main_splitter() const { return splitter_; }
    CustomTitleBar* title_bar() const { return title_bar_; }
    QToolBar* toolbar_row() const { return toolbar_row_; }
    QToolButton* title_button(const QString& key) const { return title_buttons_.value(key); }
    QLineEdit* title_project_name() const { return project_name_field_; }
    QMenu* open_recent_menu() const { return open_recent_menu_; }
    MoxalStatusBar* statusBarObj() const { return status_bar_; }
    QTimer* project_name_timer() const { return project_name_timer_; }
    bool uses_native_frame() const { return use_native_frame_; }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void build_chrome();
    void _createCentralWidgets();
    void _createTitleBarActions();
    void create_project_name_field();
    void _createMenuBar();
    void connect_panels();
    void reload_toolbar_icons(bool dark);
    void _set_project_name_field(const QString& name);
    void _changeTheme(const QString& mode);
    bool _load_project_folder(const session::ProjectSource& source, bool quiet = false);
    void hand_over_project();
    void record_recent(const QString& path);
    void rename_recent_entries(const QString& old_path, const QString& new_path);
    void show_selection(const assignment::ItemSelection& selection);
    QString choose_folder(const QString& title);
    bool is_dark() const;
    Preferences* prefs() const;

    ApplicationContext* app_;
    Logger* logger_;
    AnalyticsManager* analytics_;
    session::ProjectSession session_;
    std::unique_ptr<ThemeConverter> converter_;

    bool use_native_frame_;
    CustomTitleBar* title_bar_ = nullptr;
    QToolBar* toolbar_row_ = nullptr;
    ProjectSidebar* sidebar_ = nullptr;
    PreviewPanel* preview_ = nullptr;
    InspectorPanel* inspector_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QHash<QString, QToolButton*> title_buttons_;
    QLineEdit* project_name_field_ = nullptr;
    QMenu* open_recent_menu_ = nullptr;
    MoxalStatusBar* status_bar_ = nullptr;

    QString pending_project_name_;
    QTimer* project_name_timer_ = nullptr;
};

}  // namespace moxal::ui
