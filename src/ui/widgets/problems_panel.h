// The Problems panel, docked below the panels: lint's findings on the
// template and the last verify report, one row each (see ProblemsModel).
// A double-click on a row with a source file asks to open it at its line.
#pragma once

#include <QDockWidget>

class QLabel;
class QTableView;

namespace moxal {
class ProblemsModel;
}

namespace moxal::ui {

class ProblemsPanel : public QDockWidget {
    Q_OBJECT
  public:
    explicit ProblemsPanel(ProblemsModel* model, QWidget* parent = nullptr);

    QTableView* table() const { return table_; }
    // "2 errors, 1 warning" above the table.
    QLabel* summary() const { return summary_; }

  signals:
    // `line` and `column` count from 1; 0 when the row has no position.
    void problemActivated(const QString& file, int line, int column);

  private:
    void update_summary();
    void on_activated(const QModelIndex& index);

    ProblemsModel* model_;
    QTableView* table_ = nullptr;
    QLabel* summary_ = nullptr;
};

}  // namespace moxal::ui
