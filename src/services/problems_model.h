// The table behind the Problems panel: lint's findings on the template and
// the last verify report, one row each, with the columns Severity, File,
// Line, Column and Text. Lint rows and verify rows are replaced separately:
// a new lint run keeps the last verify report and the other way round.
#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "core/checks/problems.h"

namespace moxal {

class ProblemsModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Column { SeverityColumn, FileColumn, LineColumn, ColumnColumn, TextColumn, ColumnCount };
    enum Role {
        FilePathRole = Qt::UserRole + 1,  // the source file to open; empty when none
        LineRole,                         // int, 0 when the row has no position
        ColumnRole,
        OriginRole,  // "lint" or "verify"
    };

    explicit ProblemsModel(QObject* parent = nullptr);

    void set_lint_problems(std::vector<checks::Problem> problems);
    void set_verify_problems(std::vector<checks::Problem> problems);
    void clear();

    // Lint rows first, then the verify rows.
    const checks::Problem& problem(int row) const;
    std::vector<checks::Problem> all() const;
    int count(checks::ProblemSeverity severity) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

  private:
    std::vector<checks::Problem> lint_;
    std::vector<checks::Problem> verify_;
};

}  // namespace moxal
