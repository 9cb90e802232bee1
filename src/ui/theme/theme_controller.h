// Decides which appearance is current (the "theme_mode" preference: light,
// dark or following the operating system), keeps following the system while
// asked to, and announces every applied switch with `themeChanged`.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QApplication;
class QTimer;

namespace moxal {
class Preferences;
}

namespace moxal::ui {

class ThemeManager;

class ThemeController : public QObject {
    Q_OBJECT
  public:
    static constexpr int MACOS_POLL_MS = 1000;
    static constexpr int LINUX_POLL_MS = 2000;

    explicit ThemeController(QApplication* app, QObject* parent = nullptr);
    ~ThemeController() override;

    // Called once at start-up, before any window exists.
    void start(Preferences* prefs);
    void apply_theme(bool dark, bool force = false);
    // "light", "dark" or "system"; stored as the "theme_mode" preference.
    void set_user_theme(const QString& mode);

    // The current appearance; false until the first one is applied.
    bool current_dark() const { return current_dark_.value_or(false); }
    std::optional<bool> applied_dark() const { return current_dark_; }
    const QString& user_mode() const { return user_mode_; }
    bool native_controls() const { return native_controls_; }
    ThemeManager* manager() const { return manager_.get(); }
    QTimer* system_timer() const { return system_timer_; }

    // Replaces the operating-system query (tests; the default asks the OS).
    void set_os_dark_query(std::function<bool()> query) { os_dark_query_ = std::move(query); }

  signals:
    void themeChanged(bool dark);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void _on_pref_changed(const QString& key);
    void _start_system_watchers();
    void _start_timer(int interval_ms);
    void _stop_system_timer();
    void _apply_system_theme();
    void _on_system_tick();
    QString _preferred_font_family() const;

    QApplication* app_;
    std::unique_ptr<ThemeManager> manager_;
    std::optional<bool> current_dark_;
    Preferences* prefs_ = nullptr;
    QString user_mode_ = QStringLiteral("system");
    QTimer* system_timer_ = nullptr;
    bool native_controls_ = false;
    bool watching_palette_ = false;
    std::function<bool()> os_dark_query_;
};

}  // namespace moxal::ui
