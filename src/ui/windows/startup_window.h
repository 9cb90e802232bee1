// The first window: recent projects as cards with a search field, and the
// New Project and Open Project commands. Choosing or creating a project sends
// `projectSelected`; closing the window without a choice sends `closed`.
#pragma once

#include <QList>
#include <QString>

#include "ui/windows/frameless_window.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace moxal {
class Preferences;
}

namespace moxal::ui {

class ApplicationContext;
class CustomTitleBar;
class LogoWidget;
class RecentProjectCard;

class StartupWindow : public FramelessWindow {
    Q_OBJECT
  public:
    static constexpr int NOTICE_MS = 3500;
    // Item data role of the lower-cased "name path" text the search matches.
    static constexpr int SEARCH_ROLE = Qt::UserRole + 1;

    StartupWindow(ApplicationContext* app, Preferences* prefs, QWidget* parent = nullptr);

    bool selection_made() const { return selection_made_; }
    const QList<RecentProjectCard*>& cards() const { return cards_; }
    QListWidget* recent_list() const { return list_; }
    QLineEdit* search_field() const { return search_; }
    QWidget* search_row() const { return search_row_; }
    QLabel* notice_label() const { return notice_; }
    QLabel* empty_label() const { return empty_; }
    LogoWidget* logo() const { return logo_; }
    QPushButton* new_project_button() const { return new_button_; }
    QPushButton* open_project_button() const { return open_button_; }

    // The commands and reactions, public so that menus and tests can run them.
    void _load_recent_projects();
    void _filter_recent_projects(const QString& text);
    void _sync_search_width();
    void _open_selected_recent(QListWidgetItem* item);
    void _mark_card(QListWidgetItem* item);
    void _create_new_project();
    void _open_project_dialog();
    void _notify(const QString& message, int msecs = NOTICE_MS);

  signals:
    void projectSelected(const QString& path);
    void closed();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void build_title_bar();
    QWidget* build_top_bar();
    QWidget* build_brand();
    QWidget* build_right_panel();
    void configure_recent_list();
    QList<QRect> first_row_rects() const;
    void add_card(const QString& path, const QString& name, const QString& last_opened);
    void _apply_card_surface_style(RecentProjectCard* card);
    void _on_theme_changed(bool dark);
    QString _logo_path() const;
    bool is_dark() const;
    void choose(const QString& path);

    ApplicationContext* app_;
    Preferences* prefs_;
    bool selection_made_ = false;
    QList<RecentProjectCard*> cards_;
    CustomTitleBar* title_bar_ = nullptr;
    LogoWidget* logo_ = nullptr;
    QPushButton* new_button_ = nullptr;
    QPushButton* open_button_ = nullptr;
    QWidget* right_panel_ = nullptr;
    QWidget* search_row_ = nullptr;
    QLineEdit* search_ = nullptr;
    QWidget* notice_row_ = nullptr;
    QLabel* notice_ = nullptr;
    QListWidget* list_ = nullptr;
    QLabel* empty_ = nullptr;
};

}  // namespace moxal::ui
