// Asks the operating system whether it is in dark mode. Every failure counts
// as light. The commands run synchronously, without a shell.
#pragma once

namespace moxal::ui {

// The rule of the system the program was built for; light elsewhere.
bool detect_os_dark_mode();

// Registry value "AppsUseLightTheme" of the current user is 0. Always false
// when not built for Windows.
bool is_dark_mode_windows();
// `defaults read -g AppleInterfaceStyle` prints "Dark".
bool is_dark_mode_macos();
// `gsettings get org.gnome.desktop.interface color-scheme` mentions "dark".
bool is_dark_mode_linux();

}  // namespace moxal::ui
