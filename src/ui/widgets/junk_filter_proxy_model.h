// The file tree's filter: hides tool and cache folders (node_modules, .git,
// build output ...) and stray system files, keeps only the paths in the
// allowed list when one is set, and applies the sidebar's filter text. A
// folder stays visible while one of its already loaded children does, so a
// filter never makes the file-system model read a folder. Names are sorted
// naturally.
#pragma once

#include <QSortFilterProxyModel>
#include <QStringList>

class QFileSystemModel;

namespace moxal::ui {

class JunkFilterProxyModel : public QSortFilterProxyModel {
    Q_OBJECT
  public:
    explicit JunkFilterProxyModel(QObject* parent = nullptr);

    // Folder names hidden wherever they occur (compared exactly).
    static const QStringList& hidden_folder_names();
    // File names hidden in any letter case.
    static const QStringList& hidden_file_names();
    // File suffixes hidden in any letter case.
    static const QStringList& hidden_file_suffixes();

    // Stored lower-cased; filters again.
    void set_filter_text(const QString& text);
    QString filter_text() const { return filter_text_; }

    // Resolved, empty entries dropped; an empty list allows every path.
    void set_allowed_paths(const QStringList& paths);
    QStringList allowed_paths() const { return allowed_paths_; }

    // The folder the tree is rooted at. It and the folders above it are
    // always accepted, so the tree stays rooted there even when the folder's
    // own name is a hidden one or the filter matches nothing below it.
    void set_root_path(const QString& path);

  protected:
    bool filterAcceptsRow(int source_row, const QModelIndex& source_parent) const override;
    // Folders before files, then names in natural order ("p2" before "p10").
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

  private:
    bool accepts_index(const QFileSystemModel* model, const QModelIndex& index) const;
    bool is_allowed(const QString& path, bool is_dir) const;
    static bool is_junk(const QString& name, bool is_dir);

    bool is_root_or_above(const QString& path) const;

    QString filter_text_;
    QStringList allowed_paths_;
    QString root_path_;
};

}  // namespace moxal::ui
