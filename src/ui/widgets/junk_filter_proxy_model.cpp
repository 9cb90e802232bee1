/*
 * Decides which rows of a QFileSystemModel the tree shows and how they are sorted. The setters
 * store a normalized value and invalidate the filter, after which Qt asks filterAcceptsRow again.
 * That method lets the root folder and its ancestors through, then hands the row to accepts_index,
 * which checks the allowed paths, the junk names and the filter text in turn. Over another kind of
 * source model, rows are all accepted and sorted by the base class.
 */
#include "ui/widgets/junk_filter_proxy_model.h"

#include "core/session/natural_order.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>

namespace moxal::ui {

namespace {

// The path with symbolic links resolved; the absolute path for a path that
// does not exist; empty for an empty one.
QString resolved_path(const QString& path) {
    if (path.trimmed().isEmpty()) {
        return QString();
    }
    QFileInfo info(path);
    QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

bool is_inside(const QString& path, const QString& folder) {
    // The closing slash keeps siblings apart: "/a/bc" starts with "/a/b" but not with "/a/b/". A
    // path is not inside itself, so callers test equality separately.
    const QString prefix = folder.endsWith('/') ? folder : folder + '/';
    return path.startsWith(prefix);
}

}  // namespace

JunkFilterProxyModel::JunkFilterProxyModel(QObject* parent) : QSortFilterProxyModel(parent) {}

const QStringList& JunkFilterProxyModel::hidden_folder_names() {
    static const QStringList names = {
        "dist",  "venv",  "build",  "ruff_cache", "__pycache__", "node_modules", ".git",
        ".idea", ".venv", ".cache", ".vscode",    ".mypy_cache", ".pytest_cache"};
    return names;
}

const QStringList& JunkFilterProxyModel::hidden_file_names() {
    static const QStringList names = {".DS_Store", "Thumbs.db"};
    return names;
}

const QStringList& JunkFilterProxyModel::hidden_file_suffixes() {
    static const QStringList suffixes = {".pyc"};
    return suffixes;
}

void JunkFilterProxyModel::set_filter_text(const QString& text) {
    // Lower-cased once here; accepts_index lowers the name on its side, which makes the match
    // ignore letter case.
    filter_text_ = text.toLower();
    invalidateFilter();
}

void JunkFilterProxyModel::set_allowed_paths(const QStringList& paths) {
    allowed_paths_.clear();
    for (const QString& path : paths) {
        const QString resolved = resolved_path(path);
        if (!resolved.isEmpty()) {
            allowed_paths_ << resolved;
        }
    }
    invalidateFilter();
}

void JunkFilterProxyModel::set_root_path(const QString& path) {
    // Compared with the model's own paths, which keep symbolic links.
    const QString resolved =
        path.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // An unchanged root skips the costly new filter pass.
    if (resolved == root_path_) {
        return;
    }
    root_path_ = resolved;
    invalidateFilter();
}

bool JunkFilterProxyModel::filterAcceptsRow(int source_row,
                                            const QModelIndex& source_parent) const {
    const auto* model = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (model == nullptr) {
        return true;
    }
    const QModelIndex index = model->index(source_row, 0, source_parent);
    if (!index.isValid() || model->fileName(index).isEmpty()) {
        return true;
    }
    // Comes before the other checks on purpose: with the root "/w/build", the folder "build" would
    // otherwise be junk and the tree would lose its root.
    if (is_root_or_above(model->filePath(index))) {
        return true;
    }
    return accepts_index(model, index);
}

bool JunkFilterProxyModel::accepts_index(const QFileSystemModel* model,
                                         const QModelIndex& index) const {
    const QString name = model->fileName(index);
    const bool is_dir = model->isDir(index);
    // Checked before the text, so a matching filter text never brings back a junk folder or a path
    // outside the allowed list.
    if (!is_allowed(model->filePath(index), is_dir) || is_junk(name, is_dir)) {
        return false;
    }
    if (filter_text_.isEmpty() || name.toLower().contains(filter_text_)) {
        return true;
    }
    if (is_dir) {
        // rowCount only counts children already read: filtering never makes
        // the model read a folder.
        const int rows = model->rowCount(index);
        for (int row = 0; row < rows; ++row) {
            // Recursion applies the full set of checks to the children. With the text "logo", a
            // folder "img" stays if its loaded child "logo.png" passes, and so do the folders
            // above it.
            if (accepts_index(model, model->index(row, 0, index))) {
                return true;
            }
        }
    }
    return false;
}

bool JunkFilterProxyModel::is_allowed(const QString& path, bool is_dir) const {
    if (allowed_paths_.isEmpty()) {
        return true;
    }
    // Resolved like the allowed paths, so an item reached through a symbolic link compares equal
    // to its target.
    const QString resolved = QFileInfo(path).canonicalFilePath();
    // A path that cannot be resolved, such as a dangling link, is accepted here and left to the
    // other checks.
    if (resolved.isEmpty()) {
        return true;
    }
    for (const QString& allowed : allowed_paths_) {
        // With "/p/a/b" allowed, three kinds of path pass: "/p/a/b" itself, "/p/a/b/c" below it,
        // and the folder "/p/a", without which the tree could not lead to it.
        if (resolved == allowed || is_inside(resolved, allowed) ||
            (is_dir && is_inside(allowed, resolved))) {
            return true;
        }
    }
    return false;
}

bool JunkFilterProxyModel::is_junk(const QString& name, bool is_dir) {
    // Folders and files use separate lists: a file named "build" is not hidden, nor is a folder
    // ending in ".pyc".
    if (is_dir) {
        return hidden_folder_names().contains(name);
    }
    for (const QString& suffix : hidden_file_suffixes()) {
        if (name.endsWith(suffix, Qt::CaseInsensitive)) {
            return true;
        }
    }
    return hidden_file_names().contains(name, Qt::CaseInsensitive);
}

bool JunkFilterProxyModel::is_root_or_above(const QString& path) const {
    if (root_path_.isEmpty()) {
        return false;
    }
    // The arguments are swapped on purpose: the root must lie inside `path` for `path` to be above
    // it.
    return path == root_path_ || is_inside(root_path_, path);
}

bool JunkFilterProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const auto* model = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (!model) {
        return QSortFilterProxyModel::lessThan(left, right);
    }
    const bool left_dir = model->isDir(left);
    // Unequal kinds are settled here, so names are compared between two folders or two files. Qt
    // swaps the arguments for a descending sort, which then puts files first.
    if (left_dir != model->isDir(right)) {
        return left_dir;
    }
    return session::natural_less(model->fileName(left).toStdString(),
                                 model->fileName(right).toStdString());
}

}  // namespace moxal::ui
