/*
 * Shows the counts of a model's errors and warnings above a table of its rows. The panel keeps no
 * findings itself: the model is the shared state, and its reset is the one signal that renews the
 * summary and the column widths. Opening a row reads its place through the model's roles and sends
 * it on as problemActivated, so the panel opens no file.
 */
#include "ui/widgets/problems_panel.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

#include "services/problems_model.h"

namespace moxal::ui {

namespace {

// The plural is the word plus "s": 1 gives "1 error", 0 gives "0 errors".
QString counted(int n, const char* word) {
    return QString::number(n) + QLatin1Char(' ') + QLatin1String(word) +
           (n == 1 ? QString() : QStringLiteral("s"));
}

}  // namespace

// The model is used before the constructor ends, so it must not be null. The panel does not own
// it.
ProblemsPanel::ProblemsPanel(ProblemsModel* model, QWidget* parent)
    : QDockWidget(QStringLiteral("Problems"), parent), model_(model) {
    setObjectName("ProblemsPanel");
    setFeatures(QDockWidget::DockWidgetClosable);
    setAllowedAreas(Qt::BottomDockWidgetArea);
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->setSpacing(2);
    summary_ = new QLabel(body);
    summary_->setObjectName("ProblemsSummary");
    table_ = new QTableView(body);
    table_->setObjectName("ProblemsTable");
    table_->setModel(model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setWordWrap(false);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(summary_);
    layout->addWidget(table_);
    setWidget(body);
    connect(table_, &QTableView::doubleClicked, this, &ProblemsPanel::on_activated);
    // Enter on a row opens it as a double-click does.
    connect(table_, &QTableView::activated, this, &ProblemsPanel::on_activated);
    connect(model_, &QAbstractItemModel::modelReset, this, &ProblemsPanel::update_summary);
    // The model may have been filled before the connection was made, so count once now.
    update_summary();
}

void ProblemsPanel::update_summary() {
    using checks::ProblemSeverity;
    const int errors = model_->count(ProblemSeverity::Error);
    const int warnings = model_->count(ProblemSeverity::Warning);
    // Only a sum of 0 gives the plain sentence; 0 errors and 3 warnings read "0 errors, 3
    // warnings".
    summary_->setText(errors + warnings == 0 ? QStringLiteral("No problems found.")
                                             : counted(errors, "error") + QStringLiteral(", ") +
                                                   counted(warnings, "warning"));
    table_->resizeColumnsToContents();
    // Asked for again after the fit, so that the last column takes the width left over.
    table_->horizontalHeader()->setStretchLastSection(true);
}

void ProblemsPanel::on_activated(const QModelIndex& index) {
    const QString file = model_->data(index, ProblemsModel::FilePathRole).toString();
    if (file.isEmpty()) {
        return;  // a built page or the build: no source to open
    }
    emit problemActivated(file, model_->data(index, ProblemsModel::LineRole).toInt(),
                          model_->data(index, ProblemsModel::ColumnRole).toInt());
}

}  // namespace moxal::ui
