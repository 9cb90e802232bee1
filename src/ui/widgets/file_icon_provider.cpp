/*
 * Chooses file tree icons: a folder gets the preloaded SVG of the current appearance, while a
 * file, or a folder without that SVG, gets the platform icon, tinted when dark. The mutex guards
 * the folder icon, which is replaced on a theme change.
 */
#include "ui/widgets/file_icon_provider.h"

#include <QFile>
#include <QFileInfo>

#include "ui/resources/resource_paths.h"
#include "ui/theme/tinted_icon_engine.h"

namespace moxal::ui {

MoxalFileIconProvider::MoxalFileIconProvider(bool dark, QString icon_dir)
    : icon_dir_(icon_dir.isEmpty() ? ui_icon_path(QString()) : std::move(icon_dir)), dark_(dark) {
    // The file name is appended directly, so "icons" must become "icons/" to give
    // "icons/folder_dark.svg".
    if (!icon_dir_.endsWith('/')) {
        icon_dir_ += '/';
    }
    load_folder_icon();
}

void MoxalFileIconProvider::set_dark(bool dark) {
    if (dark == dark_) {
        return;
    }
    dark_ = dark;
    load_folder_icon();
}

void MoxalFileIconProvider::load_folder_icon() {
    const QString path =
        icon_dir_ + QStringLiteral("folder_%1.svg").arg(dark_ ? QStringLiteral("dark") : "light");
    // A QIcon made from a missing path is not null, so this check is what lets icon() fall back to
    // the platform's folder icon.
    QIcon icon = QFile::exists(path) ? QIcon(path) : QIcon();
    QMutexLocker lock(&mutex_);
    folder_icon_ = icon;
}

QIcon MoxalFileIconProvider::folder_icon() const {
    QMutexLocker lock(&mutex_);
    return folder_icon_;
}

QIcon MoxalFileIconProvider::icon(const QFileInfo& info) const {
    if (info.isDir()) {
        QIcon folder = folder_icon();
        if (!folder.isNull()) {
            return folder;
        }
    }
    QIcon icon = QFileIconProvider::icon(info);
    // The platform's file icons are drawn for light backgrounds.
    return dark_ ? TintedIconEngine::tinted(icon, QColor(DARK_FILE_ICON_COLOR)) : icon;
}

}  // namespace moxal::ui
