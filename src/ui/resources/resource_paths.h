// Where the UI's data files live. They are compiled into the program as Qt
// resources, so an installed copy and a build-tree copy find them alike.
#pragma once

#include <QString>

namespace moxal::ui {

// The application and project icons (PNG).
inline constexpr char APP_ICON_PATH[] = ":/moxal/ui/resources/icons/app.png";
inline constexpr char APP_ICON_DARK_PATH[] = ":/moxal/ui/resources/icons/app_dark.png";
inline constexpr char MOXALPROJ_ICON_PATH[] = ":/moxal/ui/resources/icons/moxalproj.png";

// The folder of the style-sheet files ("base.qss", "components/", "themes/").
inline constexpr char QSS_DIR[] = ":/moxal/ui/theme/qss";

// An SVG of the UI icon folder, e.g. "down-chevron_dark.svg" or
// "titlebar/close_light.svg".
inline QString ui_icon_path(const QString& name) {
    return QStringLiteral(":/moxal/ui/assets/icons/") + name;
}

}  // namespace moxal::ui
