// The Problems panel's model: lint and verify rows kept apart, what each
// column and role shows, and the model's contract (QAbstractItemModelTester).
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

#include "services/problems_model.h"

namespace moxal {
namespace {

using checks::Problem;
using checks::ProblemSeverity;

std::vector<Problem> lint_rows() {
    return checks::problems_from_lint(
        {{"input/index.html", 12, 5, lint::Severity::Error, "a loop without an item"},
         {"input/about.html", 3, 1, lint::Severity::Warning, "bind outside a loop"}},
        "/p");
}

std::vector<Problem> verify_rows() {
    verify::VerifyResult r;
    r.status = verify::VerifyStatus::Failed;
    r.pages = {{"index.html", {"loop 'blog' is empty"}}};
    return checks::problems_from_verify(r);
}

QString cell(const ProblemsModel& model, int row, int column, int role = Qt::DisplayRole) {
    return model.data(model.index(row, column), role).toString();
}

TEST(ProblemsModel, ShowsLintRowsThenVerifyRowsAndReplacesEachApart) {
    ProblemsModel model;
    QAbstractItemModelTester tester(&model,
                                    QAbstractItemModelTester::FailureReportingMode::Warning);
    model.set_lint_problems(lint_rows());
    model.set_verify_problems(verify_rows());
    ASSERT_EQ(model.rowCount(), 4);
    ASSERT_EQ(model.columnCount(), 5);
    EXPECT_EQ(model.headerData(ProblemsModel::TextColumn, Qt::Horizontal).toString(), "Text");

    const QStringList first{cell(model, 0, 0), cell(model, 0, 1), cell(model, 0, 2),
                            cell(model, 0, 3), cell(model, 0, 4)};
    EXPECT_EQ(first,
              (QStringList{"Error", "input/index.html", "12", "5", "a loop without an item"}));
    EXPECT_EQ(cell(model, 0, 0, ProblemsModel::FilePathRole), "/p/input/index.html");
    EXPECT_EQ(model.data(model.index(0, 0), ProblemsModel::LineRole).toInt(), 12);
    EXPECT_EQ(cell(model, 1, 0), "Warning");
    // The verify rows: the verdict, then the page's problem; no position, no file.
    EXPECT_EQ(cell(model, 2, 1), "verify");
    EXPECT_EQ(cell(model, 3, 1), "index.html");
    EXPECT_EQ(cell(model, 3, 2), "");
    EXPECT_EQ(cell(model, 3, 0, ProblemsModel::FilePathRole), "");
    EXPECT_EQ(cell(model, 3, 0, ProblemsModel::OriginRole), "verify");
    EXPECT_EQ(model.count(ProblemSeverity::Error), 3);

    // A new lint run keeps the verify report, and the other way round.
    model.set_lint_problems({});
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(cell(model, 0, 1), "verify");
    model.set_lint_problems(lint_rows());
    model.set_verify_problems({});
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.all().size(), 2u);
    model.clear();
    EXPECT_EQ(model.rowCount(), 0);
}

}  // namespace
}  // namespace moxal
