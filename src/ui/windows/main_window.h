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
#include <QUrl>
#include <functional>
#include <memory>

#include "core/session/project_session.h"
#include "ui/windows/frameless_window.h"

class QAction;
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
class ProblemsModel;
}  // namespace moxal

namespace moxal::verify {
class PreviewSite;
}

namespace moxal::ui {

class ApplicationContext;
class CheckRunner;
struct CheckOutcome;
class ConversionLogPanel;
class ConversionProgress;
class ConversionRunner;
class CustomTitleBar;
struct ConversionOutcome;
class InspectorPanel;
class MoxalStatusBar;
class PreviewPanel;
class ProblemsPanel;
class ProjectSidebar;
struct AssignmentPayload;

class MainWindow : public FramelessWindow {
    Q_OBJECT
  public:
    static constexpr int STATUS_MS = 3500;
    static constexpr int RENAME_DELAY_MS = 500;
    // Source edits of a package project reach the package this long after
    // typing stops.
    static constexpr int EDIT_SAVE_DELAY_MS = 700;

    // Builds the window and opens `initial_project` (reporting a failure in
    // the status bar), else the preference "last_project_path" silently.
    MainWindow(ApplicationContext* app, Logger* logger, AnalyticsManager* analytics,
               QWidget* parent = nullptr, const QString& initial_project = QString());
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
    void onChooseTemplateFolder();
    void onCancelConversion();

    // Checks (main_window_checks.cpp).
    void onVerifyTheme();
    void onPreviewSite();
    void onStopPreview();
    void onCancelCheck();
    // Opens a problem's file in the source editor at its line.
    void onProblemActivated(const QString& file, int line, int column);
    // Lints the shown project again and updates the editor's marks.
    void refresh_problems();
    // Why Verify Theme and Preview Site are unavailable ("" when they are
    // not): no project, or its engine is not installed.
    QString check_unavailable_reason() const;
    // Opens the served preview; QDesktopServices::openUrl unless replaced.
    void set_url_opener(std::function<bool(const QUrl&)> opener) { open_url_ = std::move(opener); }
    // Shows a message in the status bar until the next one replaces it; the
    // time is kept for callers and no longer ends the message.
    void _notify_status(const QString& message, int msecs = STATUS_MS);

    // Source edits (main_window_edits.cpp). Writes the bound package when
    // edits wait for it; false when that failed.
    bool save_pending_edits();
    // Before the project is closed (Quit, another project): writes pending
    // edits, and when that fails asks Save As / Discard / Cancel. False when
    // the user chose Cancel (or Save As did not save).
    bool settle_pending_edits();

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
    QTimer* edit_save_timer() const { return edit_save_timer_; }
    ConversionRunner* conversion_runner() const { return conversion_runner_; }
    ConversionProgress* conversion_progress() const { return conversion_progress_; }
    ConversionLogPanel* log_panel() const { return log_panel_; }
    QAction* show_log_action() const { return show_log_action_; }
    QAction* choose_template_action() const { return choose_template_action_; }
    ProblemsModel* problems_model() const { return problems_model_; }
    ProblemsPanel* problems_panel() const { return problems_panel_; }
    CheckRunner* check_runner() const { return check_runner_; }
    ConversionProgress* check_progress() const { return check_progress_; }
    QAction* verify_action() const { return verify_action_; }
    QAction* preview_action() const { return preview_action_; }
    QAction* stop_preview_action() const { return stop_preview_action_; }
    QAction* show_problems_action() const { return show_problems_action_; }
    // The served preview's address; empty while none is served.
    QString preview_address() const;
    // The project (package or folder) being converted; empty when idle.
    QString converting_project() const { return converting_project_; }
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
    void build_conversion_parts();
    void _on_conversion_finished(const ConversionOutcome& outcome);
    void build_check_parts();
    void update_check_actions();
    void update_editor_marks();
    void start_check(bool preview);
    void _on_check_finished(const CheckOutcome& outcome);
    void serve_preview(const CheckOutcome& outcome);
    // Cancels a check and stops a preview that belong to a project no
    // longer shown.
    void stop_checks_of_other_project();
    void _on_source_edited(const QString& path);
    void update_window_modified();
    // Editing is off while the shown project is being converted.
    void update_editing_allowed();
    QString choose_folder(const QString& title);
    bool is_dark() const;
    Preferences* prefs() const;

    ApplicationContext* app_;
    Logger* logger_;
    AnalyticsManager* analytics_;
    session::ProjectSession session_;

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
    QTimer* edit_save_timer_ = nullptr;
    ConversionRunner* conversion_runner_ = nullptr;
    ConversionProgress* conversion_progress_ = nullptr;
    ConversionLogPanel* log_panel_ = nullptr;
    QAction* show_log_action_ = nullptr;
    QAction* choose_template_action_ = nullptr;
    QString converting_project_;

    ProblemsModel* problems_model_ = nullptr;
    ProblemsPanel* problems_panel_ = nullptr;
    QAction* show_problems_action_ = nullptr;
    CheckRunner* check_runner_ = nullptr;
    ConversionProgress* check_progress_ = nullptr;
    QTimer* lint_timer_ = nullptr;
    QAction* verify_action_ = nullptr;
    QAction* preview_action_ = nullptr;
    QAction* stop_preview_action_ = nullptr;
    QString checking_project_;  // the project a running check belongs to
    QString preview_project_;   // the project whose preview is served
    std::unique_ptr<verify::PreviewSite> preview_site_;
    std::function<bool(const QUrl&)> open_url_;
};

}  // namespace moxal::ui
