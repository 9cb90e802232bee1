/*
 * Turns the stored mode or the system's answer into one dark flag and has the theme manager
 * restyle the application when that flag changes. Start-up, user choices, timer ticks and palette
 * events all end in apply_theme, which drops repeats, so polling costs no restyling while the
 * system stays the same. start must run first, because it supplies the preferences that the later
 * steps read.
 */
#include "ui/theme/theme_controller.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include "ui/preferences_access.h"
#include "ui/theme/os_theme.h"
#include "ui/theme/theme_manager.h"

namespace moxal::ui {

namespace {

const QString SYSTEM = QStringLiteral("system");
const QString LIGHT = QStringLiteral("light");
const QString DARK = QStringLiteral("dark");

}  // namespace

ThemeController::ThemeController(QApplication* app, QObject* parent)
    : QObject(parent), app_(app), os_dark_query_(&detect_os_dark_mode) {}

ThemeController::~ThemeController() {
    if (watching_palette_) {
        // The application is used here, so it must outlive a controller that watches the palette.
        app_->removeEventFilter(this);
    }
}

void ThemeController::start(Preferences* prefs) {
    prefs_ = prefs;
    // Stored text such as " Dark " still matches after trimming and lower-casing; a missing or
    // non-text value means "system".
    QString mode = pref_text(prefs_, "theme_mode").trimmed().toLower();
    user_mode_ = mode.isEmpty() ? SYSTEM : mode;
    native_controls_ = pref_bool(prefs_, "native_controls");
    connect_pref_changed(prefs_, this, [this](const QString& key) { _on_pref_changed(key); });

    QApplication::setStyle(QStringLiteral("Fusion"));
    if (user_mode_ == LIGHT) {
        apply_theme(false);
    } else if (user_mode_ == DARK) {
        apply_theme(true);
    } else {
        _apply_system_theme();
        _start_system_watchers();
    }
}

QString ThemeController::_preferred_font_family() const {
    QString family = pref_text(prefs_, "ui_font_family").trimmed();
    if (family.compare(SYSTEM, Qt::CaseInsensitive) == 0) {
        return {};
    }
    return family;
}

void ThemeController::apply_theme(bool dark, bool force) {
    // Before the first call current_dark_ is empty and equals neither true nor false, so the first
    // appearance always gets through.
    if (!force && current_dark_ == dark) {
        return;
    }
    // Set before the manager works: it changes the application palette, and the resulting palette
    // event can lead back here through eventFilter. The check above then ends that nested call.
    current_dark_ = dark;
    if (!manager_) {
        manager_ = std::make_unique<ThemeManager>(dark, native_controls_);
    } else {
        manager_->set_flags(dark, native_controls_);
        manager_->reload_tokens();
    }
    // The manager reads this property while it builds the font list, so it has to be set before
    // the manager applies the theme.
    app_->setProperty("moxal_preferred_font_family", _preferred_font_family());
    manager_->apply_theme(app_, dark);
    emit themeChanged(dark);
}

void ThemeController::set_user_theme(const QString& mode) {
    user_mode_ = mode;
    set_pref_text(prefs_, "theme_mode", mode);
    if (mode == SYSTEM) {
        _apply_system_theme();
        _start_system_watchers();
    } else if (mode == LIGHT) {
        // Only the timer is stopped; an installed palette filter stays and is held back by the
        // mode check in eventFilter.
        _stop_system_timer();
        apply_theme(false);
    } else {
        _stop_system_timer();
        apply_theme(true);
    }
}

void ThemeController::_on_pref_changed(const QString& key) {
    // A new font family must reach the style sheet even though the
    // appearance itself stays the same.
    if (key == QLatin1String("ui_font_family") && current_dark_) {
        apply_theme(*current_dark_, true);
    }
}

void ThemeController::_apply_system_theme() {
    apply_theme(os_dark_query_ ? os_dark_query_() : false);
}

void ThemeController::_on_system_tick() {
    if (user_mode_ == SYSTEM) {
        _apply_system_theme();
    }
}

void ThemeController::_start_system_watchers() {
#if defined(Q_OS_WIN)
    if (!watching_palette_) {
        app_->installEventFilter(this);
        watching_palette_ = true;
    }
#elif defined(Q_OS_MACOS)
    _start_timer(MACOS_POLL_MS);
#else
    _start_timer(LINUX_POLL_MS);
#endif
}

void ThemeController::_start_timer(int interval_ms) {
    // Any earlier timer goes first, so choosing "system" twice does not leave two of them polling.
    _stop_system_timer();
    system_timer_ = new QTimer(this);
    system_timer_->setInterval(interval_ms);
    connect(system_timer_, &QTimer::timeout, this, &ThemeController::_on_system_tick);
    system_timer_->start();
}

void ThemeController::_stop_system_timer() {
    if (system_timer_) {
        system_timer_->stop();
        // Deletion is deferred because a themeChanged handler may call set_user_theme while this
        // timer's own timeout is still being delivered.
        system_timer_->deleteLater();
        system_timer_ = nullptr;
    }
}

bool ThemeController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == app_ && event->type() == QEvent::ApplicationPaletteChange &&
        user_mode_ == SYSTEM) {
        _apply_system_theme();
    }
    return false;
}

}  // namespace moxal::ui
