// Icons of the project tree: folders get the program's own folder icon in the
// current appearance, everything else the platform's standard icon (tinted
// light in the dark appearance, like the rest of the window's icons).
#pragma once

#include <QFileIconProvider>
#include <QIcon>
#include <QMutex>
#include <QString>

namespace moxal::ui {

class MoxalFileIconProvider : public QFileIconProvider {
  public:
    static constexpr const char* DARK_FILE_ICON_COLOR = "#C7CBD0";

    // `icon_dir` holds "folder_dark.svg" and "folder_light.svg"; by default
    // the UI's compiled-in icon folder.
    explicit MoxalFileIconProvider(bool dark = false, QString icon_dir = QString());

    // Reloads the folder icon when the appearance changes.
    void set_dark(bool dark);
    bool is_dark() const { return dark_; }
    QIcon folder_icon() const;

    QIcon icon(const QFileInfo& info) const override;
    using QFileIconProvider::icon;

  private:
    void load_folder_icon();

    QString icon_dir_;
    bool dark_;
    // The model asks for icons from its reader thread.
    mutable QMutex mutex_;
    QIcon folder_icon_;
};

}  // namespace moxal::ui
