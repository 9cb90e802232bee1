// The Problems panel's rows made from lint diagnostics and verify reports,
// and the marks a source editor draws for one file.
#include <gtest/gtest.h>

#include "core/checks/problems.h"

namespace moxal::checks {
namespace {

namespace fs = std::filesystem;
using lint::Diagnostic;
using lint::Severity;
using verify::VerifyResult;
using verify::VerifyStatus;

// severity|location|line:column|message, for comparing whole row lists.
std::vector<std::string> describe(const std::vector<Problem>& rows) {
    std::vector<std::string> out;
    for (const Problem& p : rows) {
        // "info" is the fallback here: a severity that is neither Error nor Warning is written
        // that way.
        const char* severity = p.severity == ProblemSeverity::Error     ? "error"
                               : p.severity == ProblemSeverity::Warning ? "warning"
                                                                        : "info";
        out.push_back(std::string(severity) + "|" + p.location + "|" + std::to_string(p.line) +
                      ":" + std::to_string(p.column) + "|" + p.message);
    }
    return out;
}

// The location keeps the path text as the diagnostic gave it, for display, while the file is a
// path that can be opened. A relative name is joined to the project folder, and an absolute one
// stays as it is, even outside the project.
TEST(ProblemsFromLint, KeepsPositionsAndResolvesFilesAgainstTheProject) {
    const fs::path project = "/work/proj.moxalproj";
    std::vector<Problem> rows = problems_from_lint(
        {{"input/index.html", 12, 5, Severity::Error, "unknown attribute 'data-moxal-lop'"},
         {"manifest.json", 1, 1, Severity::Warning, "two home pages"},
         {"/elsewhere/page.html", 3, 2, Severity::Warning, "outside"}},
        project);
    EXPECT_EQ(describe(rows), (std::vector<std::string>{
                                  "error|input/index.html|12:5|unknown attribute 'data-moxal-lop'",
                                  "warning|manifest.json|1:1|two home pages",
                                  "warning|/elsewhere/page.html|3:2|outside"}));
    EXPECT_EQ(rows[0].file, project / "input" / "index.html");
    EXPECT_EQ(rows[2].file, fs::path("/elsewhere/page.html"));
    for (const Problem& p : rows) {
        EXPECT_EQ(p.origin, ProblemOrigin::Lint);
    }
}

// A failed report with something in each group that makes rows: a build problem, a page without
// problems, a page with two, and a note. The MarksForFile test uses it again as a source of rows
// that belong to no source file.
VerifyResult failed_build() {
    VerifyResult r;
    r.status = VerifyStatus::Failed;
    r.engine = "hugo";
    r.engine_version = "hugo v0.169.0";
    r.build_problems = {"WARN found no layout file"};
    // An empty problem list means the page was checked and holds. It still counts as a checked
    // file and gets its own "ok" row.
    r.pages = {{"index.html", {}},
               {"blog/index.html",
                {"local URL '/missing.css' resolves to no built file", "loop 'blog' is empty"}}};
    r.notes = {"search is not checked"};
    return r;
}

// Each kind of report with the exact rows the panel shows for it.
TEST(ProblemsFromVerify, OneRowPerPageProblemWithTheVerdictFirst) {
    VerifyResult passed;
    passed.status = VerifyStatus::Passed;
    passed.engine = "hugo";
    passed.pages = {{"index.html", {}}};

    VerifyResult missing;
    missing.status = VerifyStatus::NotInstalled;
    missing.engine = "jekyll";
    missing.install_hint = "install it with: scripts/install-engines.sh jekyll";
    // Filled in to show that the pages are ignored when the engine is not installed. The verdict
    // is then the one row.
    missing.pages = {{"never shown", {"never shown"}}};

    VerifyResult conversion;
    conversion.status = VerifyStatus::ConversionFailed;
    // The expected row carries just the text of the last line, "manifest.json is empty", without
    // its level tag, its newline or the line before it.
    conversion.conversion_log = "[INFO] Converting project 'x'.\n[INFO] manifest.json is empty\n";

    VerifyResult cancelled;
    cancelled.status = VerifyStatus::Cancelled;

    struct Case {
        const char* name;
        VerifyResult result;
        std::vector<std::string> rows;
    };
    // The rows come in a fixed order: verdict, build problems, pages in report order, notes. The
    // verdict counts pages, not messages: blog/index.html has two problems but adds one to "1 with
    // problems". One page reads "1 file" and two read "2 files". A cancelled run is a warning, not
    // an error.
    const std::vector<Case> cases{
        {"passed",
         passed,
         {"info|verify|0:0|PASS: 1 file checked, every check holds", "info|index.html|0:0|ok"}},
        {"failed",
         failed_build(),
         {"error|verify|0:0|FAIL: 2 files checked, 1 with problems, build problems",
          "error|build|0:0|WARN found no layout file", "info|index.html|0:0|ok",
          "error|blog/index.html|0:0|local URL '/missing.css' resolves to no built file",
          "error|blog/index.html|0:0|loop 'blog' is empty", "info|note|0:0|search is not checked"}},
        {"not installed",
         missing,
         {"error|verify|0:0|jekyll is not installed: install it with: "
          "scripts/install-engines.sh jekyll"}},
        {"conversion failed",
         conversion,
         {"error|verify|0:0|conversion failed: manifest.json is empty"}},
        {"cancelled", cancelled, {"warning|verify|0:0|verify cancelled"}},
    };
    for (const Case& c : cases) {
        std::vector<Problem> rows = problems_from_verify(c.result);
        EXPECT_EQ(describe(rows), c.rows) << c.name;
        for (const Problem& p : rows) {
            EXPECT_EQ(p.origin, ProblemOrigin::Verify) << c.name;
            // With an empty file and position 0:0, these rows give marks_for_file nothing to place
            // in a source editor.
            EXPECT_TRUE(p.file.empty()) << c.name << ": a built page has no source file";
        }
    }
}

// The lint rows are given out of order, 9:3, then 2:7, then 2:1, with a row for another file among
// them, so both the filter and the sort have work to do.
TEST(MarksForFile, OnlyThatFilesPositionedRowsInLineOrder) {
    const fs::path project = "/p";
    std::vector<Problem> rows =
        problems_from_lint({{"input/a.html", 9, 3, Severity::Warning, "later"},
                            {"input/b.html", 1, 1, Severity::Error, "other file"},
                            {"input/a.html", 2, 7, Severity::Error, "first"},
                            {"input/a.html", 2, 1, Severity::Warning, "same line, earlier column"}},
                           project);
    // Adds the six rows of the failed build, which must all drop out again: ten rows go in and
    // three marks come out.
    for (Problem& p : problems_from_verify(failed_build())) {
        rows.push_back(p);
    }
    // The "./" makes this path differ as text from the row's "/p/input/a.html", so the match must
    // compare normalized paths.
    std::vector<LineMark> marks = marks_for_file(rows, "/p/input/./a.html");
    ASSERT_EQ(marks.size(), 3u);
    // Line comes first, then column. Severity plays no part: the warning at 2:1 stands before the
    // error at 2:7.
    EXPECT_EQ(marks[0].message, "same line, earlier column");
    EXPECT_EQ(marks[1].message, "first");
    EXPECT_EQ(marks[1].severity, ProblemSeverity::Error);
    EXPECT_EQ(marks[2].line, 9u);
    // A file without rows gives an empty list.
    EXPECT_TRUE(marks_for_file(rows, "/p/input/c.html").empty());
}

}  // namespace
}  // namespace moxal::checks
