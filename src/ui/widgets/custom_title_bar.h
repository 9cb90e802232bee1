// A title bar drawn by the program: either the full title bar of a frameless
// window, or (toolbar mode) the main window's row of menu bar and buttons.
// On macOS it uses round traffic-light buttons unless a unified layout is
// asked for.
#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QWidget>
#include <optional>

class QHBoxLayout;
class QToolButton;

namespace moxal::ui {

class CustomTitleBar : public QWidget {
    Q_OBJECT
  public:
    explicit CustomTitleBar(QWidget* window, bool toolbar_mode = false,
                            std::optional<bool> unified = std::nullopt);

    void hide_title();
    void add_left_widget(QWidget* widget);
    void add_center_widget(QWidget* widget);
    void add_right_widget(QWidget* widget);
    void add_meta_widget(QWidget* widget);
    // Floats the widget over the middle of the bar, 4 pixels from the top.
    void set_center_overlay(QWidget* widget);
    // The window-button and application icons of the appearance.
    void set_theme_icons(bool dark);

    bool macos_layout() const { return macos_layout_; }
    bool toolbar_mode() const { return toolbar_mode_; }
    QAbstractButton* btn_close() const { return btn_close_; }
    QAbstractButton* btn_min() const { return btn_min_; }
    QAbstractButton* btn_max() const { return btn_max_; }
    QLabel* title_label() const { return title_label_; }
    QLabel* app_icon_label() const { return app_icon_label_; }
    QMenuBar* menu_bar() const { return menu_bar_; }
    QWidget* left_area() const { return left_area_; }
    QWidget* center_area() const { return center_area_; }
    QWidget* meta_area() const { return meta_area_; }
    QWidget* center_overlay() const { return overlay_; }

    int small_icon_size() const { return small_icon_; }
    int title_icon_size() const { return title_icon_; }
    QSize title_button_size() const;

  protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void compute_sizes();
    void build_traffic_buttons(QHBoxLayout* row);
    void build_tool_buttons();
    QToolButton* make_tool_button(const QString& name);
    void build_left_area(QHBoxLayout* row);
    void build_centre_and_meta(QHBoxLayout* row);
    void place_window_buttons(QHBoxLayout* row);
    void reposition_overlay();
    void update_traffic_masks();
    void close_window();
    void minimize_window();
    void toggle_maximized();

    QWidget* window_;
    bool macos_layout_;
    bool toolbar_mode_;
    bool dark_ = false;
    int small_icon_ = 16;
    int title_icon_ = 16;
    int bar_height_ = 48;
    QAbstractButton* btn_close_ = nullptr;
    QAbstractButton* btn_min_ = nullptr;
    QAbstractButton* btn_max_ = nullptr;
    QLabel* title_label_ = nullptr;
    QLabel* app_icon_label_ = nullptr;
    QMenuBar* menu_bar_ = nullptr;
    QWidget* left_area_ = nullptr;
    QWidget* center_area_ = nullptr;
    QWidget* meta_area_ = nullptr;
    QPointer<QWidget> overlay_;
};

// The shorter name the main window uses for the bar.
using TitleBar = CustomTitleBar;

}  // namespace moxal::ui
