// The settings dialog: a sidebar with the pages Theme (appearance, editor
// font), General (default engine, default save folder) and Help (links,
// version). Every control writes its preference at once; there is no OK or
// Cancel. The dialog keeps its own light style whatever the appearance.
#pragma once

#include <QDialog>
#include <QHash>
#include <QJsonValue>
#include <QString>
#include <functional>

class QButtonGroup;
class QHBoxLayout;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace moxal {
class Preferences;
}

namespace moxal::ui {

class ApplicationContext;
class ChevronComboBox;
class MainWindow;
class ThemeController;

class PreferencesWindow : public QDialog {
    Q_OBJECT
  public:
    static constexpr int SIDEBAR_WIDTH = 160;
    static constexpr int SIDEBAR_ROW_HEIGHT = 36;

    // `parent` is normally the main window, whose application object gives
    // the store and the theme controller; `initial_page` is "theme",
    // "general" or "help" (any letter case).
    explicit PreferencesWindow(QWidget* parent = nullptr, const QString& initial_page = {});
    ~PreferencesWindow() override;

    // "v" and the application's version; "v0.1.0" without one.
    static QString _resolve_version(const ApplicationContext* app);
    static QString _light_stylesheet();
    // "Small" 12, "Default" 13, "Large" 15, "Extra Large" 17; 13 otherwise.
    static int font_point_size(const QString& label);
    // Page key → page number.
    static const QHash<QString, int>& page_indices();

    void _on_theme_selected(const QString& mode);
    void _on_font_family_changed(const QString& family);
    void _on_font_size_changed(const QString& label);
    void _on_default_engine_changed(const QString& label);
    void _on_default_save_location_changed(const QString& text);
    void _on_check_for_updates();
    void _apply_font_settings();

    QListWidget* sidebar() const { return sidebar_; }
    QStackedWidget* pages() const { return pages_; }
    QButtonGroup* mode_group() const { return mode_group_; }
    ChevronComboBox* font_family_box() const { return font_family_box_; }
    ChevronComboBox* font_size_box() const { return font_size_box_; }
    ChevronComboBox* engine_box() const { return engine_box_; }
    QLineEdit* save_dir_edit() const { return save_dir_edit_; }
    // The Help page's link with this text, or null.
    QPushButton* link(const QString& text) const;
    QString font_family() const { return font_family_; }
    QString font_size_label() const { return font_size_label_; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    // Escape and the window's close button end here too.
    void done(int result) override;

  private:
    void build_layout();
    QWidget* build_sidebar();
    QWidget* build_theme_page();
    QWidget* build_general_page();
    QWidget* build_help_page();
    QWidget* build_mode_buttons();
    void build_font_boxes(QVBoxLayout* page);
    QVBoxLayout* page_layout(QWidget* page) const;
    QHBoxLayout* _row(const QString& label, QWidget* control) const;
    QPushButton* _link(const QString& text, std::function<void()> action);
    QPushButton* _link(const QString& text, const QString& address);
    // Writes one preference; a file that cannot be written must not take
    // the dialog down (the value stays changed in memory).
    void store(const char* key, const QJsonValue& value);
    void restore_display_name();

    MainWindow* main_window_;
    ApplicationContext* app_;
    Preferences* prefs_;
    ThemeController* theme_;
    QString font_family_;
    QString font_size_label_;
    QString saved_display_name_;
    bool display_name_saved_ = false;

    QListWidget* sidebar_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QButtonGroup* mode_group_ = nullptr;
    ChevronComboBox* font_family_box_ = nullptr;
    ChevronComboBox* font_size_box_ = nullptr;
    ChevronComboBox* engine_box_ = nullptr;
    QLineEdit* save_dir_edit_ = nullptr;
    QHash<QString, QPushButton*> links_;
};

}  // namespace moxal::ui
