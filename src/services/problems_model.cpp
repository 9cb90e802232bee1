/*
 * Serves two separately replaced problem lists to Qt views as one flat, read-only table. Every row
 * number refers to the lint list followed by the verify list, and `problem` is where it is
 * translated into one of them. Views get cell text through `data`, while the extra roles give the
 * raw file, position and origin for navigation. Each change to a list runs inside a model reset,
 * so views drop their old indexes.
 */
#include "services/problems_model.h"

#include <algorithm>

namespace moxal {

using checks::Problem;
using checks::ProblemSeverity;

namespace {

// Info leaves the switch instead of returning, so a value outside the enumerators also reads
// "Info". Without a default case, compilers can warn when a new severity isn't handled.
QString severity_text(ProblemSeverity severity) {
    switch (severity) {
        case ProblemSeverity::Error:
            return QStringLiteral("Error");
        case ProblemSeverity::Warning:
            return QStringLiteral("Warning");
        case ProblemSeverity::Info:
            break;
    }
    return QStringLiteral("Info");
}

// Zero means no position and shows as a blank cell; LineRole and ColumnRole still deliver the 0.
QString number_or_empty(std::uint32_t n) {
    return n == 0 ? QString() : QString::number(n);
}

}  // namespace

ProblemsModel::ProblemsModel(QObject* parent) : QAbstractTableModel(parent) {}

// The list must change between the begin and end calls, otherwise views would use row counts and
// indexes of the old one. References obtained from `problem` don't survive this.
void ProblemsModel::set_lint_problems(std::vector<Problem> problems) {
    beginResetModel();
    lint_ = std::move(problems);
    endResetModel();
}

void ProblemsModel::set_verify_problems(std::vector<Problem> problems) {
    beginResetModel();
    verify_ = std::move(problems);
    endResetModel();
}

void ProblemsModel::clear() {
    beginResetModel();
    lint_.clear();
    verify_.clear();
    endResetModel();
}

// The row must lie in 0 to rowCount() - 1; it isn't checked here. With 3 lint rows, row 2 is
// lint_[2] and row 4 is verify_[1].
const Problem& ProblemsModel::problem(int row) const {
    const auto r = static_cast<std::size_t>(row);
    return r < lint_.size() ? lint_[r] : verify_[r - lint_.size()];
}

// Returns copies in row order, so the result stays usable after the lists are replaced.
std::vector<Problem> ProblemsModel::all() const {
    std::vector<Problem> rows = lint_;
    rows.insert(rows.end(), verify_.begin(), verify_.end());
    return rows;
}

int ProblemsModel::count(ProblemSeverity severity) const {
    auto of = [severity](const Problem& p) { return p.severity == severity; };
    return int(std::count_if(lint_.begin(), lint_.end(), of) +
               std::count_if(verify_.begin(), verify_.end(), of));
}

// A table has no child rows, so a valid parent must give 0, or tree-aware views would find the
// whole table again below each cell.
int ProblemsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(lint_.size() + verify_.size());
}

int ProblemsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ProblemsModel::data(const QModelIndex& index, int role) const {
    // A valid index has no negative row or column, so the upper bounds are enough to protect the
    // unchecked access in `problem`.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= ColumnCount) {
        return {};
    }
    const Problem& p = problem(index.row());
    switch (role) {
        case Qt::DisplayRole:
            switch (index.column()) {
                case SeverityColumn:
                    return severity_text(p.severity);
                case FileColumn:
                    return QString::fromStdString(p.location);
                case LineColumn:
                    return number_or_empty(p.line);
                case ColumnColumn:
                    return number_or_empty(p.column);
                // Only TextColumn is left here, as the bounds check has excluded larger columns.
                default:
                    return QString::fromStdString(p.message);
            }
        case Qt::ToolTipRole:
            return QString::fromStdString(p.message);
        case FilePathRole:
            // Going through UTF-16 keeps non-ASCII file names independent of the system's narrow
            // encoding.
            return QString::fromStdU16String(p.file.u16string());
        case LineRole:
            return int(p.line);
        case ColumnRole:
            return int(p.column);
        case OriginRole:
            return p.origin == checks::ProblemOrigin::Lint ? QStringLiteral("lint")
                                                           : QStringLiteral("verify");
        default:
            return {};
    }
}

QVariant ProblemsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    // The order must match the Column enum, because the section number indexes this array
    // directly.
    static const char* const names[] = {"Severity", "File", "Line", "Column", "Text"};
    return section >= 0 && section < ColumnCount ? QString::fromLatin1(names[section]) : QVariant();
}

}  // namespace moxal
